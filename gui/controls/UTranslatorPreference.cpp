/*
 * Offers the translator's languages as a preference and acts on a new choice. init() files a
 * definition whose callback captures the translator as a plain pointer, so that translator must
 * live as long as the callback can run. The callback goes to languageChosen(), which switches
 * first and shows the notice afterwards.
 */
#include "gui/controls/UTranslatorPreference.h"

#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "core/AlertDialog.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"

namespace Quillmark {

namespace UTranslatorPreferenceDetail {

const TranslatedString& languageText()
{
	static const TranslatedString text(u"Language", "UTranslatorPreference");
	return text;
}

const TranslatedString& restartText()
{
	static const TranslatedString text(u"You must restart the application for the language switch to take effect.",
	                                   "UTranslatorPreference");
	return text;
}

} // namespace UTranslatorPreferenceDetail

const Preferences::Path& UTranslatorPreference::languagePath()
{
	using Preferences::PreferenceText;
	// Built by the first call and shared by the later ones, so the returned reference stays valid.
	static const Preferences::Path path = [] {
		Preferences::Path made;
		made.setCategory(Preferences::preferenceText(PreferenceText::appearance))
		    .setPage(Preferences::preferenceText(PreferenceText::userInterface))
		    .setSection(Preferences::preferenceText(PreferenceText::generalSection))
		    .setName(UTranslatorPreferenceDetail::languageText());
		return made;
	}();
	return path;
}

void UTranslatorPreference::init()
{
	init(Translator::instance());
}

void UTranslatorPreference::init(Translator* translator)
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	const int32 count = translator ? translator->getLanguageCount() : 0;
	// The preference stores an item index, so the items must keep the translator's order. Without
	// languages index 0 picks the single built-in entry.
	Preferences::Definition definition{Preferences::Value(count > 0 ? translator->getCurrentLanguageIndex() : int32(0))};
	for(int32 i = 0; i < count; i++)
	{
		const char16* name = translator->getLanguageName(i);
		// A nameless language still takes its place in the list; skipping it would shift the
		// indices after it.
		definition.items.emplace_back(name ? name : u"");
	}
	if(definition.items.empty())
		definition.items.emplace_back(kBuiltInLanguage);
	definition.onChange = [translator](const Preferences::Value& value) { languageChosen(translator, value); };
	manager->addPreference(definition, languagePath());
}

void UTranslatorPreference::languageChosen(Translator* translator, const Preferences::Value& value)
{
	// A value of another type gives null here and is ignored, as is the index already current.
	const int32* index = value.getIf<int32>();
	if(!translator || !index || *index == translator->getCurrentLanguageIndex())
		return;
	translator->selectLanguage(*index);
	Alert::Configuration configuration;
	configuration.message = UTranslatorPreferenceDetail::restartText().text();
	if(Alert::IDialog* dialog = Alert::getDialog())
		dialog->run(configuration);
}

} // namespace Quillmark
