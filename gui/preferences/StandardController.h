#pragma once
// Ties one preference to one bound value: a control bound to the value edits the preference,
// and the value follows when the preference changes elsewhere. Listeners hear every change of
// the preference once; earlier values can be put back. The colour variant also tells colour
// pickers the allowed range of each component.

#include "base/CmObject.h"
#include "core/ListenerList.h"
#include "gui/appui/colors/IColorPickerInfoProvider.h"
#include "gui/preferences/PreferenceValue.h"

#include <string_view>

namespace Quillmark::Binding {
class Value;
}

namespace Quillmark::Preferences {

class StandardPreference;
class StandardRangePreference;
class StandardListPreference;
class StandardCustomValuePreference;
class StandardMenuPreference;

// Told the preference's name and its new value after every change.
class IPreferenceValueChangedListener
{
public:
	virtual void preferenceValueChanged(std::u16string_view name, const Value& value) = 0;

protected:
	~IPreferenceValueChangedListener() = default;
};

class IPreferenceController : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C31, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F21)

	virtual bool isValid() = 0;
	virtual void restoreInitialValue() = 0;
	virtual void restoreSavedValue() = 0;
	virtual void saveValue() = 0;
	virtual void finish() = 0;

protected:
	~IPreferenceController() = default;
};

class IPreferenceActiveStateController : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C32, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F22)

	virtual void setActive(bool active) = 0;
	virtual bool isActive() = 0;

protected:
	~IPreferenceActiveStateController() = default;
};

class IPreferenceValueController : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C33, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F23)

	// A new listener hears the current value at once; one added twice is kept once.
	virtual void addValueChangedListener(IPreferenceValueChangedListener* listener) = 0;
	virtual void removeValueChangedListener(IPreferenceValueChangedListener* listener) = 0;
	// No reference is added.
	virtual Binding::Value* getBoundValue() = 0;

protected:
	~IPreferenceValueController() = default;
};

class StandardController : public CmObject,
                           public IPreferenceController,
                           public IPreferenceActiveStateController,
                           public IPreferenceValueController
{
public:
	SW_OBJECT_CLASS_NAMED("Preferences::StandardController", CmObject)

	// Holds a reference to each; installs the preference's change callback and becomes the
	// value's listener. The value is expected to show the preference's value already.
	StandardController(StandardPreference* preference, Binding::Value* value);
	// Detaches from both, so that neither reaches the controller after it is gone.
	~StandardController() override;
	StandardController(const StandardController&) = delete;
	StandardController& operator=(const StandardController&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	CmObject* clone() const override { return nullptr; }

	// The bound value's change (message 1) is written into the preference.
	using CmObject::update;
	void update(CmObject* object, int32 message) override;

	bool isValid() override { return true; }
	void restoreInitialValue() override;
	void restoreSavedValue() override;
	void saveValue() override;
	void finish() override {}
	void setActive(bool active) override;
	bool isActive() override;
	void addValueChangedListener(IPreferenceValueChangedListener* listener) override;
	void removeValueChangedListener(IPreferenceValueChangedListener* listener) override;
	Binding::Value* getBoundValue() override { return value; }

	const Value& getInitialValue() const { return initialValue; }
	StandardPreference* getPreference() const { return preference; }

protected:
	FUnknown* asListener() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }

private:
	struct PreferenceCallback
	{
		StandardController* owner;
		void operator()(const Value& value) const { owner->preferenceChanged(value); }
	};

	void preferenceChanged(const Value& value);
	void pushToValue();
	void restore(const Value& value);

	StandardPreference* preference = nullptr;
	Value initialValue;
	Value savedValue;
	Binding::Value* value = nullptr;
	Model::ListenerList<IPreferenceValueChangedListener*> listeners;
};

class StandardColorController : public StandardController, public AppUI::Colors::Pickers::IColorPickerInfoProvider
{
public:
	SW_OBJECT_CLASS_NAMED("Preferences::StandardColorController", StandardController)

	// A colour minimum that orders after the lower bound, and a colour maximum that orders
	// before the upper bound, narrow the range; other values are ignored.
	StandardColorController(StandardPreference* preference, Binding::Value* value, const Value& minimum,
	                        const Value& maximum);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// Components tagged 4, 5 and 6 get the range of colour components 0, 1 and 2; source and
	// model kind do not matter.
	void applyPickerRange(IValue2* component, IValue2* source, int8 modelKind) override;

	const Value::Color& getLowerBound() const { return lowerBound; }
	const Value::Color& getUpperBound() const { return upperBound; }

private:
	Value::Color lowerBound{40.0f, 0.0f, 0.0f, 1.0f};
	Value::Color upperBound{400.0f, 131.0f, 100.0f, 1.0f};
};

// The bound value for each preference kind: a new value with one reference for the caller,
// set to the preference's value, or null.
Binding::Value* makeStandardValue(StandardPreference* preference);
Binding::Value* makeRangeValue(StandardRangePreference* preference);
Binding::Value* makeListValue(StandardListPreference* preference);
Binding::Value* makeCustomValue(StandardCustomValuePreference* preference);
// A menu value over the preference's menu, in tag mode when the preference's values are tags.
Binding::Value* makeMenuValue(StandardMenuPreference* preference);

} // namespace Quillmark::Preferences
