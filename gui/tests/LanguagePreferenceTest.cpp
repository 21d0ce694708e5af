// The language preference: its choices with and without translation languages, the same
// language chosen again, another one chosen (switch and one restart notice), and no manager.

#include "ViewTestSupport.h"

#include "components/Translator.h"
#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "core/System.h"
#include "gui/controls/UTranslatorPreference.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreference.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Quillmark::ViewTesting {

namespace LanguagePreferenceDetail {

// Stands in for the platform's alert dialog: run() notes what would have been shown and returns a
// default result at once, so a test never waits for a click.
struct RecordedAlerts : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		// The three labels are joined, so an empty entry means that no button text was given at
		// all.
		buttons.push_back(configuration.firstButton + configuration.secondButton + configuration.thirdButton);
		return {};
	}
	std::vector<std::u16string> messages;
	std::vector<std::u16string> buttons;
};

} // namespace LanguagePreferenceDetail

class LanguagePreferenceTest : public ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		// The record is borrowed: alerts stays a member of the fixture, so TearDown has to take it
		// out of the registry before the fixture is destroyed.
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
		savedLanguage = System::getLanguage();
		// The translator keeps the choice in the preferences folder of a home of the test's own.
		const char* home = std::getenv("HOME");
		// Copied before setenv changes the variable, since the pointer from getenv need not
		// survive that. The optional keeps an unset HOME apart from an empty one.
		savedHome = home ? std::optional<std::string>(home) : std::nullopt;
		// Process id and test name together keep tests that run at the same time out of each
		// other's folder.
		root = std::filesystem::temp_directory_path() /
		       ("sw-language-" + std::to_string(::getpid()) + "-" +
		        ::testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(root);
		// HOME has to be changed before initAppFolders, which works out the folders anew; TearDown
		// keeps the same order when it puts the old home back.
		setenv("HOME", root.c_str(), 1);
		System::initAppFolders("Shelfwright");
		std::filesystem::create_directories(System::getAppName().preferencesFolder.c_str());
		manager = new Preferences::Manager;
		Preferences::setManager(manager);
	}
	void TearDown() override
	{
		// The global pointer is cleared before the release, so that it never points to a manager
		// already given up.
		Preferences::setManager(nullptr);
		manager->release();
		System::setLanguage(savedLanguage);
		if(savedHome)
			setenv("HOME", savedHome->c_str(), 1);
		else
			unsetenv("HOME");
		System::initAppFolders("Shelfwright");
		std::filesystem::remove_all(root);
		application->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);
		ViewTest::TearDown();
	}
	// Reads the choices back from the manager, not from the translator. An empty result means that
	// nothing is filed under the path or that it is no list, as dynamic_cast passes a null
	// through.
	std::vector<std::u16string> choices()
	{
		auto* list = dynamic_cast<Preferences::StandardListPreference*>(
		    manager->findPreference(UTranslatorPreference::languagePath()));
		return list ? list->getItems() : std::vector<std::u16string>();
	}

	LanguagePreferenceDetail::RecordedAlerts alerts;
	Preferences::Manager* manager = nullptr;
	int32 savedLanguage = 0;
	std::optional<std::string> savedHome;
	std::filesystem::path root;
};

TEST_F(LanguagePreferenceTest, WithoutLanguagesTheBuiltInNameIsTheOnlyChoice)
{
	// The tests' translator is switched off, as a program started without translation.
	UTranslatorPreference::init();
	EXPECT_EQ(choices(), std::vector<std::u16string>{u"American English (built-in)"});
	const Preferences::Path& path = UTranslatorPreference::languagePath();
	EXPECT_EQ(path.getName(), u"Language");
	ASSERT_NE(path.getLevel(Preferences::Path::kCategory), nullptr);
	EXPECT_EQ(*path.getLevel(Preferences::Path::kCategory), u"Appearance");
	EXPECT_EQ(*path.getLevel(Preferences::Path::kPage), u"User Interface");
	EXPECT_EQ(*path.getLevel(Preferences::Path::kSection), u"General");
	// Choosing the one choice again tells nobody.
	EXPECT_TRUE(manager->setValue(path, Preferences::Value(int32(0))));
	// setValue still reports success when the value stays at 0; the missing message is what shows
	// that nothing was switched.
	EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(LanguagePreferenceTest, OnlyAnotherLanguageSwitchesAndAsksForARestart)
{
	Translator translator;
	translator.addLanguage("en", u"English");
	translator.addLanguage("de", u"Deutsch");
	UTranslatorPreference::init(&translator);
	EXPECT_EQ(choices(), (std::vector<std::u16string>{u"English", u"Deutsch"}));
	const Preferences::Path& path = UTranslatorPreference::languagePath();
	ASSERT_TRUE(manager->getValue(path).has_value());
	// The preference holds the position in the translator's list as an int32, not the language
	// code.
	EXPECT_EQ(*manager->getValue(path)->getIf<int32>(), translator.getCurrentLanguageIndex());

	// The current language again: no switch, no notice.
	UTranslatorPreference::languageChosen(&translator, Preferences::Value(translator.getCurrentLanguageIndex()));
	EXPECT_TRUE(alerts.messages.empty());

	// Positions follow the order of the addLanguage calls: en is 0 and de is 1, so 1 chooses
	// Deutsch.
	EXPECT_TRUE(manager->setValue(path, Preferences::Value(int32(1))));
	ASSERT_EQ(alerts.messages.size(), 1u);
	EXPECT_EQ(alerts.messages[0], u"You must restart the application for the language switch to take effect.");
	EXPECT_EQ(alerts.buttons[0], u"");
	// The file is read directly, which shows that the choice reached the disk and not just the
	// translator's memory.
	std::ifstream stored(std::string(System::getAppName().preferencesFolder.c_str()) + "/lang.cfg");
	std::string code;
	stored >> code;
	EXPECT_EQ(code, "de") << "the translator keeps the choice";
}

TEST_F(LanguagePreferenceTest, WithoutAManagerNothingIsFiledOrShown)
{
	// The manager is away only while init runs. It is put back afterwards so that the lookup can
	// show that nothing was filed in it.
	Preferences::setManager(nullptr);
	Translator translator;
	translator.addLanguage("en", u"English");
	UTranslatorPreference::init(&translator);
	Preferences::setManager(manager);
	EXPECT_EQ(manager->findPreference(UTranslatorPreference::languagePath()), nullptr);
	EXPECT_TRUE(alerts.messages.empty());
}

} // namespace Quillmark::ViewTesting
