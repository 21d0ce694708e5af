// The wheel over a control's gadget: how one event steps or slides the value (the fine
// modifier, ranges, floats, flips, the mode preference, sideways and broken deltas), and the
// session that makes a burst of wheel events one edit gesture.

#include "ValueBehaviorTestSupport.h"

#include "base/values/IntValue.h"
#include "core/ProgressHook.h"
#include "gui/app/UController.h"
#include "gui/app/UValueGuard.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/InvertValueProxy.h"
#include "gui/menus/UMenuValue.h"
#include "gui/plugview/UPluginValue.h"
#include "gui/preferences/MouseWheelMode.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/undo/GMaxUndoValue.h"
#include "gui/values/FloatValue.h"
#include "gui/values/RationalValue.h"
#include "gui/values/StringListValue.h"
#include "gui/values/UColorValue.h"
#include "gui/values/UFormatedValue.h"
#include "gui/values/ValueProxy.h"
#include "gui/view/UScrollValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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
// form; a wrapping one comes round as often as the delta says, along the orbit its steps make.
TEST_F(MouseWheelTest, StepsCountInTheValuesOwnSteps)
{
	struct Case
	{
		const char* what;
		bool isFloat;
		bool wrapping;
		double minimum;
		double maximum;
		double step;
		double start;
		double delta;
		double expected;
	};
	const Case cases[] = {
	    {"a float of step 0.1 takes three steps", true, false, 0, 1, 0.1, 0.2, 3, 0.5},
	    {"a float of step 0.1 stops at its end", true, false, 0, 1, 0.1, 0.2, 1e300, 1.0},
	    {"a float of step 0.1 takes three steps down", true, false, 0, 1, 0.1, 0.9, -3, 0.6},
	    {"a wrapping 0..2 takes four steps", false, true, 0, 2, 1, 1, 4, 2},
	    {"a wrapping 0..2 comes round after three", false, true, 0, 2, 1, 1, 3, 1},
	    {"a wrapping 0..2 counts down too", false, true, 0, 2, 1, 1, -5, 2},
	    {"a huge delta on a wrapping value stays in its range", false, true, 0, 2, 1, 1, 1e300, -1},
	    // Off the grid, the first turn lands on the minimum and the orbit runs on the grid.
	    {"a wrapping float off the grid comes round onto it", true, true, 0, 1, 0.25, 0.1, 5, 0.25},
	    {"a wrapping float whose step exceeds its span has one value a turn", true, true, 0, 0.5, 1, 0.25, 2, 0.25},
	    {"a wrapping float whose step does not divide its span", true, true, 0, 1, 0.3, 0, 4, 0},
	    {"the same 1e300 steps on, a multiple of its period of four", true, true, 0, 1, 0.3, 0, 1e300, 0},
	    // The last step is cut short at the end.
	    {"a float of step 0.3 reaches its end", true, false, 0, 1, 0.3, 0, 4, 1},
	    {"a float of step 3 reaches its end", true, false, 0, 10, 3, 0, 4, 10},
	    {"a float of step 3 reaches its start", true, false, 0, 10, 3, 10, -4, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::Value> value;
		if(c.isFloat)
		{
			auto* floatValue = new Binding::FloatValue(float(c.minimum), float(c.maximum));
			floatValue->setStep(float(c.step));
			floatValue->setFloat(float(c.start));
			value = owned(floatValue);
		}
		else
		{
			value = owned(new Binding::IntValue(int32(c.minimum), int32(c.maximum)));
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

// Every class that wraps or clamps, on ranges of 2, 3 and 360 values and the full int32 range:
// a wheel event of n notches ends where n single steps end, and where the literal reading puts
// it: a whole number of turns of every value of the range on, or held at the end, for n of ±1,
// ±turn, ±(turn + 1) and ±10^12.
TEST_F(MouseWheelTest, AWheelEventTakesWholeTurnsOnEveryClass)
{
	struct Range
	{
		const char* name;
		int32 minimum;
		int32 maximum;
	};
	const Range ranges[] = {{"0..1", 0, 1}, {"0..2", 0, 2}, {"0..359", 0, 359}, {"full int32", INT32_MIN, INT32_MAX}};
	enum Kind
	{
		kInt,
		kIntDef,
		kFloat,
		kFloatDef,
		kFloatTransform
	};
	auto make = [](Kind kind, const Range& range, bool wrapping, int64 start) {
		IPtr<Binding::Value> made;
		if(kind == kInt || kind == kIntDef)
		{
			made = owned(kind == kInt ? new Binding::IntValue(range.minimum, range.maximum)
			                          : new Binding::IntDefValue(range.minimum, range.maximum, range.minimum));
			made->setValue(int32(start));
		}
		else
		{
			Binding::FloatValue* number = kind == kFloat      ? new Binding::FloatValue(float(range.minimum), float(range.maximum))
			                              : kind == kFloatDef ? new Binding::FloatDefValue(float(range.minimum), float(range.maximum), 0)
			                                                  : new Binding::FloatTransformValue;
			if(kind == kFloatTransform)
				number->setFloatMax(float(range.maximum));
			number->setStep(1);
			number->setFloat(float(start));
			made = owned(number);
		}
		made->setWrapping(wrapping);
		made->setClientFlagA(true);
		return made;
	};
	auto numberOf = [](Binding::Value& value) {
		auto* number = castTo<Binding::FloatValue>(&value);
		return number ? double(number->getFloat()) : double(value.getValue());
	};

	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	for(const Range& range : ranges)
		for(Kind kind : {kInt, kIntDef, kFloat, kFloatDef, kFloatTransform})
		{
			// A float holds every whole number only up to 2^24.
			const bool isFloat = kind >= kFloat;
			if(isFloat && range.minimum < -(1 << 24))
				continue;
			for(bool wrapping : {true, false})
				for(int64 start : {int64(range.minimum), int64(range.maximum), (int64(range.minimum) + range.maximum) / 2})
				{
					const int64 turn = int64(range.maximum) - range.minimum + 1;
					for(int64 n : {int64(1), turn, turn + 1, int64(1000000000000)})
						for(int64 sign : {1, -1})
						{
							const int64 steps = sign * n;
							SCOPED_TRACE(std::string(range.name) + " class " + std::to_string(int32(kind)) +
							             (wrapping ? " wrapping" : " held") + " from " + std::to_string(start) + " by " +
							             std::to_string(steps));
							IPtr<Binding::Value> value = make(kind, range, wrapping, start);
							UI::MouseEvent event = wheel(double(steps));
							EXPECT_TRUE(editValueByWheel(*control, event, value, false));
							int64 expected = std::clamp<int64>(start + steps, range.minimum, range.maximum);
							if(wrapping)
								expected = range.minimum + ((start - range.minimum + steps % turn) % turn + turn) % turn;
							EXPECT_EQ(numberOf(*value), double(expected));
							if(n > 4000)
								continue;
							IPtr<Binding::Value> twin = make(kind, range, wrapping, start);
							for(int64 i = 0; i < n; i++)
								sign > 0 ? twin->increment() : twin->decrement();
							EXPECT_EQ(numberOf(*value), numberOf(*twin));
						}
				}
		}
	EXPECT_EQ(bound->getValue(), 0);
}

// A wrapping float of a decimal step: a wheel event of n notches from either end meets the
// point of the grid that n single steps meet, both ends included, a whole number of turns on.
TEST_F(MouseWheelTest, AWheelEventOnAWrappingDecimalGridEndsOnItsPoint)
{
	const struct
	{
		const char* what;
		float minimum;
		float maximum;
		float step;
	} grids[] = {{"0..1 step 0.1", 0, 1, 0.1f}, {"-1..1 step 0.1", -1, 1, 0.1f}, {"0..360 step 0.1", 0, 360, 0.1f},
	             {"0..1 step 0.05", 0, 1, 0.05f}, {"0..1000 step 0.001", 0, 1000, 0.001f}};
	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	for(const auto& grid : grids)
	{
		SCOPED_TRACE(grid.what);
		auto make = [&] {
			IPtr<Binding::FloatValue> made = owned(new Binding::FloatValue(grid.minimum, grid.maximum));
			made->setStep(grid.step);
			made->setWrapping(true);
			made->setClientFlagA(true);
			return made;
		};
		// The points one turn of single steps meets.
		const int64 steps = std::lround((grid.maximum - grid.minimum) / grid.step);
		IPtr<Binding::FloatValue> twin = make();
		std::vector<float> met{twin->getFloat()};
		for(twin->increment(); twin->getFloat() != grid.minimum && int64(met.size()) <= 2 * steps; twin->increment())
			met.push_back(twin->getFloat());
		const int64 turn = int64(met.size());
		ASSERT_EQ(turn, steps + 1);
		EXPECT_EQ(met.back(), grid.maximum);
		for(int64 from : {int64(0), turn - 1})
			for(int64 n : {int64(1), int64(-1), turn - 1, turn, 3 * turn + 2, -(3 * turn + 2), int64(1000000000000), -int64(1000000000000)})
			{
				IPtr<Binding::FloatValue> value = make();
				value->setFloat(met[size_t(from)]);
				UI::MouseEvent event = wheel(double(n));
				EXPECT_TRUE(editValueByWheel(*control, event, value, false));
				EXPECT_EQ(value->getFloat(), met[size_t(((from + n) % turn + turn) % turn)]) << "from point " << from << " by " << n;
			}
	}
	EXPECT_EQ(bound->getValue(), 0);
}

// Every class that steps by turns, and every proxy through the value it stands for, takes one
// wheel event of n notches as n single steps, however large n and the turn: beyond a million
// values a turn here, which no walk of single steps comes round.
TEST_F(MouseWheelTest, AWheelEventTakesWholeTurnsThroughProxiesAndOnEveryClass)
{
	constexpr int32 kTop = 999999; // a turn of a million values
	auto stepped = [](Binding::Value* value, bool wrapping) {
		value->setWrapping(wrapping);
		value->setClientFlagA(true);
		return IPtr<Binding::Value>(owned(value));
	};
	auto integer = [&] { return stepped(new Binding::IntValue(0, kTop), true); };
	auto withRange = [&](Binding::Value* value) {
		value->setMin(0);
		value->setMax(kTop);
		value->setValue(0);
		return stepped(value, true);
	};
	auto proxyOf = [](Binding::Value* proxy) { return IPtr<Binding::Value>(owned(proxy)); };
	struct Case
	{
		const char* what;
		std::function<std::pair<IPtr<Binding::Value>, IPtr<Binding::Value>>()> make; // wheeled, stood for
		double delta;
		int32 expected;
	};
	auto through = [](std::function<IPtr<Binding::Value>(Binding::Value*)> wrap, std::function<IPtr<Binding::Value>()> target) {
		return [=] {
			IPtr<Binding::Value> inner = target();
			return std::make_pair(wrap(inner), inner);
		};
	};
	auto itself = [](std::function<IPtr<Binding::Value>()> make) {
		return [=] {
			IPtr<Binding::Value> value = make();
			return std::make_pair(value, value);
		};
	};
	auto fraction = [] {
		auto* made = new Binding::RationalValue;
		made->setRational(1, 3);
		return IPtr<Binding::Value>(owned(made));
	};
	auto decimalGrid = [&] {
		auto* made = new Binding::FloatValue(0, 1000);
		made->setStep(0.001f);
		return stepped(made, true);
	};
	auto repeatedTags = [] {
		IPtr<UMenu> menu = owned(new UMenu(u"Tags"));
		for(int32 tag : {5, 7, 5, 9})
			menu->addCommandItem(u"tag", tag);
		auto* made = new UMenuValue(menu, UMenuValue::kTagMode);
		made->setValue(5);
		made->setClientFlagA(true);
		return IPtr<Binding::Value>(owned(static_cast<Binding::Value*>(made)));
	};
	const double kTwelve = 1e12;
	const int32 kAfterTwelve = int32(int64(1000000000000) % (kTop + 1));
	const Case cases[] = {
	    {"a proxy", through([&](Binding::Value* t) { return proxyOf(new Binding::ValueProxy(t)); }, integer), kTwelve + 7, 7},
	    {"down", through([&](Binding::Value* t) { return proxyOf(new Binding::ValueProxy(t)); }, integer), -(kTwelve + 7), kTop - 6},
	    {"an alias", through([&](Binding::Value* t) { return proxyOf(new Binding::AliasValue(t)); }, integer), kTwelve, kAfterTwelve},
	    {"a proxy of a proxy",
	     through([&](Binding::Value* t) { return proxyOf(new Binding::ValueProxy(owned(new Binding::ValueProxy(t)))); }, integer),
	     kTwelve + 3, 3},
	    {"the desktop's guard", through([&](Binding::Value* t) { return proxyOf(new UValueGuard(t)); }, integer), kTwelve + 5, 5},
	    {"an inverted proxy", through([&](Binding::Value* t) { return proxyOf(new Values::InvertValueProxy(t)); }, integer), kTwelve + 9, 9},
	    {"an aux-value proxy", through([&](Binding::Value* t) { return proxyOf(new Values::AuxValueProxy(t)); }, integer), kTwelve + 2, 2},
	    {"a string list", itself([&] { return withRange(new Binding::StringListValue); }), kTwelve + 11, 11},
	    {"a recent list", itself([&] { return withRange(new Binding::RecentStringListValue); }), kTwelve + 12, 12},
	    {"a formatted integer", itself([&] { return withRange(new UFormatedValue(UFormatedValue::kSize, 0, 1)); }), kTwelve + 13, 13},
	    {"a maximum-undo value", itself([&] { return withRange(new GMaxUndoValue(0, 1)); }), kTwelve + 14, 14},
	    {"a progress value", itself([&] { return withRange(new ProgressIntValue); }), kTwelve + 15, 15},
	    {"a proxy of a fraction", through([&](Binding::Value* t) { return proxyOf(new Binding::ValueProxy(t)); }, fraction), kTwelve,
	     int32((uint32(INT32_MAX) << 16) | 3u)},
	    {"a proxy of a menu round a repeated tag",
	     through([&](Binding::Value* t) { return proxyOf(new Binding::ValueProxy(t)); }, repeatedTags), kTwelve + 1, 7},
	};
	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		auto [wheeled, target] = c.make();
		UI::MouseEvent event = wheel(c.delta);
		EXPECT_TRUE(editValueByWheel(*control, event, wheeled, false));
		EXPECT_EQ(target->getValue(), c.expected);
	}

	// A proxy of a float of a decimal step, a million and one points a turn: whole turns on.
	IPtr<Binding::Value> grid = decimalGrid();
	auto* number = static_cast<Binding::FloatValue*>(grid.get());
	for(int32 i = 0; i < 7; i++)
		number->increment();
	const float seventh = number->getFloat();
	number->setFloat(0);
	IPtr<Binding::ValueProxy> proxy = owned(new Binding::ValueProxy(grid));
	UI::MouseEvent event = wheel(1000001.0 * 1e6 + 7);
	EXPECT_TRUE(editValueByWheel(*control, event, proxy, false));
	EXPECT_EQ(number->getFloat(), seventh);
	EXPECT_EQ(bound->getValue(), 0);
}

// The classes held at their ends by steps of their own rules, the colour value over the whole
// int32 range, a plug-in's parameter of a million values and a scroll value that does not wrap:
// one wheel event of n notches, n beyond any walk of single steps, ends where n single steps of
// a twin end, or where they stop at an end.
TEST_F(MouseWheelTest, AWheelEventOnAValueHeldAtItsEndsIsNSingleSteps)
{
	constexpr int32 kTop = 999999;
	auto stepped = [](Binding::Value* made) {
		made->setClientFlagA(true);
		return IPtr<Binding::Value>(owned(made));
	};
	auto colour = [&](uint32 argb) {
		return [=] {
			auto* made = new UColorValue;
			made->setColor(argb, false);
			return stepped(made);
		};
	};
	// The parameter lives as long as the value, which holds it.
	auto plugIn = [&](int32 start) {
		return [=] {
			IPtr<Binding::IntValue> parameter = owned(new Binding::IntValue(0, kTop));
			parameter->setValue(start);
			return stepped(new UPluginValue(parameter->asValue2(), "gain"));
		};
	};
	auto scroll = [&](int32 start, bool wrapping) {
		return [=] {
			auto* made = new UScrollValue;
			made->setMax(kTop);
			made->setValue(start);
			made->setWrapping(wrapping);
			return stepped(made);
		};
	};
	auto proxyOf = [](std::function<IPtr<Binding::Value>()> target) {
		return [=] { return IPtr<Binding::Value>(owned(new Binding::ValueProxy(target()))); };
	};
	const struct
	{
		const char* what;
		std::function<IPtr<Binding::Value>()> make;
		double delta;
		int64 expected;
		bool twin; // n single steps of a twin are cheap enough to count out
	} cases[] = {
	    {"a colour up 270,000", colour(0x10), 270000, 0x10 + 270000, true},
	    {"a colour down 270,000", colour(0xFFFFFFF0u), -270000.5, -16 - 270000, true},
	    {"a colour up 1e12 stops at the top", colour(0x7FFFFF00u), 1e12, INT32_MAX, true},
	    {"a colour from the middle up 1e18", colour(0), 1e18, INT32_MAX, false},
	    {"a colour down 1e300", colour(0), -1e300, INT32_MIN, false},
	    {"a proxy of a colour", proxyOf(colour(0x20)), 270000, 0x20 + 270000, true},
	    {"a plug-in's parameter up 270,000", plugIn(10), 270000, 270010, true},
	    {"a plug-in's parameter down 1e12", plugIn(kTop - 3), -1e12, 0, false},
	    {"a plug-in's parameter at its top", plugIn(kTop), 5, kTop, true},
	    {"a scroll value up 270,000", scroll(7, false), 270000, 270007, true},
	    {"a scroll value down 1e300", scroll(kTop, false), -1e300, 0, false},
	};
	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::Value> value = c.make();
		UI::MouseEvent event = wheel(c.delta);
		EXPECT_TRUE(editValueByWheel(*control, event, value, false));
		EXPECT_EQ(value->getValue(), int32(c.expected));
		if(!c.twin)
			continue;
		IPtr<Binding::Value> twin = c.make();
		const double n = std::floor(std::abs(c.delta));
		for(double i = 0; i < n; i++)
		{
			const int32 before = twin->getValue();
			c.delta > 0 ? twin->increment() : twin->decrement();
			if(twin->getValue() == before)
				break;
		}
		EXPECT_EQ(value->getValue(), twin->getValue());
	}
	EXPECT_EQ(bound->getValue(), 0);
}

// A clamped float whose step has no exact binary grid, or that starts off its grid, reaches its
// end however many notches it is turned by.
TEST_F(MouseWheelTest, AClampedFloatReachesItsEndOffAnExactGrid)
{
	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	const struct
	{
		float step;
		float start;
		double delta;
		float expected;
	} cases[] = {{0.001f, 0, 2e6, 1000}, {0.001f, 1000, -2e6, 0}, {1, 0.5f, 2e6, 1000}, {0.001f, 3.3f, 1e12, 1000}, {0.3f, 7, -1e300, 0}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.step) + " from " + std::to_string(c.start) + " by " + std::to_string(c.delta));
		IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0, 1000));
		value->setStep(c.step);
		value->setFloat(c.start);
		value->setClientFlagA(true);
		UI::MouseEvent event = wheel(c.delta);
		EXPECT_TRUE(editValueByWheel(*control, event, value, false));
		EXPECT_EQ(value->getFloat(), c.expected);
	}
}

// Random stepped values, wrapping or not, under random deltas: one wheel event of n steps ends
// where n single increments (or decrements) of a twin end. For a huge n the twin steps until
// its state comes back and takes n modulo the period found; a value that stops moving stops.
TEST_F(MouseWheelTest, AWheelEventIsNSingleSteps)
{
	std::mt19937 random(153);
	auto pick = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
	auto chance = [&](int32 percent) { return int32(random() % 100) < percent; };
	auto makeValue = [&](bool isFloat, bool wrapping, float minimum, float maximum, float step, float start) {
		IPtr<Binding::Value> made;
		if(isFloat)
		{
			auto* floatValue = new Binding::FloatValue(minimum, maximum);
			floatValue->setStep(step);
			floatValue->setFloat(start);
			made = owned(floatValue);
		}
		else
		{
			made = owned(new Binding::IntValue(int32(minimum), int32(maximum)));
			made->setValue(int32(start));
		}
		made->setWrapping(wrapping);
		return made;
	};
	auto stateOf = [](Binding::Value& value) {
		auto* floatValue = castTo<Binding::FloatValue>(&value);
		return std::make_pair(value.getValue(), floatValue ? floatValue->getFloat() : 0.f);
	};

	// A control whose own value the events do not touch: each event wheels an override.
	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	constexpr double kSteps[] = {0.1, 0.25, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 7};
	int32 differing = 0;
	for(int32 round = 0; round < 2000; round++)
	{
		const bool isFloat = chance(75);
		const bool wrapping = chance(60);
		const float minimum = float(std::floor(pick(-20, 20)));
		const float maximum = minimum + float(isFloat ? pick(0.2, 12) : std::floor(pick(1, 12)));
		const float step = float(kSteps[random() % std::size(kSteps)]);
		const float start = isFloat ? float(pick(minimum, maximum)) : float(std::floor(pick(minimum, maximum + 1)));
		const double magnitude = chance(70) ? std::floor(pick(1, 60)) : std::floor(std::pow(10.0, pick(2, 300)));
		const double delta = (chance(50) ? -1 : 1) * (magnitude + pick(0, 0.99));
		// As the event counts them: far out the fraction may round the number up.
		const double n = std::floor(std::abs(delta));

		IPtr<Binding::Value> value = makeValue(isFloat, wrapping, minimum, maximum, step, start);
		IPtr<Binding::Value> twin = makeValue(isFloat, wrapping, minimum, maximum, step, start);
		std::map<std::pair<int32, float>, double> seen;
		std::vector<std::pair<int32, float>> states{stateOf(*twin)};
		seen.emplace(states.back(), 0);
		double expectedIndex = -1;
		// A float off its grid whose step has no exact binary form may come back only after
		// millions of turns; past 2^13 steps without its state coming back the event's outcome is
		// only held to the range.
		bool beyondTheWalk = false;
		for(double i = 1; i <= n; i++)
		{
			if(i > 8192)
			{
				beyondTheWalk = true;
				break;
			}
			delta < 0 ? twin->decrement() : twin->increment();
			const auto state = stateOf(*twin);
			if(auto found = seen.find(state); found != seen.end())
			{
				// n is a whole number however large, so its remainder is exact.
				const double first = found->second;
				const double period = i - first;
				double left = std::fmod(n, period) - std::fmod(first, period);
				if(left < 0)
					left += period;
				expectedIndex = first + left;
				break;
			}
			seen.emplace(state, i);
			states.push_back(state);
		}
		const auto expected = expectedIndex < 0 ? states.back() : states[size_t(expectedIndex)];

		UI::MouseEvent event = wheel(delta);
		EXPECT_TRUE(editValueByWheel(*control, event, value, false));
		if(beyondTheWalk)
		{
			const float at = castTo<Binding::FloatValue>(value.get()) ? stateOf(*value).second : float(value->getValue());
			EXPECT_TRUE(at >= minimum && at <= maximum) << at;
			continue;
		}
		if(stateOf(*value) != expected && differing++ < 10)
			ADD_FAILURE() << (isFloat ? "float " : "integer ") << (wrapping ? "wrapping " : "") << minimum << ".."
			              << maximum << " step " << step << " from " << start << " by " << delta << ": "
			              << stateOf(*value).second << " (" << stateOf(*value).first << "), not " << expected.second
			              << " (" << expected.first << ")";
	}
	EXPECT_EQ(differing, 0);
	EXPECT_EQ(bound->getValue(), 0);
}

// Fractions, integers of any int32 range, wrapping or held at their ends, and floats on an exact
// grid, for the largest n either way: one wheel event ends where single increments (or
// decrements) of a twin end. The twin takes as many as the outcome needs: n itself where n is
// small, until it stops where n carries the value to an end, and n modulo a turn (the range and
// one) where a wrapping value comes round.
TEST_F(MouseWheelTest, AWheelEventOnAFractionOrAWideRangeIsNSingleSteps)
{
	using State = std::tuple<int32, float, int32, int32>;
	auto stateOf = [](Binding::Value& value) {
		auto* number = castTo<Binding::FloatValue>(&value);
		auto* fraction = castTo<Binding::RationalValue>(&value);
		return State{value.getValue(), number ? number->getFloat() : 0.f, fraction ? fraction->getNumerator() : 0,
		             fraction ? fraction->getDenominator() : 0};
	};
	auto describe = [](const State& state) {
		return std::to_string(std::get<0>(state)) + " " + std::to_string(std::get<1>(state)) + " " +
		       std::to_string(std::get<2>(state)) + "/" + std::to_string(std::get<3>(state));
	};
	auto fraction = [](int32 numerator, int32 denominator, bool positiveOnly) {
		return [=] {
			auto* made = new Binding::RationalValue;
			made->setOptions(positiveOnly ? Binding::RationalValue::kPositiveOnly : 0);
			made->setRational(numerator, denominator);
			return IPtr<Binding::Value>(owned(made));
		};
	};
	// Wide ranges slide unless the value asks for steps.
	auto integer = [](int32 minimum, int32 maximum, int32 start, bool wrapping) {
		return [=] {
			auto* made = new Binding::IntValue(minimum, maximum);
			made->setValue(start);
			made->setWrapping(wrapping);
			made->setClientFlagA(true);
			return IPtr<Binding::Value>(owned(made));
		};
	};
	auto grid = [](float step, double first, double last, double at, bool wrapping) {
		return [=] {
			auto* made = new Binding::FloatValue(float(first * step), float(last * step));
			made->setStep(step);
			made->setFloat(float(at * step));
			made->setWrapping(wrapping);
			made->setClientFlagA(true);
			return IPtr<Binding::Value>(owned(made));
		};
	};
	enum Twin
	{
		kN, // the twin takes n steps
		kUntilItStops, // n carries the value to an end
		kLeft // the twin takes `left` steps, n less whole turns
	};
	struct Case
	{
		std::string what;
		std::function<IPtr<Binding::Value>()> make;
		double delta;
		Twin twin;
		double left = 0;
	};
	constexpr double kTurn32 = 4294967296.0;
	std::vector<Case> cases = {
	    {"1/1 up 200,000", fraction(1, 1, false), 200000.5, kN},
	    {"3/4 up 1e6", fraction(3, 4, false), 1e6, kN},
	    {"-5/3 up across 0, which no fraction holds", fraction(-5, 3, false), 9, kN},
	    {"5/3 down stops at 1/3", fraction(5, 3, false), -1e300, kUntilItStops},
	    {"a positive 4/5 down stops at 1/5", fraction(4, 5, true), -1e18, kUntilItStops},
	    {"a fraction stops at the int32 limit", fraction(INT32_MAX - 1000, 7, false), 1e300, kUntilItStops},
	    {"a negative fraction stops at the int32 limit", fraction(INT32_MIN + 1000, 65536, false), -1e300, kUntilItStops},
	    {"a fraction of a wide denominator", fraction(65535, 70000, false), 70000, kN},
	    {"a full range held near its top", integer(INT32_MIN, INT32_MAX, INT32_MAX - 500, false), 1e18, kUntilItStops},
	    {"a full range held near its bottom", integer(INT32_MIN, INT32_MAX, INT32_MIN + 500, false), -1e300, kUntilItStops},
	    {"a wrapping full range comes round at the int32 limits", integer(INT32_MIN, INT32_MAX, INT32_MAX - 9, true),
	     2 * kTurn32 + 13, kLeft, 13},
	    {"and at the bottom", integer(INT32_MIN, INT32_MAX, INT32_MIN + 9, true), -(5 * kTurn32 + 12), kLeft, 12},
	    {"a wrapping range one short of the top comes round", integer(INT32_MIN, INT32_MAX - 1, INT32_MAX - 3, true),
	     3 * (kTurn32 - 1) + 7, kLeft, 7},
	    {"and down", integer(INT32_MIN + 1, INT32_MAX, INT32_MIN + 4, true), -(1e6 * (kTurn32 - 1) + 11), kLeft, 11},
	    {"a float of step 0.5 on a grid of 8 million", grid(0.5f, -4e6, 4e6, 4e6 - 20, false), 1e300, kUntilItStops},
	    {"a wrapping float of step 0.25 comes round", grid(0.25f, -3e6, 3e6, 3e6 - 2, true), 5 * (6e6 + 1) + 4, kLeft, 4},
	};

	std::mt19937_64 random(160);
	auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
	auto whole = [&](double low, double high) { return std::floor(uniform(low, high + 1)); };
	auto chance = [&](int32 percent) { return int32(random() % 100) < percent; };
	// How far a value goes: small n often, n far beyond its range otherwise.
	auto hugeN = [&] { return std::floor(std::pow(10.0, uniform(7, 300))); };
	auto smallN = [&] { return std::floor(std::pow(10.0, uniform(0, 5))); };
	for(int32 round = 0; round < 120; round++)
	{
		const bool up = chance(50);
		const double sign = up ? 1 : -1;
		const bool positiveOnly = chance(30);
		const int32 denominator = std::array<int32, 5>{1, 4, 7, 65536, 99991}[random() % 5];
		const int32 start = int32(whole(-2e5, 2e5));
		cases.push_back({"fraction " + std::to_string(start) + "/" + std::to_string(denominator),
		                 fraction(start, denominator, positiveOnly), sign * (smallN() + uniform(0, 0.99)), kN});
	}
	for(int32 round = 0; round < 300; round++)
	{
		const bool up = chance(50);
		const double sign = up ? 1 : -1;
		const bool wrapping = chance(50);
		const bool isFloat = chance(40);
		// Integers anywhere in the int32 range, floats on grids of up to 8 million points.
		const double limit = isFloat ? 4e6 : 2147483648.0;
		double first = -limit, last = limit - (isFloat ? 0 : 1);
		if(chance(60))
			first = whole(-limit, limit - 2e5);
		if(chance(60))
			last = whole(first + 2e5, isFloat ? limit : limit - 1);
		const float step = std::array<float, 6>{0.125f, 0.25f, 0.5f, 1, 2, 3}[random() % 6];
		// Wrapping, a turn is every value of the range, whatever the step.
		const Twin twin = chance(40) ? kN : (wrapping ? kLeft : kUntilItStops);
		// Near the end the value goes towards, so that the twin sees it stop or come round.
		double at = twin == kN ? whole(first, last) : (up ? last - whole(0, 5e4) : first + whole(0, 5e4));
		double n = smallN();
		double left = 0;
		if(twin == kUntilItStops)
			n = hugeN();
		else if(twin == kLeft)
		{
			left = whole(0, 1e5);
			n = whole(1, 1 << 20) * (last - first + 1) + left;
		}
		std::function<IPtr<Binding::Value>()> make = grid(step, first, last, at, wrapping);
		if(!isFloat)
			make = integer(int32(first), int32(last), int32(at), wrapping);
		cases.push_back({std::string(isFloat ? "float " : "integer ") + (wrapping ? "wrapping " : "") +
		                     std::to_string(first) + ".." + std::to_string(last) + " step " + std::to_string(step) +
		                     " from " + std::to_string(at),
		                 make, sign * (n + (n < 1e12 ? uniform(0, 0.99) : 0)), twin, left});
	}

	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	int32 differing = 0;
	for(const Case& c : cases)
	{
		IPtr<Binding::Value> value = c.make();
		IPtr<Binding::Value> twin = c.make();
		const bool up = c.delta > 0;
		const double n = std::floor(std::abs(c.delta));
		double count = c.twin == kN ? n : c.twin == kLeft ? c.left : 4e5;
		bool stopped = false;
		for(double i = 0; i < count && !stopped; i++)
		{
			const State before = stateOf(*twin);
			up ? twin->increment() : twin->decrement();
			stopped = stateOf(*twin) == before;
		}
		if(c.twin == kUntilItStops && !stopped)
			ADD_FAILURE() << c.what << ": the twin did not stop";
		UI::MouseEvent event = wheel(c.delta);
		EXPECT_TRUE(editValueByWheel(*control, event, value, false));
		if(stateOf(*value) != stateOf(*twin) && differing++ < 10)
			ADD_FAILURE() << c.what << " by " << c.delta << ": " << describe(stateOf(*value)) << ", not "
			              << describe(stateOf(*twin));
	}
	EXPECT_EQ(differing, 0);

	// From the middle of the int32 range, where no twin goes: held at the end or, wrapping, a
	// whole number of turns on.
	const struct
	{
		const char* what;
		std::function<IPtr<Binding::Value>()> make;
		double delta;
		int32 expected;
	} far[] = {
	    {"a full range up 1e18", integer(INT32_MIN, INT32_MAX, 0, false), 1e18, INT32_MAX},
	    {"a wrapping full range down 1e300, a whole number of its turns", integer(INT32_MIN, INT32_MAX, 0, true), -1e300, 0},
	    {"a wrapping full range from 5 up 1e12 + 7", integer(INT32_MIN, INT32_MAX, 5, true), 1e12 + 7,
	     int32(int64(5 + (1000000000007 % 4294967296)) - 4294967296)},
	    {"and down", integer(INT32_MIN, INT32_MAX, 5, true), -(1e12 + 7), int32(5 - (1000000000007 % 4294967296) + 4294967296)},
	    {"a wrapping range, 2^32 - 1 values, one turn", integer(INT32_MIN, INT32_MAX - 1, 0, true), kTurn32 - 1, 0},
	    {"three turns and five down", integer(INT32_MIN + 1, INT32_MAX, 0, true), -(3 * (kTurn32 - 1) + 5), -5},
	};
	for(const auto& c : far)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::Value> value = c.make();
		UI::MouseEvent event = wheel(c.delta);
		EXPECT_TRUE(editValueByWheel(*control, event, value, false));
		EXPECT_EQ(value->getValue(), c.expected);
	}
	EXPECT_EQ(bound->getValue(), 0);
}

namespace {

// Where n single steps take an integer of the range, read literally: wrapping, a turn is every
// value of the range; held, the steps stop at the ends.
int64 literalSteps(int64 minimum, int64 maximum, int64 at, bool wrapping, int64 n)
{
	if(!wrapping || minimum == maximum)
		return std::clamp(at + n, minimum, maximum);
	const int64 turn = maximum - minimum + 1;
	int64 offset = ((at - minimum) % turn + n % turn) % turn;
	return minimum + (offset < 0 ? offset + turn : offset);
}

} // namespace

// A scroll value, wrapping or held, steps by one rule at its ends: one step past an end of a
// wrapping one is the other end, as for every wrapping value, at the int32 limits too, and
// stepBy(n) and a wheel event of n notches end where n single steps end, for n from 1 to 10^12
// and the int32 limits, either way.
TEST_F(MouseWheelTest, AScrollValueLeapsAsItsSingleStepsAtItsEnds)
{
	const struct
	{
		const char* name;
		int32 minimum, maximum;
		std::vector<int32> starts;
	} ranges[] = {
	    {"0..99", 0, 99, {0, 37, 99}},
	    {"the top three", INT32_MAX - 2, INT32_MAX, {INT32_MAX - 2, INT32_MAX - 1, INT32_MAX}},
	    {"the bottom three", INT32_MIN, INT32_MIN + 2, {INT32_MIN, INT32_MIN + 2}},
	    {"full int32", INT32_MIN, INT32_MAX, {INT32_MIN, 0, INT32_MAX}},
	};
	auto scrollValue = [](int32 minimum, int32 maximum, int32 start, bool wrapping) {
		IPtr<UScrollValue> made = owned(new UScrollValue);
		made->setMin(minimum);
		made->setMax(maximum);
		made->setValue(start);
		made->setWrapping(wrapping);
		made->setClientFlagA(true); // stepped by the wheel, not slid
		return made;
	};
	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	int32 differing = 0;
	auto check = [&](const std::string& what, int64 got, int64 expected) {
		if(got != expected && differing++ < 12)
			ADD_FAILURE() << what << ": " << got << ", not " << expected;
	};
	for(const auto& range : ranges)
		for(bool wrapping : {true, false})
			for(int32 start : range.starts)
			{
				const int64 turn = int64(range.maximum) - range.minimum + 1;
				for(int64 n : {int64(1), int64(2), int64(10), turn - 1, turn, turn + 1, int64(1000000),
				               int64(1000000000000), int64(INT32_MAX), int64(INT32_MIN) + 1})
					for(int64 signedN : {n, -n})
					{
						const std::string what = std::string(range.name) + (wrapping ? " wrapping" : " held") + " from " +
						                         std::to_string(start) + " by " + std::to_string(signedN);
						const int64 literal = literalSteps(range.minimum, range.maximum, start, wrapping, signedN);
						if(std::abs(signedN) <= 4000)
						{
							IPtr<UScrollValue> singles = scrollValue(range.minimum, range.maximum, start, wrapping);
							for(int64 i = 0; i < std::abs(signedN); i++)
								signedN < 0 ? singles->decrement() : singles->increment();
							check(what + " (single steps)", singles->getValue(), literal);
						}
						if(signedN >= INT32_MIN && signedN <= INT32_MAX)
						{
							IPtr<UScrollValue> several = scrollValue(range.minimum, range.maximum, start, wrapping);
							several->stepBy(int32(signedN));
							check(what + " (stepBy)", several->getValue(), literal);
						}
						IPtr<UScrollValue> wheeled = scrollValue(range.minimum, range.maximum, start, wrapping);
						UI::MouseEvent event = wheel(double(signedN));
						EXPECT_TRUE(editValueByWheel(*control, event, wheeled, false));
						check(what + " (wheel)", wheeled->getValue(), literal);
					}
			}
	EXPECT_EQ(differing, 0);
	EXPECT_EQ(bound->getValue(), 0);
}

// A positive-only fraction is never negative, whichever part carries the sign and whether it is
// typed or set: two negative parts are a positive fraction, a zero part is 1 and then the sign
// rule holds, and INT32_MIN/-1, whose magnitude no int32 holds, is held at INT32_MAX/1. From
// each, stepBy(n) and a wheel event of n notches end where n single steps end, for n from 1 to
// 10^12 and the int32 limits, either way.
TEST_F(MouseWheelTest, APositiveOnlyFractionIsNeverNegativeAndLeapsAsItsSingleSteps)
{
	const struct
	{
		const char16* typed; // or, without a text, the parts are set
		int32 numerator, denominator;
		int32 expectedNumerator, expectedDenominator;
	} entries[] = {
	    {u"0/-7", 0, 0, 1, 1},
	    {u"-3/-4", 0, 0, 3, 4},
	    {u"-5/-3", 0, 0, 5, 3},
	    {u"-2147483648/-1", 0, 0, INT32_MAX, 1},
	    {u"-2147483648/-2", 0, 0, 1 << 30, 1},
	    {u"3/-4", 0, 0, 3, 1},
	    {u"-3/4", 0, 0, 1, 4},
	    {u"0/0", 0, 0, 1, 1},
	    {nullptr, 0, -111, 1, 1},
	    {nullptr, -5, -3, 5, 3},
	    {nullptr, INT32_MIN, -1, INT32_MAX, 1},
	    {nullptr, INT32_MAX, -1, INT32_MAX, 1},
	};
	auto entered = [](const auto& entry) {
		IPtr<Binding::RationalValue> made = owned(new Binding::RationalValue);
		made->setOptions(Binding::RationalValue::kPositiveOnly);
		if(entry.typed)
			made->fromString(entry.typed);
		else
			made->setRational(entry.numerator, entry.denominator);
		return made;
	};
	auto partsOf = [](Binding::RationalValue& value) {
		return std::to_string(value.getNumerator()) + "/" + std::to_string(value.getDenominator());
	};
	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	int32 differing = 0;
	auto check = [&](const std::string& what, Binding::RationalValue& value, const std::string& expected) {
		const bool positive = value.getNumerator() > 0 && value.getDenominator() > 0;
		if((partsOf(value) != expected || !positive) && differing++ < 12)
			ADD_FAILURE() << what << ": " << partsOf(value) << ", not " << expected;
	};
	for(const auto& entry : entries)
	{
		const std::string name = entry.typed ? "typed " + std::string(entry.typed, entry.typed + std::char_traits<char16_t>::length(entry.typed))
		                                     : "set " + std::to_string(entry.numerator) + "/" + std::to_string(entry.denominator);
		IPtr<Binding::RationalValue> first = entered(entry);
		check(name, *first, std::to_string(entry.expectedNumerator) + "/" + std::to_string(entry.expectedDenominator));
		for(int64 n : {int64(1), int64(2), int64(10), int64(1000), int64(1000000), int64(1000000000000), int64(INT32_MAX),
		               int64(INT32_MIN) + 1})
			for(int64 signedN : {n, -n})
			{
				const std::string what = name + " by " + std::to_string(signedN);
				// In its own form only the numerator moves, up to INT32_MAX or down to 1.
				const int64 numerator = std::clamp(int64(first->getNumerator()) + signedN, int64(1), int64(INT32_MAX));
				const std::string literal = std::to_string(numerator) + "/" + std::to_string(first->getDenominator());
				if(std::abs(signedN) <= 1000000)
				{
					IPtr<Binding::RationalValue> singles = entered(entry);
					for(int64 i = 0; i < std::abs(signedN); i++)
						signedN < 0 ? singles->decrement() : singles->increment();
					check(what + " (single steps)", *singles, literal);
				}
				if(signedN >= INT32_MIN && signedN <= INT32_MAX)
				{
					IPtr<Binding::RationalValue> several = entered(entry);
					several->stepBy(int32(signedN));
					check(what + " (stepBy)", *several, literal);
				}
				IPtr<Binding::RationalValue> wheeled = entered(entry);
				UI::MouseEvent event = wheel(double(signedN));
				EXPECT_TRUE(editValueByWheel(*control, event, wheeled, false));
				check(what + " (wheel)", *wheeled, literal);
			}
	}
	EXPECT_EQ(differing, 0);
	EXPECT_EQ(bound->getValue(), 0);
}

// Values of a class of their own, whose steps this code cannot know, take single steps, with
// the whole state compared: a fraction's integer repeats every 65,536 numerators, the fraction
// does not. Where no state comes back the walk ends within a bounded number of steps, however
// wide the range and large n.
TEST_F(MouseWheelTest, AValueOfItsOwnClassIsWalked)
{
	class OwnFraction : public Binding::RationalValue
	{
	};
	IPtr<Binding::IntValue> bound = owned(new Binding::IntValue(0, 10));
	UniControl* control = openControl(bound, nullptr, Rect(0, 0, 200, 40));
	const struct
	{
		int32 numerator;
		double delta;
		int32 expected;
	} cases[] = {{1, 200000, 200001}, {-1, -250000, -250001}, {-65536, 65537, 2}, {70001, -1e300, 1}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.numerator);
		IPtr<OwnFraction> value = owned(new OwnFraction);
		value->setRational(c.numerator, 3);
		UI::MouseEvent event = wheel(c.delta);
		EXPECT_TRUE(editValueByWheel(*control, event, value, false));
		EXPECT_EQ(value->getNumerator(), c.expected);
		EXPECT_EQ(value->getDenominator(), 3);
	}

	// A float whose step does not add up exactly, on a range of twenty million steps.
	IPtr<Binding::FloatValue> wide = owned(new Binding::FloatValue(-1e6f, 1e6f));
	wide->setStep(0.1f);
	wide->setClientFlagA(true);
	for(double delta : {1e300, -1e300})
	{
		wide->setFloat(0);
		UI::MouseEvent event = wheel(delta);
		EXPECT_TRUE(editValueByWheel(*control, event, wide, false));
		EXPECT_GT(wide->getFloat() * delta, 0) << "it moves the way the wheel turns";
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
