// The Shelfwright program itself, run as an installer or a script runs it: headless, in a
// temporary root with content written by the tests, judged by its exit status and the files it
// leaves. The lists are compared with what the library layer writes for the same tree.
#include "ProgramRunSupport.h"

#include "files/FMemoryStream.h"
#include "files/SystemFolders.h"
#include "files/tests/DeepPaths.h"
#include "library/InstalledContentReport.h"
#include "library/MissingDependencyReport.h"
#include "library/RunSwitches.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "library/tests/LibraryTestSupport.h"
#include "library/tests/support/ContainerFixtures.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Quillmark::WQD {

namespace programrun_test {

namespace Fixtures = LibraryFixtures;

using ProgramRunTesting::fileText;
using ProgramRunTesting::Outcome;

class ProgramRunTest : public LibraryTest::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		SystemFolders::resetCaches();
	}
	void TearDown() override
	{
		SystemFolders::resetCaches();
		TemporaryRoot::TearDown();
	}

	// Runs the program headless with the arguments; its standard output is kept. With
	// unprivileged set a run as root drops to an unprivileged user first; a search path
	// replaces PATH.
	Outcome run(const std::vector<std::string>& arguments, const char* searchPath = nullptr, bool unprivileged = false)
	{
		return ProgramRunTesting::runProgram(SHELFWRIGHT_PROGRAM, arguments, root + "/program-output", searchPath,
		                                     unprivileged ? int(LibraryTest::kUnprivilegedUser) : -1);
	}

	// Root's log, and the log of the runs as the user, whose home is the root's "home".
	std::string programLog() const
	{
		return fileText(root + "/var/log/Shelfwright.log") + fileText(root + "/home/Library/Logs/Shelfwright.log");
	}

	// Runs the program (or another path to it) headless as run() does, its standard error kept
	// in errors(); a search path replaces PATH.
	Outcome runKeepingErrors(const std::vector<std::string>& arguments, const std::string& program = SHELFWRIGHT_PROGRAM,
	                         bool unprivileged = false, const char* searchPath = nullptr)
	{
		return ProgramRunTesting::finishProgram(
		    ProgramRunTesting::startProgram(program, arguments, root + "/program-output", searchPath,
		                                    unprivileged ? int(LibraryTest::kUnprivilegedUser) : -1, false, root + "/program-errors"),
		    root + "/program-output", true);
	}
	std::string errors() const { return fileText(root + "/program-errors"); }

	// Runs the program as run() does; the loader's record of the files the run loaded (and
	// its children) comes back in loaded.
	Outcome runRecordingLoads(const std::vector<std::string>& arguments, std::string& loaded)
	{
		namespace fs = std::filesystem;
		const std::string records = root + "/loader";
		fs::remove_all(records);
		fs::create_directories(records);
		::setenv("LD_DEBUG", "files", 1);
		::setenv("LD_DEBUG_OUTPUT", (records + "/files").c_str(), 1);
		Outcome outcome = run(arguments);
		::unsetenv("LD_DEBUG");
		::unsetenv("LD_DEBUG_OUTPUT");
		loaded.clear();
		for(const fs::directory_entry& record : fs::directory_iterator(records))
			loaded += fileText(record.path().string());
		EXPECT_NE(loaded.find("file=libc.so.6"), std::string::npos) << "the loader kept no record: " << loaded;
		return outcome;
	}

	// The lists as the library layer writes them for the content under the root now.
	void expectedLists(std::string& content, std::string& missing)
	{
		WQDState state;
		{
			WQDStateScanner scanner(&state);
			EXPECT_TRUE(scanner.start());
			while(scanner.isRunning())
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		FMemoryStream contentStream;
		logInstalledRodarid(&contentStream, state, 0);
		content.assign(reinterpret_cast<const char*>(contentStream.getData()), size_t(contentStream.getSize()));
		FMemoryStream missingStream;
		logMissingDependencies(&missingStream, state);
		missing.assign(reinterpret_cast<const char*>(missingStream.getData()), size_t(missingStream.getSize()));
	}

	// A content tree of one library with one container, and the given container beside it in
	// the local content folder.
	void oneLibraryAnd(const Fixtures::SoundContainer& extra, const std::string& name)
	{
		Fixtures::ContentTreeOptions options;
		options.libraries = 1;
		options.containersPerLibrary = 1;
		Fixtures::ContentTree tree;
		ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
		ASSERT_TRUE(Fixtures::writeSoundContainer(tree.localRodarid + "/" + name, extra));
	}

	// Containers that are installed nowhere yet, in a folder of their own.
	std::string givenContent(int count)
	{
		const std::string folder = root + "/given";
		std::filesystem::create_directories(folder);
		for(int i = 0; i < count; i++)
		{
			Fixtures::SoundContainer container;
			container.guid = uint8(0x40 + i);
			container.library = "Given " + std::to_string(i);
			EXPECT_TRUE(Fixtures::writeSoundContainer(folder + "/given" + std::to_string(i) + ".kpxsound", container));
		}
		return folder;
	}
};

} // namespace programrun_test

using namespace programrun_test;

TEST_F(ProgramRunTest, BothListsOfOneRunEqualTheLibraryLayersOwn)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 3;
	options.containersPerLibrary = 2;
	options.allTextEntries = true;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);
	// A list left from an earlier run goes before anything is written.
	std::ofstream(lists + "/contentlist.json") << "stale";

	Outcome outcome = run({"-hide", "-createlist", lists, "-createmissinglist", lists});
	EXPECT_EQ(outcome.status, 0) << programLog();
	// The skin's icon containers lie beside the skin in the bundle, where the pictures look.
	EXPECT_EQ(programLog().find("icon container"), std::string::npos) << programLog();

	std::string content, missing;
	expectedLists(content, missing);
	EXPECT_FALSE(content.empty());
	EXPECT_EQ(fileText(lists + "/contentlist.json"), content);
	EXPECT_EQ(fileText(lists + "/missinglist.json"), missing);
	for(const auto& entry : std::filesystem::directory_iterator(lists))
		EXPECT_EQ(entry.path().extension(), ".json") << "no temporary file is left: " << entry.path();
}

// A list-only run leaves what a hidden run with the application object leaves for the same
// lists (one that could also ask where content goes, "-askmove", which no content gives it
// cause to): the same list byte for byte, the same standard error (a folder the scan could not
// read, a list that could not be written), exit status and log lines, the stale list gone
// first, and no temporary file. Only the command line the log repeats differs.
TEST_F(ProgramRunTest, AListOnlyRunLeavesWhatTheRunWithTheApplicationLeaves)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 4;
	options.containersPerLibrary = 2;
	options.allTextEntries = true;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	Fixtures::SoundContainer refused;
	refused.guid = 0x53;
	refused.library = "Refused";
	refused.locationWord = "../up";
	ASSERT_TRUE(Fixtures::writeSoundContainer(tree.localRodarid + "/refused.kpxsound", refused));
	const std::string elsewhere = root + "/elsewhere", linked = tree.localRodarid + "/KPX Sound/Linked";
	std::filesystem::create_directories(elsewhere);
	ASSERT_EQ(::symlink(elsewhere.c_str(), linked.c_str()), 0);
	// A log line without its time stamp, the command line's line without the command line.
	auto linesOf = [](const std::string& log) {
		std::vector<std::string> lines;
		std::istringstream in(log);
		for(std::string line; std::getline(in, line);)
		{
			const size_t cut = line.find(" : ");
			line = cut == std::string::npos ? line : line.substr(cut + 3);
			lines.push_back(line.rfind("readCommandLine : ", 0) == 0 ? "readCommandLine" : line);
		}
		return lines;
	};
	struct Left
	{
		Outcome outcome;
		std::string errors, content;
		std::vector<std::string> log;
	};
	auto runFor = [&](const std::string& name, const std::vector<std::string>& more) {
		const std::string lists = root + "/home/" + name;
		std::filesystem::create_directories(lists);
		std::ofstream(lists + "/contentlist.json") << "stale";
		std::filesystem::remove(root + "/home/Library/Logs/Shelfwright.log");
		std::filesystem::remove(root + "/var/log/Shelfwright.log");
		std::vector<std::string> arguments{"-hide", "-Verbose", "-createlist", lists, "-createmissinglist",
		                                   lists + "/unwritable/missing"};
		arguments.insert(arguments.end(), more.begin(), more.end());
		Left left;
		left.outcome = runKeepingErrors(arguments);
		left.errors = errors();
		left.content = fileText(lists + "/contentlist.json");
		left.log = linesOf(programLog());
		for(const auto& entry : std::filesystem::directory_iterator(lists))
			EXPECT_EQ(entry.path().extension(), ".json") << "no temporary file is left: " << entry.path();
		return left;
	};
	const Left listOnly = runFor("list-only", {});
	const Left withApplication = runFor("with-application", {"-askmove"});
	EXPECT_EQ(listOnly.outcome.status, 1) << listOnly.errors;
	EXPECT_EQ(listOnly.outcome.status, withApplication.outcome.status);
	EXPECT_NE(listOnly.errors.find(linked), std::string::npos) << listOnly.errors;
	auto named = [](std::string text, const std::string& name) {
		for(size_t at; (at = text.find("/with-application/")) != std::string::npos;)
			text.replace(at, 18, "/" + name + "/");
		return text;
	};
	EXPECT_EQ(listOnly.errors, named(withApplication.errors, "list-only"));
	EXPECT_NE(listOnly.errors.find("Could not write '" + root + "/home/list-only/unwritable/missing.json'"), std::string::npos)
	    << listOnly.errors;
	EXPECT_NE(listOnly.content.find("\"vendors\""), std::string::npos) << listOnly.content;
	EXPECT_EQ(listOnly.content, withApplication.content);
	std::vector<std::string> expectedLog;
	for(const std::string& line : withApplication.log)
		expectedLog.push_back(named(line, "list-only"));
	EXPECT_EQ(listOnly.log, expectedLog);
	for(const char* line : {"location word refused", "Exit status 1: a requested step of the run failed."})
		EXPECT_TRUE(std::any_of(listOnly.log.begin(), listOnly.log.end(),
		                        [line](const std::string& logged) { return logged.find(line) != std::string::npos; }))
		    << line;
}

// A folder of the content folders the user may not list costs itself alone: the lists hold
// everything else, and standard error names the folder with the system's reason.
TEST_F(ProgramRunTest, AFolderTheScanCannotReadIsNamedAndTheListsHoldTheRest)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 6;
	options.containersPerLibrary = 2;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	const std::string closed = tree.localRodarid + "/KPX Sound/Closed";
	Fixtures::SoundContainer inside;
	inside.guid = 0x77;
	std::filesystem::create_directories(closed);
	ASSERT_TRUE(Fixtures::writeSoundContainer(closed + "/inside.kpxsound", inside));
	::chmod(closed.c_str(), 0);
	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);
	ASSERT_EQ(::chown(lists.c_str(), LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);

	Outcome outcome = runKeepingErrors({"-hide", "-createlist", lists}, SHELFWRIGHT_PROGRAM, ::geteuid() == 0);
	::chmod(closed.c_str(), 0755);
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_EQ(errors(), "Shelfwright: The folder '" + closed + "' could not be read (" + std::strerror(EACCES) +
	                        "): the scan goes on without it.\n");
	const std::string list = fileText(lists + "/contentlist.json");
	for(const Fixtures::GeneratedContainer& container : tree.containers)
		EXPECT_NE(list.find("\"" + container.path + "\""), std::string::npos) << container.path << "\n" << list;
}

// What else the scan passes over is named as well: a content folder whose names can be listed
// but whose items the user may not reach, and a content folder replaced by a link to a folder
// elsewhere, which the walk does not follow. The lists hold the rest.
TEST_F(ProgramRunTest, AFolderTheScanPassesOverIsNamed)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the scan runs as another user, who may not reach what root may";
	Fixtures::ContentTreeOptions options;
	options.libraries = 3;
	options.containersPerLibrary = 2;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	Fixtures::SoundContainer inside;
	inside.guid = 0x77;
	const std::string shut = tree.localRodarid + "/KPX Sound/Shut";
	std::filesystem::create_directories(shut);
	ASSERT_TRUE(Fixtures::writeSoundContainer(shut + "/inside.kpxsound", inside));
	::chmod(shut.c_str(), 0644);
	const std::string elsewhere = root + "/elsewhere", link = tree.localRodarid + "/KPX Sound/Linked";
	std::filesystem::create_directories(elsewhere);
	inside.guid = 0x78;
	ASSERT_TRUE(Fixtures::writeSoundContainer(elsewhere + "/linked.kpxsound", inside));
	ASSERT_EQ(::symlink(elsewhere.c_str(), link.c_str()), 0);
	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);
	ASSERT_EQ(::chown(lists.c_str(), LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);

	Outcome outcome = runKeepingErrors({"-hide", "-createlist", lists}, SHELFWRIGHT_PROGRAM, true);
	::chmod(shut.c_str(), 0755);
	EXPECT_EQ(outcome.status, 0) << programLog();
	const std::string said[] = {
	    "Shelfwright: The folder '" + shut + "' could not be read (" + std::strerror(EACCES) + "): the scan goes on without it.\n",
	    "Shelfwright: The folder '" + link + "' is a link to '" + elsewhere + "', which the scan does not follow: the scan goes "
	                                                                       "on without it.\n"};
	for(const std::string& line : said)
		EXPECT_NE(errors().find(line), std::string::npos) << errors();
	EXPECT_EQ(errors().size(), said[0].size() + said[1].size()) << errors();
	const std::string list = fileText(lists + "/contentlist.json");
	for(const Fixtures::GeneratedContainer& container : tree.containers)
		EXPECT_NE(list.find("\"" + container.path + "\""), std::string::npos) << container.path << "\n" << list;
}

// The first scan begins before most of the command line is read: the switches that change what
// it finds must reach it all the same. A hidden container's dependency is missing only once
// "-showall" shows the container.
TEST_F(ProgramRunTest, TheFirstScanFollowsTheSwitchesThatChangeWhatItFinds)
{
	Fixtures::SoundContainer hidden;
	hidden.guid = 0x51;
	hidden.library = "Hidden";
	hidden.permissions = "Hide";
	hidden.dependsOn = {0x52};
	ASSERT_NO_FATAL_FAILURE(oneLibraryAnd(hidden, "hidden.kpxsound"));
	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);

	std::string content, missing, missingShown;
	expectedLists(content, missing);
	setShowAll(true);
	expectedLists(content, missingShown);
	setShowAll(false);
	ASSERT_NE(missing, missingShown) << "the hidden container's dependency counts only when shown";

	Outcome plain = run({"-hide", "-createmissinglist", lists});
	EXPECT_EQ(plain.status, 0) << programLog();
	EXPECT_EQ(fileText(lists + "/missinglist.json"), missing);
	Outcome shown = run({"-hide", "-showall", "-createmissinglist", lists});
	EXPECT_EQ(shown.status, 0) << programLog();
	EXPECT_EQ(fileText(lists + "/missinglist.json"), missingShown);
}

// What the first scan logs comes after the run's opening lines, although it begins earlier.
TEST_F(ProgramRunTest, TheFirstScansLogLinesFollowTheRunsOpeningLines)
{
	Fixtures::SoundContainer refused;
	refused.guid = 0x53;
	refused.library = "Refused";
	refused.locationWord = "../up";
	ASSERT_NO_FATAL_FAILURE(oneLibraryAnd(refused, "refused.kpxsound"));

	Outcome outcome = run({"-hide", "-createlist", root + "/list.json"});
	EXPECT_EQ(outcome.status, 0) << programLog();
	const std::string log = programLog();
	const size_t platform = log.find("Platform: headless");
	const size_t banner = log.find("=====   Shelfwright");
	const size_t arguments = log.find("readCommandLine : ");
	const size_t scanLine = log.find("location word refused");
	ASSERT_NE(scanLine, std::string::npos) << log;
	EXPECT_LT(platform, banner) << log;
	EXPECT_LT(banner, arguments) << log;
	EXPECT_LT(arguments, scanLine) << log;
}

// A list-only run loads no library that only other work calls: the application module holds the
// windows, dialogs, platforms and skin, which such a run never builds or reads, the digest
// library names the files of settings groups, which it never reads or writes, the drawing library
// (with the system's drawing libraries it brings) draws, measures and decodes what it never
// shows, and ICU converts and formats what is not ASCII (its log's time stamps are written
// without it). The loader's own record of the run's files and the run's log tell.
TEST_F(ProgramRunTest, AListOnlyRunLoadsNoLibraryThatOnlyOtherWorkCalls)
{
	std::string loaded;
	Outcome outcome = runRecordingLoads({"-hide", "-createlist", root + "/list.json"}, loaded);
	ASSERT_EQ(outcome.status, 0) << programLog();
	for(const char* library : {"libshelfwright-app.so", "libcrypto.so", "libflatcanvas.so", "libcairo.so", "libicuuc.so",
	                           "libicui18n.so"})
		EXPECT_EQ(loaded.find(library), std::string::npos) << library << " in " << loaded;
	EXPECT_EQ(programLog().find("Creating main window"), std::string::npos) << programLog();
	EXPECT_NE(fileText(root + "/list.json").find("\"vendors\""), std::string::npos);
}

// A hidden run that builds its window loads the drawing library while its start-up goes on; a
// hidden run that builds none (it writes the install information, deletes, or refused its
// command line) measures and draws nothing, and loads no drawing library.
TEST_F(ProgramRunTest, OnlyAHiddenRunThatBuildsItsWindowLoadsTheDrawingLibrary)
{
	const std::string given = givenContent(1);
	const struct
	{
		std::vector<std::string> arguments;
		int status;
		bool drawing;
	} runs[] = {
	    {{"-hide", "-removeDuplicates"}, 0, true},
	    {{"-hide", "-CreateInstallInfoFile", root + "/info.txt", given}, 0, false},
	    {{"-hide", "-delete", given}, 1, false},
	    {{"-hide", "-moveto"}, 1, false},
	};
	for(const auto& wanted : runs)
	{
		std::string loaded;
		Outcome outcome = runRecordingLoads(wanted.arguments, loaded);
		const std::string shown = wanted.arguments[1];
		EXPECT_EQ(outcome.status, wanted.status) << shown << "\n" << programLog();
		EXPECT_EQ(loaded.find("libflatcanvas.so") != std::string::npos, wanted.drawing) << shown;
	}
}

// A run that changes no setting leaves the settings file as the run before left it: not
// written again, not put on the disk again. One that changes a setting (the skin it loaded,
// where the stored one is gone) writes it. The runs are hidden ones that load the skin; a
// list-only run loads none and writes no settings.
TEST_F(ProgramRunTest, OnlyARunThatChangesASettingWritesTheSettingsFile)
{
	const std::string settings = root + "/home/Library/Preferences/Shelfwright/Defaults.xml";
	auto stamp = [&settings] {
		struct stat info{};
		EXPECT_EQ(::stat(settings.c_str(), &info), 0) << settings;
		return std::make_pair(info.st_ino, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec);
	};
	ASSERT_EQ(run({"-hide"}).status, 0) << programLog();
	const std::string first = fileText(settings);
	const auto written = stamp();
	ASSERT_EQ(run({"-hide"}).status, 0) << programLog();
	EXPECT_EQ(stamp(), written) << "the second run rewrote the settings file";
	EXPECT_EQ(fileText(settings), first);

	// The stored skin no longer exists: the run loads the bundle's and remembers that one.
	const std::string skinFolder = "/Skins/Shelfwright/";
	const size_t at = first.find(skinFolder);
	ASSERT_NE(at, std::string::npos) << first;
	const size_t start = first.rfind('"', at) + 1;
	std::string moved = first;
	moved.replace(start, at + skinFolder.size() - start, "/nowhere/");
	{
		std::ofstream(settings, std::ios::binary | std::ios::trunc) << moved;
	}
	ASSERT_EQ(run({"-hide"}).status, 0) << programLog();
	EXPECT_EQ(fileText(settings), first);
}

// A hidden run started with a display set (a script's or an installer's, from a desktop session)
// loads no window platform for what it does not show: the loader names no GTK module. One that
// has an alert to show loads it for that alert; where no display opens after all, the alert is
// said on standard error and answered as on a run without a display.
TEST_F(ProgramRunTest, AHiddenRunWithADisplayLoadsNoWindowPlatformUntilItShowsAnAlert)
{
	struct Environment
	{
		Environment()
		{
			const char* display = std::getenv("DISPLAY");
			saved = display ? std::optional<std::string>(display) : std::nullopt;
			const char* leaks = std::getenv("LSAN_OPTIONS");
			savedLeaks = leaks ? std::optional<std::string>(leaks) : std::nullopt;
			// No X server answers there.
			::setenv("DISPLAY", ":65000", 1);
			::setenv("LD_DEBUG", "files", 1);
			// What GTK keeps for the process's life, once it tried the display.
			const std::string suppressions = std::string("suppressions=") + GTK_LEAK_SUPPRESSIONS;
			::setenv("LSAN_OPTIONS", (savedLeaks ? suppressions + ":" + *savedLeaks : suppressions).c_str(), 1);
		}
		~Environment()
		{
			::unsetenv("LD_DEBUG");
			restore("DISPLAY", saved);
			restore("LSAN_OPTIONS", savedLeaks);
		}
		static void restore(const char* name, const std::optional<std::string>& value)
		{
			if(value)
				::setenv(name, value->c_str(), 1);
			else
				::unsetenv(name);
		}
		std::optional<std::string> saved, savedLeaks;
	} environment;
	auto runOnTheDisplay = [this](const std::vector<std::string>& arguments) {
		return ProgramRunTesting::finishProgram(
		    ProgramRunTesting::startProgram(SHELFWRIGHT_PROGRAM, arguments, root + "/program-output", nullptr, -1, true,
		                                    root + "/program-errors"),
		    root + "/program-output", true);
	};
	const std::string module = "libshelfwright-gtk3.so";

	const std::string list = root + "/list.json";
	Outcome listed = runOnTheDisplay({"-hide", "-createlist", list});
	EXPECT_EQ(listed.status, 0) << programLog();
	EXPECT_TRUE(std::filesystem::exists(list));
	EXPECT_EQ(errors().find(module), std::string::npos) << "the list-only run loaded the GTK module";

	const std::string given = root + "/given";
	std::filesystem::create_directories(given);
	std::ofstream(given + "/damaged.kpxsound") << std::string(4096, 'x');
	Outcome warned = runOnTheDisplay({"-hide", "-unattended", given});
	EXPECT_EQ(warned.status, 0) << programLog();
	const std::string said = errors();
	const size_t loaded = said.find(module), alert = said.find("Shelfwright: '" + given + "/damaged.kpxsound' is ");
	ASSERT_NE(loaded, std::string::npos) << "the alert did not load the GTK module\n" << programLog();
	ASSERT_NE(alert, std::string::npos) << programLog();
	EXPECT_LT(loaded, alert);
	EXPECT_NE(programLog().find("Alert: '" + given + "/damaged.kpxsound' is "), std::string::npos) << programLog();
}

// A list or the install information that cannot be written fails the run, and the script that
// asked for it reads why on standard error.
TEST_F(ProgramRunTest, AListThatCannotBeWrittenFailsTheRun)
{
	const std::string pipe = root + "/pipe.json", folder = root + "/a-folder";
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
	std::filesystem::create_directories(folder);
	const std::string tooLong = root + "/" + std::string(300, 'n') + ".json";
	const struct
	{
		const char* option;
		std::string value;
		std::string written;
	} cases[] = {
	    {"-createlist", root + "/missing-folder/list.json", root + "/missing-folder/list.json"},
	    {"-createlist", pipe, pipe},
	    {"-createlist", "/proc/self/x", "/proc/self/x.json"},
	    {"-createmissinglist", tooLong, tooLong},
	    {"-CreateInstallInfoFile", folder, folder},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(std::string(entry.option) + " " + entry.value.substr(0, 80));
		Outcome outcome = runKeepingErrors({"-hide", entry.option, entry.value});
		EXPECT_EQ(outcome.status, 1) << programLog();
		const std::string said = "Could not write '" + entry.written + "': ";
		EXPECT_NE(programLog().find(said), std::string::npos) << programLog();
		EXPECT_NE(errors().find("Shelfwright: " + said), std::string::npos) << errors();
	}
}

// An option that the command line ends without its values fails the run before it does
// anything, and is named on standard error; an unknown option is named there as ignored, and the
// run does the rest.
TEST_F(ProgramRunTest, AnOptionWithoutItsValueFailsTheRunAndAnUnknownOneIsNamed)
{
	const std::string given = givenContent(1), lists = root + "/lists";
	std::filesystem::create_directories(lists);
	const struct
	{
		std::vector<std::string> arguments;
		int status;
		std::string said;
	} cases[] = {
	    {{"-hide", "-moveto"}, 1, "The option -moveto is given without its value: the run does nothing."},
	    {{"-unattended", "-hide", given, "-MoveTo"}, 1, "The option -MoveTo is given without its value"},
	    {{"-hide", "-createlist"}, 1, "The option -createlist is given without its value"},
	    {{"-hide", "-progressFile"}, 1, "The option -progressFile is given without its value"},
	    {{"-hide", "-movelibrary", "Given 0"}, 1, "The option -movelibrary is given without its 2 values"},
	    {{"-hide", "-nosuchoption", "-createlist", lists}, 0, "Unknown option -nosuchoption ignored."},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.said);
		std::filesystem::remove(lists + "/contentlist.json");
		Outcome outcome = runKeepingErrors(entry.arguments);
		EXPECT_EQ(outcome.status, entry.status) << programLog();
		EXPECT_NE(errors().find("Shelfwright: " + entry.said), std::string::npos) << errors();
		EXPECT_EQ(std::filesystem::exists(lists + "/contentlist.json"), entry.status == 0) << "the run goes on only past an unknown option";
		EXPECT_TRUE(std::filesystem::exists(given + "/given0.kpxsound"));
	}
}

// What the command line cannot act on (a value that is another option, a count out of range, an
// empty path, a given path that names nothing, is too long or lies where the user may not go) is
// refused: the run does nothing, fails, and standard error holds the one line that names the
// option, the value or the path, and why.
TEST_F(ProgramRunTest, TheCommandLineRefusesWhatItCannotActOn)
{
	const std::string given = givenContent(1), lists = root + "/lists", missing = root + "/missing";
	std::filesystem::create_directories(lists);
	const std::filesystem::path working = std::filesystem::current_path();
	// Paths the system takes no name of, and one in a folder the user may not enter.
	const std::string longName = given + "/" + std::string(256, 'n');
	std::string longPath = root;
	while(longPath.size() <= 4096)
		longPath += "/" + std::string(200, 'p');
	// The limits the README gives, each at the most the system takes and one past it: a name of
	// 255 bytes and a path of 4,095 are taken (and then named as not there), one byte more is not.
	const std::string longestName = given + "/" + std::string(255, 'n');
	const std::string longestPath = Testing::pathOfLength(missing, PATH_MAX - 1, "x", false);
	const std::string pathPastIt = longestPath + "x";
	const std::string tooLong = std::strerror(ENAMETOOLONG);
	const std::string closed = root + "/closed";
	std::filesystem::create_directories(closed + "/inside");
	::chmod(closed.c_str(), 0700);
	const struct
	{
		std::vector<std::string> arguments;
		std::string said;
		bool asUser = false;
	} cases[] = {
	    {{"-unattended", "-hide", "-nocopy", missing}, "The given path '" + missing + "' does not exist"},
	    {{"-unattended", "-hide", ""}, "A given path is empty"},
	    {{"-unattended", "-hide", longName}, "The given path '" + longName + "' cannot be used: " + tooLong},
	    {{"-unattended", "-hide", longPath}, "The given path '" + longPath + "' cannot be used: " + tooLong},
	    {{"-unattended", "-hide", longestName}, "The given path '" + longestName + "' does not exist"},
	    {{"-unattended", "-hide", longestPath}, "The given path '" + longestPath + "' does not exist"},
	    {{"-unattended", "-hide", pathPastIt}, "The given path '" + pathPastIt + "' cannot be used: " + tooLong},
	    {{"-unattended", "-hide", closed + "/inside"},
	     "The given path '" + closed + "/inside' cannot be used: " + std::strerror(EACCES), true},
	    {{"-unattended", "-hide", closed}, "The given path '" + closed + "' cannot be used: " + std::strerror(EACCES), true},
	    {{"-hide", "-createlist", ""}, "The option -createlist is given an empty path"},
	    {{"-hide", "-createmissinglist", ""}, "The option -createmissinglist is given an empty path"},
	    {{"-hide", "-progressFile", ""}, "The option -progressFile is given an empty path"},
	    {{"-unattended", "-hide", "-CreateInstallInfoFile", "", given}, "The option -CreateInstallInfoFile is given an empty path"},
	    {{"-unattended", "-hide", "-moveto", "", given}, "The option -moveto is given an empty path"},
	    {{"-unattended", "-hide", "-copyto", "", given}, "The option -copyto is given an empty path"},
	    {{"-hide", "-movelibrary", "", root + "/disk"}, "The option -movelibrary takes a library's name or ID, not an empty text"},
	    {{"-hide", "-movelibrary", "Given 0", ""}, "The option -movelibrary is given an empty path"},
	    {{"-unattended", "-hide", "-moveto", root + "/disk", missing, given}, "The given path '" + missing + "' does not exist"},
	    {{"-delete", missing}, "The given path '" + missing + "' does not exist"},
	    {{"-unattended", "-hide", root + "/absent/../given"},
	     "The given path '" + root + "/absent/../given' cannot be used: the folder before its '..' does not exist"},
	    {{"-unattended", "-hide", "-moveto", given + "/given0.kpxsound/../d", given},
	     "The option -moveto is given '" + given + "/given0.kpxsound/../d', which cannot be used: what stands before its '..' is no folder"},
	    {{"-unattended", "-moveto", "-hide", given},
	     "The option -moveto is given without its value ('-hide' after it is an option of its own)"},
	    {{"-hide", "-createlist", "-unattended"},
	     "The option -createlist is given without its value ('-unattended' after it is an option of its own)"},
	    {{"-movelibrary", "Given 0", "-hide"},
	     "The option -movelibrary is given without its 2 values ('-hide' after it is an option of its own)"},
	    {{"-hide", "-logLevel", "abc"}, "The option -logLevel takes a count from 1 to 9, not 'abc'"},
	    {{"-hide", "-logLevel", "99999999999999999999"}, "The option -logLevel takes a count from 1 to 9, not '99999999999999999999'"},
	    {{"-hide", "-parallelMoves", "-1"}, "The option -parallelMoves takes a count from 1 to 9, not '-1'"},
	    {{"-hide", "-parallelMoves", "0"}, "The option -parallelMoves takes a count from 1 to 9, not '0'"},
	    {{"-hide", "-parallelMoves", "99999999"}, "The option -parallelMoves takes a count from 1 to 9, not '99999999'"},
	};
	std::filesystem::current_path(root);
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.said);
		std::vector<std::string> arguments = entry.arguments;
		if(entry.said.find("-createlist") == std::string::npos)
			arguments.insert(arguments.end(), {"-createmissinglist", lists});
		Outcome outcome = runKeepingErrors(arguments, SHELFWRIGHT_PROGRAM, entry.asUser);
		EXPECT_EQ(outcome.status, 1) << programLog();
		EXPECT_EQ(errors(), "Shelfwright: " + entry.said + ": the run does nothing.\n");
		EXPECT_FALSE(std::filesystem::exists(lists + "/missinglist.json")) << "the run did nothing";
		EXPECT_TRUE(std::filesystem::exists(given + "/given0.kpxsound"));
		EXPECT_FALSE(std::filesystem::exists(root + "/-unattended.json")) << "an option is no list's name";
	}
	std::filesystem::current_path(working);
}

// A list's path through a link and "..", or with ".." above the root, is written where the
// system names it, by the run that writes nothing but its lists and by the run with the
// application alike.
TEST_F(ProgramRunTest, AListPathsDotDotIsTakenAsTheSystemTakesIt)
{
	for(const char* folder : {"/real/sub", "/real/lists", "/top/lists"})
		std::filesystem::create_directories(root + folder);
	std::filesystem::create_symlink(root + "/real/sub", root + "/top/link");
	for(const std::vector<std::string>& more : {std::vector<std::string>{}, std::vector<std::string>{"-askmove"}})
	{
		SCOPED_TRACE(more.empty() ? "list only" : "with the application");
		for(const char* list : {"/real/lists/contentlist.json", "/top/lists/contentlist.json", "/top/lists/missinglist.json"})
			std::filesystem::remove(root + list);
		std::vector<std::string> arguments{"-hide", "-createlist", root + "/top/link/../lists", "-createmissinglist",
		                                   "/../.." + root + "/top/lists"};
		arguments.insert(arguments.end(), more.begin(), more.end());
		const Outcome outcome = runKeepingErrors(arguments);
		EXPECT_EQ(outcome.status, 0) << errors();
		EXPECT_TRUE(std::filesystem::exists(root + "/real/lists/contentlist.json"));
		EXPECT_FALSE(std::filesystem::exists(root + "/top/lists/contentlist.json")) << "not where the letters lead";
		EXPECT_TRUE(std::filesystem::exists(root + "/top/lists/missinglist.json"));
	}
}

// A list named as a pipe or a character device (a named pipe, "/dev/stdout" of a run whose
// output a script reads) is written into as it is named, and nothing is made beside it.
TEST_F(ProgramRunTest, AListNamedAsAPipeOrADeviceIsWrittenIntoAsItIs)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 2;
	options.containersPerLibrary = 1;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	std::string content, missing;
	expectedLists(content, missing);
	ASSERT_FALSE(content.empty());
	const std::string pipe = root + "/listpipe", output = root + "/output-pipe";
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
	ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
	const bool stdoutListBefore = std::filesystem::exists("/dev/stdout.json");
	const struct
	{
		const char* what;
		std::string list;
		std::string read; // the pipe the list arrives in
	} cases[] = {
	    {"a named pipe without an extension", pipe, pipe},
	    {"the run's standard output, a pipe", "/dev/stdout", output},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		// Read once the run has ended (the list fits the pipe); a writer of the test's own keeps
		// the pipe open until then, so that a run that never writes cannot hold the test up.
		const int reader = ::open(entry.read.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		const int keeper = ::open(entry.read.c_str(), O_WRONLY | O_CLOEXEC);
		ASSERT_GE(reader, 0);
		ASSERT_GE(keeper, 0);
		const pid_t child = ProgramRunTesting::startProgram(SHELFWRIGHT_PROGRAM, {"-hide", "-createlist", entry.list},
		                                                    entry.read == output ? output : root + "/program-output", nullptr,
		                                                    -1, false, root + "/program-errors");
		Outcome outcome = ProgramRunTesting::finishProgram(child, root + "/program-errors", true);
		::close(keeper);
		std::string arrived;
		char buffer[4096];
		for(ssize_t count; (count = ::read(reader, buffer, sizeof buffer)) > 0;)
			arrived.append(buffer, size_t(count));
		::close(reader);
		EXPECT_EQ(outcome.status, 0) << errors() << programLog();
		EXPECT_EQ(arrived, content) << errors();
		EXPECT_EQ(errors(), "");
	}
	EXPECT_FALSE(std::filesystem::exists(pipe + ".json"));
	if(!stdoutListBefore && std::filesystem::exists("/dev/stdout.json"))
	{
		std::filesystem::remove("/dev/stdout.json");
		ADD_FAILURE() << "the list went to /dev/stdout.json";
	}
}

// Users start programs through links: the program finds its bundle where its executable lies,
// not beside the name it was started by.
TEST_F(ProgramRunTest, StartedThroughALinkItFindsItsBundle)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 2;
	options.containersPerLibrary = 1;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	std::string content, missing;
	expectedLists(content, missing);
	const std::string bin = root + "/bin", local = root + "/usr/local/bin", relative = root + "/home/bin";
	for(const std::string& folder : {bin, local, relative})
		std::filesystem::create_directories(folder);
	const std::string program = SHELFWRIGHT_PROGRAM;
	ASSERT_EQ(::symlink(program.c_str(), (bin + "/Shelfwright").c_str()), 0);
	ASSERT_EQ(::symlink((bin + "/Shelfwright").c_str(), (local + "/shelfwright").c_str()), 0);
	ASSERT_EQ(::symlink(std::filesystem::relative(program, relative).c_str(), (relative + "/Shelfwright").c_str()), 0);
	const struct
	{
		const char* what;
		std::string link;
	} cases[] = {
	    {"a link in another folder", bin + "/Shelfwright"},
	    {"a link to a link", local + "/shelfwright"},
	    {"a relative link", relative + "/Shelfwright"},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		const std::string list = root + "/contentlist.json";
		std::filesystem::remove(list);
		Outcome outcome = runKeepingErrors({"-hide", "-createlist", list}, entry.link);
		EXPECT_EQ(outcome.status, 0) << errors() << programLog();
		EXPECT_EQ(fileText(list), content) << errors();
		EXPECT_EQ(programLog().find("Error loading skin"), std::string::npos) << programLog();
	}
}

// A bundle without a skin it can read, or without a file of it (its dialogs, a picture), shows
// nothing and does nothing: the run says what is missing on standard error and fails. A run
// that writes nothing but its lists needs no skin: it writes them all the same.
TEST_F(ProgramRunTest, ABundleWithoutItsSkinSaysWhatIsMissingAndFails)
{
	namespace fs = std::filesystem;
	const fs::path built = fs::path(SHELFWRIGHT_PROGRAM).parent_path().parent_path().parent_path();
	// The unreadable skin is unreadable only to a user other than root.
	const bool asUser = ::geteuid() == 0;
	::chmod((root + "/tmp").c_str(), 01777);
	::chmod((root + "/home").c_str(), 0777);
	const struct
	{
		const char* what;
		const char* item;
		bool remove; // else made unreadable
		const char* said;
	} cases[] = {
	    {"no skin folder", "Skins", true, "is missing"},
	    {"no skin of the program's in it", "Skins/Shelfwright", true, "is missing"},
	    {"no skin file in that", "Skins/Shelfwright/skin.xml", true, "is missing"},
	    {"an unreadable skin", "Skins/Shelfwright", false, "cannot be read"},
	    {"an unreadable skin file", "Skins/Shelfwright/skin.xml", false, "cannot be read"},
	    {"no dialogs file that the skin file includes", "Skins/Shelfwright/Dialogs.xml", true, "is missing"},
	    {"a picture of the skin's missing", "Skins/Shelfwright/bitmaps/CheckBox.png", true, "is missing"},
	};
	int copies = 0;
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		const fs::path bundle = fs::path(root) / "Programs" / std::to_string(copies++) / built.filename();
		fs::create_directories(bundle.parent_path());
		fs::copy(built, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
		// Another test's install of the helper for the build's own program gives it the
		// set-group-id bit, which would put this copy in secure mode: the copy is the plain
		// program a user starts.
		fs::permissions(bundle / "Rodarids/MacOS/Shelfwright", fs::perms::set_gid, fs::perm_options::remove);
		const fs::path item = bundle / "Rodarids" / entry.item;
		if(entry.remove)
			fs::remove_all(item);
		else
			ASSERT_EQ(::chmod(item.c_str(), 0), 0);
		const std::string list = root + "/home/contentlist.json", program = (bundle / "Rodarids/MacOS/Shelfwright").string();
		// Duplicates to remove need the skin (the report, the window); without any the run would
		// write its list and end.
		Outcome outcome = runKeepingErrors({"-hide", "-removeDuplicates", "-createlist", list}, program, asUser && !entry.remove);
		EXPECT_EQ(outcome.status, 1) << errors() << programLog();
		EXPECT_NE(errors().find("Shelfwright: The skin could not be loaded: '" + item.string() + "' " + entry.said + ".\n"),
		          std::string::npos)
		    << errors();
		EXPECT_FALSE(fs::exists(list)) << "the run did nothing";
		Outcome listed = runKeepingErrors({"-hide", "-createlist", list}, program, asUser && !entry.remove);
		EXPECT_EQ(listed.status, 0) << errors() << programLog();
		EXPECT_EQ(errors(), "");
		EXPECT_TRUE(fs::exists(list)) << "the list-only run wrote no list";
		fs::remove(list);
		::chmod(item.c_str(), 0755);
	}
}

TEST_F(ProgramRunTest, RootsListsAndInstallInformationFollowNoLinkAUserPlanted)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "root writes for installers only when it runs as root";
	// A folder of root's alone with a file of root's, and a folder an ordinary user owns, where
	// the user planted links to root's file under the names the temporaries of the next few
	// thousand processes would have had, and a link to root's folder.
	const std::string own = root + "/rootonly", secret = own + "/contentlist.json", shared = root + "/shared";
	std::filesystem::create_directories(own);
	std::ofstream(secret) << "root's own";
	::chmod(secret.c_str(), 0600);
	std::filesystem::create_directories(shared);
	ASSERT_EQ(::chown(shared.c_str(), LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);
	long last = 0;
	std::ifstream("/proc/sys/kernel/ns_last_pid") >> last;
	for(long pid = last + 1; pid <= last + 3000; pid++)
		for(const std::string& name : {".saving." + std::to_string(pid) + ".tmp", "info.txt.writing-" + std::to_string(pid)})
			::symlink(secret.c_str(), (shared + "/" + name).c_str());
	ASSERT_EQ(::symlink(own.c_str(), (shared + "/via").c_str()), 0);

	struct Case
	{
		const char* option;
		std::string path;
		int status;
		const char* written;
	} cases[] = {
	    {"-createlist", shared + "/contentlist.json", 0, ""},
	    {"-CreateInstallInfoFile", shared + "/info.txt", 0, "bytes required: 0"},
	    {"-createlist", shared + "/via/contentlist.json", 1, nullptr},
	    {"-CreateInstallInfoFile", shared + "/via/contentlist.json", 1, nullptr},
	};
	for(const Case& c : cases)
	{
		Outcome outcome = run({"-hide", c.option, c.path});
		EXPECT_EQ(outcome.status, c.status) << c.option << " " << c.path << "\n" << programLog();
		EXPECT_EQ(fileText(secret), "root's own") << c.option << " " << c.path;
		if(c.written)
		{
			EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(c.path))) << c.path;
			EXPECT_NE(fileText(c.path).find(c.written), std::string::npos) << c.path;
		}
		else
			EXPECT_NE(programLog().find("in a folder that other users can change"), std::string::npos) << programLog();
	}
	// Nothing was made in root's folder.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(own), {}), 1);
}

TEST_F(ProgramRunTest, TheInstallInformationCountsTheGivenContentAndEndsTheRun)
{
	const std::string info = root + "/info.txt";
	Outcome none = run({"-CreateInstallInfoFile", info});
	EXPECT_EQ(none.status, 0) << programLog();
	EXPECT_EQ(fileText(info), "bytes required: 0\noverall file count: 0\ninstall file count: 0\nupdate file count: 0");

	const std::string given = givenContent(2);
	// With "-delete" too the information is written and nothing is deleted.
	Outcome two = run({"-CreateInstallInfoFile", info, "-delete", given});
	EXPECT_EQ(two.status, 0) << programLog();
	const std::string text = fileText(info);
	EXPECT_NE(text.find("\noverall file count: 2\ninstall file count: 2\nupdate file count: 0"), std::string::npos) << text;
	EXPECT_EQ(text.find("default path"), std::string::npos) << "no default path is configured";
	EXPECT_TRUE(std::filesystem::exists(given + "/given0.kpxsound"));

	Outcome unwritable = run({"-CreateInstallInfoFile", root + "/no-folder/info.txt"});
	EXPECT_EQ(unwritable.status, 1);
}

// A relative name of the install information counts from the folder the run was started in, as
// the lists' and the progress file's do, for root and for a user alike.
TEST_F(ProgramRunTest, ARelativeInstallInformationNameCountsFromTheWorkingFolder)
{
	const std::string working = root + "/working", info = working + "/info.txt";
	std::filesystem::create_directories(working);
	::chmod(root.c_str(), 0755);
	::chmod((root + "/tmp").c_str(), 01777);
	ASSERT_EQ(::chown(working.c_str(), LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);
	const std::filesystem::path started = std::filesystem::current_path();
	for(bool unprivileged : {false, true})
	{
		SCOPED_TRACE(unprivileged ? "a user" : "root");
		std::filesystem::remove(info);
		std::filesystem::current_path(working);
		Outcome outcome = run({"-CreateInstallInfoFile", "info.txt"}, nullptr, unprivileged);
		std::filesystem::current_path(started);
		EXPECT_EQ(outcome.status, 0) << programLog();
		EXPECT_EQ(fileText(info).rfind("bytes required: 0\n", 0), 0u) << programLog();
	}
}

// A user's run that waits for the helper's installer, which waits in turn for a password nobody
// gives, is blocked in the read of the installer's output: a stop signal still ends it at once,
// with the installer, and fails it.
TEST_F(ProgramRunTest, AStopSignalEndsARunBlockedInAReadOfTheHelpersInstaller)
{
	const std::string programs = root + "/stand-ins", started = root + "/tmp/installer-started";
	std::filesystem::create_directories(programs);
	::chmod((root + "/tmp").c_str(), 01777);
	// The installer's stand-in reads a pipe that the test holds open and never writes: it never
	// ends on its own, so a run that waited for it would not end either.
	const std::string never = root + "/tmp/installer-never";
	ASSERT_EQ(::mkfifo(never.c_str(), 0666), 0) << std::strerror(errno);
	::chmod(never.c_str(), 0666);
	const int holding = ::open(never.c_str(), O_RDWR | O_CLOEXEC);
	ASSERT_GE(holding, 0) << std::strerror(errno);
	std::ofstream(programs + "/pkexec") << "#!/bin/sh\necho $$ > '" << started << "'\nexec /bin/cat '" << never << "'\n";
	::chmod((programs + "/pkexec").c_str(), 0755);
	const std::string given = givenContent(1);
	const pid_t child = ProgramRunTesting::startProgram(SHELFWRIGHT_PROGRAM, {"-unattended", "-hide", "-moveto", root + "/disk", given},
	                                                    root + "/program-output", programs.c_str(),
	                                                    int(LibraryTest::kUnprivilegedUser), false, root + "/program-errors");
	StateWait::waitUntil([&] { return !fileText(started).empty(); }, std::chrono::milliseconds(10));
	ASSERT_FALSE(fileText(started).empty()) << "the installer never started\n" << programLog();
	const pid_t installer = pid_t(std::stol(fileText(started)));
	::kill(child, SIGTERM);
	Outcome outcome = ProgramRunTesting::finishProgram(child, root + "/program-output", true);
	EXPECT_EQ(outcome.status, 1) << (outcome.status == -1 ? "the run waited for its installer\n" : "") << programLog();
	EXPECT_NE(errors().find("Shelfwright: Stopped by signal 15"), std::string::npos) << errors();
	// Gone while its pipe is still held open: the run ended it.
	EXPECT_NE(::kill(installer, 0), 0) << "the installer was left running";
	EXPECT_TRUE(std::filesystem::exists(given + "/given0.kpxsound"));
	::kill(installer, SIGKILL);
	::close(holding);
}

TEST_F(ProgramRunTest, TheHelperInstallWithoutPkexecFails)
{
	const std::string empty = root + "/no-programs";
	std::filesystem::create_directories(empty);
	::chmod(root.c_str(), 0755);
	Outcome outcome = run({"-hide", "-installHelper"}, empty.c_str(), true);
	EXPECT_EQ(outcome.status, 255) << "-1 as the shell sees it";
	EXPECT_EQ(outcome.output, "\nInstall Helper failed.");
}

// "-installHelper" stopped while pkexec asks for a password ends pkexec with itself; a pkexec that
// ends with status 0 but installs nothing is no success.
TEST_F(ProgramRunTest, TheHelperInstallEndsItsInstallerWhenStoppedAndTrustsOnlyWhatIsInPlace)
{
	const std::string programs = root + "/stand-ins", started = root + "/tmp/installer-started";
	std::filesystem::create_directories(programs);
	::chmod(root.c_str(), 0755);
	::chmod((root + "/tmp").c_str(), 01777);
	std::ofstream(programs + "/pkexec") << "#!/bin/sh\necho $$ > " << started << "\nexec /bin/sleep 30\n";
	::chmod((programs + "/pkexec").c_str(), 0755);
	for(int signal : {SIGTERM, SIGINT, SIGHUP})
	{
		SCOPED_TRACE(signal);
		std::filesystem::remove(started);
		const pid_t child = ProgramRunTesting::startProgram(SHELFWRIGHT_PROGRAM, {"-installHelper"}, root + "/program-output",
		                                                    programs.c_str(), int(LibraryTest::kUnprivilegedUser), false,
		                                                    root + "/program-errors");
		StateWait::waitUntil([&] { return !fileText(started).empty(); }, std::chrono::milliseconds(10));
		ASSERT_FALSE(fileText(started).empty()) << "the installer never started\n" << errors();
		const pid_t installer = pid_t(std::stol(fileText(started)));
		::kill(child, signal);
		Outcome outcome = ProgramRunTesting::finishProgram(child, root + "/program-output", true);
		EXPECT_EQ(outcome.status, 255) << errors();
		EXPECT_EQ(outcome.output, "\nInstall Helper failed.");
		EXPECT_NE(errors().find("Shelfwright: Stopped by signal " + std::to_string(signal)), std::string::npos) << errors();
		EXPECT_NE(::kill(installer, 0), 0) << "the installer was left running";
		::kill(installer, SIGKILL);
	}

	std::ofstream(programs + "/pkexec", std::ios::trunc) << "#!/bin/sh\nexit 0\n";
	Outcome outcome = runKeepingErrors({"-installHelper"}, SHELFWRIGHT_PROGRAM, true, programs.c_str());
	EXPECT_EQ(outcome.status, 255) << errors();
	EXPECT_EQ(outcome.output, "\nInstall Helper failed.");
	EXPECT_NE(errors().find("The helper's installer pkexec ended with status 0, but " + root +
	                        "/Library/PrivilegedHelperTools/com.quillmark.CarvelLibraryInstallerHelper is not in place."),
	          std::string::npos)
	    << errors();
}

} // namespace Quillmark::WQD
