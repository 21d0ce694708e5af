/*
 * Exercises the controller that keeps a preference and an editable value in step. An edit in the
 * value is stored in the preference, a change of the preference is pushed into the value, and
 * listeners added at the controller hear about it. The factories choose a value class that fits
 * what the preference holds, and the controller ties the two together from its construction until
 * its destruction. The tests also cover saved and initial values, changes made from inside a
 * notification, colour limits, and what remains connected once the controller is gone.
 */
#include "gui/preferences/StandardController.h"

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/appui/colors/LabColorValue.h"
#include "gui/preferences/StandardPreference.h"
#include "gui/tests/PreferenceTestSupport.h"
#include "gui/values/FloatValue.h"

namespace Quillmark::Preferences {

namespace PreferenceControllerTestDetail {

// A preference bound to a value through a controller, the way the manager files them.
struct Bound
{
	// Takes over the creation references of both raw pointers, so callers must not release them.
	// The value has to be made from the same preference, or their kinds may not match.
	Bound(StandardPreference* made, Binding::Value* madeValue)
	: preference(owned(made)), value(owned(madeValue)), controller(owned(new StandardController(made, madeValue)))
	{
	}

	// Members are destroyed in reverse order, so the controller goes first, while the preference
	// and the value it connects are still held.
	IPtr<StandardPreference> preference;
	IPtr<Binding::Value> value;
	IPtr<StandardController> controller;
};

Bound boundFlag(bool initial)
{
	auto* preference = new StandardPreference(u"Flag", Value(initial));
	return Bound(preference, makeStandardValue(preference));
}

} // namespace PreferenceControllerTestDetail

using namespace PreferenceControllerTestDetail;

TEST(PreferenceController, EditsFlowBothWays)
{
	Bound flag = boundFlag(false);
	RecordingPreferenceListener listener;
	flag.controller->addValueChangedListener(&listener);
	flag.controller->addValueChangedListener(&listener);
	// Told the current value at once, and only once although added twice.
	ASSERT_EQ(listener.heard.size(), 1u);
	EXPECT_EQ(listener.heard[0].value, Value(false));

	// A flag's value has room for 0 and 1, so 7 ends up as 1, which the preference stores as true.
	// The edit to 1 further down is therefore no change.
	flag.value->performEdit(7);
	EXPECT_EQ(flag.preference->getValue(), Value(true));
	ASSERT_EQ(listener.heard.size(), 2u);
	EXPECT_EQ(listener.heard[1].name, u"Flag");
	// The value edited to what it holds leaves everything as it is.
	flag.value->performEdit(1);
	EXPECT_EQ(listener.heard.size(), 2u);
	flag.value->performEdit(0);
	EXPECT_EQ(flag.preference->getValue(), Value(false));

	flag.preference->setValue(Value(true));
	EXPECT_EQ(flag.value->getValue(), 1);
	// The four entries are the starting false, true from the edit to 7, false from the edit to 0,
	// and true set on the preference.
	EXPECT_EQ(listener.heard.size(), 4u);
	// One removal is enough although the listener was added twice, since the second add was
	// ignored.
	flag.controller->removeValueChangedListener(&listener);
	flag.preference->setValue(Value(false));
	EXPECT_EQ(listener.heard.size(), 4u);
}

TEST(PreferenceController, ListenerChangingThePreferenceIsNotToldAgain)
{
	auto* made = new StandardRangePreference(u"Steps", Value(int32(1)));
	made->setRange(Value(int32(0)), Value(int32(10)));
	Bound steps(made, makeRangeValue(made));
	RecordingPreferenceListener first, second;
	steps.controller->addValueChangedListener(&first);
	steps.controller->addValueChangedListener(&second);
	// Set after registration, so the starting value 1 does not pass through it. It reacts to 5
	// alone, which keeps the nested change to 6 from setting off another.
	first.onHeard = [&](const Value& value) {
		if(value == Value(int32(5)))
			steps.preference->setValue(Value(int32(6)));
	};
	steps.preference->setValue(Value(int32(5)));
	// The nested change reached the bound value but no listener.
	EXPECT_EQ(steps.value->getValue(), 6);
	// Two entries: 1 at registration and 5. The 6 set from inside the notification is missing, so
	// a listener may not rely on hearing about its own change.
	EXPECT_EQ(first.heard.size(), 2u);
	ASSERT_EQ(second.heard.size(), 2u);
	// The second listener gets the 5 that started the round, although the preference ends at 6.
	EXPECT_EQ(second.heard[1].value, Value(int32(5)));
}

TEST(PreferenceController, SavedAndInitialValues)
{
	auto* text = new StandardPreference(u"Name", Value(u"first"));
	Bound bound(text, makeStandardValue(text));
	auto* value = static_cast<Binding::StringValue*>(bound.value.get());
	value->setStringAndCommit(u"second");
	EXPECT_EQ(bound.preference->getValue(), Value(u"second"));
	// Nothing was saved explicitly yet, so restoring goes back to the value the preference started
	// with.
	bound.controller->restoreSavedValue();
	EXPECT_EQ(bound.preference->getValue(), Value(u"first"));
	EXPECT_EQ(std::u16string(value->getText().text16()), u"first");

	value->setStringAndCommit(u"kept");
	bound.controller->saveValue();
	value->setStringAndCommit(u"edited");
	bound.controller->restoreSavedValue();
	EXPECT_EQ(bound.preference->getValue(), Value(u"kept"));
	EXPECT_EQ(std::u16string(value->getText().text16()), u"kept");
	// The initial value is kept apart from the saved one: saving "kept" did not replace "first".
	bound.controller->restoreInitialValue();
	EXPECT_EQ(bound.preference->getValue(), Value(u"first"));
}

TEST(PreferenceController, FactoriesByKind)
{
	auto* decimal = new StandardRangePreference(u"Zoom", Value(1.25f));
	decimal->setRange(Value(0.5f), Value(4.0f));
	Bound zoom(decimal, makeRangeValue(decimal));
	auto* floatValue = dynamic_cast<Binding::FloatValue*>(zoom.value.get());
	ASSERT_NE(floatValue, nullptr);
	// The precision of 1 does not round the held number; 1.25 comes back exactly.
	EXPECT_EQ(floatValue->getPrecision(), 1);
	EXPECT_EQ(floatValue->getFloat(), 1.25f);
	floatValue->performEditFloat(2.0f);
	EXPECT_EQ(zoom.preference->getValue(), Value(2.0f));

	auto* list = new StandardListPreference(u"Mode", Value(int32(1)));
	list->setItems({u"a", u"b", u"c"});
	IPtr<Binding::Value> listValue = owned(makeListValue(list));
	EXPECT_EQ(listValue->getValue(), 1);
	// This preference was never put into an owning pointer, so its creation reference is given
	// back by hand.
	list->release();

	auto* colour = new StandardPreference(u"Tint", Value(Value::Color{50, 10, 20, 1}));
	Bound tint(colour, makeStandardValue(colour));
	auto* lab = dynamic_cast<AppUI::Values::LabColorValue*>(tint.value.get());
	ASSERT_NE(lab, nullptr);
	lab->performLab({60, 10, 20, 1});
	EXPECT_EQ(tint.preference->getValue(), Value(Value::Color{60, 10, 20, 1}));
	tint.preference->setValue(Value(Value::Color{70, 5, 5, 1}));
	// The first colour component arrives as the hue, so the 70 set on the preference is read back
	// here.
	EXPECT_NEAR(lab->getLab().hue, 70.0f, 0.001f);

	// Null is the answer both for no preference and for a plain int, which this factory does not
	// serve; numbers go through makeRangeValue or makeListValue.
	EXPECT_EQ(makeStandardValue(nullptr), nullptr);
	IPtr<StandardPreference> number = owned(new StandardPreference(u"N", Value(int32(3))));
	EXPECT_EQ(makeStandardValue(number), nullptr);
}

TEST(PreferenceController, AValueOfAnotherKindIsLeftAlone)
{
	// A text value bound to a preference that now holds an int: nothing is pushed.
	auto* text = new StandardPreference(u"Name", Value(u"abc"));
	Bound bound(text, makeStandardValue(text));
	// Setting the preference directly changes its kind from text to int. The controller does not
	// convert 4 to text; the bound value keeps its old string.
	bound.preference->setValue(Value(int32(4)));
	auto* value = static_cast<Binding::StringValue*>(bound.value.get());
	EXPECT_EQ(std::u16string(value->getText().text16()), u"abc");
}

TEST(PreferenceController, ColourBoundsAndPickerRanges)
{
	using Color = Value::Color;
	// A limit that is not a colour, such as the int 0, stands for the default: {40, 0, 0, 1} below
	// and {400, 131, 100, 1} above. In the first case 30 lies under 40, so the default replaces
	// the given minimum.
	struct Case
	{
		Value minimum;
		Value maximum;
		Color lower;
		Color upper;
	};
	const std::vector<Case> cases = {
	    {Value(Color{30, 0, 0, 1}), Value(int32(0)), {40, 0, 0, 1}, {400, 131, 100, 1}},
	    // The first components count as equal, so the second decides.
	    {Value(Color{40.005f, 5, 0, 1}), Value(int32(0)), {40.005f, 5, 0, 1}, {400, 131, 100, 1}},
	    {Value(int32(0)), Value(Color{400, 131, 100, 0.5f}), {40, 0, 0, 1}, {400, 131, 100, 0.5f}},
	};
	for(const Case& c : cases)
	{
		auto* colour = new StandardPreference(u"Tint", Value(Color{50, 10, 20, 1}));
		IPtr<Binding::Value> value = owned(makeStandardValue(colour));
		IPtr<StandardColorController> controller = owned(new StandardColorController(colour, value, c.minimum, c.maximum));
		colour->release();
		EXPECT_EQ(Value(controller->getLowerBound()), Value(c.lower));
		EXPECT_EQ(Value(controller->getUpperBound()), Value(c.upper));
		// Alpha is checked separately because in the third case it is all that tells the given
		// maximum (0.5) from the default (1).
		EXPECT_FLOAT_EQ(controller->getUpperBound().alpha, c.upper.alpha);
	}

	auto* colour = new StandardPreference(u"Tint", Value(Color{50, 10, 20, 1}));
	IPtr<StandardColorController> controller =
	    owned(new StandardColorController(colour, nullptr, Value(int32(0)), Value(int32(0))));
	colour->release();
	IPtr<Binding::FloatValue> component = owned(new Binding::FloatValue(-1000, 1000));
	// The tag selects the component to limit. Tag 7 matches none, so the wide starting range of
	// -1000 to 1000 stays; tag 5 gets 0 to 131, the second component's default bounds.
	component->setTag(7);
	controller->applyPickerRange(component->asValue2(), nullptr, 0);
	EXPECT_EQ(component->getFloatMin(), -1000);
	component->setTag(5);
	controller->applyPickerRange(component->asValue2(), nullptr, 0);
	EXPECT_EQ(component->getFloatMin(), 0);
	EXPECT_EQ(component->getFloatMax(), 131);
	// Without a bound value the controller is always active.
	EXPECT_TRUE(controller->isActive());
}

TEST(PreferenceController, ChangesAfterTheControllerDiedReachNothing)
{
	auto* flag = new StandardPreference(u"Flag", Value(false));
	IPtr<StandardPreference> preference = owned(flag);
	IPtr<Binding::Value> value = owned(makeStandardValue(flag));
	auto* controller = new StandardController(flag, value);
	// Drops the sole reference, so the destructor runs here, before either side changes.
	controller->release();
	// Neither the preference's callback nor the value's listener still names it.
	preference->setValue(Value(true));
	value->performEdit(0);
	// Shows directly that the controller took itself off the value; a leftover pointer would
	// dangle.
	EXPECT_EQ(value->getListener(), nullptr);
	EXPECT_EQ(preference->getValue(), Value(true));
}

} // namespace Quillmark::Preferences
