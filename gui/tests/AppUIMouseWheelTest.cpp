// The wheel over a control's gadget: how one event steps or slides the value (the fine
// modifier, ranges, floats, flips, the mode preference, sideways and broken deltas), and the
// session that makes a burst of wheel events one edit gesture.

#include "ValueBehaviorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/preferences/MouseWheelMode.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/values/FloatValue.h"

#include <cmath>
#include <limits>

namespace Quillmark::AppUI::Controls {
namespace MouseWheelTesting {

using namespace Behaviors;
using ControlTesting::ValueBehaviorTest;

class MouseWheelTest : public ValueBehaviorTest
{
protected:
	void TearDown() override
	{
		MouseWheelEditCapture::instance().finish();
		MouseWheelEditCapture::instance().checkTimeout(0);
		ValueBehaviorTest::TearDown();
	}
	static UI::MouseEvent wheel(double dy, double dx = 0, double x = 50, double y = 20)
	{
		UI::MouseEvent event = at(x, y, 0);
		event.deltaX = dx;
		event.deltaY = dy;
		return event;
	}
	// The mode through its preference, as the user sets it.
	static void setWheelMode(int32 mode)
	{
		auto* manager = new Preferences::Manager;
		Preferences::setManager(manager);
		MouseWheelMode::initializePreference();
		Preferences::Path path;
		path.setCategory(std::u16string_view(u"Accessibility"))
		    .setPage(std::u16string_view(u"Mouse & Zoom"))
		    .setSection(std::u16string_view(u"Mouse Behavior"))
		    .setName(std::u16string_view(u"Change Parameters via Mouse Wheel"));
		manager->setValue(path, Preferences::Value(mode));
		Preferences::setManager(nullptr);
		manager->release();
	}
	void idleAfter(uint32 milliseconds)
	{
		timers.advance(milliseconds);
		UController::instance().sendIdle();
	}
};

TEST_F(MouseWheelTest, OneEventStepsOrSlidesTheValue)
{
	constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
	enum Kind
	{
		kInt,
		kFloat
	};
	struct Case
	{
		const char* what;
		Kind kind;
		int32 maximum;
		double start;
		UI::MouseEvent event;
		uint32 modifiers;
		bool acceptHorizontal;
		bool handled;
		double expected;
		int32 type = 0;
		int32 mode = 0;
		bool inScrollView = false;
	};
	auto flipped = [](UI::MouseEvent event) {
		event.wheelFlags = UI::MouseEvent::kWheelInverted;
		return event;
	};
	const Case cases[] = {
	    {"0.3 is one step", kInt, 10, 5, wheel(0.3), 0, false, true, 6},
	    {"Shift still one step", kInt, 10, 5, wheel(0.3), 1, false, true, 6},
	    {"3.7 is three steps", kInt, 10, 5, wheel(3.7), 0, false, true, 8},
	    {"3.7 with Shift is one", kInt, 10, 5, wheel(3.7), 1, false, true, 6},
	    {"down", kInt, 10, 5, wheel(-2), 0, false, true, 3},
	    {"the inverted bit flips", kInt, 10, 5, flipped(wheel(2)), 0, false, true, 3},
	    {"type 4 flips", kInt, 10, 5, wheel(2), 0, false, true, 3, 4},
	    {"149 integers step", kInt, 149, 0, wheel(10), 0, false, true, 10},
	    {"150 integers slide by 0.01", kInt, 150, 0, wheel(10), 0, false, true, 15},
	    {"a float with an integer step slides to its end", kFloat, 1, 0.995, wheel(1), 0, false, true, 1.0},
	    {"outside the gadget", kInt, 10, 5, wheel(1, 0, 250, 20), 0, false, false, 5},
	    {"a sideways delta is swallowed", kInt, 10, 5, wheel(0, 1), 0, false, true, 5},
	    {"a sideways delta when accepted", kInt, 10, 5, wheel(0, 1), 0, true, true, 6},
	    {"a non-finite delta moves nothing", kInt, 10, 5, wheel(kNaN), 0, false, true, 5},
	    {"a huge delta ends at the maximum", kInt, 10, 5, wheel(1e300), 0, false, true, 10},
	    {"mode 2 is off", kInt, 10, 5, wheel(1), 0, false, false, 5, 0, 2},
	    {"mode 1 off in a scrollable area", kInt, 10, 5, wheel(1), 0, false, false, 5, 0, 1, true},
	    {"mode 1 on elsewhere", kInt, 10, 5, wheel(1), 0, false, true, 6, 0, 1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::Value> value;
		if(c.kind == kInt)
			value = owned(new Binding::IntValue(0, c.maximum));
		else
		{
			auto* floatValue = new Binding::FloatValue(0, 1);
			floatValue->setIntegerStep(1);
			value = owned(floatValue);
		}
		if(c.type)
			value->setType(c.type);
		value->setNormalized(float(c.start / c.maximum));
		if(c.kind == kInt)
			value->setValue(int32(c.start));
		UniControl* control = openControl(value, nullptr, Rect(0, 0, 200, 40));
		if(c.inScrollView)
			control->setStateDirect(kStateInScrollView, true);
		setWheelMode(c.mode);
		UController::instance().setModifiers(c.modifiers);
		UI::MouseEvent event = c.event;
		editValueByWheel(*control, event, nullptr, c.acceptHorizontal);
		setWheelMode(0);
		EXPECT_EQ(event.consumed != 0, c.handled);
		if(c.kind == kInt)
			EXPECT_EQ(value->getValue(), int32(c.expected));
		else
			EXPECT_FLOAT_EQ(value->getNormalized(), float(c.expected));
		UController::instance().setModifiers(0);
		MouseWheelEditCapture::instance().finish();
		closeWindow();
	}
}

// A stepped value moves as many of its own steps as the delta asks, however narrow its integer
// form; a wrapping one comes round as often as the delta says.
TEST_F(MouseWheelTest, StepsCountInTheValuesOwnSteps)
{
	struct Case
	{
		const char* what;
		bool isFloat;
		bool wrapping;
		double start;
		double delta;
		double expected;
	};
	const Case cases[] = {
	    {"a float of step 0.1 takes three steps", true, false, 0.2, 3, 0.5},
	    {"a float of step 0.1 stops at its end", true, false, 0.2, 1e300, 1.0},
	    {"a float of step 0.1 takes three steps down", true, false, 0.9, -3, 0.6},
	    {"a wrapping 0..2 takes four steps", false, true, 1, 4, 2},
	    {"a wrapping 0..2 comes round after three", false, true, 1, 3, 1},
	    {"a wrapping 0..2 counts down too", false, true, 1, -5, 2},
	    {"a huge delta on a wrapping value stays in its range", false, true, 1, 1e300, -1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::Value> value;
		if(c.isFloat)
		{
			auto* floatValue = new Binding::FloatValue(0, 1);
			floatValue->setStep(0.1f);
			floatValue->setFloat(float(c.start));
			value = owned(floatValue);
		}
		else
		{
			value = owned(new Binding::IntValue(0, 2));
			value->setValue(int32(c.start));
		}
		value->setWrapping(c.wrapping);
		UniControl* control = openControl(value, nullptr, Rect(0, 0, 200, 40));
		UI::MouseEvent event = wheel(c.delta);
		EXPECT_TRUE(editValueByWheel(*control, event, nullptr, false));
		if(c.isFloat)
			EXPECT_NEAR(static_cast<Binding::FloatValue*>(value.get())->getFloat(), c.expected, 1e-5);
		else if(c.expected < 0)
			EXPECT_TRUE(value->getValue() >= 0 && value->getValue() <= 2) << value->getValue();
		else
			EXPECT_EQ(value->getValue(), int32(c.expected));
		MouseWheelEditCapture::instance().finish();
		closeWindow();
	}
}

TEST_F(MouseWheelTest, ABurstIsOneGesture)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	UniControl* control = openControl(value, nullptr);
	listenTo(value);
	mouse(Record::kMove, 60, 30, 0);
	auto turn = [&] {
		UI::MouseEvent event = wheel(1);
		editValueByWheel(*control, event, nullptr, false);
	};
	turn();
	idleAfter(500);
	turn();
	EXPECT_EQ(recorder->count("BeginEdit"), 1) << "500 ms apart";
	EXPECT_EQ(recorder->count("EndEdit"), 0);
	EXPECT_TRUE(MouseWheelEditCapture::instance().isRegistered());
	idleAfter(900);
	EXPECT_EQ(recorder->count("EndEdit"), 1) << "the session ends 800 ms after the last event";
	turn();
	EXPECT_EQ(recorder->count("BeginEdit"), 2) << "900 ms later a new gesture";
	idleAfter(900);
	EXPECT_EQ(value->getValue(), 3);
	EXPECT_FALSE(MouseWheelEditCapture::instance().isRegistered()) << "no idle listening without a session";
}

TEST_F(MouseWheelTest, SessionEndsWhenThePointerLeavesOrTheViewGoes)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	UniControl* control = openControl(value, nullptr);
	listenTo(value);
	mouse(Record::kMove, 60, 30, 0);
	UI::MouseEvent event = wheel(1);
	editValueByWheel(*control, event, nullptr, false);
	idleAfter(50);
	EXPECT_EQ(recorder->count("EndEdit"), 0) << "within 100 ms the pointer may be anywhere";
	mouse(Record::kMove, 280, 180, 0);
	idleAfter(20);
	EXPECT_EQ(recorder->count("EndEdit"), 0);
	idleAfter(50);
	EXPECT_EQ(recorder->count("EndEdit"), 1) << "100 ms after the last event with the pointer outside";

	event = wheel(1);
	editValueByWheel(*control, event, nullptr, false);
	EXPECT_EQ(MouseWheelEditCapture::instance().getCapturedValue(), value.get());
	IPtr<UniControl> keep(control);
	if(controlWindow->removeView(control))
		control->release();
	EXPECT_EQ(recorder->count("EndEdit"), 2) << "the view was removed";
	EXPECT_EQ(MouseWheelEditCapture::instance().getCapturedValue(), nullptr);
}

} // namespace MouseWheelTesting
} // namespace Quillmark::AppUI::Controls
