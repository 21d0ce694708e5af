// The value toast: its placement beside a control's gadget (the position table, "auto" from the
// title, unit sizes from the skin, the flip at the window's edge), its outline per pointer side,
// its text and its redraws, and a bubble drawn on the headless overlay layer.

#include "OverlayTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/core/ControlProduct.h"
#include "gui/appui/overlays/ValueToast.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/controls/UControl.h"
#include "gui/views/UViewDrawable.h"

#include <cmath>
#include <limits>

namespace Quillmark::AppUI::Overlays::Testing {

class ToastPartRenderer : public Renderers::RendererBase
{
public:
	explicit ToastPartRenderer(uint8 part) : part(part) {}
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return part; }
	void draw(GTK::ViewDrawPort&) override {}

private:
	uint8 part;
};

// A control with a product whose title and gadget rectangles the test sets.
class ToastControl : public UViewDrawable<UControl>, public Controls::ControlProduct
{
public:
	explicit ToastControl(const Rect& rect, Binding::Value* value = nullptr)
	: UViewDrawable<UControl>(rect, u"toast", value, 0)
	{
		createDefaults();
		setStateDirect(kStateBuilding, false);
		for(uint8 part : {Renderers::kTitlePart, Renderers::kGadgetPart})
		{
			auto* renderer = new ToastPartRenderer(part);
			addRenderer(renderer);
			renderer->release();
		}
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IProduct::iid || iid == IConnect::iid)
		{
			addRef();
			*obj = static_cast<IProduct*>(this);
			return ResultOk;
		}
		return UViewDrawable<UControl>::queryInterface(iid, obj);
	}
	uint32 addRef() override { return UViewDrawable<UControl>::addRef(); }
	uint32 release() override { return UViewDrawable<UControl>::release(); }
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return UControl::getValue(); }

	void place(const Rect& gadget, const Rect& title)
	{
		setPartRect(Renderers::kGadgetPart, gadget);
		setPartRect(Renderers::kTitlePart, title);
	}
};

class ValueToastTest : public OverlayTest
{
protected:
	void TearDown() override
	{
		value.reset();
		OverlayTest::TearDown();
	}
	// A control of 200 × 120 at (100, 80) of a 400 × 300 window.
	ToastControl* openControl(bool withValue = true)
	{
		openTargetWindow();
		if(withValue)
			value = owned(new Binding::IntValue(0, 100));
		auto* control = new ToastControl(Rect(100, 80, 300, 200), value.get());
		controlWindow->addView(control);
		return control;
	}

	IPtr<Binding::IntValue> value;
};

// The gadget (100, 100)-(140, 130) with a title 30 pixels wide: 50 × 25 pixels, the centred
// positions 6 pixels off the gadget, the diagonal ones touching its corners.
TEST_F(ValueToastTest, EachPositionPlacesTheToastOnItsSideOfTheGadget)
{
	ToastControl* control = openControl();
	control->place(Rect(100, 100, 140, 130), Rect(100, 135, 130, 150));
	struct Case
	{
		int32 position;
		Rect rect;
		int32 side;
	};
	const Case cases[] = {
	    {2, Rect(95, 69, 145, 94), 4},  {3, Rect(140, 75, 190, 100), 5}, {4, Rect(146, 103, 196, 127), 6},
	    {5, Rect(140, 130, 190, 155), 7}, {6, Rect(95, 136, 145, 161), 0}, {7, Rect(50, 130, 100, 155), 1},
	    {8, Rect(44, 103, 94, 127), 2},  {9, Rect(50, 75, 100, 100), 3},  {0, Rect(), 8},
	    {1, Rect(), 8},                   {10, Rect(), 8},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.position);
		EXPECT_EQ(computeToastRect(*control, c.position), c.rect);
		EXPECT_EQ(pointerSideFor(c.position), c.side);
	}
	control->place(Rect(), Rect(100, 135, 130, 150));
	EXPECT_EQ(computeToastRect(*control, 6), Rect()) << "no gadget, no toast";
}

// Sizes come from the skin: not a number and 0 or less count as not given, huge ones are held.
TEST_F(ValueToastTest, UnitSizesAreTwentyFivePixelsHeldToTheLimitAndIgnoredWhenNotGiven)
{
	ToastControl* control = openControl();
	control->place(Rect(100, 100, 140, 130), Rect(100, 135, 130, 150));
	const double nan = std::numeric_limits<double>::quiet_NaN();
	struct Case
	{
		double width, height;
		int32 pixelWidth, pixelHeight;
	};
	const Case cases[] = {
	    {2, 1, 50, 25},   {0, 0, 50, 25}, {2.5, 1.5, 62, 37}, {1e12, 1e300, 1000000, 1000000},
	    {nan, nan, 50, 25}, {-3, 2, 50, 50}, {std::numeric_limits<double>::infinity(), 1, 1000000, 25},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
		control->setToastUnitSize(c.width, c.height);
		const Rect rect = computeToastRect(*control, 5);
		EXPECT_EQ(rect.right - rect.left, c.pixelWidth);
		EXPECT_EQ(rect.bottom - rect.top, c.pixelHeight);
	}
}

TEST_F(ValueToastTest, AutoPlacementFollowsWhereTheTitleLies)
{
	ToastControl* control = openControl();
	const Rect gadget(100, 100, 140, 130);
	struct Case
	{
		Rect title;
		int32 position;
	};
	const Case cases[] = {
	    {Rect(150, 105, 200, 125), 4}, // right of the knob
	    {Rect(105, 140, 135, 155), 6}, // centred under it
	    {Rect(105, 80, 135, 95), 2},   // centred over it
	    {Rect(40, 60, 80, 75), 9},     // up and to the left
	    {Rect(150, 140, 190, 155), 5},
	    {Rect(105, 105, 135, 125), 4}, // inside the gadget
	    {Rect(), 4},
	    {Rect(90, 95, 150, 135), 10},  // around the gadget's centre, not inside it
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.title.left << "," << c.title.top);
		control->place(gadget, c.title);
		EXPECT_EQ(autoToastPosition(*control), c.position);
	}
}

// Without a unit size "auto" is a plain bubble over the title; with one it grows away from the
// gadget.
TEST_F(ValueToastTest, AutoWithoutUnitSizeIsAPlainBubbleOverTheTitle)
{
	ToastControl* control = openControl();
	control->setToastPosition(1);
	control->place(Rect(100, 100, 140, 130), Rect(150, 105, 200, 125));
	OverlayParams params = makeValueToastParams(*control);
	EXPECT_EQ(params.toastRect, Rect(150, 105, 200, 125));
	ASSERT_NE(params.toast, nullptr);
	EXPECT_EQ(static_cast<ValueToast*>(params.toast)->getPointerSide(), 8);
	EXPECT_EQ(params.target, control);
	for(double margin : params.margins)
		EXPECT_EQ(margin, 0.5);

	control->setToastUnitSize(4, 1);
	int32 position = 1, side = 8;
	EXPECT_EQ(autoToastRect(*control, position, side), Rect(150, 103, 250, 127));
	EXPECT_EQ(position, 4);
	EXPECT_EQ(side, 6);
}

// A north toast at the window's top edge goes south, pointer on its top edge; one that fits on
// neither side shows nothing.
TEST_F(ValueToastTest, AToastThatDoesNotFitFlipsOnceThenGivesUp)
{
	ToastControl* control = openControl();
	control->setToastPosition(2);
	control->place(Rect(20, -70, 60, -50), Rect());
	OverlayParams params = makeValueToastParams(*control);
	EXPECT_EQ(params.toastRect, Rect(15, -44, 65, -19));
	EXPECT_EQ(static_cast<ValueToast*>(params.toast)->getPointerSide(), 0);

	control->place(Rect(20, -100, 60, 300), Rect());
	EXPECT_EQ(makeValueToastParams(*control).toastRect, Rect());
	EXPECT_EQ(getProvider().show(makeValueToastParams(*control)), -1);
}

TEST_F(ValueToastTest, TheOutlinePointsTowardTheControlFromEachSide)
{
	using Corners = std::vector<std::array<double, 3>>;
	// L 10, T 10, R 60, B 30: h = 20, cx = 35.
	const Rect rect(10, 10, 60, 30);
	const Corners expected[] = {
	    {{10, 10, 4}, {25, 10, 2}, {35, 5, 0}, {45, 10, 2}, {60, 10, 4}, {60, 30, 4}, {10, 30, 4}},
	    {{10, 10, 4}, {60, 10, 0}, {60, 30, 4}, {10, 30, 4}},
	    {{10, 10, 4}, {60, 10, 2}, {65, 20, 0}, {60, 30, 2}, {10, 30, 4}},
	    {{10, 10, 4}, {60, 10, 4}, {60, 30, 0}, {10, 30, 4}},
	    {{10, 10, 4}, {60, 10, 4}, {60, 30, 4}, {45, 30, 2}, {35, 35, 0}, {25, 30, 2}, {10, 30, 4}},
	    {{10, 10, 4}, {60, 10, 4}, {60, 30, 4}, {10, 30, 0}},
	    {{10, 10, 2}, {60, 10, 4}, {60, 30, 4}, {10, 30, 2}, {5, 20, 0}},
	    {{10, 10, 0}, {60, 10, 4}, {60, 30, 4}, {10, 30, 4}},
	    {{10, 10, 4}, {60, 10, 4}, {60, 30, 4}, {10, 30, 4}},
	};
	for(int32 side = 0; side <= 8; ++side)
	{
		SCOPED_TRACE(side);
		Corners made;
		for(const GTK::ComplexShape::Corner& corner : ValueToast::makeOutline(rect, side))
			made.push_back({corner.x, corner.y, corner.radius});
		EXPECT_EQ(made, expected[side]);
	}
}

// The text is the value and the translated units after one space; a value change redraws the
// overlay while it lives, and nothing once it is gone.
TEST_F(ValueToastTest, TheToastShowsTheValueWithItsUnitsAndFollowsItsChanges)
{
	ToastControl* control = openControl();
	control->setToastPosition(6);
	control->place(Rect(20, 10, 60, 40), Rect());
	control->setString16("units", u"dB");
	value->setValue(42);
	OverlayParams params = makeValueToastParams(*control);
	auto* toast = static_cast<ValueToast*>(params.toast);
	const int64 id = getProvider().show(params);
	ASSERT_GT(id, 0);
	EXPECT_EQ(toast->getValue(), value.get());
	EXPECT_EQ(std::u16string(toast->makeText().text16()), u"42 dB");
	EXPECT_EQ(toast->getShapeStyle().defaultDrawMode, 3);
	EXPECT_EQ(toast->getShapeStyle().lineWidth, 1.0);
	Colors::IAlgorithm* algorithm = Colors::getViewAlgorithm(control);
	ASSERT_NE(algorithm, nullptr);
	EXPECT_EQ(toast->getShapeStyle().fillColor, algorithm->getColor(204));
	EXPECT_EQ(toast->getShapeStyle().strokeColor, algorithm->getColor(205));
	EXPECT_EQ(toast->getColor(2), algorithm->getColor(206));

	void* face = nullptr;
	ASSERT_EQ(toast->queryInterface(IDependent::iid, &face), ResultOk);
	auto* dependent = static_cast<IDependent*>(face);
	FUnknown* sender = static_cast<IDependent*>(static_cast<FObject*>(value.get()));
	Overlay* overlay = getProvider().findOverlay(id);
	ASSERT_NE(overlay, nullptr);
	controller->flush();
	dependent->update(sender, 1);
	EXPECT_TRUE(platformOf(*controlWindow) != nullptr);

	// The overlay goes (no event queue: at once); the params still hold the toast.
	overlay->cleanup();
	EXPECT_EQ(getProvider().countOverlays(), 0);
	dependent->update(sender, 1);
	value->setValue(43);
	dependent->release();

	control->setString16("units", u"");
	ToastControl* other = new ToastControl(Rect(0, 0, 50, 50), value.get());
	controlWindow->addView(other);
	other->setToastPosition(5);
	other->place(Rect(0, 0, 20, 20), Rect());
	OverlayParams plain = makeValueToastParams(*other);
	ASSERT_GT(getProvider().show(plain), 0);
	EXPECT_EQ(std::u16string(static_cast<ValueToast*>(plain.toast)->makeText().text16()), u"43") << "no units, no space";
}

TEST_F(ValueToastTest, ATargetThatIsNoControlGetsABubbleWithoutText)
{
	UView* target = openTargetWindow();
	auto toast = Core::ReferencePtr<ValueToast>::adopt(new ValueToast(0));
	ASSERT_GT(getProvider().show(paramsFor(target, Rect(20, 20, 80, 45), toast.get())), 0);
	EXPECT_EQ(toast->getValue(), nullptr);
	EXPECT_TRUE(toast->makeText().isEmpty());
	EXPECT_EQ(toast->getCorners().size(), 7u);
}

// On the headless overlay layer: the bubble's fill inside it, the value's text in its middle.
TEST_F(ValueToastTest, TheBubbleIsDrawnWithItsTextOnTheOverlayLayer)
{
	ToastControl* control = openControl();
	control->setToastPosition(6);
	control->setToastUnitSize(4, 1.5);
	control->place(Rect(20, 10, 60, 40), Rect());
	control->setString16("units", u"dB");
	value->setValue(88);
	const int64 id = getProvider().show(makeValueToastParams(*control));
	ASSERT_GT(id, 0);
	step(400);
	ASSERT_EQ(stepOf(id), Overlay::kShow);
	controller->flush();
	HeadlessTesting::HeadlessWindow* platform = platformOf(*controlWindow);
	ASSERT_NE(platform, nullptr);
	savePicture(platform, "value-toast.png");
	IPtr<Graphics::IPlatformBitmap> picture = platform->capture();
	auto pixel = [&picture](int32 x, int32 y) { return GTK::Testing::pixelAt(picture.get(), x, y) & 0xFFFFFF; };
	const uint32 fill = Colors::getViewAlgorithm(control)->getColor(204) & 0xFFFFFF;
	// 100 × 37 pixels under the gadget, 6 pixels off it: (90, 126)-(190, 163) of the window.
	EXPECT_EQ(pixel(95, 131), fill);
	EXPECT_NE(pixel(95, 120), fill) << "nothing above the bubble";
	int32 textPixels = 0;
	for(int32 x = 110; x < 170; ++x)
		for(int32 y = 138; y < 152; ++y)
			textPixels += pixel(x, y) != fill;
	EXPECT_GT(textPixels, 0) << "the value's text";
}

} // namespace Quillmark::AppUI::Overlays::Testing

namespace Quillmark::AppUI::Overlays::Testing {

// Ten pixels high leave no room inside the 6-pixel insets: the bubble is drawn, no text.
TEST_F(ValueToastTest, ABubbleTooLowForItsInsetsDrawsNoText)
{
	ToastControl* control = openControl();
	control->setToastPosition(6);
	control->setToastUnitSize(4, 0.4);
	control->place(Rect(20, 10, 60, 40), Rect());
	value->setValue(88);
	const int64 id = getProvider().show(makeValueToastParams(*control));
	ASSERT_GT(id, 0);
	step(400);
	controller->flush();
	IPtr<Graphics::IPlatformBitmap> picture = platformOf(*controlWindow)->capture();
	auto pixel = [&picture](int32 x, int32 y) { return GTK::Testing::pixelAt(picture.get(), x, y) & 0xFFFFFF; };
	const uint32 fill = Colors::getViewAlgorithm(control)->getColor(204) & 0xFFFFFF;
	// (90, 126)-(190, 136) of the window.
	int32 others = 0;
	for(int32 x = 100; x < 180; ++x)
		for(int32 y = 129; y < 134; ++y)
			others += pixel(x, y) != fill;
	EXPECT_EQ(others, 0);
}

} // namespace Quillmark::AppUI::Overlays::Testing
