#pragma once
// The tests' translator is disabled; a scope of this class translates while it lasts, with the
// translations its test adds for the current language.

#include "components/Translator.h"

#include <string>

namespace Quillmark {

class TranslatingScope
{
public:
	TranslatingScope() : translator(*Translator::createInstance()) { translator.loadLanguage(false); }
	~TranslatingScope() { translator.loadLanguage(true); }
	TranslatingScope(const TranslatingScope&) = delete;
	TranslatingScope& operator=(const TranslatingScope&) = delete;
	void add(const char16* key, const char16* text)
	{
		translator.addTranslation(key, std::string(translator.getLanguageCode()).c_str(), text);
	}

private:
	Translator& translator;
};

} // namespace Quillmark
