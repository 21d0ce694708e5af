// The extensible view: the in-place layout for each side with and without a separator, the
// window-resize mode, the base rectangle restored after collapsing, the size value and its
// inverted sides, "Reset Position", the remembered rectangles through stored attributes and
// refused stored rectangles.

#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "archive/FAttributes.h"
#include "gui/controls/USeparatorView.h"
#include "base/values/IntValue.h"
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

// A part that is never narrower than its minimum.
class MinimumWidthView : public UView
{
public:
	MinimumWidthView(const Rect& rect, int32 minimum) : UView(rect, nullptr), minimum(minimum) {}
	bool constrainRect(Rect& rect) override
	{
		if(rect.getWidth() >= minimum)
			return true;
		rect.right = rect.left + minimum;
		return false;
	}
	int32 minimum;
};

std::vector<UView*> childrenOf(UView& view)
{
	std::vector<UView*> children;
	for(int32 i = 0; i < view.getChildCount(); i++)
		children.push_back(view.getChild(i));
	return children;
}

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
	                      UView* into = nullptr, UView* baseView = nullptr)
	{
		UExtensibleView::Description description;
		description.rect = rect;
		description.extendValue = extend;
		description.style = style;
		description.baseView = baseView ? baseView : new UView(Rect(0, 0, 300, 200), nullptr);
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

// In window-resize mode the view and its window grow by the extension on its side, with or
// without a separator, and shrink back; "adjust-windowpos" keeps the base view where it was on the screen; a desktop that
// suppresses window resizing keeps the window's size.
TEST_F(ExtensibleViewTest, WindowResizeModeGrowsTheWindow)
{
	using E = UExtensibleView;
	const struct
	{
		int32 style;
		Rect extension;
		Rect base;
		Point growth;
		Point moved;
	} cases[] = {
	    {E::kRight, Rect(300, 0, 380, 200), Rect(0, 0, 300, 200), Point(80, 0), Point()},
	    {E::kLeft, Rect(0, 0, 80, 200), Rect(80, 0, 380, 200), Point(80, 0), Point()},
	    {E::kTop, Rect(0, 0, 300, 60), Rect(0, 60, 300, 260), Point(0, 60), Point()},
	    {E::kBottom, Rect(0, 200, 300, 260), Rect(0, 0, 300, 200), Point(0, 60), Point()},
	    {E::kLeft | E::kAdjustWindowPosition, Rect(0, 0, 80, 200), Rect(80, 0, 380, 200), Point(80, 0), Point(-80, 0)},
	    // The separator takes its thickness out of the extension's edge that faces the base.
	    {E::kRight | E::kSeparator, Rect(303, 0, 380, 200), Rect(0, 0, 300, 200), Point(80, 0), Point()},
	    {E::kTop | E::kSeparator, Rect(0, 0, 300, 57), Rect(0, 60, 300, 260), Point(0, 60), Point()},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.style);
		extend->setValue(0);
		IPtr<UWindow> grown = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"grown"));
		grown->open();
		UExtensibleView* view = make(c.style | E::kResize, -1, -1, Rect(0, 0, 300, 200), grown);
		ASSERT_TRUE(view->isWindowResizeMode());
		const Point windowSize = grown->getFrameSize();
		const Point windowAt(grown->getFrameRect().left, grown->getFrameRect().top);
		extend->setValue(1);
		Testing::deliverDeferred();
		ASSERT_NE(view->findExtension(), nullptr);
		EXPECT_EQ(view->findExtension()->getFrameRect(), c.extension);
		EXPECT_EQ(view->getBaseView()->getFrameRect(), c.base);
		EXPECT_EQ(grown->getFrameSize(), Point(windowSize.x + c.growth.x, windowSize.y + c.growth.y));
		EXPECT_EQ(Point(grown->getFrameRect().left, grown->getFrameRect().top),
		          Point(windowAt.x + c.moved.x, windowAt.y + c.moved.y));
		extend->setValue(0);
		Testing::deliverDeferred();
		EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 300, 200));
		EXPECT_EQ(grown->getFrameSize(), windowSize);
		EXPECT_EQ(Point(grown->getFrameRect().left, grown->getFrameRect().top), windowAt);

		desktop->setWindowResizingSuppressed(true);
		extend->setValue(1);
		Testing::deliverDeferred();
		EXPECT_NE(view->findExtension(), nullptr);
		EXPECT_EQ(grown->getFrameSize(), windowSize);
		desktop->setWindowResizingSuppressed(false);
		grown->closeAndRelease();
	}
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

// With "sep-beneath-ext" the extension keeps its whole extent and draws over the separator,
// which takes its thickness out of the base view; a resize keeps that order.
TEST_F(ExtensibleViewTest, ASeparatorBeneathTheExtensionLiesInTheBaseView)
{
	using E = UExtensibleView;
	UExtensibleView* view = make(E::kBottom | E::kSeparator | E::kSeparatorBeneathExtension | E::kFullSeparator);
	UView* extension = view->findExtension();
	USeparatorView* separator = view->findSeparator();
	ASSERT_NE(extension, nullptr);
	ASSERT_NE(separator, nullptr);
	EXPECT_EQ(extension->getFrameRect(), Rect(0, 140, 300, 200));
	EXPECT_EQ(separator->getFrameRect(), Rect(0, 135, 300, 140));
	EXPECT_EQ(ExtensibleTesting::childrenOf(*view), (std::vector<UView*>{view->getBaseView(), separator, extension}));
	view->setRect(Rect(0, 0, 300, 180), false);
	EXPECT_EQ(ExtensibleTesting::childrenOf(*view), (std::vector<UView*>{view->getBaseView(), separator, extension}));
	// Without the option the separator lies over the extension's edge and draws last.
	UExtensibleView* plain = make(E::kBottom | E::kSeparator | E::kFullSeparator);
	EXPECT_EQ(plain->findExtension()->getFrameRect(), Rect(0, 145, 300, 200));
	EXPECT_EQ(ExtensibleTesting::childrenOf(*plain).back(), plain->findSeparator());
}

// A proposed size goes to the part that stretches, within each part's limits; the separator
// keeps its thickness.
TEST_F(ExtensibleViewTest, ProposedSizesAreSplitAmongTheParts)
{
	using E = UExtensibleView;
	// Extension 77, separator 3, base 220 at least 200.
	UExtensibleView* view = make(E::kLeft | E::kSeparator, -1, -1, Rect(0, 0, 300, 200), nullptr,
	                             new ExtensibleTesting::MinimumWidthView(Rect(0, 0, 300, 200), 200));
	ASSERT_EQ(view->findExtension()->getWidth(), 77);
	const struct
	{
		int32 width;
		int32 accepted;
		bool unchanged;
	} cases[] = {{400, 400, true}, {280, 280, true}, {250, 280, false}, {10, 280, false}};
	for(const auto& c : cases)
	{
		Rect rect(10, 20, 10 + c.width, 120);
		EXPECT_EQ(view->constrainRect(rect), c.unchanged) << c.width;
		EXPECT_EQ(rect, Rect(10, 20, 10 + c.accepted, 120)) << c.width;
	}
	// Without an extension the view's own answer holds: the base view's limit alone.
	extend->setValue(0);
	Testing::deliverDeferred();
	Rect rect(0, 0, 10, 10);
	EXPECT_FALSE(view->constrainRect(rect));
	EXPECT_EQ(rect, Rect(0, 0, 200, 10));
}

// A part asking for room takes it from its partner first; what the partner cannot give grows
// the view, the asking part alone stretching. Attachments are as before afterwards.
TEST_F(ExtensibleViewTest, APartAskingForRoomTakesItFromItsPartnerThenFromTheView)
{
	using E = UExtensibleView;
	IPtr<UView> root = owned(new UView(Rect(0, 0, 300, 200), nullptr));
	UExtensibleView* view = make(E::kLeft | E::kSeparator, -1, -1, Rect(0, 0, 300, 200), root,
	                             new ExtensibleTesting::MinimumWidthView(Rect(0, 0, 300, 200), 200));
	view->setAttachFlags(UView::kAttachMask);
	UView* extension = view->findExtension();
	UView* base = view->getBaseView();
	USeparatorView* separator = view->findSeparator();
	const uint32 attachments[3] = {extension->getAttachFlags(), base->getAttachFlags(), separator->getAttachFlags()};

	// The base view grows to the left: the extension gives way entirely.
	Rect wider(80, 0, 330, 200);
	EXPECT_TRUE(base->resizeTo(wider));
	EXPECT_EQ(extension->getFrameRect(), Rect(0, 0, 47, 200));
	EXPECT_EQ(separator->getFrameRect(), Rect(47, 0, 50, 200));
	EXPECT_EQ(base->getFrameRect(), Rect(50, 0, 300, 200));
	EXPECT_EQ(view->getWidth(), 300);

	// The extension wants 70 more: the base view gives 50 down to its minimum, the view grows
	// by the other 20 and only the extension stretches.
	Rect more(0, 0, 117, 200);
	EXPECT_TRUE(extension->resizeTo(more));
	EXPECT_EQ(extension->getFrameRect(), Rect(0, 0, 117, 200));
	EXPECT_EQ(separator->getFrameRect(), Rect(117, 0, 120, 200));
	EXPECT_EQ(base->getFrameRect(), Rect(120, 0, 320, 200));
	EXPECT_EQ(view->getWidth(), 320);
	EXPECT_EQ(root->getWidth(), 320);
	EXPECT_EQ(extension->getAttachFlags(), attachments[0]);
	EXPECT_EQ(base->getAttachFlags(), attachments[1]);
	EXPECT_EQ(separator->getAttachFlags(), attachments[2]);
	EXPECT_FALSE(separator->hasFlag(UView::kRectLocked));

	// A request across the axis is the view's plain one.
	Rect taller(120, 0, 320, 230);
	base->resizeTo(taller);
	EXPECT_EQ(view->getHeight(), 230);
	EXPECT_EQ(extension->getWidth(), 117);
}

// The window composer's fitting: the base view gives up its part first, the extension the
// rest; the limits decide what is accepted.
TEST_F(ExtensibleViewTest, FittingTakesTheChangeOutOfTheBaseViewFirst)
{
	using E = UExtensibleView;
	UExtensibleView* view = make(E::kLeft, -1, -1, Rect(0, 0, 300, 200), nullptr,
	                             new ExtensibleTesting::MinimumWidthView(Rect(0, 0, 300, 200), 200));
	const Rect present = view->getFrameRect();
	const struct
	{
		int32 width;
		int32 fitted;
		int32 extensionWidth;
	} cases[] = {{300, 300, 80}, {250, 250, 50}, {200, 200, 0}, {150, 200, 0}, {340, 340, 80}};
	for(const auto& c : cases)
	{
		Rect wanted(5, 5, 5 + c.width, 205);
		Rect base, extended;
		EXPECT_EQ(view->fitParts(present, wanted, base, extended), c.width == c.fitted) << c.width;
		EXPECT_EQ(wanted, Rect(5, 5, 5 + c.fitted, 205)) << c.width;
		EXPECT_EQ(extended.getWidth(), c.extensionWidth) << c.width;
		EXPECT_EQ(base.left, extended.right) << c.width;
	}
}

// Across the axis both parts span the view: each takes the whole change, and a part that
// cannot go lower holds both up.
TEST_F(ExtensibleViewTest, FittingChangesBothPartsAcrossTheAxis)
{
	using E = UExtensibleView;
	for(int32 side : {int32(E::kLeft), int32(E::kBottom)})
	{
		SCOPED_TRACE(side);
		UExtensibleView* view = make(side);
		const bool horizontal = side == E::kLeft;
		const Rect present = view->getFrameRect();
		for(int32 cross : {150, 260})
		{
			Rect wanted = horizontal ? Rect(0, 0, 300, cross) : Rect(0, 0, cross, 200);
			Rect base, extended;
			EXPECT_TRUE(view->fitParts(present, wanted, base, extended)) << cross;
			EXPECT_EQ(horizontal ? base.getHeight() : base.getWidth(), cross);
			EXPECT_EQ(horizontal ? extended.getHeight() : extended.getWidth(), cross);
		}
		window->removeView(view);
		view->release();
	}
	auto* tall = new ExtensibleTesting::MinimumWidthView(Rect(0, 0, 80, 60), 70);
	UExtensibleView* view = make(E::kBottom, -1, -1, Rect(0, 0, 300, 200), nullptr, tall);
	Rect wanted(0, 0, 50, 200);
	Rect base, extended;
	EXPECT_FALSE(view->fitParts(view->getFrameRect(), wanted, base, extended));
	EXPECT_EQ(wanted, Rect(0, 0, 70, 200));
	EXPECT_EQ(extended.getWidth(), 70) << "the extension spans what the base view needs";
}

// Derived views have the parts checked against their limits when the extension comes: the
// extension yields what the base view needs, and the window hears the room the parts take.
TEST_F(ExtensibleViewTest, CheckedPartsYieldToTheBaseViewsLimits)
{
	using E = UExtensibleView;
	extend->setValue(0);
	UExtensibleView* view = make(E::kLeft | E::kCheckSizeLimits, -1, -1, Rect(0, 0, 300, 200), nullptr,
	                             new ExtensibleTesting::MinimumWidthView(Rect(0, 0, 300, 200), 250));
	extend->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(view->findExtension(), nullptr);
	EXPECT_EQ(view->findExtension()->getFrameRect(), Rect(0, 0, 50, 200));
	EXPECT_EQ(view->getBaseView()->getFrameRect(), Rect(50, 0, 300, 200));
	Rect* needed = window->getCmRect(E::kNeededRectKey);
	ASSERT_NE(needed, nullptr);
	EXPECT_EQ(*needed, Rect(0, 0, 300, 200));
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

// Remembered rectangles that no longer fill the view are dropped, but the extension keeps its
// remembered size.
TEST_F(ExtensibleViewTest, ARememberedExtensionKeepsItsSizeInAResizedView)
{
	using E = UExtensibleView;
	UExtensibleView* view = make(E::kLeft | E::kSeparator | E::kRememberExtension);
	view->moveSeparatorTo(120);
	extend->setValue(0);
	Testing::deliverDeferred();
	view->setRect(Rect(0, 0, 400, 200), false);
	extend->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(view->findExtension(), nullptr);
	EXPECT_EQ(view->findExtension()->getFrameRect(), Rect(0, 0, 120, 200));
	EXPECT_EQ(view->getBaseView()->getFrameRect().right, 400);
}

// A base view that is an extended "adjust-extbase" view keeps its size; only its own parts
// are laid out again.
TEST_F(ExtensibleViewTest, AnExtendedInnerBaseViewKeepsItsSize)
{
	using E = UExtensibleView;
	UExtensibleView* inner = make(E::kLeft | E::kAdjustExtensionBase, -1, -1, Rect(0, 0, 200, 100));
	ASSERT_NE(inner->findExtension(), nullptr);
	window->removeView(inner); // the outer view takes this reference
	IPtr<Binding::IntValue> closed = owned(new Binding::IntValue(0, 1));
	E::Description description;
	description.rect = Rect(0, 0, 300, 200);
	description.extendValue = closed;
	description.style = E::kRight;
	description.baseView = inner;
	description.controller = controller;
	description.templateName = "ext";
	description.wizard = &wizard;
	IPtr<UExtensibleView> outer = owned(E::create(description));
	EXPECT_EQ(inner->getParent(), outer.get());
	EXPECT_EQ(inner->getFrameRect(), Rect(0, 0, 200, 100));
	EXPECT_EQ(inner->getAttachFlags(), uint32(UView::kAttachMask));
	EXPECT_EQ(inner->findExtension()->getFrameRect(), Rect(0, 0, 80, 100));
	EXPECT_EQ(inner->getBaseView()->getFrameRect(), Rect(80, 0, 200, 100));
}

// Stored rectangles read while the extension shows put the separator back between the parts,
// and the size value follows it.
TEST_F(ExtensibleViewTest, StoredRectanglesOfAShownExtensionPlaceTheSeparatorBetweenThem)
{
	using E = UExtensibleView;
	UExtensibleView* view = make(E::kLeft | E::kSeparator | E::kRememberExtension);
	IPtr<Binding::FloatValue> size = owned(new Binding::FloatValue(0, 1));
	view->setSizeValue(size);
	IPtr<FAttributes> stored = owned(new FAttributes);
	ASSERT_TRUE(view->writeAttributes(*stored));
	FAttributes* state = stored->getAttributes(E::kStateKey);
	ASSERT_NE(state, nullptr);
	E::writeStoredRect(*state, "ExtendedViewRect", Rect(0, 0, 150, 200));
	E::writeStoredRect(*state, "ExtBaseViewRect", Rect(153, 0, 300, 200));
	ASSERT_TRUE(view->readAttributes(*stored));
	Testing::deliverDeferred();
	EXPECT_EQ(view->findExtension()->getFrameRect(), Rect(0, 0, 150, 200));
	EXPECT_EQ(view->findSeparator()->getFrameRect(), Rect(150, 0, 153, 200));
	EXPECT_EQ(view->getBaseView()->getFrameRect(), Rect(153, 0, 300, 200));
	EXPECT_NEAR(size->getNormalized(), view->valueFromSize(150), 1e-6);
}

// Stored rectangles come from outside: negative extents and edges far beyond any view are
// refused, so that the sum of a rectangle and its stored delta cannot overflow.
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
	} cases[] = {{0, 0, 10, 10, true},
	             {10, 0, 5, 10, false},
	             {0, 0, int64(INT32_MAX) + 1, 5, false},
	             {INT32_MIN, 0, INT32_MAX, 1, false},
	             {-5, -5, 5, 5, true},
	             {INT32_MIN + 1000, 0, 600, 200, false},
	             {0, 0, 654959, INT32_MAX - 1, false},
	             {-UExtensibleView::kMaxStoredEdge, 0, UExtensibleView::kMaxStoredEdge, 1, true},
	             {0, -UExtensibleView::kMaxStoredEdge - 1, 1, 1, false}};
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

// A stored rectangle and its stored separator delta whose sum reaches past int32 (a settings
// file can hold them): they are dropped, and the extension gets its place as with nothing stored.
TEST_F(ExtensibleViewTest, StoredRectanglesWhoseSumWouldOverflowAreDropped)
{
	using E = UExtensibleView;
	const int32 style = E::kLeft | E::kSeparator | E::kRememberExtension;
	UExtensibleView* plain = make(style);
	const Rect extensionFrame = plain->findExtension()->getFrameRect();
	const Rect baseFrame = plain->getBaseView()->getFrameRect();
	window->removeView(plain);
	plain->release();

	extend->setValue(0);
	UExtensibleView* view = make(style);
	IPtr<FAttributes> stored = owned(new FAttributes);
	auto* state = new FAttributes;
	stored->setObject(E::kStateKey, state, 1);
	auto store = [state](const char8* key, int64 l, int64 t, int64 r, int64 b) {
		auto* rect = new FAttributes;
		rect->setInt64("L", l);
		rect->setInt64("T", t);
		rect->setInt64("R", r);
		rect->setInt64("B", b);
		state->setObject(key, rect, 1);
	};
	store("ExtendedViewRect", int64(INT32_MIN) + 648, 0, 600, 200);
	store("SeparatorExtBaseDelta", -1000, 0, 654959, 0);
	store("SeparatorExtDelta", 0, 0, 0, 0);
	store("ExtBaseViewRect", 0, 0, 100, 200);
	ASSERT_TRUE(view->readAttributes(*stored));
	extend->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(view->findExtension(), nullptr);
	EXPECT_EQ(view->findExtension()->getFrameRect(), extensionFrame);
	EXPECT_EQ(view->getBaseView()->getFrameRect(), baseFrame);
}

} // namespace Quillmark::HeadlessTesting
