#pragma once
// The two records of a preference's registration: where it is filed (category, page, sub-page,
// section and name) and what it is (default, range, choices, callbacks, storage place and key
// command). Both own their texts, so that neither depends on the lifetime of the caller's.

#include "gui/menus/UMenu.h"
#include "gui/preferences/PreferenceValue.h"
#include "gui/preferences/StandardPreference.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark {
class FDefaultPool;
class String;
class TranslatedString;
} // namespace Quillmark

namespace Quillmark::Preferences {

class IPreferenceValueChangedListener;

class Path
{
public:
	enum Level : int32
	{
		kCategory = 1,
		kPage = 2,
		kSubPage = 3,
		kSection = 4
	};

	Path() = default;
	explicit Path(const TranslatedString& category) { setCategory(category); }

	// Translated texts give their untranslated default text: the tree translates for display.
	Path& setCategory(const TranslatedString& text) { return setLevel(kCategory, text); }
	Path& setPage(const TranslatedString& text) { return setLevel(kPage, text); }
	Path& setSubPage(const TranslatedString& text) { return setLevel(kSubPage, text); }
	Path& setSection(const TranslatedString& text) { return setLevel(kSection, text); }
	Path& setName(const TranslatedString& text);

	Path& setCategory(std::u16string_view text) { return setLevel(kCategory, text); }
	Path& setPage(std::u16string_view text) { return setLevel(kPage, text); }
	Path& setSubPage(std::u16string_view text) { return setLevel(kSubPage, text); }
	Path& setSection(std::u16string_view text) { return setLevel(kSection, text); }
	Path& setName(std::u16string_view text)
	{
		name = text;
		return *this;
	}
	Path& setCategory(const String& text);
	Path& setPage(const String& text);
	Path& setName(const String& text);

	Path& setLevel(int32 key, const TranslatedString& text);
	Path& setLevel(int32 key, std::u16string_view text)
	{
		levels[key] = text;
		return *this;
	}

	// Null when the level is not set.
	const std::u16string* getLevel(int32 key) const;
	const std::u16string& getName() const { return name; }
	const std::map<int32, std::u16string>& getLevels() const { return levels; }

	bool operator==(const Path& other) const = default;

private:
	std::map<int32, std::u16string> levels;
	std::u16string name;
};

class Definition
{
public:
	using ChangeFunction = std::function<void(const Value&)>;
	using LegacyLoader = std::function<std::optional<Value>(FDefaultPool& pool, IPreference* preference)>;

	explicit Definition(const Value& defaultValue) : defaultValue(defaultValue) {}

	Definition& setRange(const Value& newMinimum, const Value& newMaximum)
	{
		minimum = newMinimum;
		maximum = newMaximum;
		return *this;
	}

	// Takes over the caller's reference on the menu; a menu makes an int32 default a menu
	// preference (after the list rule).
	Definition& setMenu(UMenu* newMenu, bool options)
	{
		menu = owned(newMenu);
		menuOptions = options;
		return *this;
	}

	Value defaultValue;
	Value minimum = Value(int32(0));
	Value maximum = Value(int32(0));
	std::vector<std::u16string> items;
	IPtr<UMenu> menu;
	bool menuOptions = false;
	// Not owned.
	IPreferenceValueChangedListener* listener = nullptr;
	ChangeFunction onChange;
	std::string defaultsGroup;
	std::string defaultsKey;
	std::string keyCommandName;
	std::string keyCommandKeys;
	StandardCustomValuePreference::ValueFactory valueFactory;
	LegacyLoader legacyLoader;
};

} // namespace Quillmark::Preferences
