#pragma once
// The tests' translator is disabled; a scope of this class translates while it lasts, with the
// translations its test adds for the current language. Loading a language files it as the
// user's choice: that goes into a home of the scope's own, never into the one that every test
// process shares.

#include "TemporaryHome.h"
#include "components/Translator.h"
#include "core/System.h"

#include <string>

namespace Quillmark {

class TranslatingScope
{
public:
	TranslatingScope()
	    : home(std::string(System::getAppName().name).c_str()), translator(*Translator::createInstance())
	{
		translator.loadLanguage(false);
	}
	~TranslatingScope() { translator.loadLanguage(true); }
	TranslatingScope(const TranslatingScope&) = delete;
	TranslatingScope& operator=(const TranslatingScope&) = delete;
	void add(const char16* key, const char16* text)
	{
		translator.addTranslation(key, std::string(translator.getLanguageCode()).c_str(), text);
	}

private:
	Testing::TemporaryHome home;
	Translator& translator;
};

} // namespace Quillmark
