/*
 * Turns translated texts and String objects into the UTF-16 copies that a path stores, and looks
 * up a stored level. A source that yields no text is stored as an empty string, so the setters
 * need no null check of their own.
 */
#include "gui/preferences/PreferencePath.h"

#include "base/String.h"
#include "components/TranslatedString.h"

namespace Quillmark::Preferences {

namespace PreferencePathDetail {

std::u16string defaultText(const TranslatedString& text)
{
	const char16* source = text.getDefaultText();
	return source ? std::u16string(source) : std::u16string();
}

std::u16string text16(const String& text)
{
	// The cast is needed because text16 is not callable on a const String.
	const char16* source = const_cast<String&>(text).text16();
	return source ? std::u16string(source) : std::u16string();
}

} // namespace PreferencePathDetail

Path& Path::setName(const TranslatedString& text)
{
	name = PreferencePathDetail::defaultText(text);
	return *this;
}

Path& Path::setLevel(int32 key, const TranslatedString& text)
{
	// Setting a level again replaces its text; an empty text still creates the entry, so getLevel
	// then answers a pointer to an empty string, not null.
	levels[key] = PreferencePathDetail::defaultText(text);
	return *this;
}

Path& Path::setCategory(const String& text)
{
	levels[kCategory] = PreferencePathDetail::text16(text);
	return *this;
}

Path& Path::setPage(const String& text)
{
	levels[kPage] = PreferencePathDetail::text16(text);
	return *this;
}

Path& Path::setName(const String& text)
{
	name = PreferencePathDetail::text16(text);
	return *this;
}

const std::u16string* Path::getLevel(int32 key) const
{
	auto found = levels.find(key);
	return found == levels.end() ? nullptr : &found->second;
}

} // namespace Quillmark::Preferences
