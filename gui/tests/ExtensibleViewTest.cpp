// The extensible view: the in-place layout for each side with and without a separator, the
// window-resize mode, the base rectangle restored after collapsing, the size value and its
// inverted sides, "Reset Position", the remembered rectangles through stored attributes and
// refused stored rectangles.

#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "archive/FAttributes.h"
#include "gui/controls/USeparatorView.h"
#include "gui/values/IntValue.h"
#include "gui/values/FloatValue.h"
#include "gui/views/UExtensibleView.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace ExtensibleTesting {

// Hears the messages the extensible view sends its controller.
class ExtensionController : public ViewCreationTesting::RecordingController
{
public:
	int32 notify(FMessage* message) override
	{
		if(message && message->getName())
			heard.push_back(message->getName());
		return 0;
	}
	std::vector<std::string> heard;
};

} // namespace ExtensibleTesting

class ExtensibleViewTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		ASSERT_TRUE(wizard.parseDescription("<skin><templates>"
		                                    "<template name='ext' size='0,0,80,60'><view size='0,0,80,60'/></template>"
		                                    "</templates></skin>"));
		controller = owned(new ExtensibleTesting::ExtensionController);
		extend = owned(new Binding::IntValue(0, 1));
		extend->setValue(1);
	}
	void TearDown() override
	{
		extend.reset();
		controller.reset();
		HeadlessTest::TearDown();
	}
	// A view of 300 × 200 in the test window with a base view filling it.
	UExtensibleView* make(int32 style, int32 minTopLeft = -1, int32 minBottomRight = -1, const Rect& rect = Rect(0, 0, 300, 200),
	                      UWindow* into = nullptr)
	{
		UExtensibleView::Description description;
		description.rect = rect;
		description.extendValue = extend;
		description.style = style;
		description.baseView = new UView(Rect(0, 0, 300, 200), nullptr);
		description.controller = controller;
		description.templateName = "ext";
		description.minTopLeft = minTopLeft;
		description.minBottomRight = minBottomRight;
		description.wizard = &wizard;
		auto* view = new UExtensibleView(description);
		(into ? into : window.get())->addView(view);
		view->configure(description);
		return view;
	}

	UIWizard wizard;
	IPtr<ExtensibleTesting::ExtensionController> controller;
	IPtr<Binding::IntValue> extend;
};

// In place the base view gives the extension its side of the view.
TEST_F(ExtensibleViewTest, InPlaceLayoutPerSide)
{
	using E = UExtensibleView;
	const struct
	{
		int32 side;
		Rect extension;
		Rect base;
	} cases[] = {
	    {E::kLeft, Rect(0, 0, 80, 200), Rect(80, 0, 300, 200)},
	    {E::kRight, Rect(220, 0, 300, 200), Rect(0, 0, 220, 200)},
	    {E::kTop, Rect(0, 0, 300, 60), Rect(0, 60, 300, 200)},
	    {E::kBottom, Rect(0, 140, 300, 200), Rect(0, 0, 300, 140)},
	};
	for(const auto& c : cases)
	{
		UExtensibleView* view = make(c.side);
		UView* extension = view->findExtension();
		ASSERT_NE(extension, nullptr) << c.side;
		EXPECT_EQ(extension->getFrameRect(), c.extension) << c.side;
		EXPECT_EQ(view->getBaseView()->getFrameRect(), c.base) << c.side;
		EXPECT_EQ(view->findSeparator(), nullptr);
		EXPECT_EQ(controller->heard.back(), "Extensible Installed");
		window->removeView(view);
		view->release();

		// With a separator the three parts lie side by side without overlapping.
		UExtensibleView* separated = make(c.side | E::kSeparator);
		USeparatorView* separator = separated->findSeparator();
		ASSERT_NE(separator, nullptr) << c.side;
		EXPECT_EQ(separator->getThickness(), 3);
		EXPECT_TRUE(separated->hasFlag(0x1000));
		Rect parts[3] = {separated->findExtension()->getFrameRect(), separator->getFrameRect(),
		                 separated->getBaseView()->getFrameRect()};
		if(c.side == E::kRight || c.side == E::kBottom)
			std::swap(parts[0], parts[2]);
		const bool across = c.side == E::kLeft || c.side == E::kRight;
		for(int32 i = 0; i < 2; i++)
			EXPECT_LE(across ? parts[i].right : parts[i].bottom, across ? parts[i + 1].left : parts[i + 1].top) << c.side;
		window->removeView(separated);
		separated->release();
	}
	// An extension wider than the view is cut to the view's width less the separator's
	// thickness (3 without "full-sep").
	IPtr<UExtensibleView> narrow = owned(make(E::kLeft, -1, -1, Rect(0, 0, 50, 200)));
	EXPECT_EQ(narrow->findExtension()->getWidth(), 50 - 3);
	window->removeView(narrow);
}

// 0 → 1 → 0 gives the base view back its exact frame; the controller hears "Reset State".
TEST_F(ExtensibleViewTest, CollapsingRestoresTheBaseRectangle)
{
	extend->setValue(0);
	UExtensibleView* view = make(UExtensibleView::kBottom | UExtensibleView::kSeparator);
	ASSERT_EQ(view->findExtension(), nullptr);
	const Rect before = view->getBaseView()->getFrameRect();
	extend->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(view->findExtension(), nullptr);
	EXPECT_NE(view->getBaseView()->getFrameRect(), before);
	extend->setValue(0);
	Testing::deliverDeferred();
	EXPECT_EQ(view->findExtension(), nullptr);
	EXPECT_EQ(view->findSeparator(), nullptr);
	EXPECT_EQ(view->getBaseView()->getFrameRect(), before);
	EXPECT_EQ(view->getChildCount(), 1);
	EXPECT_EQ(controller->heard.back(), "Reset State");
}

// In window-resize mode the view and its window grow by the extension and shrink back.
TEST_F(ExtensibleViewTest, WindowResizeModeGrowsTheWindow)
{
	extend->setValue(0);
	IPtr<UWindow> grown = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"grown"));
	grown->open();
	UExtensibleView* view = make(UExtensibleView::kRight | UExtensibleView::kResize, -1, -1, Rect(0, 0, 300, 200), grown);
	ASSERT_TRUE(view->isWindowResizeMode());
	const Point windowSize = grown->getFrameSize();
	extend->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(view->findExtension(), nullptr);
	EXPECT_EQ(view->getWidth(), 380);
	EXPECT_EQ(grown->getFrameSize().x, windowSize.x + 80);
	EXPECT_EQ(view->findExtension()->getFrameRect(), Rect(300, 0, 380, 200));
	EXPECT_EQ(view->getBaseView()->getFrameRect(), Rect(0, 0, 300, 200));
	extend->setValue(0);
	Testing::deliverDeferred();
	EXPECT_EQ(view->getWidth(), 300);
	EXPECT_EQ(grown->getFrameSize().x, windowSize.x);
	grown->closeAndRelease();
}

// A size value at 0.25 with "top" lies three quarters of the way from the minimum to the
// maximum; equal bounds give 0 instead of dividing by zero; "Reset Position" restores the
// created extent.
TEST_F(ExtensibleViewTest, SizeValueAndResetPosition)
{
	IPtr<UWindow> shown = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"shown"));
	shown->open();
	UExtensibleView* view = make(UExtensibleView::kTop | UExtensibleView::kSeparator, 20, 30, Rect(0, 0, 300, 200), shown);
	ASSERT_TRUE(view->isRealised());
	EXPECT_EQ(view->sizeFromValue(0.25), 20 + int32(std::llround(150 * 0.75)));
	EXPECT_DOUBLE_EQ(view->valueFromSize(20), 1.0);
	EXPECT_DOUBLE_EQ(view->valueFromSize(170), 0.0);
	UExtensibleView* flat = make(UExtensibleView::kBottom, 100, 100);
	EXPECT_DOUBLE_EQ(flat->valueFromSize(50), 0.0);
	EXPECT_DOUBLE_EQ(flat->valueFromSize(500), 0.0);

	UView* extension = view->findExtension();
	ASSERT_NE(extension, nullptr);
	// The separator took its thickness from the extension's edge.
	const int32 created = extension->getHeight();
	EXPECT_EQ(created, 60 - 3);
	view->moveSeparatorTo(90);
	EXPECT_EQ(extension->getHeight(), 90);
	IPtr<FMessage> reset = owned(new FMessage("Reset Position"));
	reset->setObject("Separator", view->findSeparator(), 0);
	EXPECT_EQ(view->notify(reset), 1);
	EXPECT_EQ(extension->getHeight(), created);

	IPtr<Binding::FloatValue> size = owned(new Binding::FloatValue(0, 1));
	size->setNormalized(0.5f);
	view->setSizeValue(size);
	EXPECT_EQ(extension->getHeight(), view->sizeFromValue(0.5));
	// Dragging the split writes the value back.
	view->moveSeparatorTo(40);
	view->findSeparator()->moveBy(-10, true);
	Testing::deliverDeferred();
	EXPECT_NEAR(size->getNormalized(), view->valueFromSize(extension->getHeight()), 1e-3);
	shown->closeAndRelease();
}

// With "remember-ext" a dragged split survives collapsing, and a view rebuilt from the stored
// attributes shows the same rectangles when it extends.
TEST_F(ExtensibleViewTest, RememberedRectanglesRoundTrip)
{
	const int32 style = UExtensibleView::kLeft | UExtensibleView::kSeparator | UExtensibleView::kRememberExtension;
	UExtensibleView* view = make(style);
	view->moveSeparatorTo(120);
	const Rect extensionFrame = view->findExtension()->getFrameRect();
	const Rect baseFrame = view->getBaseView()->getFrameRect();
	ASSERT_EQ(extensionFrame.getWidth(), 120);
	extend->setValue(0);
	Testing::deliverDeferred();
	extend->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(view->findExtension(), nullptr);
	EXPECT_EQ(view->findExtension()->getFrameRect(), extensionFrame);
	EXPECT_EQ(view->getBaseView()->getFrameRect(), baseFrame);

	IPtr<FAttributes> stored = owned(new FAttributes);
	ASSERT_TRUE(view->writeAttributes(*stored));
	ASSERT_NE(stored->getAttributes(UExtensibleView::kStateKey), nullptr);
	window->removeView(view);
	view->release();

	extend->setValue(0);
	UExtensibleView* reopened = make(style);
	ASSERT_TRUE(reopened->readAttributes(*stored));
	extend->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(reopened->findExtension(), nullptr);
	EXPECT_EQ(reopened->findExtension()->getFrameRect(), extensionFrame);
	EXPECT_EQ(reopened->getBaseView()->getFrameRect(), baseFrame);

	// The copy holds no parts of the original.
	IPtr<CmObject> copy = owned(reopened->clone());
	auto* copied = static_cast<UExtensibleView*>(copy.get());
	EXPECT_EQ(copied->getBaseView(), nullptr);
	EXPECT_EQ(copied->getChildCount(), 0);
}

// Stored rectangles come from outside: negative extents and edges beyond int32 are refused.
TEST_F(ExtensibleViewTest, StoredRectanglesAreChecked)
{
	auto store = [](FAttributes& into, int64 l, int64 t, int64 r, int64 b) {
		auto* rect = new FAttributes;
		rect->setInt64("L", l);
		rect->setInt64("T", t);
		rect->setInt64("R", r);
		rect->setInt64("B", b);
		into.setObject("R", rect, 1);
	};
	const struct
	{
		int64 l, t, r, b;
		bool accepted;
	} cases[] = {{0, 0, 10, 10, true},          {10, 0, 5, 10, false},       {0, 0, int64(INT32_MAX) + 1, 5, false},
	             {INT32_MIN, 0, INT32_MAX, 1, false}, {-5, -5, 5, 5, true}};
	for(const auto& c : cases)
	{
		IPtr<FAttributes> state = owned(new FAttributes);
		store(*state, c.l, c.t, c.r, c.b);
		Rect read;
		EXPECT_EQ(UExtensibleView::readStoredRect(state, "R", read), c.accepted) << c.l << "," << c.r;
	}
	Rect none;
	EXPECT_FALSE(UExtensibleView::readStoredRect(nullptr, "R", none));
}

} // namespace Quillmark::HeadlessTesting
