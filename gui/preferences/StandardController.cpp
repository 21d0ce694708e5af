/*
 * Keeps a preference and a bound value in step and tells listeners about changes. The controller
 * listens to the bound value, whose changes update converts and sets on the preference; it also
 * installs a change callback on the preference, and preferenceChanged copies the preference's
 * value into the bound value before calling the listeners. Both links are made in the constructor
 * and undone in the destructor. The factories at the end make a bound value suited to a
 * preference's type and current value.
 */
#include "gui/preferences/StandardController.h"

#include "base/String.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/appui/colors/LabColorValue.h"
#include "gui/menus/UMenuValue.h"
#include "gui/preferences/StandardPreference.h"
#include "gui/values/FloatValue.h"
#include "gui/values/StringListValue.h"
#include "gui/values/UColorValue.h"

namespace Quillmark::Preferences {

namespace StandardControllerDetail {

bool isOfClass(Binding::Value* value, const char8* className)
{
	return value->isTypeOf(className, true);
}

std::u16string textOf(Binding::StringValue* value)
{
	const char16* text = value->getText().text16();
	return text ? std::u16string(text) : std::u16string();
}

Value::Color colorOf(UColorValue* value)
{
	// A LAB value gives its colour directly, sparing it the rounding of a trip through packed RGB.
	if(auto* lab = dynamic_cast<AppUI::Values::LabColorValue*>(value))
		return lab->getLab();
	return AppUI::Colors::rgbToLab(value->getColor());
}

} // namespace StandardControllerDetail

// Either argument may be null, and the methods check for that. A reference is added to each object
// and released in the destructor. The initial value doubles as the saved one, so restoring before
// any saveValue goes back to the value at construction.
StandardController::StandardController(StandardPreference* preference, Binding::Value* value)
: preference(preference), value(value)
{
	if(preference)
	{
		preference->addRef();
		initialValue = preference->getValue();
		savedValue = initialValue;
		// The callback is a named type, not a lambda, so that the destructor can recognise it
		// through std::function::target.
		preference->setChangeCallback(PreferenceCallback{this});
	}
	if(value)
	{
		value->addRef();
		value->setListener(asListener(), 0, false);
	}
}

StandardController::~StandardController()
{
	listeners.removeAll();
	if(value)
	{
		// Detach only if this controller is still the listener; another one may have taken the
		// place since, and clearing it would cut that one off.
		if(value->getListener() == asListener())
			value->setListener(nullptr, 0, false);
		value->release();
		value = nullptr;
	}
	savedValue = Value();
	initialValue = Value();
	if(preference)
	{
		// The target is null when the callback is empty or of another type, and its owner differs
		// when another controller installed it. In those cases the callback is left in place.
		const PreferenceCallback* installed = preference->getChangeCallback().target<PreferenceCallback>();
		if(installed && installed->owner == this)
			preference->setChangeCallback({});
		preference->release();
		preference = nullptr;
	}
}

tresult StandardController::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	SW_QUERY_INTERFACE(iid, obj, IPreferenceController)
	SW_QUERY_INTERFACE(iid, obj, IPreferenceActiveStateController)
	SW_QUERY_INTERFACE(iid, obj, IPreferenceValueController)
	if(iid == FUnknown::iid)
	{
		// The cast picks one interface base to answer for FUnknown. The reference added here
		// belongs to the caller.
		addRef();
		*obj = static_cast<IPreferenceController*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

void StandardController::preferenceChanged(const Value& newValue)
{
	// The bound value is brought up to date first, so a listener that reads it sees the new state.
	pushToValue();
	// The name and value are copied: a listener may change or even drop the preference.
	const std::u16string name(preference ? preference->getName() : std::u16string_view());
	const Value told = newValue;
	listeners.forEach([&](IPreferenceValueChangedListener* listener) { listener->preferenceValueChanged(name, told); });
	// A listener may change the preference again and so nest this call. The inner call finds the
	// outer iteration still running and leaves the purge to it, as removing entries would disturb
	// that loop.
	if(!listeners.isIterating())
		listeners.purgeRemoved();
}

// Copies the preference's value into the bound value, chosen by the bound value's class and then
// checked against the preference's kind. A float preference of 0.5 bound to an IntValue changes
// nothing. A bound value of none of the four named classes takes a bool as 1 or 0, or an int32 as
// it is.
void StandardController::pushToValue()
{
	if(!preference || !value)
		return;
	using namespace StandardControllerDetail;
	const Value& current = preference->currentValue();
	// A value whose class does not fit the preference's kind is left alone.
	if(isOfClass(value, Binding::FloatValue::kClassName))
	{
		if(const float* number = current.getIf<float>())
			static_cast<Binding::FloatValue*>(value)->setFloat(*number);
	}
	else if(isOfClass(value, Binding::IntValue::kClassName))
	{
		if(const int32* number = current.getIf<int32>())
			value->setValue(*number);
	}
	else if(isOfClass(value, Binding::StringValue::kClassName))
	{
		if(const std::u16string* text = current.getIf<std::u16string>())
			static_cast<Binding::StringValue*>(value)->setString(text->c_str());
	}
	else if(isOfClass(value, UColorValue::kClassName))
	{
		if(const Value::Color* color = current.getIf<Value::Color>())
		{
			if(auto* lab = dynamic_cast<AppUI::Values::LabColorValue*>(value))
				lab->setLab(*color);
			else
				static_cast<UColorValue*>(value)->setColor(AppUI::Colors::labToRgb(*color), false);
		}
	}
	else if(const bool* on = current.getIf<bool>())
		value->setValue(*on ? 1 : 0);
	else if(const int32* number = current.getIf<int32>())
		value->setValue(*number);
}

void StandardController::update(CmObject* object, int32 message)
{
	// Only a change message from the bound value itself counts; others are ignored.
	if(!object || !preference || message != kChanged || object != value)
		return;
	if(!object->isTypeOf(Binding::Value::kClassName, true))
		return;
	using namespace StandardControllerDetail;
	if(isOfClass(value, Binding::FloatValue::kClassName))
		preference->setValue(Value(static_cast<Binding::FloatValue*>(value)->getFloat()));
	else if(isOfClass(value, Binding::IntValue::kClassName))
		preference->setValue(Value(value->getValue()));
	else if(isOfClass(value, Binding::StringValue::kClassName))
		preference->setValue(Value(textOf(static_cast<Binding::StringValue*>(value))));
	else if(isOfClass(value, UColorValue::kClassName))
		preference->setValue(Value(colorOf(static_cast<UColorValue*>(value))));
	else
	{
		// A bound value of no special class gives just an integer, so the preference's current
		// kind decides its meaning: 3 becomes true for a bool preference and stays 3 for an int32
		// one. Other kinds are left unchanged.
		const Value& current = preference->currentValue();
		if(current.is<bool>())
			preference->setValue(Value(value->getValue() != 0));
		else if(current.is<int32>())
			preference->setValue(Value(value->getValue()));
	}
}

void StandardController::restore(const Value& stored)
{
	if(!preference)
		return;
	preference->setValue(stored);
	// Pushed explicitly, so that the bound value shows what the preference now holds even if
	// setting it reported no change.
	pushToValue();
}

void StandardController::restoreInitialValue()
{
	restore(Value(initialValue));
}

void StandardController::restoreSavedValue()
{
	// A copy is passed because setting the preference can reach listeners, and one that calls
	// saveValue would overwrite savedValue while it is being read.
	restore(Value(savedValue));
}

void StandardController::saveValue()
{
	if(preference)
		savedValue = preference->getValue();
}

// The active state lives in the bound value alone. Without one this does nothing, and isActive
// answers true.
void StandardController::setActive(bool active)
{
	if(value)
		value->setEnabled(active);
}

bool StandardController::isActive()
{
	return value ? value->isEnabled() : true;
}

// A new listener is called at once with the current value, so it needs no separate first read.
// Null or an already added listener is ignored, without a second call.
void StandardController::addValueChangedListener(IPreferenceValueChangedListener* listener)
{
	if(!listener || listeners.contains(listener))
		return;
	listeners.addListener(listener);
	if(preference)
	{
		const std::u16string name(preference->getName());
		listener->preferenceValueChanged(name, preference->getValue());
	}
}

void StandardController::removeValueChangedListener(IPreferenceValueChangedListener* listener)
{
	if(listener)
		listeners.removeListener(listener);
}

// ---- colour ----

StandardColorController::StandardColorController(StandardPreference* preference, Binding::Value* value,
                                                 const Value& minimum, const Value& maximum)
: StandardController(preference, value)
{
	// The given limits can only narrow the bounds, and one that is not a colour is ignored. The
	// comparison is Value's ordering, so the first differing component decides and the whole
	// colour is taken: against a bound of (0, 0, 0), a minimum of (20, 5, 10) wins by its hue.
	if(minimum.is<Value::Color>() && Value(lowerBound) < minimum)
		lowerBound = minimum.getColor();
	if(maximum.is<Value::Color>() && maximum < Value(upperBound))
		upperBound = maximum.getColor();
}

tresult StandardColorController::queryInterface(const FUID& iid, void** obj)
{
	// FUnknown is answered here too, through the picker interface, before the base class could
	// answer with its own. A null obj falls through to the base class, which refuses it.
	if(obj && (iid == IColorPickerInfoProvider::iid || iid == FUnknown::iid))
	{
		addRef();
		*obj = static_cast<IColorPickerInfoProvider*>(this);
		return ResultOk;
	}
	return StandardController::queryInterface(iid, obj);
}

void StandardColorController::applyPickerRange(IValue2* component, IValue2*, int8)
{
	if(!component)
		return;
	const float lower[3] = {lowerBound.hue, lowerBound.chroma, lowerBound.lightness};
	const float upper[3] = {upperBound.hue, upperBound.chroma, upperBound.lightness};
	// Tags 4, 5 and 6 give indexes 0, 1 and 2: hue, chroma and lightness. Tag 3 gives -1 and tag 7
	// gives 3, and such components keep their range.
	const int32 index = component->getTag() - 4;
	if(index < 0 || index > 2)
		return;
	component->setFloatMin(lower[index]);
	component->setFloatMax(upper[index]);
}

// ---- bound-value factories ----

Binding::Value* makeStandardValue(StandardPreference* preference)
{
	// Serves bool, text and colour. For int32, float or empty the result is null; makeRangeValue
	// covers the two numeric kinds.
	if(!preference)
		return nullptr;
	const Value& current = preference->currentValue();
	if(const bool* on = current.getIf<bool>())
	{
		auto* value = new Binding::Value;
		value->setValue(*on ? 1 : 0);
		return value;
	}
	if(const std::u16string* text = current.getIf<std::u16string>())
		return new Binding::StringValue(text->c_str());
	if(const Value::Color* color = current.getIf<Value::Color>())
		return new AppUI::Values::LabColorValue(*color);
	return nullptr;
}

Binding::Value* makeRangeValue(StandardRangePreference* preference)
{
	if(!preference)
		return nullptr;
	const Value& current = preference->currentValue();
	if(const int32* number = current.getIf<int32>())
	{
		// The limits are read as the current value's kind, and getInt answers 0 for a limit of
		// another kind, as getFloat does below.
		auto* value = new Binding::IntValue(preference->getMinimum().getInt(), preference->getMaximum().getInt());
		value->setValue(*number);
		return value;
	}
	if(const float* number = current.getIf<float>())
	{
		auto* value = new Binding::FloatValue(preference->getMinimum().getFloat(), preference->getMaximum().getFloat());
		value->setPrecision(1);
		value->setFloat(*number);
		return value;
	}
	return nullptr;
}

Binding::Value* makeListValue(StandardListPreference* preference)
{
	if(!preference)
		return nullptr;
	auto* value = new Binding::StringListValue;
	for(const std::u16string& item : preference->getItems())
		value->addString(item.c_str());
	// Selected last, once the entries that the index refers to are in the list.
	value->setValue(preference->currentValue().getInt());
	return value;
}

Binding::Value* makeMenuValue(StandardMenuPreference* preference)
{
	if(!preference)
		return nullptr;
	IPtr<UMenu> menu = preference->getMenu();
	auto* value = new UMenuValue(menu, 0);
	value->setOptionFlags(preference->getMenuOptions() != 0 ? int32(UMenuValue::kTagMode) : 0);
	// The range is refreshed after the menu and option flags are in place and before the value is
	// set, so the value meets the range that belongs to them.
	value->updateRange();
	value->setValue(preference->currentValue().getInt());
	return value;
}

Binding::Value* makeCustomValue(StandardCustomValuePreference* preference)
{
	if(!preference)
		return nullptr;
	StandardCustomValuePreference::ValueFactory factory = preference->getValueFactory();
	if(!factory)
		return nullptr;
	Binding::Value* value = factory();
	if(!value)
		return nullptr;
	// Only int32 and float are carried over; for other kinds the value stays as the factory made
	// it.
	const Value& current = preference->currentValue();
	if(const int32* number = current.getIf<int32>())
		value->setValue(*number);
	else if(const float* number = current.getIf<float>())
		value->setFloatValue(*number, false);
	return value;
}

} // namespace Quillmark::Preferences
