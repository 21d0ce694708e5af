// The command line as an installer gives it: each case runs readCommandLine on a scripted
// command line inside a temporary root and compares the run settings, the switches and the
// request's paths field by field.
#include "app/AppSwitches.h"
#include "app/StartupRequest.h"
#include "app/entry/ProgramEntry.h"
#include "core/ComponentProvider.h"
#include "core/ICommandLine.h"
#include "core/System.h"
#include "files/SystemFolders.h"
#include "gui/skin/UIWizard.h"
#include "library/ApplicationLog.h"
#include "library/RunSwitches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace Quillmark::WQD {

namespace startuprequest_test {

class ScriptedCommandLine final : public System::CommandLineBase
{
public:
	void set(const std::vector<std::string>& texts) { arguments.assign(texts.begin(), texts.end()); }
};

class ScriptedCommandLineProvider final : public Core::ITProvider<Model::ICommandLine>
{
public:
	Model::ICommandLine* get() override { return &commandLine; }
	ScriptedCommandLine commandLine;
};

// Every switch the command line sets, wherever it is kept.
struct SwitchState
{
	AppSwitches app;
	bool showAll = false;
	bool supportAnyFamily = false;
	int32 parallelMoves = 1;
	int32 logLevel = 0;
	bool showCreationDate = false;

	static SwitchState current()
	{
		SwitchState state;
		state.app = getAppSwitches();
		state.showAll = getShowAll();
		state.supportAnyFamily = getSupportAnyFamily();
		state.parallelMoves = getParallelMoves();
		state.logLevel = getLogLevel();
		state.showCreationDate = UIWizard::getInstance()->isSymbolDefined("ShowCreationDate");
		return state;
	}
};

std::vector<std::string> texts(const std::vector<Core::URI>& locations)
{
	std::vector<std::string> out;
	for(const Core::URI& location : locations)
		out.push_back(location.toString());
	return out;
}

void expectSameRunSettings(const AppCommands& expected, const AppCommands& actual)
{
	EXPECT_EQ(expected.correctDefaultPath, actual.correctDefaultPath);
	EXPECT_EQ(expected.secondFlag, actual.secondFlag);
	EXPECT_EQ(expected.autoClose, actual.autoClose);
	EXPECT_EQ(expected.unattended, actual.unattended);
	EXPECT_EQ(expected.ask, actual.ask);
	EXPECT_EQ(expected.useDefault, actual.useDefault);
	EXPECT_EQ(expected.useConfigured, actual.useConfigured);
	EXPECT_EQ(expected.removeDuplicates, actual.removeDuplicates);
	EXPECT_EQ(expected.updateOnly, actual.updateOnly);
	EXPECT_EQ(expected.destination.toString(), actual.destination.toString());
	EXPECT_TRUE(expected.pendingContainers == actual.pendingContainers);
	EXPECT_EQ(expected.libraryMovesById.size(), actual.libraryMovesById.size());
	EXPECT_TRUE(expected.libraryMovesById == actual.libraryMovesById);
	EXPECT_TRUE(expected.containerMoves == actual.containerMoves);
	ASSERT_EQ(expected.libraryMovesByName.size(), actual.libraryMovesByName.size());
	for(size_t i = 0; i < expected.libraryMovesByName.size(); i++)
	{
		EXPECT_EQ(expected.libraryMovesByName[i].library, actual.libraryMovesByName[i].library);
		EXPECT_EQ(expected.libraryMovesByName[i].destination.toString(), actual.libraryMovesByName[i].destination.toString());
	}
	EXPECT_EQ(expected.transferMode, actual.transferMode);
	EXPECT_EQ(expected.progressFile.toString(), actual.progressFile.toString());
	EXPECT_EQ(expected.subFolderScheme, actual.subFolderScheme);
}

void expectSameSwitches(const SwitchState& expected, const SwitchState& actual)
{
	EXPECT_EQ(expected.app.installInfoFilePath, actual.app.installInfoFilePath);
	EXPECT_EQ(expected.app.detailedOutput, actual.app.detailedOutput);
	EXPECT_EQ(expected.app.hideWindow, actual.app.hideWindow);
	EXPECT_EQ(expected.app.installerDialog, actual.app.installerDialog);
	EXPECT_EQ(expected.app.deleteContent, actual.app.deleteContent);
	EXPECT_EQ(expected.showAll, actual.showAll);
	EXPECT_EQ(expected.supportAnyFamily, actual.supportAnyFamily);
	EXPECT_EQ(expected.parallelMoves, actual.parallelMoves);
	EXPECT_EQ(expected.logLevel, actual.logLevel);
	EXPECT_EQ(expected.showCreationDate, actual.showCreationDate);
}

using RunSettingsChange = std::function<void(AppCommands&)>;

struct CommandLineCase
{
	const char* name = "";
	std::vector<std::string> arguments{};
	// Null: no run settings are made. Otherwise applied to the defaults.
	RunSettingsChange settings{};
	std::function<void(SwitchState&)> switches{};
	std::vector<Core::URI> filesToInstall{};
	std::vector<Core::URI> filesAtDestinations{};
	Core::URI contentList{};
	Core::URI missingList{};
};

class CommandLineRoot : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/sw-app-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		root = pattern;
		const char* home = std::getenv("HOME");
		savedHome = home ? std::optional<std::string>(home) : std::nullopt;
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		::setenv("HOME", (root + "/home").c_str(), 1);
		for(const char* folder : {"/home", "/tmp", "/dest", "/content", "/lists"})
			::mkdir((root + folder).c_str(), 0755);
		SystemFolders::resetCaches();
		savedProvider = Core::currentProvider<Model::ICommandLine>;
		Core::currentProvider<Model::ICommandLine> = &provider;
		resetAppSwitches();
		UIWizard::getInstance()->undefineSymbol("ShowCreationDate");
	}

	void TearDown() override
	{
		Core::currentProvider<Model::ICommandLine> = savedProvider;
		resetAppSwitches();
		UIWizard::getInstance()->undefineSymbol("ShowCreationDate");
		if(savedHome)
			::setenv("HOME", savedHome->c_str(), 1);
		::unsetenv("SHELFWRIGHT_ROOT");
		SystemFolders::resetCaches();
		std::error_code error;
		std::filesystem::remove_all(root, error);
	}

	// Arguments after the program path; "@" at the start stands for the root.
	void read(const std::vector<std::string>& arguments)
	{
		std::vector<std::string> all;
		if(!arguments.empty() || !emptyCommandLine)
			all.push_back("/opt/Shelfwright/Shelfwright");
		for(const std::string& argument : arguments)
			all.push_back(!argument.empty() && argument[0] == '@' ? root + argument.substr(1) : argument);
		provider.commandLine.set(all);
		request = StartupRequest();
		EXPECT_EQ(readCommandLine(request), 0);
	}

	Core::URI at(const std::string& path) const { return Core::URI::fromPath(root + path); }

	// Reads the case's command line and compares what it set with what the case expects.
	void expectReading(const CommandLineCase& entry)
	{
		SCOPED_TRACE(entry.name);
		resetAppSwitches();
		UIWizard::getInstance()->undefineSymbol("ShowCreationDate");
		read(entry.arguments);
		if(entry.settings)
		{
			AppCommands expected;
			entry.settings(expected);
			EXPECT_TRUE(request.runSettings);
			if(request.runSettings)
				expectSameRunSettings(expected, *request.runSettings);
		}
		else
			EXPECT_FALSE(request.runSettings);
		SwitchState expectedSwitches;
		if(entry.switches)
			entry.switches(expectedSwitches);
		expectSameSwitches(expectedSwitches, SwitchState::current());
		EXPECT_EQ(texts(entry.filesToInstall), texts(request.filesToInstall));
		EXPECT_EQ(texts(entry.filesAtDestinations), texts(request.filesAtDestinations));
		EXPECT_EQ(entry.contentList.toString(), request.contentListPath.toString());
		EXPECT_EQ(entry.missingList.toString(), request.missingListPath.toString());
	}

	std::string root;
	std::optional<std::string> savedHome;
	ScriptedCommandLineProvider provider;
	Core::ITProvider<Model::ICommandLine>* savedProvider = nullptr;
	StartupRequest request;
	bool emptyCommandLine = false;
};

} // namespace startuprequest_test

using namespace startuprequest_test;

TEST_F(CommandLineRoot, OptionsFillTheRunSettingsAndSwitches)
{
	std::string working = std::filesystem::current_path().string();
	const std::string id = "0123456789ABCDEF0123456789abcdef";
	FUID libraryId;
	ASSERT_TRUE(libraryId.fromString(id.c_str()));
	const std::string nonHexId = "0123456789ABCDEF0123456789abcdeg";

	const CommandLineCase cases[] = {
	    {"no options", {}, nullptr, nullptr},
	    {"option names ignore case", {"-MOVETO", "default"}, [](AppCommands& s) { s.ask = 0, s.useDefault = 1; }, nullptr},
	    {"the three words are case-sensitive", {"-moveto", "Default"},
	     [&](AppCommands& s) { s.ask = 0, s.destination = Core::URI::fromPath(working + "/Default"); }, nullptr},
	    {"configured", {"-moveto", "configured"}, [](AppCommands& s) { s.ask = 0, s.useConfigured = 1; }, nullptr},
	    {"update only also uses the configured path", {"-moveto", "updateonly"},
	     [](AppCommands& s) { s.ask = 0, s.updateOnly = 1, s.useConfigured = 1; }, nullptr},
	    {"a destination folder", {"-moveto", "@/dest"}, [&](AppCommands& s) { s.ask = 0, s.destination = at("/dest"); }, nullptr,
	     {}, {at("/dest")}},
	    {"a folder in the system content folder means the default location",
	     {"-moveto", "@/Library/Application Support/Quillmark/Rodarid/Extra"}, [](AppCommands& s) { s.ask = 0, s.useDefault = 1; },
	     nullptr},
	    {"copy stays copy after -nocopy", {"-copyto", "@/dest", "-nocopy"},
	     [&](AppCommands& s) { s.ask = 0, s.transferMode = AppCommands::kCopy, s.destination = at("/dest"); }, nullptr, {}, {at("/dest")}},
	    {"copy stays copy after -moveto", {"-copyto", "@/dest", "-moveto", "default"},
	     [&](AppCommands& s) { s.ask = 0, s.transferMode = AppCommands::kCopy, s.destination = at("/dest"), s.useDefault = 1; },
	     nullptr, {}, {at("/dest")}},
	    {"unattended without copy registers in place", {"-unattended", "-nocopy"},
	     [](AppCommands& s) { s.unattended = 1, s.transferMode = AppCommands::kRegisterInPlace; }, nullptr},
	    {"-nocopy counts at the end", {"-nocopy", "-autoclose"},
	     [](AppCommands& s) { s.autoClose = 1, s.transferMode = AppCommands::kRegisterInPlace; }, nullptr},
	    {"-nocopy alone makes no run settings", {"-nocopy"}, nullptr, nullptr},
	    {"-askmove keeps the destination choice and asks", {"-moveto", "default", "-askmove"},
	     [](AppCommands& s) { s.ask = 1, s.useDefault = 1; }, nullptr},
	    {"-askmove alone makes the run settings", {"-askmove"}, [](AppCommands&) {}, nullptr},
	    {"-hide closes by itself", {"-hide"}, [](AppCommands& s) { s.autoClose = 1; }, [](SwitchState& w) { w.app.hideWindow = true; }},
	    {"flags of the run settings", {"-removeDuplicates", "-correctdefaultpath", "-progressFile", "@/progress.txt"},
	     [&](AppCommands& s) { s.removeDuplicates = 1, s.correctDefaultPath = 1, s.progressFile = at("/progress.txt"); }, nullptr},
	    {"sub-folders in the order given", {"-ProductSubFolder", "-LibrarySubFolder", "-ManufacturerSubFolder", "-librarysubfolder"},
	     [](AppCommands& s) { s.subFolderScheme = {2, 1, 4, 1}; }, nullptr},
	    {"process switches",
	     {"-Verbose", "-installer", "-DELETE", "-supportanyfamily", "-showall", "-showcreationdate", "-CreateInstallInfoFile", "@/info.txt"},
	     nullptr,
	     [&](SwitchState& w) {
		     w.app.detailedOutput = w.app.installerDialog = w.app.deleteContent = true;
		     w.app.installInfoFilePath = root + "/info.txt";
		     w.supportAnyFamily = w.showAll = w.showCreationDate = true;
	     }},
	    {"counts from 1 to 9, leading digits", {"-parallelMoves", "4", "-logLevel", "3rd"}, nullptr,
	     [](SwitchState& w) { w.parallelMoves = 4, w.logLevel = 3; }},
	    {"counts out of range change nothing", {"-parallelMoves", "0", "-logLevel", "12", "-parallelMoves", "99999999999999"}, nullptr,
	     nullptr},
	    {"counts that do not start with a digit change nothing", {"-parallelMoves", "x5", "-logLevel", "-3", "-logLevel", " 4"}, nullptr,
	     nullptr},
	    {"a library by id", {"-movelibrary", id, "default"}, [&](AppCommands& s) { s.libraryMovesById.push_back({libraryId, {}}); },
	     nullptr},
	    {"a library by name", {"-movelibrary", nonHexId, "@/dest"},
	     [&](AppCommands& s) { s.libraryMovesByName.push_back({nonHexId, at("/dest")}); }, nullptr, {}, {at("/dest")}},
	    {"a library move to a folder not made yet is taken", {"-movelibrary", "Strings", "@/nowhere", "-unattended"},
	     [&](AppCommands& s) {
		     s.libraryMovesByName.push_back({"Strings", at("/nowhere")});
		     s.unattended = 1;
	     },
	     nullptr},
	    {"a library move without destination ends the reading", {"-unattended", "-movelibrary", "Strings"},
	     [](AppCommands& s) { s.unattended = 1; }, nullptr},
	    {"a missing value ends the reading", {"-autoclose", "-progressFile"}, [](AppCommands& s) { s.autoClose = 1; }, nullptr},
	    {"a missing destination makes no run settings", {"-moveto"}, nullptr, nullptr},
	    {"a missing count changes nothing", {"-Verbose", "-logLevel"}, nullptr, [](SwitchState& w) { w.app.detailedOutput = true; }},
	    {"an option is no value of the option before it", {"-CreateInstallInfoFile", "-unattended"}, nullptr, nullptr},
	    {"a value that is no option is taken", {"-CreateInstallInfoFile", "-unattendedly"}, nullptr,
	     [](SwitchState& w) { w.app.installInfoFilePath = std::filesystem::current_path().string() + "/-unattendedly"; }},
	    {"paths to install, each once; nothing for a missing one", {"@/content", "@/content/", "@/missing", "-autoclosex"}, nullptr,
	     nullptr, {at("/content")}},
	    {"content at the destination is not installed", {"-moveto", "@/content", "@/content"},
	     [&](AppCommands& s) { s.ask = 0, s.destination = at("/content"); }, nullptr, {}, {at("/content")}},
	    {"list paths", {"-createlist", "@/lists", "-createmissinglist", "@/lists/missing.txt"}, nullptr, nullptr, {}, {},
	     at("/lists/contentlist.json"), at("/lists/missing.json")},
	    {"list paths ending in json stay", {"-createlist", "@/a.json", "-createmissinglist", "@/lists"}, nullptr, nullptr, {}, {},
	     at("/a.json"), at("/lists/missinglist.json")},
	    {"a list path without extension", {"-createlist", "@/list"}, nullptr, nullptr, {}, {}, at("/list.json")},
	};

	for(const CommandLineCase& entry : cases)
		expectReading(entry);
}

// A folder named "x:" is an ordinary folder: a path through it, absolute or relative, with an
// escape-like "%41" after it, names that folder for every option that takes a path; only the
// progress file's value may be URI text, and only a file URI of this machine at its start.
TEST_F(CommandLineRoot, APathHoldingASchemeSeparatorIsItsOwnBytes)
{
	for(const char* folder : {"/x:/y%41", "/d:/e%41", "/l:/m%41"})
		std::filesystem::create_directories(root + folder);
	const std::filesystem::path working = std::filesystem::current_path();
	std::filesystem::current_path(root);
	const CommandLineCase cases[] = {
	    {"content to install", {"@/x://y%41"}, nullptr, nullptr, {at("/x:/y%41")}},
	    {"relative content to install", {"x://y%41"}, nullptr, nullptr, {at("/x:/y%41")}},
	    {"a destination", {"-moveto", "@/d://e%41"}, [&](AppCommands& s) { s.ask = 0, s.destination = at("/d:/e%41"); }, nullptr,
	     {}, {at("/d:/e%41")}},
	    {"a relative library destination", {"-movelibrary", "Strings", "d://e%41"},
	     [&](AppCommands& s) { s.libraryMovesByName.push_back({"Strings", at("/d:/e%41")}); }, nullptr, {}, {at("/d:/e%41")}},
	    {"list paths", {"-createlist", "@/l://m%41", "-createmissinglist", "@/l://m%41/n?x.txt"}, nullptr, nullptr, {}, {},
	     at("/l:/m%41/contentlist.json"), at("/l:/m%41/n?x.json")},
	    {"a progress file's path", {"-progressFile", "@/l://m%41/p#1.txt"},
	     [&](AppCommands& s) { s.progressFile = at("/l:/m%41/p#1.txt"); }, nullptr},
	    {"a progress file's URI", {"-progressFile", "FILE://localhost" + root + "/l:/m%2541/with%20space.txt?query"},
	     [&](AppCommands& s) { s.progressFile = at("/l:/m%41/with space.txt"); }, nullptr},
	};
	for(const CommandLineCase& entry : cases)
	{
		expectReading(entry);
		EXPECT_FALSE(request.refused);
	}

	// URI text that names no file here is refused, not written somewhere else.
	// An escaped '/' would make a folder step of a name's byte.
	for(const std::string& text : std::vector<std::string>{"http://host/p.txt", "file://elsewhere/p.txt", "file://", "file:///p%2",
	                                                       "file:///p%G1", "file:///p%00.txt", "file://" + root + "/l:%2Fm%41/p.txt",
	                                                       "file://" + root + "/l:/m%41%2fp.txt"})
	{
		SCOPED_TRACE(text);
		read({"-progressFile", text});
		EXPECT_TRUE(request.refused);
		EXPECT_TRUE(!request.runSettings || request.runSettings->progressFile.isEmpty());
	}
	getRunFailures() = RunFailures();
	std::filesystem::current_path(working);
}

// A ".." after a link leads on from the folder the link leads to, as the system takes it, for
// every option that takes a path; ".." above the root is the root. Where the system reaches no
// folder through the part before a "..", the path is refused, not taken by its letters.
TEST_F(CommandLineRoot, APathsDotDotIsTakenAsTheSystemTakesIt)
{
	for(const char* folder : {"/real/sub", "/real/given", "/real/dest", "/real/lists", "/top/given", "/top/dest", "/top/lists"})
		std::filesystem::create_directories(root + folder);
	std::filesystem::create_symlink(root + "/real/sub", root + "/top/link");
	const std::string real = std::filesystem::canonical(root).string();
	auto named = [&](const std::string& path) { return Core::URI::fromPath(real + path); };
	const std::string aboveTheRoot = "/../.." + root;
	const CommandLineCase cases[] = {
	    {"content through a link", {"@/top/link/../given"}, nullptr, nullptr, {named("/real/given")}},
	    {"content above the root", {aboveTheRoot + "/top/given"}, nullptr, nullptr, {named("/top/given")}},
	    {"a destination through a link", {"-moveto", "@/top/link/../dest"},
	     [&](AppCommands& s) { s.ask = 0, s.destination = named("/real/dest"); }, nullptr, {}, {named("/real/dest")}},
	    {"a library destination not made yet, through a link", {"-movelibrary", "Strings", "@/top/link/../new/folder"},
	     [&](AppCommands& s) { s.libraryMovesByName.push_back({"Strings", named("/real/new/folder")}); }, nullptr},
	    {"list paths", {"-createlist", "@/top/link/../lists", "-createmissinglist", aboveTheRoot + "/top/lists"}, nullptr, nullptr,
	     {}, {}, named("/real/lists/contentlist.json"), named("/top/lists/missinglist.json")},
	    {"a progress file", {"-progressFile", "@/top/link/../p.txt"}, [&](AppCommands& s) { s.progressFile = named("/real/p.txt"); },
	     nullptr},
	    {"install information", {"-CreateInstallInfoFile", "@/top/link/../info.txt"}, nullptr,
	     [&](SwitchState& w) { w.app.installInfoFilePath = real + "/real/info.txt"; }},
	};
	for(const CommandLineCase& entry : cases)
	{
		expectReading(entry);
		EXPECT_FALSE(request.refused);
	}

	for(const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
	        {"@/missing/../top/given"},
	        {"-moveto", "@/missing/../dest"},
	        {"-movelibrary", "Strings", "@/top/given/nothing/../dest"},
	        {"-createlist", "@/missing/../lists"},
	        {"-progressFile", "@/missing/../p.txt"},
	        {"-CreateInstallInfoFile", "@/missing/../info.txt"}})
	{
		SCOPED_TRACE(arguments.back());
		resetAppSwitches();
		read(arguments);
		EXPECT_TRUE(request.refused);
		EXPECT_TRUE(request.filesToInstall.empty());
		EXPECT_TRUE(request.givenContent.empty());
		EXPECT_TRUE(!request.runSettings || (request.runSettings->destination.isEmpty() &&
		                                     request.runSettings->libraryMovesByName.empty() &&
		                                     request.runSettings->progressFile.isEmpty()));
		EXPECT_TRUE(request.contentListPath.isEmpty());
		EXPECT_EQ(getAppSwitches().installInfoFilePath, "");
	}
	getRunFailures() = RunFailures();
}

// The switches the scan needs are read ahead of the rest: they must come out as the whole
// reading sets them, also where an option's value looks like one of them or a missing value ends
// the reading; nothing else changes, and no list in the way is removed yet.
TEST_F(CommandLineRoot, TheScanSwitchesReadAheadAgreeWithTheWholeReading)
{
	const std::vector<std::vector<std::string>> commandLines = {
	    {"-showall", "-SupportAnyFamily", "-logLevel", "4"},
	    {"-createlist", "-showall", "-supportanyfamily"},
	    {"-movelibrary", "Strings", "-showall", "-supportanyfamily"},
	    {"-movelibrary", "Strings", "default", "-showall"},
	    {"-logLevel", "-showall", "-supportanyfamily"},
	    {"-supportanyfamily", "-moveto"},
	    {"-parallelMoves", "-logLevel", "5", "-SHOWALL"},
	    {"-logLevel", "x", "-logLevel", "12", "-logLevel", "2nd"},
	    {"@/content", "-hide", "-progressFile", "@/p.txt", "-showall"},
	};
	std::ofstream(root + "/lists/contentlist.json") << "[]";
	for(const std::vector<std::string>& arguments : commandLines)
	{
		SCOPED_TRACE(arguments.front());
		resetAppSwitches();
		read(arguments);
		const SwitchState whole = SwitchState::current();

		resetAppSwitches();
		std::vector<std::string> ahead{"/opt/Shelfwright/Shelfwright", "-createlist", "@/lists"};
		ahead.insert(ahead.end(), arguments.begin(), arguments.end());
		for(std::string& argument : ahead)
			if(argument[0] == '@')
				argument = root + argument.substr(1);
		provider.commandLine.set(ahead);
		readScanSwitches();
		SwitchState expected;
		expected.showAll = whole.showAll;
		expected.supportAnyFamily = whole.supportAnyFamily;
		expected.logLevel = whole.logLevel;
		expectSameSwitches(expected, SwitchState::current());
		EXPECT_TRUE(std::filesystem::exists(root + "/lists/contentlist.json"));
	}
}

// A hidden run shows nothing but alerts unless it gives content to the register dialog (without
// "-unattended") or asks for a move's destination; an option's values are no content, and
// "-hide" where a value is due is the option.
TEST_F(CommandLineRoot, AHiddenRunShowsOnlyAlertsWhenItAsksNobodyThroughAWindow)
{
	const struct
	{
		std::vector<std::string> arguments;
		bool alertsOnly;
	} cases[] = {
	    {{"-hide", "-createlist", "@/lists"}, true},
	    {{"-createlist", "@/lists"}, false},
	    {{"-HIDE", "-unattended", "-moveto", "@/dest", "@/content"}, true},
	    {{"-hide", "@/content"}, false},
	    {{"-hide", "-askmove", "-movelibrary", "Strings", "@/dest"}, false},
	    {{"-hide", "-movelibrary", "Strings", "@/dest", "-logLevel", "3"}, true},
	    {{"-createlist", "-hide"}, true},
	};
	for(const auto& entry : cases)
	{
		std::vector<std::string> all{"/opt/Shelfwright/Shelfwright"};
		for(const std::string& argument : entry.arguments)
			all.push_back(argument[0] == '@' ? root + argument.substr(1) : argument);
		SCOPED_TRACE(all[1] + " " + all.back());
		provider.commandLine.set(all);
		EXPECT_EQ(asksForAHiddenRunWithAlertsOnly(), entry.alertsOnly);
	}
}

TEST_F(CommandLineRoot, AnEmptyCommandLineIsNotRead)
{
	emptyCommandLine = true;
	read({});
	EXPECT_FALSE(request.runSettings);
	std::ifstream log(logFilePath());
	std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
	EXPECT_EQ(text.find("readCommandLine"), std::string::npos);
}

TEST_F(CommandLineRoot, TheArgumentsAreLoggedAsOneLine)
{
	read({"-hide", "@/content"});
	std::ifstream log(logFilePath());
	std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
	EXPECT_NE(text.find("readCommandLine : '-hide " + root + "/content'"), std::string::npos) << text;
}

// A list left by an earlier run is gone right after start-up; whatever else has the list's
// name stays.
TEST_F(CommandLineRoot, OnlyAPlainFileOrALinkAtAListPathIsRemoved)
{
	auto write = [](const std::string& path) { std::ofstream(path) << "[]"; };
	write(root + "/lists/contentlist.json");
	write(root + "/target.txt");
	std::filesystem::create_symlink(root + "/target.txt", root + "/link.json");
	std::filesystem::create_directory(root + "/folder.json");
	ASSERT_EQ(::mkfifo((root + "/pipe.json").c_str(), 0600), 0);
	std::filesystem::create_directories(root + "/nested/contentlist.json");

	read({"-createlist", "@/lists"});
	EXPECT_FALSE(std::filesystem::exists(root + "/lists/contentlist.json"));

	read({"-createmissinglist", "@/link.json"});
	EXPECT_FALSE(std::filesystem::is_symlink(root + "/link.json"));
	EXPECT_TRUE(std::filesystem::exists(root + "/target.txt"));

	read({"-createlist", "@/nested", "-createmissinglist", "@/pipe.txt"});
	EXPECT_TRUE(std::filesystem::is_fifo(root + "/pipe.json"));
	EXPECT_TRUE(std::filesystem::is_directory(root + "/nested/contentlist.json"));
	EXPECT_EQ(request.contentListPath.toString(), at("/nested/contentlist.json").toString());

	// A folder that ends in ".json" is a folder: the list goes into it.
	read({"-createlist", "@/folder.json"});
	EXPECT_TRUE(std::filesystem::is_directory(root + "/folder.json"));
	EXPECT_EQ(request.contentListPath.toString(), at("/folder.json/contentlist.json").toString());
}

} // namespace Quillmark::WQD
