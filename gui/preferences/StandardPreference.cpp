/*
 * Keeps one typed value per preference, tells a single callback about real changes, and moves the
 * value to and from a pool of defaults. Changes end in the base setValue, which drops equal values
 * before assign stores and reports the rest. The range kind clamps first and then calls that base;
 * the list kind is a range over item indices. The range must be set before values are, since the
 * limits start as bool false.
 */
#include "gui/preferences/StandardPreference.h"

#include "components/FDefaultPool.h"
#include "components/Translator.h"
#include "gui/menus/UMenu.h"

#include <cmath>
#include <limits>

namespace Quillmark::Preferences {

namespace StandardPreferenceDetail {

std::u16string translatedTitle(const std::u16string& name)
{
	if(name.empty())
		return {};
	if(Translator* translator = Translator::instance())
		if(const char16* text = translator->translate16(name.c_str()))
			return text;
	return {};
}

// Stored numbers come from a file: a float that is not a finite float is no value.
bool isStorableFloat(double number)
{
	// The size test comes before the narrowing in readDefaults: 1e39 is a finite double but lies
	// beyond the largest float, about 3.4e38, and converting it would be undefined.
	return std::isfinite(number) && std::fabs(number) <= double(std::numeric_limits<float>::max());
}

std::u16string toText16(const char16* text)
{
	return text ? std::u16string(text) : std::u16string();
}

} // namespace StandardPreferenceDetail

// The title is made from the member name, not from the view passed in, because the translator is
// given a terminated string; this relies on name being declared before title.
StandardPreference::StandardPreference(std::u16string_view name, const Value& defaultValue)
: name(name), title(StandardPreferenceDetail::translatedTitle(this->name)), value(defaultValue)
{
	if(title.empty())
		title = this->name;
}

tresult StandardPreference::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	SW_QUERY_INTERFACE(iid, obj, IPreferenceValueAccessor)
	if(iid == IPreference::iid || iid == FUnknown::iid)
	{
		addRef();
		*obj = static_cast<IPreference*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 StandardPreference::addRef()
{
	return uint32(++count);
}

uint32 StandardPreference::release()
{
	// The result is kept in a local because count is gone once the object has deleted itself.
	const int32 now = --count;
	if(now == 0)
		delete this;
	return uint32(now);
}

void StandardPreference::setValue(const Value& newValue)
{
	if(newValue == value)
		return;
	assign(newValue);
}

void StandardPreference::assign(const Value& newValue)
{
	value = newValue;
	if(changeCallback)
	{
		// The callback may replace itself; the copy keeps this call alive.
		ChangeCallback call = changeCallback;
		call(value);
	}
}

void StandardPreference::setDefaultsLocation(std::string_view group, std::string_view key)
{
	defaultsGroup = group;
	defaultsKey = key;
}

void StandardPreference::writeDefaults(FDefaultPool& pool)
{
	if(defaultsGroup.empty() || defaultsKey.empty())
		return;
	FDefaults* group = pool.getDefaults(defaultsGroup.c_str(), 0, true);
	if(!group)
		return;
	const char8* key = defaultsKey.c_str();
	switch(value.kind())
	{
	case Value::kBool: group->setInt(key, value.getBool() ? 1 : 0); break;
	case Value::kInt: group->setInt(key, value.getInt()); break;
	case Value::kFloat: group->setFloat(key, double(value.getFloat())); break;
	case Value::kText: group->setString16(key, value.getText().c_str()); break;
	case Value::kColor:
	{
		std::string text = AppUI::Colors::toLabString(value.getColor());
		if(!text.empty())
			group->setString8(key, text.c_str());
		break;
	}
	default: break;
	}
}

bool StandardPreference::readDefaults(FDefaultPool& pool)
{
	if(defaultsGroup.empty() || defaultsKey.empty())
		return false;
	FDefaults* group = pool.getDefaults(defaultsGroup.c_str(), 0, false);
	if(!group)
		return false;
	const char8* key = defaultsKey.c_str();
	Value read;
	// The kind of the present value decides how the entry is read; a missing or unusable entry
	// returns false and leaves the value alone.
	switch(value.kind())
	{
	case Value::kBool:
	case Value::kInt:
	{
		int32 number = 0;
		if(!group->getInt(key, number))
			return false;
		// Any nonzero number reads as true for a bool, though writeDefaults stores just 1 or 0.
		read = value.kind() == Value::kBool ? Value(number != 0) : Value(number);
		break;
	}
	case Value::kFloat:
	{
		double number = 0;
		if(!group->getFloat(key, number) || !StandardPreferenceDetail::isStorableFloat(number))
			return false;
		read = Value(float(number));
		break;
	}
	case Value::kText:
	{
		const char16* text = group->getString16(key);
		if(!text)
			return false;
		read = Value(StandardPreferenceDetail::toText16(text));
		break;
	}
	case Value::kColor:
	{
		const char8* text = group->getString8(key);
		Value::Color color;
		if(!text || !AppUI::Colors::parseLabString(text, color))
			return false;
		for(float component : {color.hue, color.chroma, color.lightness})
			if(!std::isfinite(component))
				return false;
		// Stored colours are always loaded opaque.
		color.alpha = 1.0f;
		read = Value(color);
		break;
	}
	default: return false;
	}
	// This call is virtual: with a range of 0 to 10, a stored 25 arrives as 10. The answer is true
	// even when the value did not change.
	setValue(read);
	return true;
}

// ---- range ----

StandardMenuPreference::~StandardMenuPreference()
{
	setMenu(nullptr);
}

tresult StandardMenuPreference::queryInterface(const FUID& iid, void** obj)
{
	if(obj && (iid == IPreferenceMenuValueAccessor::iid || iid == FUnknown::iid))
	{
		addRef();
		*obj = static_cast<IPreferenceMenuValueAccessor*>(this);
		return ResultOk;
	}
	return StandardPreference::queryInterface(iid, obj);
}

void StandardMenuPreference::setMenu(UMenu* newMenu)
{
	if(newMenu == menu)
		return;
	// The new reference is taken and the member switched before the old menu is released, so code
	// run by that release already finds the new menu.
	if(newMenu)
		newMenu->addRef();
	UMenu* old = menu;
	menu = newMenu;
	if(old)
		old->release();
}

IPtr<UMenu> StandardMenuPreference::getMenu()
{
	return IPtr<UMenu>(menu);
}

tresult StandardRangePreference::queryInterface(const FUID& iid, void** obj)
{
	if(obj && (iid == IPreferenceRangeValueAccessor::iid || iid == FUnknown::iid))
	{
		addRef();
		*obj = static_cast<IPreferenceRangeValueAccessor*>(this);
		return ResultOk;
	}
	return StandardPreference::queryInterface(iid, obj);
}

// Equality is tested after clamping, in the base: with a range of 0 to 10 and a present value of
// 10, setting 12 changes nothing and calls no callback.
void StandardRangePreference::setValue(const Value& newValue)
{
	if(newValue < minimum)
		StandardPreference::setValue(minimum);
	else if(maximum < newValue)
		StandardPreference::setValue(maximum);
	else
		StandardPreference::setValue(newValue);
}

void StandardRangePreference::setRange(const Value& newMinimum, const Value& newMaximum)
{
	// Both limits must be in place before the value is set again, as setValue clamps against them.
	minimum = newMinimum;
	maximum = newMaximum;
	setValue(getValue());
}

// ---- list ----

tresult StandardListPreference::queryInterface(const FUID& iid, void** obj)
{
	if(obj && (iid == IPreferenceListValueAccessor::iid || iid == FUnknown::iid))
	{
		addRef();
		*obj = static_cast<IPreferenceListValueAccessor*>(this);
		return ResultOk;
	}
	return StandardRangePreference::queryInterface(iid, obj);
}

void StandardListPreference::setItems(const std::vector<std::u16string>& texts)
{
	items = texts;
	setRange(Value(int32(0)), Value(int32(items.size()) - 1));
}

// The view points into items and is good until setItems replaces them. With three items, index 2
// gives the last text, while 3, a negative index or a value that is not an int32 gives an empty
// view.
std::u16string_view StandardListPreference::getSelectedItem()
{
	const int32* index = currentValue().getIf<int32>();
	if(!index || *index < 0 || *index >= int32(items.size()))
		return {};
	return items[size_t(*index)];
}

} // namespace Quillmark::Preferences
