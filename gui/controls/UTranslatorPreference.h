#pragma once
// The user preference that picks the language of the interface among the translator's
// languages. Choosing another language tells the translator, which keeps the choice for the next
// start, and tells the user that the switch needs a restart.

#include "gui/preferences/PreferencePath.h"

namespace Quillmark {

class Translator;

class UTranslatorPreference
{
public:
	// The only choice while the translator has no languages (translation switched off).
	static constexpr const char16* kBuiltInLanguage = u"American English (built-in)";

	// Files the preference with the installed manager; nothing without one.
	static void init();
	// The same for a translator of the caller's; null offers the built-in name alone.
	static void init(Translator* translator);

	// Appearance / User Interface / General / "Language".
	static const Preferences::Path& languagePath();

	// What choosing a language does: nothing for the current one, else the switch and the
	// restart notice.
	static void languageChosen(Translator* translator, const Preferences::Value& value);
};

} // namespace Quillmark
