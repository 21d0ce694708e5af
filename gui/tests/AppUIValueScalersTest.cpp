// The slider behaviours: the handle drag with its grab offset, clamping and a track without
// room, the relative drag, the in-place text edit of the horizontal slider and its rectangle;
// the duo slider's value choice, its move-both stretch, its vertical and wheel sides and its
// reset.

#include "ValueBehaviorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/ValueDuoHorizScaler.h"
#include "gui/appui/controls/ValueHorizScaler.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/values/FloatValue.h"

namespace Quillmark::AppUI::Controls {
namespace ValueScalersTesting {

using namespace Behaviors;
using ControlTesting::ValueBehaviorTest;

class ValueScalersTest : public ValueBehaviorTest
{
protected:
	void TearDown() override
	{
		// The wheel capture is a single shared instance that outlasts a test. An edit left open by
		// a wheel test is ended here, while the window it belongs to still exists; the base class
		// comes second.
		MouseWheelEditCapture::instance().finish();
		ValueBehaviorTest::TearDown();
	}
	// Searches the given view for UPlugView views. Here too the tests take 1 as an open text edit
	// and 0 as none.
	size_t plugViews(UView* view) { return view->findViewsOfClass("UPlugView", true).size(); }
};

// Track 200 wide, handle 20 wide at the value's place; the widget is the whole track band.
TEST_F(ValueScalersTest, HorizontalHandleDrag)
{
	struct Case
	{
		const char* what;
		int32 trackRight;
		double pressX;
		double dragX;
		int32 expected;
	};
	// The handle can travel 200 - 20 = 180 pixels and stands at 90, the middle. Grabbed at its
	// left edge the offset is 0, and 90 / 180 gives 500. A press at 150 misses the handle and
	// takes it by its centre, so (150 - 10) / 180 gives 778. Positions far outside clamp to the
	// ends. With a track of 20 there is no travel to divide by, and the value stays.
	const Case cases[] = {
	    {"grabbed at the handle's left edge", 200, 90, 90, 500},
	    {"grabbed beside the handle it centres", 200, 150, 150, 778},
	    {"past the left end", 200, 95, -500, 0},
	    {"past the right end", 200, 95, 1e12, 1000},
	    {"a track no wider than the handle", 20, 95, 150, 500},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1000));
		value->setValue(500);
		auto scaler = Core::ReferencePtr<ValueHorizScaler>::adopt(new ValueHorizScaler(TextCapture::Params()));
		// Part 6 is the widget, 11 the track and 12 the handle. The rectangles are fixed for the
		// case and do not follow the value during the drag, so the results depend on the position
		// at the press.
		openControl(value, scaler, Rect(0, 0, 200, 40),
		            {{6, Rect(0, 10, 200, 30)}, {11, Rect(0, 10, c.trackRight, 30)}, {12, Rect(90, 10, 110, 30)}});
		down(*scaler, c.pressX, 20);
		drag(*scaler, c.dragX, 20);
		EXPECT_EQ(value->getValue(), c.expected);
		up(*scaler, c.dragX, 20);
		EXPECT_EQ(plugViews(controlWindow), 0u) << "a press on the widget opens no text edit";
		closeWindow();
	}
}

TEST_F(ValueScalersTest, VerticalHandleDragCountsFromTheBottom)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1000));
	// The value is still at its minimum, so the handle rests at the bottom, from 180 to 200.
	auto scaler = Core::ReferencePtr<ValueVertiScaler>::adopt(new ValueVertiScaler(TextCapture::Params()));
	openControl(value, scaler, Rect(0, 0, 40, 200),
	            {{6, Rect(10, 0, 30, 200)}, {11, Rect(10, 0, 30, 200)}, {12, Rect(10, 180, 30, 200)}});
	// Takes the handle by its top edge, with no offset. At y 90 it has climbed 90 of its 180
	// pixels, which is half the range; at y -90 it would be at one and a half and clamps to 1000.
	down(*scaler, 20, 180);
	drag(*scaler, 20, 90);
	EXPECT_EQ(value->getValue(), 500);
	drag(*scaler, 20, -90);
	EXPECT_EQ(value->getValue(), 1000);
	up(*scaler, 20, -90);
}

TEST_F(ValueScalersTest, ClicksAndFocusOpenTheHorizontalTextEdit)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(40);
	auto scaler = Core::ReferencePtr<ValueHorizScaler>::adopt(new ValueHorizScaler(TextCapture::Params()));
	UniControl* control = openControl(value, scaler, Rect(0, 0, 200, 40),
	                                  {{6, Rect(0, 20, 200, 40)}, {11, Rect(0, 20, 200, 40)}, {12, Rect(70, 20, 90, 40)}});
	// The widget begins at y 20, so y 10 is on the gadget but above the widget, where a click
	// means the text and not the handle.
	down(*scaler, 50, 10);
	up(*scaler, 50, 10);
	EXPECT_EQ(plugViews(control), 1u) << "a click on the gadget outside the widget";
	scaler->focusLost(0);
	EXPECT_EQ(plugViews(control), 0u) << "focus loss ends it";

	down(*scaler, 50, 10);
	drag(*scaler, 51, 10);
	up(*scaler, 51, 10);
	EXPECT_EQ(plugViews(control), 0u) << "any drag inside the gadget leaves the touched state";
	EXPECT_EQ(value->getValue(), 40) << "below the drag threshold nothing moves";

	// Kind 1 gives the focus without opening the edit, kinds 0 and 2 open it. The reset at the end
	// of each round matters, as an edit left open would be counted in the next.
	for(int32 kind : {1, 0, 2})
	{
		scaler->focusGained(kind);
		EXPECT_EQ(plugViews(control), kind == 1 ? 0u : 1u) << "focus kind " << kind;
		scaler->resetState();
		EXPECT_EQ(plugViews(control), 0u) << "a new neutral state drops the edit";
	}
}

TEST_F(ValueScalersTest, TheTextEditRectangle)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	struct Case
	{
		const char* what;
		std::map<uint8, Rect> parts;
		Rect expected;
		int32 inset;
	};
	// The inset is 40 / 4 = 10. A part 8 on the left moves the start of the rectangle to its right
	// edge at 50 and takes the inset away; on the right it only cuts the end at 150, and the inset
	// stays. A part 10 is used just as it is, whatever part 8 covers.
	const Case cases[] = {
	    {"the gadget, inset by a quarter of its height", {}, Rect(0, 0, 200, 40), 10},
	    {"a part 8 covering the left side", {{8, Rect(0, 0, 50, 40)}}, Rect(50, 0, 200, 40), 0},
	    {"a part 8 covering the right side", {{8, Rect(150, 0, 200, 40)}}, Rect(0, 0, 150, 40), 10},
	    {"the text-entry part wins", {{8, Rect(0, 0, 50, 40)}, {10, Rect(5, 5, 60, 30)}}, Rect(5, 5, 60, 30), 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		UniControl* control = openControl(value, nullptr, Rect(0, 0, 200, 40), c.parts);
		// Starts at a number that no case expects, so a call that leaves the inset unset fails the
		// comparison.
		int32 inset = -1;
		EXPECT_EQ(valueTextEditRect(*control, 1.0, inset), c.expected);
		EXPECT_EQ(inset, c.inset);
		closeWindow();
	}
}

// ---- the duo slider ----

class DuoScalerTest : public ValueScalersTest
{
protected:
	// Gadget 200 × 40; the widget and track are the lower half; the pair spans the two values'
	// places in the upper quarter of the widget.
	void open(Binding::Value* mainValue, Binding::Value* auxValue, float mainAt, float auxAt)
	{
		// The values take their places before the proxy and the slider are made, and the
		// rectangles below are computed from the same two numbers. With 0.2 and 0.6 the pair spans
		// x 40 to 120, and part 12 reaches 5 pixels further on either side.
		mainValue->setNormalized(mainAt);
		if(auxValue)
			auxValue->setNormalized(auxAt);
		// The slider is opened on the proxy, which stands for the main value and carries the
		// second one with it. Without an aux value nothing is added, and auxAt serves only for the
		// rectangles.
		proxy = owned(new Values::AuxValueProxy(mainValue));
		if(auxValue)
			proxy->addAuxValue(Values::AuxValueSpec(auxValue));
		duo = Core::ReferencePtr<ValueDuoHorizScaler>::adopt(new ValueDuoHorizScaler(TextCapture::Params()));
		const int32 left = int32(std::min(mainAt, auxAt) * 200);
		const int32 right = int32(std::max(mainAt, auxAt) * 200);
		openControl(proxy, duo, Rect(0, 0, 200, 40),
		            {{6, Rect(0, 20, 200, 40)}, {11, Rect(0, 20, 200, 40)}, {12, Rect(left - 5, 20, right + 5, 40)},
		             {13, Rect(left, 20, right, 30)}});
	}
	IPtr<Values::AuxValueProxy> proxy;
	Core::ReferencePtr<ValueDuoHorizScaler> duo;
};

TEST(DuoScalerFactor, StretchFollowsTheDistanceFromTheGrabRow)
{
	EXPECT_DOUBLE_EQ(duoSpreadFactor(0), 1);
	EXPECT_DOUBLE_EQ(duoSpreadFactor(200), 8);
	// The stretch is capped: 200 pixels already give 8, and a far larger distance gives no more.
	EXPECT_DOUBLE_EQ(duoSpreadFactor(100000), 8);
	// The values meet a little below 38 pixels above the row.
	EXPECT_GT(duoSpreadFactor(-37), 0);
	EXPECT_LT(duoSpreadFactor(-38), 0);
	EXPECT_NEAR(duoSpreadFactor(-38), 0, 0.03);
	EXPECT_LT(duoSpreadFactor(-100), 0) << "past the meeting point the values swap sides";
}

TEST_F(DuoScalerTest, MoveBothKeepsTheirDistanceAndClampsAtTheEnd)
{
	IPtr<Binding::FloatValue> mainValue = owned(new Binding::FloatValue(0, 1));
	IPtr<Binding::FloatValue> auxValue = owned(new Binding::FloatValue(0, 1));
	open(mainValue, auxValue, 0.2f, 0.6f);
	// (60, 25) lies in the pair's part, x 40 to 120 and y 20 to 30, which moves both values. The
	// next move of 50 pixels is 50 / 200 = 0.25 for each of them.
	down(*duo, 60, 25);
	drag(*duo, 110, 25);
	EXPECT_NEAR(mainValue->getNormalized(), 0.45f, 1e-5);
	EXPECT_NEAR(auxValue->getNormalized(), 0.85f, 1e-5);
	// 110 pixels from the press are 0.55. The main value goes to 0.75, while the other would reach
	// 1.15 and is held at 1.
	drag(*duo, 170, 25);
	EXPECT_NEAR(mainValue->getNormalized(), 0.75f, 1e-5);
	EXPECT_FLOAT_EQ(auxValue->getNormalized(), 1.0f) << "clamped: the distance shrinks at the end";
	// Back at the x of the press but 20 pixels lower. The distance is again counted from the 0.4
	// at the press and not from the 0.25 left by the clamp, so running into an end loses nothing
	// for the rest of the drag.
	drag(*duo, 60, 45);
	EXPECT_NEAR(auxValue->getNormalized() - mainValue->getNormalized(), 0.4 * duoSpreadFactor(20), 1e-5)
	    << "below the grab row the distance stretches";
	up(*duo, 60, 45);
}

TEST_F(DuoScalerTest, TheGadgetBandChoosesByThePairsRightEdge)
{
	struct Case
	{
		const char* what;
		double startX, toX;
		float mainAt, auxAt;
	};
	const Case cases[] = {
	    {"left of the right edge moves the lower value", 5, 15, 0.25f, 0.6f},
	    {"right of it the higher one", 130, 140, 0.2f, 0.65f},
	    {"exactly on it nothing", 100, 110, 0.2f, 0.6f},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::FloatValue> mainValue = owned(new Binding::FloatValue(0, 1));
		IPtr<Binding::FloatValue> auxValue = owned(new Binding::FloatValue(0, 1));
		open(mainValue, auxValue, 0.2f, 0.6f);
		// y 10 is above the widget, which starts at 20, so the press does not take hold of the
		// pair itself.
		down(*duo, c.startX, 10);
		drag(*duo, c.toX, 10);
		// The horizontal drag opens at this point.
		drag(*duo, c.toX + 10, 10);
		// Only this move changes a value: 10 of 200 pixels are 0.05, which takes 0.2 to 0.25 or
		// 0.6 to 0.65.
		drag(*duo, c.toX + 20, 10);
		EXPECT_NEAR(mainValue->getNormalized(), c.mainAt, 1e-5);
		EXPECT_NEAR(auxValue->getNormalized(), c.auxAt, 1e-5);
		up(*duo, c.toX + 20, 10);
		closeWindow();
	}
}

TEST_F(DuoScalerTest, VerticalDragsAndTheWheelChooseBySide)
{
	IPtr<Binding::IntValue> mainValue = owned(new Binding::IntValue(0, 100));
	IPtr<Binding::IntValue> auxValue = owned(new Binding::IntValue(0, 100));
	open(mainValue, auxValue, 0.2f, 0.6f);
	// The casts bring three different pointer types to one, since a braced list in a range-based
	// for needs a single element type.
	for(Binding::Value* stepped : {static_cast<Binding::Value*>(mainValue), static_cast<Binding::Value*>(auxValue),
	                               static_cast<Binding::Value*>(proxy)})
		stepped->setClientFlagA(true);
	// Centre 100, half height 20.
	struct Case
	{
		const char* what;
		double x;
		int32 mainStep, auxStep;
	};
	for(const Case& c : {Case{"far left: the main value", 40, 1, 0}, Case{"far right: the aux value", 160, 0, 1},
	                     Case{"in between: nothing", 100, 0, 0}})
	{
		SCOPED_TRACE(c.what);
		const int32 mainStart = mainValue->getValue();
		const int32 auxStart = auxValue->getValue();
		down(*duo, c.x, 10);
		// The pointer goes up by 6 pixels in all, from 10 to 4, and the whole drag comes to a
		// single step upwards.
		drag(*duo, c.x, 9);
		drag(*duo, c.x, 5);
		drag(*duo, c.x, 4);
		up(*duo, c.x, 4);
		EXPECT_EQ(mainValue->getValue() - mainStart, c.mainStep);
		EXPECT_EQ(auxValue->getValue() - auxStart, c.auxStep);

		// The wheel adds a step to the same value as the drag. The checks below still count from
		// the start of the round, hence twice the step.
		UI::MouseEvent wheel = ValueBehaviorTest::at(c.x, 10, 0);
		wheel.deltaY = 1;
		duo->handleMouseWheel(wheel);
		EXPECT_EQ(mainValue->getValue() - mainStart, 2 * c.mainStep);
		EXPECT_EQ(auxValue->getValue() - auxStart, 2 * c.auxStep);
	}
	// The loop has left the values at 22 and 62, far enough from the ends that no step can be lost
	// to clamping.
	const int32 mainStart = mainValue->getValue();
	const int32 auxStart = auxValue->getValue();
	// y 30 is inside the widget. At x 100 the wheel did nothing in the band above, but here the
	// side does not matter.
	UI::MouseEvent wheel = ValueBehaviorTest::at(100, 30, 0);
	wheel.deltaY = 1;
	duo->handleMouseWheel(wheel);
	EXPECT_EQ(mainValue->getValue(), mainStart + 1) << "over the widget both move";
	EXPECT_EQ(auxValue->getValue(), auxStart + 1);
}

TEST_F(DuoScalerTest, WheelWithoutAuxValueMovesTheMainValueTwice)
{
	IPtr<Binding::IntValue> mainValue = owned(new Binding::IntValue(0, 100));
	// The null pointer leaves the proxy with its main value only, and equal positions shrink the
	// pair to a single place at x 40. The step meant for both then reaches the main value two
	// times, from 20 to 22.
	open(mainValue, nullptr, 0.2f, 0.2f);
	const int32 start = mainValue->getValue();
	UI::MouseEvent wheel = ValueBehaviorTest::at(100, 30, 0);
	wheel.deltaY = 1;
	duo->handleMouseWheel(wheel);
	EXPECT_EQ(mainValue->getValue(), start + 2);
}

TEST_F(DuoScalerTest, ResetOnClickResetsTheAuxValueOnlyAfterTheMainOne)
{
	for(bool mainHasDefault : {false, true})
	{
		SCOPED_TRACE(mainHasDefault);
		IPtr<Binding::IntValue> mainValue(mainHasDefault ? new Binding::IntDefValue(0, 100, 10) : new Binding::IntValue(0, 100));
		// The IPtr holds a reference of its own, so this gives back the one that came with new;
		// otherwise the value would never be freed.
		mainValue->release();
		IPtr<Binding::IntValue> auxValue(new Binding::IntDefValue(0, 100, 90));
		auxValue->release();
		// Both values start at 50, which is neither default, so a reset to 10 or 90 cannot be
		// mistaken for the starting value.
		open(mainValue, auxValue, 0.5f, 0.5f);
		// The modifiers belong to the shared controller. They are set back to 0 right after the
		// call, so neither the next round nor a later test sees them.
		UController::instance().setModifiers(4);
		UI::MouseEvent event = ValueBehaviorTest::at(50, 10);
		EXPECT_EQ(duo->resetValueOnClick(event), mainHasDefault);
		UController::instance().setModifiers(0);
		EXPECT_EQ(mainValue->getValue(), mainHasDefault ? 10 : 50);
		// The aux value has a default in both rounds. When the main value has none, the call
		// answers false and leaves the aux value at 50 as well.
		EXPECT_EQ(auxValue->getValue(), mainHasDefault ? 90 : 50);
		closeWindow();
	}
}

} // namespace ValueScalersTesting
} // namespace Quillmark::AppUI::Controls
