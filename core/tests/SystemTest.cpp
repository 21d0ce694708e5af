/*
 * Checks the program's system layer from outside: language choice, measurement units, application
 * folders, the bundle, the command line, and the handing of files, URLs and arguments to other
 * programs. Each fixture test gets a new temporary folder for home and root, then drives the code
 * by changing environment variables, which are put back afterwards. External programs are played
 * by a small shell script that logs its arguments, so a test calls the system layer first and then
 * compares the log. One plain test does its work only as a child process of another test, to show
 * that two processes keep separate temporary bundles.
 */
#include "core/System.h"

#include "core/ApplicationIdentity.h"
#include "core/tests/TemporaryBundle.h"
#include "components/tests/ChildProcess.h"
#include "platform/host/HostLibrary.h"
#include "platform/host/HostLocale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Quillmark;

namespace {

// Runs each test in a temporary HOME and root, with the locale variables under control.
class SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp writes the chosen name over the X characters, so the pattern has to be a
		// writable array and not a string literal.
		char pattern[] = "/tmp/sw-system-XXXXXX";
		folder = mkdtemp(pattern);
		// Values are saved before anything is changed. The list also has to name the variables
		// that installFake and single tests set later, or those would leak into the next test.
		for(const char* name : {"HOME", "SHELFWRIGHT_ROOT", "LANG", "LC_ALL", "LC_MESSAGES", "LC_MEASUREMENT", "PATH",
		                        "FAKE_LOG", "FAKE_EXIT"})
		{
			const char* value = std::getenv(name);
			// An unset variable is kept apart from an empty one, so that TearDown can unset it
			// again.
			saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
		}
		setenv("HOME", (folder + "/home").c_str(), 1);
		mkdir((folder + "/home").c_str(), 0755);
		setenv("SHELFWRIGHT_ROOT", (folder + "/root").c_str(), 1);
		mkdir((folder + "/root").c_str(), 0755);
		// These variables take precedence over LANG in locale lookup. With them gone, a test
		// steers the result through LANG alone.
		unsetenv("LC_ALL");
		unsetenv("LC_MESSAGES");
		unsetenv("LC_MEASUREMENT");
		setenv("LANG", "C", 1);
	}
	void TearDown() override
	{
		// Runs after a failed ASSERT as well, so a test that stops halfway still gives the
		// environment back.
		for(auto& [name, value] : saved)
			if(value)
				setenv(name.c_str(), value->c_str(), 1);
			else
				unsetenv(name.c_str());
		std::system(("rm -rf '" + folder + "'").c_str());
	}

	// A fake program on PATH that appends its arguments (each closed by "|") and a line end
	// to the file named by FAKE_LOG, then exits with FAKE_EXIT.
	void installFake(const std::string& name)
	{
		std::string bin = folder + "/bin";
		mkdir(bin.c_str(), 0755);
		writeScript(bin + "/" + name);
		// The fake's folder goes in front of the saved PATH, not the current one, so it is found
		// before a real program of the same name and repeated calls don't lengthen PATH.
		setenv("PATH", (bin + ":" + saved["PATH"].value_or("/usr/bin:/bin")).c_str(), 1);
		setenv("FAKE_LOG", logPath().c_str(), 1);
	}
	void writeScript(const std::string& path)
	{
		std::ofstream script(path);
		// The arguments "a b" and "c" give the line "a b|c|", which shows where each one ended.
		// Without arguments only the line end is written. Because the script appends, a test
		// removes the log before it checks another call.
		script << "#!/bin/sh\n"
		          "for a in \"$@\"; do printf '%s|' \"$a\" >> \"$FAKE_LOG\"; done\n"
		          "echo >> \"$FAKE_LOG\"\n"
		          "exit ${FAKE_EXIT:-0}\n";
		// Closing writes out the buffered text, so the script is whole before it is made
		// executable.
		script.close();
		chmod(path.c_str(), 0755);
	}
	std::string logPath() const { return folder + "/fake.log"; }
	std::string readLog(bool waitForIt = false) const
	{
		// Without waitForIt the first pass returns whatever is there, and a missing file reads as
		// an empty string. With it, 200 tries of 10 ms give the program about two seconds.
		for(int tries = 0; tries < 200; tries++)
		{
			std::ifstream log(logPath());
			std::stringstream text;
			text << log.rdbuf();
			// A launched program runs on its own: its line is whole once its newline is there.
			const std::string written = text.str();
			if(!waitForIt || (!written.empty() && written.back() == '\n'))
				return written;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		// Reached only when waiting ran out; the empty text then fails the caller's comparison.
		return std::string();
	}

	std::string folder;
	// Values from before the test by variable name; nullopt means the variable was not set.
	std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(SystemTest, LanguageTables)
{
	EXPECT_EQ(std::u16string(System::getLanguageName(3)), u"Japanese");
	EXPECT_STREQ(System::getLanguageCode(49), "bp");
	struct Case
	{
		const char8* code;
		// Index 0 is both the entry for "us" and the answer for an unknown or empty code. The
		// table has its own codes: Japanese is "jp", and "ja" counts as unknown.
		int32 index;
	} codes[] = {{"jp", 3}, {"bp", 49}, {"us", 0}, {"usa", 0}, {"", 0}, {"xx", 0}, {"ja", 0}};
	for(const Case& c : codes)
		EXPECT_EQ(System::findLanguage(c.code), c.index) << c.code;
	EXPECT_EQ(System::findLanguageByName(u"Brazilian Portuguese"), 49);
	// Names are matched with their case, so "german" in lower case falls back to 0.
	EXPECT_EQ(System::findLanguageByName(u"german"), 0);
	EXPECT_EQ(System::findLanguageByName(u""), 0);
	for(int32 i = 0; i < System::kLanguageCount; i++)
		EXPECT_EQ(System::isAsianLanguage(i), i == 3 || i == 9 || i == 17) << i;
	// The same byte can differ by language. For language 3, 0xA0 and 0xFD are refused while 0xE0
	// between them is accepted, so its lead bytes don't form one unbroken range.
	struct Lead
	{
		int32 language;
		uint8 byte;
		bool lead;
	} leads[] = {{3, 0x81, true}, {3, 0xA0, false}, {3, 0xE0, true}, {3, 0xFD, false}, {9, 0xFC, true},
	             {9, 0x80, false}, {17, 0xBF, true}, {17, 0xC0, false}, {0, 0x90, false}};
	for(const Lead& l : leads)
		EXPECT_EQ(System::isLeadByte(l.language, l.byte), l.lead) << l.language << " " << int(l.byte);
}

TEST_F(SystemTest, PreferredLanguageFollowsTheSettingElseTheEnvironment)
{
	struct Case
	{
		const char8* lang;
		// Here pt_BR leads to 21, although the code "bp" and the name Brazilian Portuguese lead to
		// 49 in the language tables. An unknown locale gives 0, as does "C".
		int32 index;
	} cases[] = {{"C", 0}, {"de_DE.UTF-8", 1}, {"zh_CN.UTF-8", 9}, {"ja_JP", 3}, {"pt_BR.UTF-8", 21}, {"xx_YY", 0}};
	for(const Case& c : cases)
	{
		setenv("LANG", c.lang, 1);
		EXPECT_EQ(System::getPreferredLanguage(), c.index) << c.lang;
	}
	setenv("LANG", "de_DE.UTF-8", 1);
	// LANG still says German, which alone would give 1, so the 2 below can only come from the
	// first entry of the setting.
	ASSERT_TRUE(Host::setLanguageSetting({"fr", "de"}));
	EXPECT_EQ(System::getPreferredLanguage(), 2);
}

TEST_F(SystemTest, PreferredLocalizationsOfABundle)
{
	std::vector<std::string> available = {"de", "en", "zh", "zh_CN"};
	// A regional request gives its exact match first and then the plain language.
	EXPECT_EQ(Host::preferredLocalizations(available, {"zh_CN"}), (std::vector<std::string>{"zh_CN", "zh"}));
	// "it" is not available and is passed over; "de_AT" has no entry of its own and is reduced to
	// "de".
	EXPECT_EQ(Host::preferredLocalizations(available, {"it", "de_AT"}), (std::vector<std::string>{"de"}));
	// When nothing matches, the answer is English, but an empty list of available languages stays
	// empty.
	EXPECT_EQ(Host::preferredLocalizations(available, {"it"}), (std::vector<std::string>{"en"}));
	EXPECT_TRUE(Host::preferredLocalizations({}, {"de"}).empty());
}

TEST_F(SystemTest, SetLanguageChangesTheListUnlessTheLanguageLeadsIt)
{
	setenv("LANG", "de_DE.UTF-8", 1);
	EXPECT_FALSE(System::setLanguage(1)); // already first: only the override
	EXPECT_EQ(System::getLanguage(), 1);
	// French does not lead the list, so the stored setting is rewritten and the call returns true.
	// The new list holds "fr" alone; the German that came from LANG is not carried over.
	EXPECT_TRUE(System::setLanguage(2));
	EXPECT_EQ(Host::languageSetting(), (std::vector<std::string>{"fr"}));
	EXPECT_EQ(System::getPreferredLanguage(), 2);
	EXPECT_EQ(System::getLanguage(), 1); // the override holds until the next start
}

TEST_F(SystemTest, MeasurementSystemFromTheLocale)
{
	setenv("LANG", "en_US.UTF-8", 1);
	EXPECT_EQ(System::getMeasurementSystem(), 0);
	setenv("LANG", "de_DE.UTF-8", 1);
	EXPECT_EQ(System::getMeasurementSystem(), 1);
	// LANG is still German, which gave 1 just above, so the 0 shows that LC_MEASUREMENT outranks
	// it.
	setenv("LC_MEASUREMENT", "en_US", 1);
	EXPECT_EQ(System::getMeasurementSystem(), 0);
}

TEST_F(SystemTest, AppFoldersLieInTheUserAndLocalDomains)
{
	// The folder texts are filled in here, so this call comes before they are read.
	System::initAppFolders("Shelfwright");
	const System::AppTexts& texts = System::getAppName();
	EXPECT_EQ(texts.name, "Shelfwright");
	// Preferences follow HOME, while application support follows SHELFWRIGHT_ROOT; the fixture
	// gives the two different folders so that a mix-up would show.
	EXPECT_EQ(texts.preferencesFolder, folder + "/home/Library/Preferences/Shelfwright");
	EXPECT_EQ(texts.applicationSupportFolder,
	          folder + "/root/Library/Application Support/" + getApplicationIdentity().productName);
	Host::Bundle* bundle = System::getMainBundle();
	ASSERT_NE(bundle, nullptr);
	EXPECT_EQ(texts.contentsFolder, bundle->path() + "/Rodarids");
	EXPECT_EQ(texts.bundleFileName, bundle->path().substr(bundle->path().rfind('/') + 1));
	EXPECT_EQ(bundle->path().front(), '/');

	// The bundle is three levels above the program file.
	Core::String module;
	ASSERT_TRUE(System::getModulePath(module));
	// Searching backwards from position 0 can match only at the start, which makes this a prefix
	// test.
	EXPECT_EQ(module.rfind(bundle->path() + "/", 0), 0u);
	// Counts the slashes behind the bundle path: a rest of the form "/a/b/program" has three.
	EXPECT_EQ(std::count(module.begin() + static_cast<std::ptrdiff_t>(bundle->path().size()), module.end(), '/'), 3);
}

// Run only as the child of SystemTest.ATemporaryBundleIsTheProcessesOwn.
TEST(TemporaryBundleChild, PutsAndRemovesItsFile)
{
	// The parent test sets this variable for its child. In an ordinary run of all tests it is
	// missing and the test is skipped.
	if(!std::getenv("SW_BUNDLE_CHILD"))
		GTEST_SKIP();
	// Has to exist before the folder is read, because its constructor points the application's
	// folders at the new bundle.
	const Testing::TemporaryBundle bundle;
	const std::string contents = System::getAppName().contentsFolder;
	EXPECT_FALSE(std::filesystem::exists(contents + "/Key Commands.bin")) << "another process's file is seen";
	std::ofstream(contents + "/Key Commands.bin") << "theirs";
	// Tests end by removing what they put into their bundle, the contents folder included.
	std::filesystem::remove_all(contents);
}

// Every test program finds its bundle in the same place of the build tree, and their tests run
// at once: with a temporary bundle no other process sees or removes the test's files.
TEST_F(SystemTest, ATemporaryBundleIsTheProcessesOwn)
{
	System::initAppFolders("Shelfwright");
	// Kept to compare with after the temporary bundle has gone.
	const std::string own = System::getAppName().contentsFolder;
	{
		const Testing::TemporaryBundle bundle;
		const std::string contents = System::getAppName().contentsFolder;
		EXPECT_EQ(contents, bundle.contentsFolder());
		EXPECT_EQ(System::getMainBundle()->path() + "/Rodarids", contents);
		// The unnamed stream is destroyed at the end of the statement, so the text is on disk
		// before the child starts.
		std::ofstream(contents + "/Key Commands.bin") << "mine";
		// The child writes "theirs" to a file of the same name and then deletes its whole contents
		// folder. In a shared folder the "mine" read below would be lost.
		EXPECT_EQ(ChildProcess::run(ChildProcess::ownProgram(), "TemporaryBundleChild.PutsAndRemovesItsFile",
		                            {{"SW_BUNDLE_CHILD", "1"}}),
		          0);
		std::ifstream file(contents + "/Key Commands.bin");
		EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "mine");
	}
	// The program's own bundle again.
	EXPECT_EQ(System::getAppName().contentsFolder, own);
	ASSERT_NE(System::getMainBundle(), nullptr);
	EXPECT_EQ(System::getMainBundle()->path() + "/Rodarids", own);
}

TEST_F(SystemTest, CommandLineIsTheProcessArguments)
{
	System::MacCommandLine commandLine;
	ASSERT_GE(commandLine.count(), 1);
	std::string program = *commandLine.begin();
	// Ties the test to a program whose path contains "core_tests"; renaming the test program means
	// changing this too.
	EXPECT_NE(program.find("core_tests"), std::string::npos);
	EXPECT_EQ(commandLine.find(program), commandLine.begin());
	// The path without its last character is not found, so find compares whole arguments and not
	// beginnings.
	EXPECT_EQ(commandLine.find(program.substr(0, program.size() - 1)), commandLine.end());

	System::installCommandLine();
	EXPECT_EQ(Model::getCommandLine()->count(), commandLine.count());
}

TEST_F(SystemTest, WorkspaceActionsPassTextAsOneArgumentWithoutAShell)
{
	installFake("xdg-open");
	// Spaces, quotes, a semicolon and a command substitution would each be split or acted on by a
	// shell. The log must show one argument, with a single "|" at its end.
	std::string tricky = folder + "/a b; rm -rf x 'q' \"d\" $(id).txt";
	EXPECT_EQ(System::openWithApplication(tricky, ""), System::kWorkspaceDone);
	// Read without waiting, so the opener must have finished when the call returns. The refused
	// case at the end needs this as well, since it depends on the exit status.
	EXPECT_EQ(readLog(), tricky + "|\n");

	std::remove(logPath().c_str());
	// The opener is given the folder that holds the file, not the file itself.
	EXPECT_EQ(System::revealInFinder(folder + "/my folder/file;1.wav"), System::kWorkspaceDone);
	EXPECT_EQ(readLog(), folder + "/my folder|\n");

	std::remove(logPath().c_str());
	// A name that begins with a dash would look like an option to the opener, so it arrives as
	// "./-n".
	EXPECT_EQ(System::openWithApplication("-n", ""), System::kWorkspaceDone);
	EXPECT_EQ(readLog(), "./-n|\n");

	std::remove(logPath().c_str());
	EXPECT_EQ(System::openURL(Core::URI(Core::StringView("https://example.com/a?x=1;y=2"))), System::kWorkspaceDone);
	EXPECT_EQ(readLog(), "https://example.com/a?x=1;y=2|\n");

	// Makes the fake fail; an exit status other than zero comes back as kWorkspaceRefused.
	setenv("FAKE_EXIT", "4", 1);
	EXPECT_EQ(System::openURL(Core::URI(Core::StringView("https://example.com/"))), System::kWorkspaceRefused);
	unsetenv("FAKE_EXIT");
}

TEST_F(SystemTest, InvalidUrlTextsAreNotHandedOn)
{
	installFake("xdg-open");
	EXPECT_EQ(System::openURL(Core::URI()), System::kWorkspaceInvalidURL);
	EXPECT_EQ(System::openURL(Core::URI(Core::StringView("https://example.com/a b"))), System::kWorkspaceInvalidURL);
	// The empty log shows that the opener was not started for either text.
	EXPECT_EQ(readLog(), "");
}

TEST_F(SystemTest, ApplicationsGetTheirArgumentsAsGiven)
{
	installFake("xdg-open");
	// The program is looked for under this folder inside the bundle, with the bundle's name less
	// its ".app" ending.
	std::string app = folder + "/Tool.app/Rodarids/MacOS";
	ASSERT_EQ(std::system(("mkdir -p '" + app + "'").c_str()), 0);
	writeScript(app + "/Tool");
	EXPECT_EQ(System::launchApplication(folder + "/Tool.app", {u"--install", u"a b;c"}, false), System::kWorkspaceDone);
	// Waits here, unlike the opener tests, because a launched application is not awaited and may
	// still be writing.
	EXPECT_EQ(readLog(true), "--install|a b;c|\n");
	EXPECT_EQ(System::launchApplication(folder + "/Missing.app", {}, false), System::kWorkspaceRefused);
	// The same missing application is reported differently by call: refused when launched, not
	// available when a file should be opened with it.
	EXPECT_EQ(System::openWithApplication(folder + "/x.wav", folder + "/Missing.app"), System::kWorkspaceNotAvailable);
	EXPECT_EQ(System::openAppearanceSettings(true), System::kWorkspaceNotAvailable);
}

} // namespace
