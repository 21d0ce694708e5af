/*
 * Exercises the translation tables, language list, interface calls and pluggable text reader of
 * Translator, and the TranslatedString objects that resolve through it. Most table tests work on a
 * private LocalTranslator, while the string and interface tests use the process-wide one that a
 * global test environment fills before the first test. Start-up cannot be tested inside a process
 * that has already loaded, so the last test builds a small app bundle, puts this program into it
 * and runs it again as a child. The child is told what to expect through environment variables and
 * answers with its exit status.
 */
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "components/tests/ChildProcess.h"
#include "core/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Quillmark;

namespace {

// Makes a null pointer visible as "<null>", so a failed comparison can tell it from an empty text.
// Constructing a u16string from null directly would be undefined.
std::u16string translatedText(const char16* value)
{
	return value ? std::u16string(value) : std::u16string(u"<null>");
}

// The process-wide translator exists and has loaded (from nothing) before any test resolves a
// text; its tables are then filled in code.
class TranslatorEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		// A child run started by the start-up test loads from its bundle as the program does.
		if(std::getenv("SW_TRANSLATOR_CHILD"))
		{
			// This branch returns early so that HOME keeps the value given by the parent run. The
			// lang.cfg that the child has to read lies under it, and the code below would point
			// HOME to a different directory.
			System::initAppFolders("Shelfwright");
			Translator::createInstance()->loadLanguage(false);
			return;
		}
		// The process id keeps runs that share the temporary directory apart. HOME has to change
		// before the translator loads, or preferences under the real one could decide the
		// language.
		std::filesystem::path home = std::filesystem::temp_directory_path() / ("sw-translator-" + std::to_string(::getpid()));
		std::filesystem::create_directories(home);
		::setenv("HOME", home.c_str(), 1);
		Translator* translator = Translator::createInstance();
		translator->loadLanguage(false);
		translator->addLanguage("us", u"English");
		translator->addLanguage("de", u"Deutsch");
		// "Abort" differs from its key on purpose: a test that gets it knows the table was used,
		// whereas "Cancel" would also come back from a failed lookup.
		translator->addTranslation(u"Cancel", u"", "us", u"Abort");
		translator->addTranslation(u"Open", u"", "de", u"Öffnen");
	}
};

// Registered while static objects are initialised, which is before main runs the tests. GoogleTest
// takes ownership of the environment and deletes it, so nothing here does.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new TranslatorEnvironment);

// A private translator in the given language, active and empty.
struct LocalTranslator
{
	explicit LocalTranslator(const char8* code) { translator.setLanguageAndLoadFile(code, nullptr); }
	Translator translator;
};

} // namespace

TEST(Translator, TableRules)
{
	LocalTranslator local("de");
	Translator& t = local.translator;
	EXPECT_EQ(t.addTranslation(u"Save", u"ctx", "de", u"Sichern"), kTranslationStored);
	// The first current-language text of a key wins in its context, the last one context-free.
	EXPECT_EQ(t.addTranslation(u"Save", u"ctx", "de", u"Speichern"), kTranslationNotStored);
	// The same text is accepted under ctx2, because the first-wins rule applies to each context
	// separately. This call also sets the context-free text that the "other" lookup finds two
	// lines further down.
	EXPECT_EQ(t.addTranslation(u"Save", u"ctx2", "de", u"Speichern"), kTranslationStored);
	EXPECT_EQ(translatedText(t.translateInContext(u"ctx", u"Save")), u"Sichern");
	EXPECT_EQ(translatedText(t.translateInContext(u"other", u"Save")), u"Speichern");
	// "=" stands for the key; other languages but "us" are not kept; "us" fills the fallback.
	EXPECT_EQ(t.addTranslation(u"OK", u"ctx", "de", u"="), kTranslationStored);
	EXPECT_EQ(translatedText(t.translateInContext(u"ctx", u"OK")), u"OK");
	EXPECT_EQ(t.addTranslation(u"Yes", "fr", u"Oui"), kTranslationNotStored);
	// A "us" text equal to its key is turned down, since a lookup without an entry gives the key
	// anyway. "Yep" differs, is kept, and then answers for the missing German text.
	EXPECT_EQ(t.addTranslation(u"Yes", "us", u"Yes"), kTranslationNotStored);
	EXPECT_EQ(t.addTranslation(u"Yes", "us", u"Yep"), kTranslationStored);
	EXPECT_EQ(translatedText(t.translateInContext(u"ctx", u"Yes")), u"Yep");
	EXPECT_EQ(translatedText(t.translateInContext(u"ctx", u"Missing")), u"Missing");
	EXPECT_EQ(t.translateInContext(u"ctx", nullptr), nullptr);
	// The way back from text to key goes through the context-free text. "Sichern" still serves
	// lookups in ctx but is not found here, while "Speichern" leads to "Save".
	EXPECT_EQ(translatedText(t.findOriginalText(u"Sichern")), u"<null>");
	EXPECT_EQ(translatedText(t.findOriginalText(u"Speichern")), u"Save");
	EXPECT_TRUE(t.isTranslationLoaded());
}

TEST(Translator, ReplacedEntriesStayValid)
{
	LocalTranslator local("de");
	Translator& t = local.translator;
	t.addTranslation(u"Key", u"", "us", u"First");
	t.addTranslation(u"Other", u"", "de", u"Anders");
	// There is no German text for this key, so the pointer leads to the "us" fallback entry, the
	// one that is replaced below.
	const char16* cached = t.translateInContext(u"", u"Key");
	ASSERT_EQ(translatedText(cached), u"First");
	// A later load replaces the entry; a pointer handed out before still reads its text.
	t.addTranslation(u"Key", u"", "us", u"Second");
	EXPECT_EQ(translatedText(t.translateInContext(u"", u"Key")), u"Second");
	EXPECT_EQ(translatedText(cached), u"First");
}

TEST(Translator, Languages)
{
	LocalTranslator local("de");
	Translator& t = local.translator;
	t.setExcludedLanguages({"fr"});
	EXPECT_EQ(t.addLanguage("fr", u"Français"), kTranslationNotStored);
	EXPECT_EQ(t.addLanguage("us", u"English"), kTranslationStored);
	// A second name for a listed code is answered as stored, but it adds no entry and the first
	// name stays: the count is 2 and index 0 still reads "English".
	EXPECT_EQ(t.addLanguage("us", u"American"), kTranslationStored);
	EXPECT_EQ(t.addLanguage("de", u"Deutsch"), kTranslationStored);
	EXPECT_EQ(t.getLanguageCount(), 2);
	EXPECT_EQ(translatedText(t.getLanguageName(0)), u"English");
	EXPECT_EQ(t.getCurrentLanguageIndex(), 1);
	// Room for the two letters of the code and the terminating zero.
	char8 code[3];
	t.getLanguage(code);
	EXPECT_STREQ(code, "de");

	LocalTranslator other("xy");
	// Index 0 is also the answer when the current language was never added, so it does not prove
	// that the language is listed.
	EXPECT_EQ(other.translator.getCurrentLanguageIndex(), 0);
}

TEST(Translator, InterfaceOperations)
{
	Translator* global = Translator::instance();
	ASSERT_NE(global, nullptr);
	// The buffer starts with a non-zero character so that the check for an empty result shows a
	// real write.
	char16 out[8] = {u'x', u'x'};
	// Size 1 has room for the terminator alone; that still counts as success and gives an empty
	// text. A size of 0 has not even that room and is refused below, as is a null text.
	EXPECT_EQ(global->translateInto(u"Cancel", out, 1), ResultOk);
	EXPECT_EQ(out[0], 0);
	EXPECT_EQ(global->translateInto(u"Cancel", out, 8), ResultOk);
	EXPECT_EQ(std::u16string(out), u"Abort");
	EXPECT_EQ(global->translateInto(nullptr, out, 8), ResultInvalidArgument);
	EXPECT_EQ(global->translateInto(u"Cancel", out, 0), ResultInvalidArgument);

	// A request for the base interface is answered with the ITranslator2 pointer. An unknown
	// interface must clear the pointer too, so the value left from the first query may not survive
	// the second.
	void* face = nullptr;
	EXPECT_EQ(global->queryInterface(ITranslator::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<ITranslator2*>(global));
	EXPECT_EQ(global->queryInterface(IDependent::iid, &face), ResultNoInterface);
	EXPECT_EQ(face, nullptr);
}

TEST(Translator, ReadersPlugIn)
{
	// Static, so that the lambda can count without capturing it.
	static int32 calls = 0;
	Translator::setTextReader([](TranslationReadRequest& request, bool) {
		calls++;
		std::string data(request.data, size_t(request.size));
		request.receiver->addTranslation(u"Plugged", "us", data == "ok" ? u"Read" : u"Other");
		return data == "ok";
	});
	LocalTranslator local("us");
	EXPECT_TRUE(local.translator.parseTranslationText("ok", 2, false));
	int32 line = -1;
	// The plugged reader never sets an error line; the caller's -1 is still overwritten, with 0.
	EXPECT_EQ(local.translator.readTranslation("bad", 3, &line), ResultFalse);
	EXPECT_EQ(line, 0);
	EXPECT_EQ(calls, 2);
	// The failed read delivered "Other" for the same key, but the text from the first read stays.
	EXPECT_EQ(translatedText(local.translator.translateInContext(u"", u"Plugged")), u"Read");
	// The reader is shared by all translators of the process, so it has to be taken out again.
	// With none set, parsing simply fails.
	Translator::setTextReader(nullptr);
	EXPECT_FALSE(local.translator.parseTranslationText("ok", 2, false));
}

TEST(TranslatedString, ResolvesOnceThroughTheGlobalTranslator)
{
	TranslatedString cancel(u"Cancel", "tests\\TranslatorTest");
	TranslatedString plain(u"Nothing to translate", "tests\\TranslatorTest");
	TranslatedString empty(u"", "tests\\TranslatorTest");
	EXPECT_EQ(translatedText(cancel.text()), u"Abort");
	// Compares pointers and not characters: without a translation, text() hands back the default
	// text itself.
	EXPECT_EQ(plain.text(), plain.getDefaultText());
	EXPECT_EQ(translatedText(empty.text()), u"");
	// Later entries do not change a resolved text.
	Translator::instance()->addTranslation(u"Nothing to translate", u"", "us", u"Now translated");
	EXPECT_EQ(plain.text(), plain.getDefaultText());
	EXPECT_EQ(translatedText(standardText(StandardText::dontSave).getDefaultText()), u"Don't Save");
}

TEST(Translator, PseudoLocalization)
{
	// A lower-case vowel is accented and doubled, so "Cancel" gives "Cààncèèl"; upper-case A, E
	// and O are accented once, as in "ÀLÈ". Letters without a substitute stay, and the two marks
	// go around the whole.
	EXPECT_EQ(translatedText(Translator::pseudoLocalize(u"Cancel", u"[", u"]")), u"[Cààncèèl]");
	EXPECT_EQ(translatedText(Translator::pseudoLocalize(u"XYZ", u"[", u"]")), u"[XYZ]");
	EXPECT_EQ(translatedText(Translator::pseudoLocalize(u"ALE", u"<", u">")), u"<ÀLÈ>");
	const char16* first = Translator::pseudoLocalizeMissing(u"Open");
	// Again a pointer comparison: a repeated request for the same key must answer with the same
	// string.
	EXPECT_EQ(Translator::pseudoLocalizeMissing(u"Open"), first);
	EXPECT_EQ(translatedText(first), u"[Òpèèn]");
}

TEST(Translator, MakeTranslationContext)
{
	FString own = makeTranslationContext(__FILE__);
	// The part in front of "components" is dropped, slashes become backslashes and the last
	// extension goes. The next check shows that only the last one does and that no directory is
	// needed.
	EXPECT_STREQ(own.text8(), "components\\tests\\TranslatorTest");
	EXPECT_STREQ(makeTranslationContext("plain.name.cpp").text8(), "plain.name");
}

// Run only as the child of TranslatorStartup.LoadsTheBundleBeforeAnyText.
TEST(TranslatorStartup, Child)
{
	const char* expected = std::getenv("SW_TRANSLATOR_CHILD");
	if(!expected)
		GTEST_SKIP();
	String cancel(standardText(StandardText::cancel).text());
	cancel.toMultiByte(kCP_UTF8);
	EXPECT_STREQ(cancel.text8(), expected);
	EXPECT_STREQ(Translator::instance()->getLanguageCode(), std::getenv("SW_TRANSLATOR_CODE"));
}

TEST(TranslatorStartup, LoadsTheBundleBeforeAnyText)
{
	namespace fs = std::filesystem;
	fs::path root = fs::temp_directory_path() / ("sw-startup-" + std::to_string(::getpid()));
	fs::path contents = root / "Shelfwright.app" / "Rodarids";
	fs::create_directories(contents / "MacOS");
	fs::path program = contents / "MacOS" / "components_tests";
	ASSERT_TRUE(ChildProcess::placeOwnProgram(program.string()));
	// The temporary stream is closed at the end of the statement, so the file is complete before a
	// child is started.
	std::ofstream(contents / "translation.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<Translation>
<LanguageTable><language key="us">English</language><language key="de">Deutsch</language></LanguageTable>
<StringTable>
<String Key="Cancel"><us>Cancel</us><de>Abbrechen</de></String>
</StringTable>
</Translation>
)";
	fs::path preferences = root / "home" / "Library" / "Preferences" / "Shelfwright";
	fs::create_directories(preferences);
	// The same unknown code "xx" is tried with and without the marker file. With it the code is
	// kept and Cancel becomes the accented "[Cààncèèl]", written here as UTF-8 bytes; without it
	// the code ends as "us".
	struct Case
	{
		const char* langCfg;
		bool marker;
		const char* cancel;
		const char* code;
	} cases[] = {
	    {"de", false, "Abbrechen", "de"},
	    // A language the file does not list falls back to "us", and the texts to their defaults.
	    {"fr", false, "Cancel", "us"},
	    {"xx", true, "[C\xC3\xA0\xC3\xA0nc\xC3\xA8\xC3\xA8l]", "xx"},
	    {"xx", false, "Cancel", "us"},
	};
	for(const Case& c : cases)
	{
		std::ofstream(preferences / "lang.cfg", std::ios::binary) << c.langCfg;
		// Removed on each round, because the marker of the third case would otherwise still be
		// there for the fourth.
		fs::remove(contents / "PSEUDO_LOCALIZATION");
		if(c.marker)
			std::ofstream(contents / "PSEUDO_LOCALIZATION");
		// A skipped test also exits with 0, so the variable names must match those the child
		// reads, or the cases would pass without checking anything.
		int status = ChildProcess::run(program.string(), "TranslatorStartup.Child",
		                               {{"HOME", (root / "home").string()},
		                                {"SW_TRANSLATOR_CHILD", c.cancel},
		                                {"SW_TRANSLATOR_CODE", c.code}});
		EXPECT_EQ(status, 0) << c.langCfg << (c.marker ? " with marker" : "");
	}
	fs::remove_all(root);
}
