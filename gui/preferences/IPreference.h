#pragma once
// The faces of a preference: its name and storage, its value, and the further accessors of
// the range, list and menu kinds. A preference answers getAccessorType so that callers know
// which further accessor to ask for.

#include "base/FUnknown.h"
#include "gui/preferences/PreferenceValue.h"

#include <string_view>

namespace Quillmark {
class FDefaultPool;
class UMenu;
} // namespace Quillmark

namespace Quillmark::Preferences {

class IPreference : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C21, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F11)

	// Views stay valid while the preference lives and its texts do not change.
	virtual std::u16string_view getName() = 0;
	virtual std::u16string_view getTitle() = 0;
	virtual void writeDefaults(FDefaultPool& pool) = 0;
	// False, the value unchanged, when the pool holds nothing usable for the preference.
	virtual bool readDefaults(FDefaultPool& pool) = 0;

protected:
	~IPreference() = default;
};

class IPreferenceValueAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C22, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F12)

	// 0 plain, 1 menu, 2 range, 3 list, 4 custom value.
	enum AccessorType : int32
	{
		kStandard = 0,
		kMenu = 1,
		kRange = 2,
		kList = 3,
		kCustomValue = 4
	};

	virtual int32 getAccessorType() = 0;
	virtual void setValue(const Value& value) = 0;
	virtual Value getValue() = 0;

protected:
	~IPreferenceValueAccessor() = default;
};

class IPreferenceMenuValueAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C23, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F13)

	// A reference for the caller, null when no menu is set.
	virtual IPtr<UMenu> getMenu() = 0;
	// Not 0: values are item tags; 0: values are item positions across inline submenus.
	virtual int32 getMenuOptions() = 0;

protected:
	~IPreferenceMenuValueAccessor() = default;
};

class IPreferenceRangeValueAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C24, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F14)

	virtual Value getMinimum() = 0;
	virtual Value getMaximum() = 0;

protected:
	~IPreferenceRangeValueAccessor() = default;
};

class IPreferenceListValueAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C25, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F15)

	// Empty when the value is no valid index.
	virtual std::u16string_view getSelectedItem() = 0;

protected:
	~IPreferenceListValueAccessor() = default;
};

// Asks an object for an interface; null when it lacks it. The caller owns the reference.
template <class I>
IPtr<I> queryPreferenceInterface(FUnknown* object)
{
	void* found = nullptr;
	if(!object || object->queryInterface(I::iid, &found) != ResultOk || !found)
		return {};
	return owned(static_cast<I*>(found));
}

} // namespace Quillmark::Preferences
