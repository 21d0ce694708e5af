#pragma once
// The preference kinds the manager makes from definitions: plain, range-limited, chosen from a
// list of texts, and range-limited with a bound value of its own making. Each holds its value,
// its storage place and the one change callback its controller installs.

#include "gui/preferences/IPreference.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace Quillmark::Binding {
class Value;
}

namespace Quillmark::Preferences {

class StandardPreference : public IPreference, public IPreferenceValueAccessor
{
public:
	using ChangeCallback = std::function<void(const Value&)>;

	// The title is the translation of the name, or the name itself.
	StandardPreference(std::u16string_view name, const Value& defaultValue);
	virtual ~StandardPreference() = default;
	StandardPreference(const StandardPreference&) = delete;
	StandardPreference& operator=(const StandardPreference&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

	std::u16string_view getName() override { return name; }
	std::u16string_view getTitle() override { return title; }
	void writeDefaults(FDefaultPool& pool) override;
	bool readDefaults(FDefaultPool& pool) override;

	int32 getAccessorType() override { return kStandard; }
	// An equal value changes nothing and calls no callback.
	void setValue(const Value& value) override;
	Value getValue() override { return value; }
	const Value& currentValue() const { return value; }

	void setChangeCallback(const ChangeCallback& callback) { changeCallback = callback; }
	const ChangeCallback& getChangeCallback() const { return changeCallback; }
	void setDefaultsLocation(std::string_view group, std::string_view key);
	const std::string& getDefaultsGroup() const { return defaultsGroup; }
	const std::string& getDefaultsKey() const { return defaultsKey; }

protected:
	// Stores the value and tells the callback; the caller has ruled out equality.
	void assign(const Value& newValue);

private:
	std::atomic<int32> count{1};
	std::string defaultsGroup;
	std::string defaultsKey;
	ChangeCallback changeCallback;
	std::u16string name;
	std::u16string title;
	Value value;
};

class StandardMenuPreference : public StandardPreference, public IPreferenceMenuValueAccessor
{
public:
	using StandardPreference::StandardPreference;
	~StandardMenuPreference() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return StandardPreference::addRef(); }
	uint32 release() override { return StandardPreference::release(); }

	int32 getAccessorType() override { return kMenu; }
	// Holds a reference of its own on the menu.
	void setMenu(UMenu* newMenu);
	void setMenuOptions(int32 options) { menuOptions = options; }
	IPtr<UMenu> getMenu() override;
	int32 getMenuOptions() override { return menuOptions; }

private:
	UMenu* menu = nullptr;
	int32 menuOptions = 0;
};

class StandardRangePreference : public StandardPreference, public IPreferenceRangeValueAccessor
{
public:
	// The limits start as bool false; the manager sets the range right away.
	using StandardPreference::StandardPreference;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return StandardPreference::addRef(); }
	uint32 release() override { return StandardPreference::release(); }

	int32 getAccessorType() override { return kRange; }
	// Clamped into the range first (by the value order, so a kind after the maximum's clamps
	// to the maximum), then as the plain preference.
	void setValue(const Value& value) override;
	// Sets the current value again, so that it is clamped into the new range.
	void setRange(const Value& minimum, const Value& maximum);
	Value getMinimum() override { return minimum; }
	Value getMaximum() override { return maximum; }

private:
	Value minimum = Value(false);
	Value maximum = Value(false);
};

class StandardListPreference : public StandardRangePreference, public IPreferenceListValueAccessor
{
public:
	using StandardRangePreference::StandardRangePreference;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return StandardPreference::addRef(); }
	uint32 release() override { return StandardPreference::release(); }

	int32 getAccessorType() override { return kList; }
	// Copies the texts; the range becomes 0 to count - 1.
	void setItems(const std::vector<std::u16string>& texts);
	const std::vector<std::u16string>& getItems() const { return items; }
	std::u16string_view getSelectedItem() override;

private:
	std::vector<std::u16string> items;
};

class StandardCustomValuePreference : public StandardRangePreference
{
public:
	// Makes a new bound value with one reference for the caller, or null.
	using ValueFactory = std::function<Binding::Value*()>;

	StandardCustomValuePreference(std::u16string_view name, const Value& defaultValue, const ValueFactory& factory)
	: StandardRangePreference(name, defaultValue), valueFactory(factory)
	{
	}

	int32 getAccessorType() override { return kCustomValue; }
	ValueFactory getValueFactory() const { return valueFactory; }

private:
	ValueFactory valueFactory;
};

} // namespace Quillmark::Preferences
