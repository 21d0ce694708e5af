// The Shelfwright program as an installer runs it, with the real helper behind its launcher:
// the helper admits the program because the test records it as the installed application for
// the run, as the installation does, so the peer check stays whole. Unattended installs register the given
// containers and move them to the destination the command line names, with the progress file
// and the exit status an installer watches; a deletion removes the installed twins of the given
// containers.

#include "ProgramRunSupport.h"

#include "helper/protocol/HelperProtocol.h"
#include "library/HelperClient.h"
#include "library/LockFile.h"
#include "library/PrivilegedHelper.h"
#include "library/tests/LibraryTestSupport.h"
#include "library/tests/support/ListJson.h"
#include "library/tests/support/OperationsFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Quillmark::ProgramRunTesting {

namespace unattendedrun_test {

LibraryFixtures::SoundContainer givenContainer(uint8 guid, const std::string& library, size_t payload = 4096)
{
	LibraryFixtures::SoundContainer container;
	container.guid = guid;
	container.library = library;
	container.payload = payload;
	return container;
}

class UnattendedRunTest : public LibraryTest::OperationsModelRoot
{
protected:
	void SetUp() override
	{
		OperationsModelRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		program = WQD::getRealPath(SHELFWRIGHT_PROGRAM);
	}

	// The helper admits the program for its run, and this test program again afterwards.
	Outcome run(const std::vector<std::string>& arguments, bool onDisplay = false)
	{
		recordClient(program);
		Outcome outcome = runProgram(program, arguments, root + "/program-output", nullptr, -1, onDisplay);
		recordClient();
		return outcome;
	}

	std::string programLog() const { return fileText(root + "/var/log/Shelfwright.log"); }

	// As run(), its standard error kept in errors().
	Outcome runKeepingErrors(const std::vector<std::string>& arguments)
	{
		recordClient(program);
		Outcome outcome = finishProgram(startProgram(program, arguments, root + "/program-output", nullptr, -1, false,
		                                             root + "/program-errors"),
		                                root + "/program-output", true);
		recordClient();
		return outcome;
	}
	std::string errors() const { return fileText(root + "/program-errors"); }

	// The "path" values of a content list, in its order, each read back as bytes; none for a text
	// that is no JSON document.
	static std::vector<std::string> listedPaths(const std::string& list)
	{
		std::vector<std::string> paths;
		ListJson::Value document;
		if(!ListJson::Reader(list).read(document))
			return paths;
		for(const ListJson::Value* archive : ListJson::listedArchives(document))
			if(const ListJson::Value* path = (*archive)["path"])
				paths.push_back(path->text);
		return paths;
	}

	static bool isFile(const std::string& path)
	{
		struct stat info;
		return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
	}

	std::string program;
};

} // namespace unattendedrun_test

using namespace unattendedrun_test;

TEST_F(UnattendedRunTest, AnUnattendedInstallRegistersAndMovesTheGivenContent)
{
	const std::string given = root + "/given";
	const std::vector<std::string> names{"strings1.kpxsound", "strings2.kpxsound", "brass.kpxsound"};
	const std::string one = LibraryFixtures::readBytes(write(given + "/" + names[0], givenContainer(0x41, "Given Strings")));
	write(given + "/" + names[1], givenContainer(0x42, "Given Strings"));
	write(given + "/" + names[2], givenContainer(0x43, "Given Brass"));
	const std::string destination = root + "/disk/Content";
	std::filesystem::create_directories(destination);
	const std::string progress = root + "/progress.txt";

	Outcome outcome = run({"-unattended", "-hide", "-moveto", destination, "-progressFile", progress, given});
	EXPECT_EQ(outcome.status, 0) << programLog();

	for(const std::string& name : names)
	{
		EXPECT_TRUE(isFile(destination + "/" + name)) << name << "\n" << programLog();
		EXPECT_FALSE(isFile(given + "/" + name)) << name << " was moved, not copied";
	}
	EXPECT_EQ(LibraryFixtures::readBytes(destination + "/" + names[0]), one);
	EXPECT_EQ(fileText(progress), "complete\n");

	// Registered where the program finds them again.
	rescan();
	WQDLibrary* strings = library("Given Strings");
	ASSERT_TRUE(strings) << programLog();
	std::map<std::string, WQDKPXSound*> containers = containersOf(*strings);
	ASSERT_EQ(containers.size(), 2u);
	EXPECT_EQ(containers[names[0]]->getFileLocation().getFilePath(), destination + "/" + names[0]);
	EXPECT_TRUE(library("Given Brass"));
}

// Folders named "x:" are ordinary folders: given content, the destination, the list's folder and
// the progress file's folder, each behind a "://" and with a "%41" after it, are the folders the
// run acts on, not the ones their text would name as URIs.
TEST_F(UnattendedRunTest, PathsThatReadLikeURIsAreTheFoldersTheyName)
{
	const std::string given = root + "/x:/y%41", destination = root + "/d:/e%41", lists = root + "/l:/m%41";
	const std::string name = "odd.kpxsound";
	write(given + "/" + name, givenContainer(0x44, "Odd Strings"));
	std::filesystem::create_directories(destination);
	std::filesystem::create_directories(lists);

	Outcome outcome = run({"-unattended", "-hide", "-moveto", root + "/d://e%41", "-progressFile", root + "/l://m%41/p?1.txt",
	                       "-createlist", root + "/l://m%41", root + "/x://y%41"});
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_TRUE(isFile(destination + "/" + name)) << programLog();
	EXPECT_FALSE(isFile(given + "/" + name));
	EXPECT_EQ(fileText(lists + "/p?1.txt"), "complete\n");
	EXPECT_NE(fileText(lists + "/contentlist.json").find("Odd Strings"), std::string::npos) << programLog();
	rescan();
	WQDLibrary* library = this->library("Odd Strings");
	ASSERT_TRUE(library) << programLog();
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library);
	ASSERT_EQ(containers.size(), 1u);
	EXPECT_EQ(containers[name]->getFileLocation().getFilePath(), destination + "/" + name);
}

// On an X server (the GUI move test starts one and runs this test there) the GTK platform's
// window, its main loop and its modal records take part: a move of given content and then a
// move of the library it registered, each with the main window up, start, end and end the run.
TEST_F(UnattendedRunTest, UnattendedMovesEndOnTheXServer)
{
	if(!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
		GTEST_SKIP() << "no X server: the GUI move test runs this one on its own";
	const std::string given = root + "/given";
	const std::string name = "strings1.kpxsound";
	const std::string bytes = LibraryFixtures::readBytes(write(given + "/" + name, givenContainer(0x61, "Shown Strings")));
	const std::string first = root + "/disk/Content";
	const std::string second = root + "/disk/Elsewhere";
	std::filesystem::create_directories(first);
	std::filesystem::create_directories(second);
	const std::string progress = root + "/progress.txt";

	Outcome outcome = run({"-unattended", "-autoclose", "-moveto", first, "-progressFile", progress, given}, true);
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_NE(programLog().find("Platform: GTK"), std::string::npos) << programLog();
	EXPECT_TRUE(isFile(first + "/" + name)) << programLog();
	EXPECT_FALSE(isFile(given + "/" + name));
	EXPECT_EQ(LibraryFixtures::readBytes(first + "/" + name), bytes);
	EXPECT_EQ(fileText(progress), "complete\n");

	std::filesystem::remove(progress);
	outcome = run({"-unattended", "-autoclose", "-movelibrary", "Shown Strings", second, "-progressFile", progress}, true);
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_TRUE(isFile(second + "/" + name)) << programLog();
	EXPECT_FALSE(isFile(first + "/" + name));
	EXPECT_EQ(LibraryFixtures::readBytes(second + "/" + name), bytes);
	EXPECT_EQ(fileText(progress), "complete\n");
}

namespace unattendedrun_test {

// The GUI probe's answer: its exit status and the pixels it reported ("pixel X Y RRGGBB").
struct ProbeShot
{
	int status = -1;
	std::string output;
	std::map<std::pair<int, int>, uint32> pixels;

	// The pixel's colour, or a value no pixel has when the probe did not report it.
	uint32 at(int x, int y) const
	{
		auto found = pixels.find({x, y});
		return found == pixels.end() ? 0xFF000000u : found->second;
	}
};

// Runs the probe on the main window with the arguments after the screenshot's path, its answer
// written to the given file.
ProbeShot probeMainWindow(const std::string& screenshot, const std::vector<std::string>& arguments,
                          const std::string& answer)
{
	std::vector<std::string> all{"Shelfwright", screenshot};
	all.insert(all.end(), arguments.begin(), arguments.end());
	Outcome outcome = runProgram(SHELFWRIGHT_GUI_PROBE, all, answer, nullptr, -1, true);
	ProbeShot shot;
	shot.status = outcome.status;
	shot.output = outcome.output;
	std::istringstream lines(outcome.output);
	std::string word;
	int x = 0, y = 0;
	std::string colour;
	for(std::string line; std::getline(lines, line);)
	{
		std::istringstream fields(line);
		if(fields >> word >> x >> y >> colour && word == "pixel")
			shot.pixels[{x, y}] = uint32(std::stoul(colour, nullptr, 16));
	}
	return shot;
}

void addPixel(std::vector<std::string>& arguments, int x, int y)
{
	arguments.insert(arguments.end(), {"--pixel", std::to_string(x), std::to_string(y)});
}

// Ends the started program when the test ends before it.
struct StartedProgramEnd
{
	pid_t program = -1;

	~StartedProgramEnd()
	{
		if(program > 0)
		{
			::kill(program, SIGKILL);
			::waitpid(program, nullptr, 0);
		}
	}
};

std::string hexColour(uint32 colour)
{
	char text[8];
	std::snprintf(text, sizeof text, "%06X", unsigned(colour & 0xFFFFFF));
	return text;
}

} // namespace unattendedrun_test

// On an X server (the GUI progress test starts one and runs this test there) a library's move
// shows on its line: the line's progress bar appears with its empty track, its filled part
// grows while the containers go one after another, and the bar is gone when the move has
// ended; the other line never shows one. The library's containers lie on a second volume, so
// that each is copied (not renamed) to the destination, and the helper's copies are held until
// the window has shown each stage: however fast or slow the machine copies, the window shows
// the move at every stage the test looks at.
TEST_F(UnattendedRunTest, AMovingLineShowsItsProgressOnTheXServer)
{
	if(!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
		GTEST_SKIP() << "no X server: the GUI progress test runs this one on its own";
	const char* kept = std::getenv("SHELFWRIGHT_SCREENSHOTS");
	const std::string screenshots = kept && *kept ? kept : root + "/screenshots";
	std::filesystem::create_directories(screenshots);

	// The helper copies the containers one after another, each taking its place whole, so the
	// line's bar moves on in steps of a twelfth.
	constexpr int kContainers = 12;
	copyHold = std::make_unique<HelperTest::CopyHold>();
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	const std::string held = volume + "/Held Strings";
	if(!copyHold->start(held))
		GTEST_SKIP() << "the system holds no copy of the helper's for the test";
	std::vector<std::string> files;
	for(int i = 0; i < kContainers; i++)
	{
		LibraryFixtures::SoundContainer container = givenContainer(0x70, "Held Strings");
		container.serial = uint32(i + 1);
		files.push_back(write(held + "/Part " + std::to_string(i) + ".kpxsound", container));
	}
	files.push_back(write("disk/Winds/Winds.kpxsound", givenContainer(0x6F, "Small Winds")));
	registerAndScan(files);
	ASSERT_FALSE(HasFatalFailure());
	const std::string destination = root + "/disk/Moved";
	std::filesystem::create_directories(destination);

	recordClient(program);
	const pid_t shelfwright = startProgram(program, {"-movelibrary", "Held Strings", destination},
	                                       root + "/program-output", nullptr, -1, true);
	ASSERT_GT(shelfwright, 0);
	StartedProgramEnd cleanup;
	cleanup.program = shelfwright;
	auto shoot = [&](const std::string& name, const std::vector<std::string>& arguments) {
		return probeMainWindow(screenshots + "/shelfwright-progress-" + name + ".png", arguments, root + "/probe-answer");
	};

	// A bar above the window's view (a menu bar) moves the skin's drawing down: the header's
	// accent line, 54 pixels below the view's top, tells by how much, once the window is drawn.
	std::vector<std::string> column{"--at-once", "--keep"};
	for(int y = 40; y <= 100; y++)
		addPixel(column, 3, y);
	ProbeShot first;
	int top = -1;
	StateWait::waitUntil([&] {
		first = shoot("first", column);
		for(int y = 40; y <= 100 && top < 0; y++)
			if(first.at(3, y) == 0x2F6FD0)
				top = y - 54;
		return top >= 0 || first.status != 0;
	}, std::chrono::milliseconds(50));
	// The lines are sorted by name, "Held Strings" first; each line is 72 pixels high below the
	// 56 of the header. Its bar lies 40 pixels below its top, right of the size: a frame of 156
	// by 14 around the track, on which the percentage is written at the left, clear of the
	// track's bottom row.
	const int line0 = top + 56, line1 = line0 + 72;
	const int barLeft = 420, barRight = barLeft + 155, barTop = line0 + 40, barBottom = barTop + 13;
	const int trackLeft = barLeft + 1, trackRight = barRight - 1;
	const int row = barBottom - 1;
	// The line's ground beside the bar, and the same places of the second line.
	const int beside = barRight + 4;
	auto barPixels = [&](std::vector<std::string> arguments) {
		for(int x = barLeft; x <= barRight; x++)
			addPixel(arguments, x, row);
		for(int y : {barTop, barTop + 6, barBottom})
			for(int x : {barLeft, barLeft + 2, barLeft + 100})
				addPixel(arguments, x, y);
		addPixel(arguments, beside, row);
		addPixel(arguments, barLeft + 100, line1 + 40 + 12);
		addPixel(arguments, beside, line1 + 40 + 12);
		addPixel(arguments, 760, top + 680);
		addPixel(arguments, 716, line1 + 38);
		return arguments;
	};
	// The filled part: from the track's left end to the last pixel of the fill's colour. The
	// percentage, written over the bar's left end in the skin's font, reaches into every row of
	// the track: its glyphs and their smoothed edges are passed over.
	constexpr int kPercentageWidth = 40;
	auto near = [](uint32 a, uint32 b) {
		for(int shift : {16, 8, 0})
			if(std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
				return false;
		return true;
	};
	auto filled = [&](const ProbeShot& shot, uint32 fill) {
		int width = 0;
		for(int x = trackLeft; x <= trackRight; x++)
			if(near(shot.at(x, row), fill))
				width = x - trackLeft + 1;
		return width;
	};
	auto underPercentage = [&](int x) { return x < trackLeft + kPercentageWidth; };
	auto report = [&](const ProbeShot& shot) {
		return shot.output + "\n" + fileText(root + "/program-output") + programLog();
	};
	ASSERT_GE(top, 0) << "no accent line below the header\n" << report(first);

	// The move starts once the scan has listed the libraries: the bar shows its frame in the
	// separators' grey and its empty white track, up to its right end.
	const uint32 frame = 0xD6DBE4, track = 0xFFFFFF, fill = 0x8FB4EC;
	// The probe's wait for a pixel ("--until" or "--until-not"), with what it does last.
	auto waitFor = [](const char* how, int x, int y, uint32 colour, const char* last) {
		return std::vector<std::string>{"--at-once", how, std::to_string(x), std::to_string(y), hexColour(colour), last};
	};
	auto until = [&waitFor](int x, int y, uint32 colour, const char* last) {
		return waitFor("--until", x, y, colour, last);
	};
	// The move has begun, and the helper holds its first copy.
	ASSERT_TRUE(copyHold->waitUntilHolding()) << programLog();
	ProbeShot shown = shoot("shown", barPixels(until(trackRight, row, track, "--keep")));
	ASSERT_EQ(shown.status, 0) << "the moving line showed no progress bar\n" << report(shown);
	const uint32 ground = shown.at(beside, row);
	for(int y : {barTop, barTop + 6, barBottom})
		EXPECT_EQ(shown.at(barLeft, y), frame) << "the bar's left edge at " << y;
	EXPECT_EQ(shown.at(barRight, row), frame) << "the bar's right edge";
	EXPECT_EQ(shown.at(barLeft + 100, barTop), frame) << "the bar's top edge";
	EXPECT_EQ(shown.at(barLeft + 100, barBottom), frame) << "the bar's bottom edge";
	EXPECT_NE(ground, frame);
	EXPECT_EQ(shown.at(barLeft + 100, line1 + 52), shown.at(beside, line1 + 52)) << "the line not moving shows a bar";

	// The first four containers arrive: the track fills from its left end, a third of it at most.
	copyHold->allow(4);
	ProbeShot filling = shoot("filling", barPixels(until(trackLeft, row, fill, "--keep")));
	ASSERT_EQ(filling.status, 0) << "the bar never filled\n" << report(filling);
	const int part = filled(filling, fill);
	ASSERT_LE(part, (trackRight - trackLeft + 1) / 3 + 1) << "the bar filled beyond the containers that arrived\n"
	                                                      << report(filling);
	for(int x = trackLeft + part; x <= trackRight; x++)
		if(!underPercentage(x))
			ASSERT_EQ(filling.at(x, row), track) << "x " << x << ": the bar's empty part is not its track";
	EXPECT_EQ(filling.at(barLeft, row), frame);
	EXPECT_EQ(filling.at(barRight, row), frame);

	// Four more arrive: the filled part grows to two thirds of the track, short of its end.
	copyHold->allow(8);
	const int twoThirds = 2 * (trackRight - trackLeft + 1) / 3;
	ProbeShot grown = shoot("grown", barPixels(until(trackLeft + twoThirds - 2, row, fill, "--keep")));
	ASSERT_EQ(grown.status, 0) << "the bar did not grow\n" << report(grown);
	EXPECT_GT(filled(grown, fill), part);
	EXPECT_LE(filled(grown, fill), twoThirds + 1);
	EXPECT_EQ(grown.at(trackRight, row), track);
	EXPECT_EQ(grown.at(barLeft, row), frame);
	EXPECT_EQ(grown.at(barRight, row), frame);

	// The move ends: the bar is gone, frame and all, the line's ground where it was.
	copyHold->allowAll();
	ProbeShot done = shoot("done", barPixels(until(trackLeft, row, ground, "--keep")));
	ASSERT_EQ(done.status, 0) << "the bar stayed after the move\n" << report(done);
	for(int x = barLeft; x <= barRight; x++)
		ASSERT_EQ(done.at(x, row), ground) << "x " << x << ": the bar was left over after the move";
	for(int y : {barTop, barTop + 6, barBottom})
		EXPECT_EQ(done.at(barLeft + 2, y), ground) << "the bar's left end was left over at " << y;

	// Then the overall progress leaves the footer, and the line's Move and Delete buttons are
	// enabled again: drawn as those of the other line, which were enabled all along. The
	// window's close ends the program.
	const int footerBar = top + 680, footerX = 406, moveX = 716, deleteX = 784, buttonY = 38;
	const uint32 footer = shown.at(760, footerBar);
	ProbeShot idle = shoot("idle", waitFor("--until", footerX, footerBar, footer, "--keep"));
	ASSERT_EQ(idle.status, 0) << "the overall progress stayed in the footer after the move\n" << report(idle);
	std::vector<std::string> buttons = waitFor("--until", moveX, line0 + buttonY, shown.at(moveX, line1 + buttonY), "--gone");
	for(int x : {moveX, deleteX})
		for(int line : {line0, line1})
			addPixel(buttons, x, line + buttonY);
	ProbeShot enabled = shoot("enabled", buttons);
	ASSERT_EQ(enabled.status, 0) << "the line's Move button stayed disabled, or the window did not close\n"
	                             << report(enabled);
	EXPECT_EQ(enabled.at(deleteX, line0 + buttonY), enabled.at(deleteX, line1 + buttonY)) << "the Delete button";
	Outcome outcome = finishProgram(shelfwright, root + "/program-output", true);
	cleanup.program = -1;
	recordClient();
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_NE(programLog().find("Platform: GTK"), std::string::npos) << programLog();
	for(int i = 0; i < kContainers; i++)
	{
		const std::string name = "Part " + std::to_string(i) + ".kpxsound";
		EXPECT_TRUE(isFile(destination + "/" + name)) << name << "\n" << programLog();
		EXPECT_FALSE(isFile(held + "/" + name)) << name;
	}
}

// On an X server (the GUI hidden-run test runs this one there): a hidden run whose registration
// fails shows its report alert on the display as the window's run shows it, its message with the
// list of what failed below it, pixel for pixel, and its answer ends the run; the hidden run
// loads GTK for that alert only.
TEST_F(UnattendedRunTest, AHiddenRunsReportAlertOnTheXServerIsTheWindowRunsAlert)
{
	if(!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
		GTEST_SKIP() << "no X server: the GUI hidden-run test runs this one on its own";
	const char* kept = std::getenv("SHELFWRIGHT_SCREENSHOTS");
	const std::string screenshots = kept && *kept ? kept : root + "/screenshots";
	std::filesystem::create_directories(screenshots);
	const ReadOnlyRegistrations readOnly(registrationFolder());
	if(!readOnly.mounted)
		GTEST_SKIP() << "no private mount namespace with a read-only volume: " << std::strerror(errno);
	restartLauncher({});
	ASSERT_FALSE(HasFatalFailure());
	const std::string given = root + "/given";
	// More than the alert's list shows at once: it scrolls.
	constexpr int kContainers = 70;
	for(int i = 0; i < kContainers; i++)
	{
		LibraryFixtures::SoundContainer container = givenContainer(0x61, "Given Strings");
		container.serial = uint32(i + 1);
		write(given + "/part " + std::to_string(100 + i) + ".kpxsound", container);
	}

	// The alert's client area, every sixth pixel.
	std::vector<std::string> grid;
	for(int y = 0; y < 1000; y += 6)
		for(int x = 0; x < 600; x += 6)
			addPixel(grid, x, y);
	auto look = [&](const std::string& shot, std::vector<std::string> actions) {
		std::vector<std::string> all{"Error", screenshots + "/shelfwright-report-" + shot + ".png"};
		all.insert(all.end(), grid.begin(), grid.end());
		all.insert(all.end(), actions.begin(), actions.end());
		const Outcome probe = runProgram(SHELFWRIGHT_GUI_PROBE, all, root + "/probe-answer", nullptr, -1, true);
		ProbeShot seen;
		seen.status = probe.status;
		std::istringstream lines(probe.output);
		for(std::string line; std::getline(lines, line);)
		{
			std::istringstream fields(line);
			std::string word, colour;
			int x = 0, y = 0;
			if(fields >> word >> x >> y && word == "size")
				seen.output = line;
			else if(word == "pixel" && fields >> colour)
				seen.pixels[{x, y}] = uint32(std::stoul(colour, nullptr, 16));
		}
		return seen;
	};
	struct Shown
	{
		ProbeShot first, scrolled;
		Outcome outcome;
		std::string log;
	};
	// The alert as it opens; a click on its list's scroll bar below the thumb pages the list on,
	// and Return answers it.
	auto show = [&](const std::string& name, std::vector<std::string> arguments) {
		arguments.push_back(given);
		std::filesystem::remove(root + "/var/log/Shelfwright.log");
		recordClient(program);
		Shown shown;
		const pid_t shelfwright = startProgram(program, arguments, root + "/program-output", nullptr, -1, true);
		shown.first = look(name, {"--click", "341", "850", "--keep"});
		shown.scrolled = look(name + "-scrolled", {"--key", "Return"});
		shown.outcome = finishProgram(shelfwright, root + "/program-output", true);
		recordClient();
		shown.log = programLog();
		return shown;
	};
	auto differing = [](const ProbeShot& one, const ProbeShot& other) {
		std::string first;
		size_t count = 0;
		for(const auto& [where, colour] : one.pixels)
			if(other.at(where.first, where.second) != colour && count++ == 0)
				first = " first at " + std::to_string(where.first) + "," + std::to_string(where.second);
		return std::to_string(count) + first;
	};
	const Shown window = show("window", {"-unattended", "-autoclose", "-nocopy"});
	const Shown hidden = show("hidden", {"-unattended", "-hide", "-nocopy"});

	ASSERT_EQ(window.first.status, 0) << "the window's run showed no report alert\n" << window.log;
	EXPECT_NE(window.log.find("Platform: GTK"), std::string::npos) << window.log;
	ASSERT_EQ(hidden.first.status, 0) << "the hidden run showed no report alert\n" << hidden.log;
	EXPECT_EQ(hidden.scrolled.status, 0);
	EXPECT_NE(hidden.log.find("Platform: headless (hidden; alerts on the display)"), std::string::npos) << hidden.log;
	EXPECT_NE(hidden.log.find("Platform: the GTK module is loaded for an alert"), std::string::npos) << hidden.log;
	// Both runs failed their registration, and the answer ended each.
	for(const Shown* run : {&window, &hidden})
	{
		EXPECT_EQ(run->outcome.status, 1) << run->log;
		EXPECT_NE(run->log.find("Cannot register the following KPX Sounds:"), std::string::npos) << run->log;
	}
	EXPECT_EQ(hidden.first.output, window.first.output) << "the alerts differ in size";
	EXPECT_EQ(differing(window.first, hidden.first), "0") << "the hidden run's alert differs from the window's";
	EXPECT_NE(differing(window.first, window.scrolled), "0") << "the click did not scroll the window's list";
	EXPECT_EQ(differing(window.scrolled, hidden.scrolled), "0") << "the hidden run's list scrolled otherwise";
	for(int i = 0; i < kContainers; i++)
		EXPECT_TRUE(isFile(given + "/part " + std::to_string(100 + i) + ".kpxsound")) << i;
}

// On an X server: while a hidden run's alert waits on the display for its answer, the run goes on
// as it does under the window's alerts, its timers and posted work included: the progress file
// tells that the move whose failure the alert reports has ended.
TEST_F(UnattendedRunTest, AHiddenRunGoesOnWhileItsAlertOnTheXServerWaits)
{
	if(!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
		GTEST_SKIP() << "no X server: the GUI hidden-run test runs this one on its own";
	const ReadOnlyRegistrations readOnly(registrationFolder());
	if(!readOnly.mounted)
		GTEST_SKIP() << "no private mount namespace with a read-only volume: " << std::strerror(errno);
	restartLauncher({});
	ASSERT_FALSE(HasFatalFailure());
	const char* kept = std::getenv("SHELFWRIGHT_SCREENSHOTS");
	const std::string screenshots = kept && *kept ? kept : root + "/screenshots";
	std::filesystem::create_directories(screenshots);
	const std::string given = root + "/given", progress = root + "/progress.txt";
	write(given + "/a.kpxsound", givenContainer(0x61, "Given Strings"));

	recordClient(program);
	const pid_t shelfwright = startProgram(program, {"-unattended", "-hide", "-moveto", "default", "-progressFile", progress, given},
	                                       root + "/program-output", nullptr, -1, true);
	StartedProgramEnd cleanup;
	cleanup.program = shelfwright;
	const Outcome seen = runProgram(SHELFWRIGHT_GUI_PROBE, {"Error", screenshots + "/shelfwright-hidden-move-alert.png", "--keep"}, root + "/probe-answer",
	                                nullptr, -1, true);
	ASSERT_EQ(seen.status, 0) << "the hidden run showed no alert\n" << programLog();
	// The progress file comes to its end while the alert waits (its timer ticks ten times a second).
	StateWait::waitUntil([&] { return fileText(progress) == "complete\n"; }, std::chrono::milliseconds(20));
	const std::string whileShown = fileText(progress);
	const Outcome answered = runProgram(SHELFWRIGHT_GUI_PROBE, {"Error", root + "/answered.png", "--key", "Return"},
	                                    root + "/probe-answer", nullptr, -1, true);
	const Outcome outcome = finishProgram(shelfwright, root + "/program-output", true);
	cleanup.program = -1;
	recordClient();
	EXPECT_EQ(whileShown, "complete\n") << "the run stood still while its alert waited\n" << programLog();
	EXPECT_EQ(answered.status, 0);
	EXPECT_EQ(outcome.status, 1) << programLog();
	EXPECT_NE(programLog().find("Platform: the GTK module is loaded for an alert"), std::string::npos) << programLog();
	EXPECT_TRUE(isFile(given + "/a.kpxsound"));
}

TEST_F(UnattendedRunTest, AFullDestinationFailsTheRunAndLosesNothing)
{
	useSecondVolume(256 * 1024);
	ASSERT_FALSE(HasFatalFailure());
	const std::string given = root + "/given";
	std::map<std::string, std::string> bytes;
	for(uint8 i = 0; i < 3; i++)
	{
		const std::string name = "large" + std::to_string(i) + ".kpxsound";
		bytes[name] = LibraryFixtures::readBytes(write(given + "/" + name, givenContainer(uint8(0x51 + i), "Given Large", 160 * 1024)));
	}
	const std::string progress = root + "/progress.txt";

	Outcome outcome = run({"-unattended", "-hide", "-moveto", volume, "-progressFile", progress, given});
	EXPECT_EQ(outcome.status, 1) << programLog();
	EXPECT_NE(programLog().find("FAILED"), std::string::npos) << programLog();

	// Every container is whole at its source or at the destination, and at one of them at least.
	for(const auto& [name, content] : bytes)
	{
		const bool atSource = isFile(given + "/" + name);
		const bool atDestination = isFile(volume + "/" + name);
		EXPECT_TRUE(atSource || atDestination) << name;
		if(atSource)
			EXPECT_EQ(LibraryFixtures::readBytes(given + "/" + name), content) << name;
		if(atDestination)
			EXPECT_EQ(LibraryFixtures::readBytes(volume + "/" + name), content) << name;
	}
	EXPECT_EQ(fileText(progress), "complete\n");
}

TEST_F(UnattendedRunTest, TheDeletionRemovesExactlyTheInstalledTwins)
{
	std::string a = write("disk/installed/a.kpxsound", givenContainer(1, "Strings"));
	std::string b = write("disk/installed/b.kpxsound", givenContainer(2, "Strings"));
	registerAndScan({a, b});
	// The given folder holds a copy of the first and a container installed nowhere, which the run
	// names: nothing was deleted for it.
	const std::string given = root + "/given";
	write(given + "/a-copy.kpxsound", givenContainer(1, "Strings"));
	write(given + "/new.kpxsound", givenContainer(9, "New"));

	Outcome outcome = run({"-delete", given});
	EXPECT_EQ(outcome.status, 1) << programLog();
	EXPECT_NE(programLog().find("FAILED: '" + given + "/new.kpxsound' is installed nowhere; nothing was deleted for it."),
	          std::string::npos)
	    << programLog();
	EXPECT_FALSE(isFile(a)) << programLog();
	EXPECT_TRUE(isFile(b));
	EXPECT_TRUE(isFile(given + "/a-copy.kpxsound")) << "the given files stay";
	EXPECT_TRUE(isFile(given + "/new.kpxsound"));
}

// A deletion of given content that is installed nowhere deletes nothing for it and says so for
// each such path, and the run fails; the paths whose content is installed are deleted as ever.
TEST_F(UnattendedRunTest, ADeletionSaysOfEachGivenPathThatNothingOfItIsInstalled)
{
	const std::string installed = write("disk/installed/a.kpxsound", givenContainer(1, "Strings"));
	const std::string installedToo = write("disk/installed/b.kpxsound", givenContainer(2, "Strings"));
	registerAndScan({installed, installedToo});
	ASSERT_FALSE(HasFatalFailure());
	const std::string lone = write(root + "/given/lone/new.kpxsound", givenContainer(9, "New"));
	const std::string folder = root + "/given/folder";
	write(folder + "/other.kpxsound", givenContainer(8, "Other"));
	const std::string copy = write(root + "/given/copy/a.kpxsound", givenContainer(1, "Strings"));
	// Installed in part: of a library installed, one container installed nowhere.
	const std::string partly = root + "/given/partly";
	write(partly + "/b.kpxsound", givenContainer(2, "Strings"));
	const std::string nowhere = write(partly + "/c.kpxsound", givenContainer(3, "Strings"));

	Outcome outcome = runKeepingErrors({"-delete", lone, folder, copy, partly});
	EXPECT_EQ(outcome.status, 1) << programLog();
	EXPECT_EQ(errors(), "Shelfwright: FAILED: nothing of '" + lone + "' is installed; nothing was deleted for it.\n"
	                    "Shelfwright: FAILED: nothing of '" + folder + "' is installed; nothing was deleted for it.\n"
	                    "Shelfwright: FAILED: '" + nowhere + "' is installed nowhere; nothing was deleted for it.\n");
	EXPECT_FALSE(isFile(installed)) << programLog();
	EXPECT_FALSE(isFile(installedToo)) << programLog();
	for(const std::string& given : {lone, folder + "/other.kpxsound", copy, partly + "/b.kpxsound", nowhere})
		EXPECT_TRUE(isFile(given)) << given;

	// Once the twin is gone, the copy that named it names nothing installed either.
	outcome = runKeepingErrors({"-delete", copy});
	EXPECT_EQ(outcome.status, 1) << programLog();
	EXPECT_EQ(errors(), "Shelfwright: FAILED: nothing of '" + copy + "' is installed; nothing was deleted for it.\n");
}

// A deletion of several libraries tries every one of them: a library on a volume mounted
// read-only stays, the libraries after it go all the same, and the run fails saying how many
// went and stayed and why each that stayed did. A container whose name is as long as a name may
// be goes to the trash under a name that the trash can hold.
TEST_F(UnattendedRunTest, ADeletionOfManyLibrariesTriesEachAndCountsWhatWentAndWhatStayed)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a library that cannot be deleted needs a volume of its own to mount read-only";
	const std::string given = root + "/given", longName = std::string(246, 'd') + ".kpxsound";
	std::vector<std::string> installed, gone, kept;
	uint8 guid = 0x31;
	for(const std::string library : {"A Strings", "B Strings", "C Strings", "D Strings"})
		for(int i = 0; i < 2; i++, guid++)
		{
			const bool locked = library[0] == 'C';
			const std::string name = library[0] == 'D' && i == 1 ? longName : library.substr(0, 1) + std::to_string(i) + ".kpxsound";
			installed.push_back(write((locked ? volume + "/locked/" : root + "/disk/installed/") + name, givenContainer(guid, library)));
			(locked ? kept : gone).push_back(installed.back());
			write(given + "/copy" + std::to_string(guid) + ".kpxsound", givenContainer(guid, library));
		}
	registerAndScan(installed);
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

	Outcome outcome = runKeepingErrors({"-delete", given});
	::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT, nullptr);
	EXPECT_EQ(outcome.status, 1) << programLog();
	for(const std::string& path : gone)
		EXPECT_FALSE(isFile(path)) << path << "\n" << errors();
	for(const std::string& path : kept)
		EXPECT_TRUE(isFile(path)) << path;
	std::string said = "Shelfwright: FAILED to delete 2 of 8 installed containers (6 went to the trash); what is not in a "
	                   "trash stays where it was.\n";
	for(const std::string& path : kept)
		said += "Shelfwright: no trash takes '" + path + "': its volume is mounted read-only\n";
	EXPECT_EQ(errors(), said);
	// The long name lies in the trash, cut short to leave room for its info file's name.
	bool trashed = false;
	for(const auto& entry : std::filesystem::recursive_directory_iterator(root))
		trashed = trashed || (entry.path().filename() == std::string(236, 'd') + ".kpxsound" &&
		                      entry.path().parent_path().filename() == "files");
	EXPECT_TRUE(trashed);
	rescan();
	EXPECT_FALSE(library("A Strings"));
	EXPECT_FALSE(library("B Strings"));
	EXPECT_TRUE(library("C Strings"));
	EXPECT_FALSE(library("D Strings"));
}

// A container's own path names its library alone: the other libraries in its folder (another
// maker's, another user's) are not its library and stay, registered.
TEST_F(UnattendedRunTest, TheDeletionOfAContainersPathTakesOnlyItsLibrary)
{
	const std::string folder = root + "/disk/shared";
	const std::string named = write(folder + "/strings-1.kpxsound", givenContainer(1, "Strings"));
	const std::string sibling = write(folder + "/strings-2.kpxsound", givenContainer(2, "Strings"));
	const std::string winds = write(folder + "/winds.kpxsound", givenContainer(3, "Winds"));
	LibraryFixtures::SoundContainer theirs = givenContainer(4, "Their Pads");
	theirs.manufacturer = "Other Maker";
	const std::string pads = write(folder + "/pads.kpxsound", theirs);
	ASSERT_EQ(::chown(pads.c_str(), LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);
	registerAndScan({named, sibling, winds, pads});
	ASSERT_FALSE(HasFatalFailure());

	Outcome outcome = run({"-delete", named});
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_FALSE(isFile(named)) << programLog();
	EXPECT_FALSE(isFile(sibling)) << "the named container's library goes whole";
	EXPECT_TRUE(isFile(winds)) << programLog();
	EXPECT_TRUE(isFile(pads)) << programLog();
	rescan();
	EXPECT_FALSE(library("Strings"));
	EXPECT_TRUE(library("Winds"));
	EXPECT_TRUE(library("Their Pads"));
}

// A run that installs nothing, or not all it was given, ends with status 1 and says why on
// standard error and in the log; what it was given stays where it was.
TEST_F(UnattendedRunTest, ARunThatInstallsNothingFailsAndSaysWhy)
{
	const std::string given = root + "/given";
	const std::string destination = root + "/disk/Content";
	struct Case
	{
		const char* name;
		std::vector<std::string> arguments;
		const char* reason;
		bool launcherDown = false;
		// Lines standard error holds besides, each container that failed with why.
		std::vector<std::string> named = {};
	};
	const std::vector<Case> cases = {
	    {"unknown library", {"-movelibrary", "No Such Library", destination}, "FAILED library lookup for: No Such Library"},
	    {"unknown library, missing folder", {"-movelibrary", "No Such Library", root + "/disk/Missing"},
	     "FAILED library lookup for: No Such Library"},
	    {"empty destination", {"-moveto", "", given}, "The option -moveto is given an empty path"},
	    {"given at the destination", {"-moveto", given, given}, "FAILED: 2 given containers lie at the destination unregistered"},
	    {"no helper", {"-moveto", destination, given}, "FAILED to register 2 of 2 given containers", true,
	     {"\n  '" + given + "/a.kpxsound': the privileged helper is not available",
	      "\n  '" + given + "/b.kpxsound': the privileged helper is not available"}},
	};
	for(const Case& entry : cases)
	{
		std::filesystem::remove_all(given);
		std::filesystem::remove(root + "/var/log/Shelfwright.log");
		write(given + "/a.kpxsound", givenContainer(0x21, "Given Strings"));
		write(given + "/b.kpxsound", givenContainer(0x22, "Given Strings"));
		std::filesystem::create_directories(destination);
		if(entry.launcherDown)
			stopLauncher();
		std::vector<std::string> arguments{"-unattended", "-hide"};
		arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
		const std::string errors = root + "/program-errors";
		recordClient(program);
		const Outcome outcome = finishProgram(
		    startProgram(program, arguments, root + "/program-output", nullptr, -1, false, errors), root + "/program-output", true);
		recordClient();
		EXPECT_EQ(outcome.status, 1) << entry.name << "\n" << programLog();
		EXPECT_NE(programLog().find(entry.reason), std::string::npos) << entry.name << "\n" << programLog();
		EXPECT_NE(fileText(errors).find(std::string("Shelfwright: ") + entry.reason), std::string::npos)
		    << entry.name << "\n" << fileText(errors);
		for(const std::string& line : entry.named)
			EXPECT_NE(fileText(errors).find(line), std::string::npos) << entry.name << "\n" << fileText(errors);
		EXPECT_TRUE(isFile(given + "/a.kpxsound") && isFile(given + "/b.kpxsound")) << entry.name;
		EXPECT_TRUE(std::filesystem::is_empty(destination)) << entry.name;
	}
}

// Standard error holds what failed and why, and nothing else: a helper an earlier (killed) run
// left running is stopped without a word there, and the log names a destination whose name holds
// control characters escaped, on every line.
TEST_F(UnattendedRunTest, ARunThatSucceedsSaysNothingOnStandardErrorAndItsLogEscapesTheDestination)
{
	const std::string given = root + "/given", plain = root + "/disk/Content", odd = root + "/disk/Odd\nappCommands: forged\x01";
	const struct
	{
		const char* what;
		std::string destination;
		bool helperLeftRunning;
		std::string logged;
	} cases[] = {
	    {"a helper an earlier run left running", plain, true, "path:" + plain + "\n"},
	    {"control characters in the destination", odd, false, "path:" + root + "/disk/Odd\\nappCommands: forged\\x01\n"},
	};
	const std::string installed = HelperPaths::systemPath(HelperProtocol::kInstalledProgramPath);
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		std::filesystem::remove_all(given);
		std::filesystem::remove(root + "/var/log/Shelfwright.log");
		write(given + "/a.kpxsound", givenContainer(uint8(entry.helperLeftRunning ? 0x3A : 0x3B), entry.what));
		std::filesystem::create_directories(entry.destination);
		// A process of the installed helper's program, as one left by a run that was killed.
		pid_t left = -1;
		if(entry.helperLeftRunning)
		{
			std::filesystem::copy_file(installed, installed + ".kept", std::filesystem::copy_options::overwrite_existing);
			std::filesystem::copy_file("/bin/sleep", installed, std::filesystem::copy_options::overwrite_existing);
			left = ::fork();
			if(left == 0)
			{
				::execl(installed.c_str(), installed.c_str(), "30", static_cast<char*>(nullptr));
				::_exit(121);
			}
			StateWait::waitUntil([&] { return WQD::isHelperRunning(int32(left)); }, std::chrono::milliseconds(10));
			ASSERT_TRUE(WQD::isHelperRunning(int32(left)));
		}
		Outcome outcome = runKeepingErrors({"-unattended", "-hide", "-moveto", entry.destination, given});
		if(left > 0)
		{
			::kill(left, SIGKILL);
			::waitpid(left, nullptr, 0);
			std::filesystem::rename(installed + ".kept", installed);
		}
		EXPECT_EQ(outcome.status, 0) << programLog();
		EXPECT_EQ(errors(), "");
		EXPECT_TRUE(isFile(entry.destination + "/a.kpxsound")) << programLog();
		const std::string log = programLog();
		EXPECT_NE(log.find("appCommands: ask:0, default:0, user default:0, " + entry.logged), std::string::npos) << log;
		EXPECT_EQ(log.find('\x01'), std::string::npos) << log;
	}
}

// A move onto a read-only volume fails with the reason on standard error, also where the move
// was to make its folder there.
TEST_F(UnattendedRunTest, AMoveOntoAReadOnlyVolumeSaysWhyItFailed)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "no private mount to make read-only";
	std::filesystem::create_directories(volume + "/Existing");
	ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
	const std::string source = write("disk/Old/fixed.kpxsound", givenContainer(0x3C, "Fixed Strings"));
	registerAndScan({source});
	ASSERT_FALSE(HasFatalFailure());
	for(const std::string& destination : {volume + "/Existing", volume + "/New/Strings"})
	{
		SCOPED_TRACE(destination);
		Outcome outcome = runKeepingErrors({"-unattended", "-hide", "-movelibrary", "Fixed Strings", destination});
		EXPECT_EQ(outcome.status, 1) << programLog();
		EXPECT_NE(errors().find("Shelfwright: Move '" + source + "' to '" + destination +
		                        "' failed!\nThe destination cannot be written.\n"),
		          std::string::npos)
		    << errors();
		EXPECT_TRUE(isFile(source));
	}
}

// A library moved into a folder that does not exist yet: the move makes it, as for "-moveto".
TEST_F(UnattendedRunTest, ALibraryMovesIntoAFolderTheMoveMakes)
{
	registerAndScan({write("disk/Old/a.kpxsound", givenContainer(0x25, "Moving Strings")),
	                 write("disk/Old/b.kpxsound", givenContainer(0x26, "Moving Strings"))});
	ASSERT_FALSE(HasFatalFailure());
	const std::string destination = root + "/disk/New/Strings";

	Outcome outcome = run({"-unattended", "-hide", "-movelibrary", "Moving Strings", destination});
	EXPECT_EQ(outcome.status, 0) << programLog();
	rescan();
	WQDLibrary* strings = library("Moving Strings");
	ASSERT_TRUE(strings) << programLog();
	std::map<std::string, WQDKPXSound*> containers = containersOf(*strings);
	EXPECT_EQ(containers.size(), 2u);
	for(const auto& [name, container] : containers)
	{
		EXPECT_EQ(container->getFileLocation().getFilePath(), destination + "/" + name) << programLog();
		EXPECT_TRUE(isFile(destination + "/" + name));
	}
}

// A name the content brings may hold any character: a line feed in it would start a line of its
// own in the log, and a script reading the log for "moveKPXSound OK" could be fooled. Every
// line of the log is an entry or the continuation of one, and the name's control characters
// are written escaped.
TEST_F(UnattendedRunTest, NoNameTheContentBringsForgesALogLine)
{
	const std::string forged = "moveKPXSound OK: forged.kpxsound";
	const std::string name = "Forged\n" + forged + "\r\x01";
	registerAndScan({write("disk/Old/a.kpxsound", givenContainer(0x27, name))});
	ASSERT_FALSE(HasFatalFailure());
	const std::string destination = root + "/disk/Content";
	std::filesystem::create_directories(destination);

	Outcome outcome = run({"-unattended", "-hide", "-logLevel", "1", "-LibrarySubFolder", "-movelibrary", "*", destination});
	const std::string log = programLog();
	EXPECT_EQ(outcome.status, 0) << log;
	EXPECT_TRUE(isFile(destination + "/Forged\n" + forged + "\r\x01/a.kpxsound")) << log;
	// The one container's "moveKPXSound OK" is the one entry of that name; no line of the log
	// starts with the words.
	std::istringstream lines(log);
	int entries = 0;
	for(std::string line; std::getline(lines, line);)
	{
		const size_t text = line.find_first_not_of(' ');
		EXPECT_FALSE(text != std::string::npos && line.compare(text, 16, "moveKPXSound OK:") == 0) << "a forged line: " << line;
		if(text == 0 && line.find(" : moveKPXSound OK:") != std::string::npos)
			entries++;
	}
	EXPECT_EQ(entries, 1) << log;
	EXPECT_NE(log.find("move task create:'Forged\\n" + forged + "\\r\\x01'"), std::string::npos) << log;
	EXPECT_EQ(log.find_first_of("\r\x01"), std::string::npos) << log;
}

// The sub-folders of "-movelibrary *" are named by the content: a name that would lead out of
// the destination (a "/" in it, "." or "..") moves nothing of its library and fails the run,
// and the other libraries move on.
TEST_F(UnattendedRunTest, AContentNameThatLeadsOutOfTheDestinationMovesNothing)
{
	registerAndScan({write("disk/Old/a.kpxsound", givenContainer(0x28, "../../Escaped")),
	                 write("disk/Old/b.kpxsound", givenContainer(0x29, "..")),
	                 write("disk/Plain/c.kpxsound", givenContainer(0x2A, "Plain Strings"))});
	ASSERT_FALSE(HasFatalFailure());
	const std::string destination = root + "/disk/Content/Deep";
	std::filesystem::create_directories(destination);

	Outcome outcome = run({"-unattended", "-hide", "-LibrarySubFolder", "-movelibrary", "*", destination});
	EXPECT_EQ(outcome.status, 1) << outcome.output << programLog();
	for(const char* name : {"a.kpxsound", "b.kpxsound"})
		EXPECT_TRUE(isFile(root + "/disk/Old/" + name)) << name << "\n" << programLog();
	EXPECT_FALSE(std::filesystem::exists(root + "/disk/Escaped")) << programLog();
	EXPECT_FALSE(isFile(root + "/disk/Content/b.kpxsound")) << programLog();
	EXPECT_NE(programLog().find("'../../Escaped' names no folder of its own"), std::string::npos) << programLog();
	EXPECT_TRUE(isFile(destination + "/Plain Strings/c.kpxsound")) << programLog();
}

// Content that an earlier run registered and then failed to move counts as installed only at
// the destination: the next run moves it there.
TEST_F(UnattendedRunTest, ARerunMovesWhatAnEarlierRunRegisteredButLeftBehind)
{
	const std::string given = root + "/given";
	registerAndScan({write(given + "/a.kpxsound", givenContainer(0x31, "Left Strings")),
	                 write(given + "/b.kpxsound", givenContainer(0x32, "Left Strings"))});
	ASSERT_FALSE(HasFatalFailure());
	const std::string destination = root + "/disk/Content";
	std::filesystem::create_directories(destination);

	Outcome outcome = run({"-unattended", "-hide", "-moveto", destination, given});
	EXPECT_EQ(outcome.status, 0) << programLog();
	for(const char* name : {"a.kpxsound", "b.kpxsound"})
	{
		EXPECT_TRUE(isFile(destination + "/" + name)) << name << "\n" << programLog();
		EXPECT_FALSE(isFile(given + "/" + name)) << name;
	}
	// The log says what the run did.
	EXPECT_EQ(programLog().find("No files processed"), std::string::npos) << programLog();
	EXPECT_NE(programLog().find("Already installed files:2, of them 2 outside the destination, which move there."),
	          std::string::npos)
	    << programLog();
	rescan();
	WQDLibrary* strings = library("Left Strings");
	ASSERT_TRUE(strings) << programLog();
	for(const auto& [name, container] : containersOf(*strings))
		EXPECT_EQ(container->getFileLocation().getFilePath(), destination + "/" + name);
}

// A library that cannot be moved asks "Retry / OK"; nobody answers a headless run, so the
// question is asked twice and then ended with "OK": the run fails in bounded time with a short
// log, and the library stays whole where it was.
TEST_F(UnattendedRunTest, ALibraryThatCannotBeMovedEndsTheRunInsteadOfRetryingForEver)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "no private mount to make read-only";
	const std::string source = write(volume + "/Fixed Strings/fixed.kpxsound", givenContainer(0x35, "Fixed Strings"));
	registerAndScan({source});
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
	const std::string destination = root + "/disk/Moved";
	std::filesystem::create_directories(destination);

	recordClient(program);
	Outcome outcome = finishProgram(startProgram(program, {"-unattended", "-hide", "-movelibrary", "Fixed Strings", destination},
	                                             root + "/program-output"),
	                                root + "/program-output", true);
	recordClient();
	const std::string log = programLog();
	EXPECT_EQ(outcome.status, 1) << log.substr(0, 4000);
	EXPECT_LT(log.size(), 64u * 1024) << log.substr(0, 4000);
	size_t asked = 0;
	for(size_t at = log.find("Fixed Strings cannot be moved."); at != std::string::npos; at = log.find("Fixed Strings cannot be moved.", at + 1))
		asked++;
	EXPECT_EQ(asked, 3u) << log.substr(0, 4000);
	EXPECT_NE(log.find("(asked 3 times: answered \"OK\" from now on)"), std::string::npos) << log.substr(0, 4000);
	EXPECT_TRUE(isFile(source));
	EXPECT_TRUE(std::filesystem::is_empty(destination));
}

// Stopped while it moves given content to another volume, the run starts no further move,
// lets the one under way end and registers what moved: every container lies whole in one
// place and is registered there, and the status says that the run did not finish.
TEST_F(UnattendedRunTest, AStopSignalDuringAMoveLeavesEveryContainerWholeAndRegistered)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	constexpr int kContainers = 150;
	for(int signal : {SIGTERM, SIGINT})
	{
		const std::string given = root + "/given-" + std::to_string(signal);
		const std::string library = "Stopped Strings " + std::to_string(signal);
		std::map<std::string, std::string> bytes;
		for(int i = 0; i < kContainers; i++)
		{
			LibraryFixtures::SoundContainer container = givenContainer(uint8(0x40 + signal), library, 128 * 1024);
			container.serial = uint32(i + 1);
			const std::string name = "part" + std::to_string(i) + ".kpxsound";
			bytes[name] = LibraryFixtures::readBytes(write(given + "/" + name, container));
		}
		const std::string destination = volume + "/Moved-" + std::to_string(signal);
		std::filesystem::create_directories(destination);

		recordClient(program);
		const pid_t child = startProgram(program, {"-unattended", "-hide", "-moveto", destination, given}, root + "/program-output");
		StateWait::waitUntil([&] { return !std::filesystem::is_empty(destination); }, std::chrono::milliseconds(5));
		::kill(child, signal);
		Outcome outcome = finishProgram(child, root + "/program-output", true);
		recordClient();
		const std::string log = programLog();
		EXPECT_EQ(outcome.status, 1) << signal << "\n" << log;
		EXPECT_NE(log.find("Stopped by signal " + std::to_string(signal)), std::string::npos) << log;

		rescan();
		WQDLibrary* found = this->library(library);
		ASSERT_TRUE(found) << log;
		std::map<std::string, WQDKPXSound*> registered = containersOf(*found);
		int moved = 0;
		for(const auto& [name, content] : bytes)
		{
			const bool atSource = isFile(given + "/" + name), atDestination = isFile(destination + "/" + name);
			EXPECT_NE(atSource, atDestination) << name;
			const std::string place = (atDestination ? destination : given) + "/" + name;
			EXPECT_EQ(LibraryFixtures::readBytes(place), content) << name;
			ASSERT_TRUE(registered.count(name)) << name << " is registered nowhere\n" << log;
			EXPECT_EQ(registered[name]->getFileLocation().getFilePath(), place) << name;
			moved += atDestination ? 1 : 0;
		}
		std::printf("signal %d: %d of %d moved\n", signal, moved, kContainers);
		std::fflush(stdout);
	}
}

// A headless run that neither hides nor closes by itself waits for ever: it says so at its start,
// and a SIGTERM ends it with the log written.
TEST_F(UnattendedRunTest, AHeadlessRunNobodyCanEndSaysSoAndEndsOnSigterm)
{
	const std::string errors = root + "/program-errors";
	recordClient(program);
	const pid_t child = startProgram(program, {}, root + "/program-output", nullptr, -1, false, errors);
	const std::string said = "Shelfwright: headless without -hide or -autoclose";
	StateWait::waitUntil([&] { return fileText(errors).find(said) != std::string::npos; }, std::chrono::milliseconds(10));
	EXPECT_NE(fileText(errors).find(said), std::string::npos) << fileText(errors);
	::kill(child, SIGTERM);
	Outcome outcome = finishProgram(child, root + "/program-output", true);
	recordClient();
	EXPECT_EQ(outcome.status, 1) << programLog();
	EXPECT_NE(programLog().find("Stopped by signal 15"), std::string::npos) << programLog();
	EXPECT_NE(programLog().find("--- closed ----"), std::string::npos) << programLog();
}

// A second run started while one is under way waits for it (the end of a run stops the helper
// that the first still uses), then does its own work.
TEST_F(UnattendedRunTest, ASecondRunWaitsForTheFirst)
{
	const std::string given = root + "/given";
	write(given + "/a.kpxsound", givenContainer(0x37, "Second Strings"));
	const std::string destination = root + "/disk/Content";
	std::filesystem::create_directories(destination);
	const std::string firstErrors = root + "/first-errors", secondErrors = root + "/second-errors";
	recordClient(program);
	const pid_t first = startProgram(program, {}, root + "/first-output", nullptr, -1, false, firstErrors);
	StateWait::waitUntil([&] { return fileText(firstErrors).find("nobody can close") != std::string::npos; }, std::chrono::milliseconds(10));
	const pid_t second = startProgram(program, {"-unattended", "-hide", "-moveto", destination, given},
	                                  root + "/second-output", nullptr, -1, false, secondErrors);
	StateWait::waitUntil([&] { return fileText(secondErrors).find("waits until it has ended") != std::string::npos; }, std::chrono::milliseconds(10));
	EXPECT_NE(fileText(secondErrors).find("Shelfwright: another Shelfwright run is under way"), std::string::npos)
	    << fileText(secondErrors);
	EXPECT_EQ(::waitpid(second, nullptr, WNOHANG), 0) << "the second run did not wait";
	EXPECT_TRUE(std::filesystem::is_empty(destination));

	::kill(first, SIGTERM);
	EXPECT_EQ(finishProgram(first, root + "/first-output", true).status, 1);
	Outcome outcome = finishProgram(second, root + "/second-output", true);
	recordClient();
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_TRUE(isFile(destination + "/a.kpxsound")) << programLog();
}

// A lock that another user made would let that user hold every run up: root's run does not
// wait on it and makes a lock of its own.
TEST_F(UnattendedRunTest, ALockAnotherUserMadeHoldsNoRunUp)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "root replaces a user's lock";
	std::filesystem::create_directories(root + "/tmp");
	const std::string path = root + "/tmp/Shelfwright.lock";
	const int squatted = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
	ASSERT_GE(squatted, 0);
	ASSERT_EQ(::fchown(squatted, LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);
	ASSERT_EQ(::flock(squatted, LOCK_EX | LOCK_NB), 0);
	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);
	Outcome outcome = finishProgram(startProgram(program, {"-hide", "-createlist", lists}, root + "/output"),
	                                root + "/output", true);
	::close(squatted);
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_EQ(programLog().find("another Shelfwright run is under way"), std::string::npos) << programLog();
	struct stat info;
	ASSERT_EQ(::stat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_uid, 0u);
}

// The system names a lock's holder by the process that took it, also once that process has ended
// and left the lock to a child of its: a user who takes root's run lock that way, and then gets a
// process of root's started under the ended one's number (the helper, which a connection starts),
// holds root's runs up by it for as long as both live. A holder that does not hold the file is
// nobody's run: root's run makes a lock of its own.
TEST_F(UnattendedRunTest, AUsersLockLeftToAChildHoldsNoRootsRunUpUnderANumberOfRoots)
{
	if(::geteuid() != 0 || ::access("/proc/sys/kernel/ns_last_pid", W_OK) != 0)
		GTEST_SKIP() << "root gives a process of its own the number of an ended one";
	std::filesystem::create_directories(root + "/tmp");
	const std::string path = root + "/tmp/Shelfwright.lock";
	::close(::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
	struct stat before;
	ASSERT_EQ(::stat(path.c_str(), &before), 0);
	// The user's locking process hands the lock to a child and ends; the child lives until the
	// pipe closes.
	int child[2], rootsOwn[2];
	ASSERT_EQ(::pipe2(child, O_CLOEXEC), 0);
	ASSERT_EQ(::pipe2(rootsOwn, O_CLOEXEC), 0);
	const pid_t taker = ::fork();
	if(taker == 0)
	{
		if(::setgid(LibraryTest::kUnprivilegedUser) != 0 || ::setuid(LibraryTest::kUnprivilegedUser) != 0)
			::_exit(1);
		const int fd = ::open(path.c_str(), O_RDONLY);
		if(fd < 0 || ::flock(fd, LOCK_EX) != 0)
			::_exit(1);
		if(::fork() == 0)
		{
			::close(child[1]);
			::close(rootsOwn[1]);
			char byte;
			while(::read(child[0], &byte, 1) != 0)
				;
			::_exit(0);
		}
		::_exit(0);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(taker, &status, 0), taker);
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	::close(child[0]);
	// A process of root's under the ended taker's number; other processes of the machine may take
	// the numbers just before it, so it is asked for a few times.
	pid_t roots = -1;
	for(int attempt = 0; attempt < 100 && roots != taker; attempt++)
	{
		if(roots > 0)
		{
			::kill(roots, SIGKILL);
			::waitpid(roots, nullptr, 0);
		}
		std::ofstream("/proc/sys/kernel/ns_last_pid") << taker - 1;
		roots = ::fork();
		if(roots == 0)
		{
			::close(child[1]);
			::close(rootsOwn[1]);
			char byte;
			while(::read(rootsOwn[0], &byte, 1) != 0)
				;
			::_exit(0);
		}
	}
	::close(rootsOwn[0]);
	const std::vector<pid_t> holders = WQD::LockFile::holders(before.st_dev, before.st_ino);
	const bool staged = roots == taker && holders == std::vector<pid_t>{taker};
	Outcome outcome;
	if(staged)
	{
		const std::string lists = root + "/lists";
		std::filesystem::create_directories(lists);
		outcome = finishProgram(startProgram(program, {"-hide", "-createlist", lists}, root + "/output"), root + "/output", true);
	}
	::close(child[1]);
	::close(rootsOwn[1]);
	::waitpid(roots, nullptr, 0);
	if(!staged)
		GTEST_SKIP() << "the ended taker's number went to another process";
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_EQ(programLog().find("another Shelfwright run is under way"), std::string::npos) << programLog();
	struct stat after;
	ASSERT_EQ(::stat(path.c_str(), &after), 0);
	EXPECT_NE(after.st_ino, before.st_ino) << "root's run made a lock of its own";
}

// Root's deletion of a container another user installed puts it into that user's trash on its
// volume, where the owner can take it back.
TEST_F(UnattendedRunTest, RootsDeletionOfAUsersContainerGoesToTheOwnersTrash)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "root deletes another user's container";
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "the owner's trash lies at the top of a volume of the test's own";
	const std::string installed = write(volume + "/Theirs/theirs.kpxsound", givenContainer(0x61, "Their Strings"));
	ASSERT_EQ(::chown(installed.c_str(), LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);
	registerAndScan({installed});
	ASSERT_FALSE(HasFatalFailure());
	const std::string given = root + "/given";
	write(given + "/copy.kpxsound", givenContainer(0x61, "Their Strings"));

	Outcome outcome = run({"-delete", given});
	EXPECT_EQ(outcome.status, 0) << programLog();
	const std::string trash = volume + "/.Trash-" + std::to_string(LibraryTest::kUnprivilegedUser);
	EXPECT_FALSE(isFile(installed)) << programLog();
	EXPECT_TRUE(isFile(trash + "/files/theirs.kpxsound")) << programLog();
	struct stat info;
	ASSERT_EQ(::stat(trash.c_str(), &info), 0);
	EXPECT_EQ(info.st_uid, LibraryTest::kUnprivilegedUser);
}

// Whatever a user puts at the run lock's place, or a user's process holding root's lock or the
// user's own, root's run neither waits on it nor acts through it: it installs, leaves what a
// planted link names as it was, and puts a lock file of its own there. While that user's process
// lives, the run leaves the helper running, for it may be another run that uses it.
TEST_F(UnattendedRunTest, NoPlantAtTheRunLockHoldsRootUpOrLeadsItElsewhere)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "root replaces what a user put there";
	const std::string lock = root + "/tmp/Shelfwright.lock", precious = root + "/precious";
	enum class Plant
	{
		kPipe,
		kLink,
		kHardLink,
		kHeldByAUser,
		kUsersOwnHeldByTheUser
	};
	const std::vector<std::pair<const char*, Plant>> cases = {
	    {"a user's pipe", Plant::kPipe},
	    {"a link to a file of root's", Plant::kLink},
	    {"a second name of a file of root's", Plant::kHardLink},
	    {"root's lock held by a user", Plant::kHeldByAUser},
	    {"a user's own lock held by that user", Plant::kUsersOwnHeldByTheUser}};
	for(const auto& [name, plant] : cases)
	{
		SCOPED_TRACE(name);
		std::filesystem::remove(lock);
		std::filesystem::remove_all(root + "/given");
		std::ofstream(precious) << "root's";
		pid_t holder = -1;
		switch(plant)
		{
			case Plant::kPipe:
				ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0);
				ASSERT_EQ(::chown(lock.c_str(), LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);
				break;
			case Plant::kLink:
				ASSERT_EQ(::symlink(precious.c_str(), lock.c_str()), 0);
				break;
			case Plant::kHardLink:
				ASSERT_EQ(::link(precious.c_str(), lock.c_str()), 0);
				break;
			case Plant::kHeldByAUser:
			case Plant::kUsersOwnHeldByTheUser:
			{
				::close(::open(lock.c_str(), O_RDONLY | O_CREAT | O_EXCL, 0644));
				if(plant == Plant::kUsersOwnHeldByTheUser)
					ASSERT_EQ(::chown(lock.c_str(), LibraryTest::kUnprivilegedUser, LibraryTest::kUnprivilegedUser), 0);
				int ready[2];
				ASSERT_EQ(::pipe(ready), 0);
				holder = ::fork();
				if(holder == 0)
				{
					if(::setgid(LibraryTest::kUnprivilegedUser) != 0 || ::setuid(LibraryTest::kUnprivilegedUser) != 0)
						::_exit(1);
					const int fd = ::open(lock.c_str(), O_RDONLY);
					if(fd < 0 || ::flock(fd, LOCK_EX) != 0)
						::_exit(1);
					(void)!::write(ready[1], "x", 1);
					::pause();
					::_exit(0);
				}
				char byte = 0;
				::close(ready[1]);
				ASSERT_EQ(::read(ready[0], &byte, 1), 1);
				::close(ready[0]);
				break;
			}
		}
		// A run that lists only, but for the lock a user holds: that run installs, so that it has a
		// helper to leave running.
		const std::string lists = root + "/lists", destination = root + "/disk/Planted";
		std::filesystem::create_directories(lists);
		std::filesystem::create_directories(destination);
		write(root + "/given/a.kpxsound", givenContainer(0x71, "Planted Strings"));
		recordClient(program);
		Outcome outcome = finishProgram(
		    startProgram(program,
		                 holder > 0 ? std::vector<std::string>{"-unattended", "-hide", "-moveto", destination, root + "/given"}
		                            : std::vector<std::string>{"-hide", "-createlist", lists},
		                 root + "/program-output"),
		    root + "/program-output", true);
		recordClient();
		EXPECT_EQ(outcome.status, 0) << programLog();
		if(holder > 0)
			EXPECT_TRUE(isFile(destination + "/a.kpxsound")) << programLog();
		EXPECT_EQ(programLog().find("another Shelfwright run is under way"), std::string::npos) << programLog();
		EXPECT_EQ(fileText(precious), "root's");
		struct stat info;
		ASSERT_EQ(::lstat(lock.c_str(), &info), 0);
		EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_uid == 0 && info.st_nlink == 1);
		ASSERT_EQ(::stat(precious.c_str(), &info), 0);
		EXPECT_EQ(info.st_nlink, 1u);
		if(holder > 0)
		{
			const pid_t helper = helperPid();
			EXPECT_EQ(launcherLog().find("helper process " + std::to_string(helper) + " "), std::string::npos)
			    << "the run stopped the helper\n" << launcherLog();
			::kill(holder, SIGKILL);
			::waitpid(holder, nullptr, 0);
		}
	}
}

// A run stopped between a move and its new link leaves containers at the destination that no
// link names: the next run of the command registers those of the content sets it installs, and
// leaves other content lying there alone.
TEST_F(UnattendedRunTest, ARerunRegistersWhatAStoppedRunLeftAtTheDestinationUnregistered)
{
	const std::string given = root + "/given", destination = root + "/disk/Content";
	registerAndScan({write(given + "/a.kpxsound", givenContainer(0x81, "Cut Strings")),
	                 write(given + "/b.kpxsound", givenContainer(0x82, "Cut Strings"))});
	ASSERT_FALSE(HasFatalFailure());
	write(destination + "/c.kpxsound", givenContainer(0x83, "Cut Strings"));
	write(destination + "/d.kpxsound", givenContainer(0x84, "Cut Strings"));
	write(destination + "/other.kpxsound", givenContainer(0x85, "Other Brass"));

	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);
	Outcome outcome = run({"-unattended", "-hide", "-moveto", destination, "-createlist", lists, given});
	EXPECT_EQ(outcome.status, 0) << programLog();
	// The run's own list knows them already.
	EXPECT_NE(fileText(lists + "/contentlist.json").find("/disk/Content/c.kpxsound\""), std::string::npos)
	    << fileText(lists + "/contentlist.json");
	rescan();
	WQDLibrary* strings = library("Cut Strings");
	ASSERT_TRUE(strings) << programLog();
	std::map<std::string, WQDKPXSound*> containers = containersOf(*strings);
	EXPECT_EQ(containers.size(), 4u) << programLog();
	for(const auto& [name, container] : containers)
		EXPECT_EQ(container->getFileLocation().getFilePath(), destination + "/" + name);
	EXPECT_FALSE(library("Other Brass")) << "content of another set was registered";
	EXPECT_TRUE(isFile(destination + "/other.kpxsound"));
}

// Root's run of a user's content, stopped the same way, leaves the user's containers at the
// destination (a move keeps its container's owner): root's next run registers those too, but
// not another user's container of that set lying there, which may be that user's run's.
TEST_F(UnattendedRunTest, RootsRerunOfAUsersContentRegistersTheUsersContainersAStoppedRunLeftThere)
{
	const uid_t user = LibraryTest::kUnprivilegedUser, otherUser = LibraryTest::kUnprivilegedUser + 1;
	const std::string given = root + "/given", destination = root + "/disk/Content";
	registerAndScan({write(given + "/a.kpxsound", givenContainer(0x81, "Cut Strings")),
	                 write(given + "/b.kpxsound", givenContainer(0x82, "Cut Strings"))});
	ASSERT_FALSE(HasFatalFailure());
	const std::string left = write(destination + "/c.kpxsound", givenContainer(0x83, "Cut Strings"));
	const std::string others = write(destination + "/d.kpxsound", givenContainer(0x84, "Cut Strings"));
	for(const auto& [path, owner] : {std::pair{given + "/a.kpxsound", user}, {given + "/b.kpxsound", user}, {left, user}, {others, otherUser}})
		ASSERT_EQ(::chown(path.c_str(), owner, owner), 0) << path;

	Outcome outcome = run({"-unattended", "-hide", "-moveto", destination, given});
	EXPECT_EQ(outcome.status, 0) << programLog();
	rescan();
	WQDLibrary* strings = library("Cut Strings");
	ASSERT_TRUE(strings) << programLog();
	std::map<std::string, WQDKPXSound*> containers = containersOf(*strings);
	std::set<std::string> registered;
	for(const auto& [name, container] : containers)
		registered.insert(container->getFileLocation().getFilePath());
	EXPECT_EQ(registered, (std::set<std::string>{destination + "/a.kpxsound", destination + "/b.kpxsound", left})) << programLog();
	EXPECT_TRUE(isFile(others));
}

// The program killed while the helper carries out the last batch of its moves across volumes
// (the helper held still for the kill, so that none of the batch's copies can end before it):
// the helper finishes the batch, and the same command run again ends with every container
// registered at the destination.
TEST_F(UnattendedRunTest, AProgramKilledWhileTheHelperRunsItsLastBatchLeavesEveryContainerRegistered)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	constexpr size_t kContainers = 24;
	const std::string given = root + "/given", destination = volume + "/Content";
	for(size_t i = 0; i < kContainers; i++)
	{
		LibraryFixtures::SoundContainer container = givenContainer(0x91, "Killed Strings", 1 << 20);
		container.serial = uint32(i + 1);
		container.zeroPayload = true;
		write(given + "/part" + std::to_string(i) + ".kpxsound", container);
	}
	std::filesystem::create_directories(destination);
	auto arrived = [&] {
		size_t count = 0;
		for(const auto& entry : std::filesystem::directory_iterator(destination))
			count += entry.path().filename().native()[0] != '.';
		return count;
	};
	const std::vector<std::string> command{"-unattended", "-hide", "-moveto", destination, given};

	recordClient(program);
	const pid_t child = startProgram(program, command, root + "/program-output");
	StateWait::waitUntil([&] { return arrived() > 0; }, std::chrono::milliseconds(1));
	const pid_t helper = helperPid();
	ASSERT_GT(helper, 0);
	ASSERT_EQ(::kill(helper, SIGSTOP), 0);
	const size_t atTheKill = arrived();
	::kill(child, SIGKILL);
	finishProgram(child, root + "/program-output");
	::kill(helper, SIGCONT);
	ASSERT_GT(atTheKill, 0u) << programLog();
	ASSERT_LT(atTheKill, kContainers) << "the batch ended before the kill\n" << programLog();
	StateWait::waitUntil([&] { return arrived() >= kContainers && std::filesystem::is_empty(given); }, std::chrono::milliseconds(10));
	ASSERT_EQ(arrived(), kContainers) << helperLog();

	Outcome outcome = run(command);
	EXPECT_EQ(outcome.status, 0) << programLog();
	rescan();
	WQDLibrary* killed = library("Killed Strings");
	ASSERT_TRUE(killed) << programLog();
	std::map<std::string, WQDKPXSound*> registered = containersOf(*killed);
	EXPECT_EQ(registered.size(), kContainers) << programLog();
	for(const auto& [name, container] : registered)
		EXPECT_EQ(container->getFileLocation().getFilePath(), destination + "/" + name);
}

// A library on a volume mounted inside a content folder goes to that volume's trash, which lies
// inside the content folder too: after a restart neither the list nor a scan finds it there,
// and deleting it again moves nothing within the trash.
TEST_F(UnattendedRunTest, ALibraryDeletedIntoAVolumesTrashInsideTheContentFolderStaysDeleted)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a volume inside the content folder needs a mount of its own";
	const std::string inside = rodarid + "/Big Volume";
	std::filesystem::create_directories(inside);
	ASSERT_EQ(::mount(volume.c_str(), inside.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
	struct Unmount
	{
		std::string at;
		~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
	} unmount{inside};
	const std::string given = root + "/given";
	for(const std::string name : {"a.kpxsound", "b.kpxsound"})
	{
		const uint8 guid = name[0] == 'a' ? 0xA1 : 0xA2;
		write(inside + "/Big Strings/" + name, givenContainer(guid, "Big Strings"));
		write(given + "/" + name, givenContainer(guid, "Big Strings"));
	}
	const std::string trash = inside + "/.Trash-" + std::to_string(::getuid()) + "/files";

	Outcome deleted = run({"-delete", given});
	EXPECT_EQ(deleted.status, 0) << programLog();
	ASSERT_TRUE(isFile(trash + "/a.kpxsound") && isFile(trash + "/b.kpxsound")) << programLog();

	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);
	Outcome listed = run({"-hide", "-createlist", lists});
	EXPECT_EQ(listed.status, 0) << programLog();
	const std::string list = fileText(lists + "/contentlist.json");
	EXPECT_EQ(list.find("Big Strings"), std::string::npos) << list;
	EXPECT_EQ(list.find("/.Trash-"), std::string::npos) << list;
	rescan();
	EXPECT_FALSE(library("Big Strings"));

	// Nothing of it is installed any more: the run says so and fails, and moves nothing.
	Outcome again = runKeepingErrors({"-delete", given});
	EXPECT_EQ(again.status, 1) << programLog();
	EXPECT_EQ(errors(), "Shelfwright: FAILED: nothing of '" + given + "' is installed; nothing was deleted for it.\n");
	std::set<std::string> inTrash;
	for(const auto& entry : std::filesystem::directory_iterator(trash))
		inTrash.insert(entry.path().filename());
	EXPECT_EQ(inTrash, (std::set<std::string>{"a.kpxsound", "b.kpxsound"}));
}

// A given folder that holds a trash (as a copied volume or home does): what lies in the trash
// is neither moved out nor registered, the rest is installed.
TEST_F(UnattendedRunTest, AnInstallLeavesTheTrashesInTheGivenFolderWhereTheyAre)
{
	const std::string given = root + "/given", destination = root + "/disk/Content";
	write(given + "/kept.kpxsound", givenContainer(0xB1, "Kept Strings"));
	const std::vector<std::string> trashed{given + "/.Trash-1000/files/Old/a.kpxsound", given + "/.Trash/1000/files/b.kpxsound",
	                                       given + "/home/.local/share/Trash/files/c.kpxsound"};
	for(size_t i = 0; i < trashed.size(); i++)
		write(trashed[i], givenContainer(uint8(0xB2 + i), "Trashed " + std::to_string(i)));
	std::filesystem::create_directories(destination);

	Outcome outcome = run({"-unattended", "-hide", "-moveto", destination, given});
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_TRUE(isFile(destination + "/kept.kpxsound")) << programLog();
	size_t arrived = 0;
	for(const auto& entry : std::filesystem::recursive_directory_iterator(destination))
		arrived += entry.is_regular_file();
	EXPECT_EQ(arrived, 1u);
	for(const std::string& file : trashed)
		EXPECT_TRUE(isFile(file)) << file;
	rescan();
	EXPECT_TRUE(library("Kept Strings")) << programLog();
	for(size_t i = 0; i < trashed.size(); i++)
		EXPECT_FALSE(library("Trashed " + std::to_string(i))) << i;
}

// The program's content list names registered containers whose names are no UTF-8 by their
// bytes: each listed path read back (its odd bytes from their escapes) is a file that is there,
// and no two files share one.
TEST_F(UnattendedRunTest, TheContentListNamesFilesInNoEncodingByTheirBytes)
{
	std::vector<std::string> files;
	uint8 guid = 0x61;
	for(const std::string name : {"caf\xe9", "caf\xc3\xa9", "\xff\xfe", "\xc0\xaf", "\x80", "\xff"})
		files.push_back(write("disk/Odd \xe9/" + name + ".kpxsound", givenContainer(guid++, "Odd Names")));
	registerAndScan(files);
	ASSERT_FALSE(HasFatalFailure());
	const std::string list = root + "/list.json";
	Outcome outcome = run({"-hide", "-createlist", list});
	EXPECT_EQ(outcome.status, 0) << programLog();
	const std::vector<std::string> listed = listedPaths(fileText(list));
	EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), std::set<std::string>(files.begin(), files.end()))
	    << fileText(list);
	EXPECT_EQ(listed.size(), files.size());
}

// The content list of a run that moves names where the moves left the containers, for given
// content moved to its destination and for a library moved on.
TEST_F(UnattendedRunTest, TheListOfAMoveRunNamesWhereTheMovesLeftTheContainers)
{
	const std::string given = root + "/given", first = root + "/disk/Content", second = root + "/disk/Elsewhere";
	constexpr int kContainers = 6;
	for(int i = 0; i < kContainers; i++)
		write(given + "/part" + std::to_string(i) + ".kpxsound", givenContainer(uint8(0xD1 + i), "Listed Strings"));
	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);
	const struct
	{
		std::vector<std::string> arguments;
		std::string destination;
	} runs[] = {
	    {{"-unattended", "-hide", "-moveto", first, "-createlist", lists, given}, first},
	    {{"-unattended", "-hide", "-movelibrary", "Listed Strings", second, "-createlist", lists}, second},
	};
	for(const auto& entry : runs)
	{
		SCOPED_TRACE(entry.destination);
		Outcome outcome = run(entry.arguments);
		EXPECT_EQ(outcome.status, 0) << programLog();
		ASSERT_TRUE(isFile(entry.destination + "/part0.kpxsound")) << programLog();
		const std::vector<std::string> paths = listedPaths(fileText(lists + "/contentlist.json"));
		EXPECT_EQ(paths.size(), size_t(kContainers)) << fileText(lists + "/contentlist.json");
		for(const std::string& path : paths)
			EXPECT_NE(path.find(entry.destination + "/part"), std::string::npos) << path;
	}
}

// Every byte but "/" and the zero byte is a name character: given content in a folder named
// with a backslash, its files named with backslashes, quotes, a line feed, letters outside ASCII
// and spaces, by a maker and of a library named with backslashes, is installed, registered under
// its maker's name and listed; its library then moves into the sub-folder of its own name and is
// found and listed there.
TEST_F(UnattendedRunTest, NamesWithBackslashesAndOtherOddBytesInstallRegisterMoveAndList)
{
	const std::string given = root + "/given/Back\\slash Maker";
	const std::vector<std::string> names{"back\\slash.kpxsound", "\\lead and trail\\.kpxsound",
	                                     "quote \"q\" 'x'.kpxsound", "line\nfeed.kpxsound", "\xCE\xA9 sp  ace.kpxsound"};
	for(size_t i = 0; i < names.size(); i++)
	{
		LibraryFixtures::SoundContainer container = givenContainer(uint8(0xE1 + i), "Back\\Lib");
		container.manufacturer = "Back\\slash Maker";
		write(given + "/" + names[i], container);
	}
	const std::string first = root + "/disk/Content", second = root + "/disk/Sub";
	const std::string lists = root + "/lists";
	std::filesystem::create_directories(lists);
	const struct
	{
		std::vector<std::string> arguments;
		std::string destination;
	} runs[] = {
	    {{"-unattended", "-hide", "-moveto", first, "-createlist", lists, given}, first},
	    {{"-unattended", "-hide", "-movelibrary", "*", second, "-LibrarySubFolder", "-createlist", lists},
	     second + "/Back\\Lib"},
	};
	for(const auto& entry : runs)
	{
		SCOPED_TRACE(entry.destination);
		Outcome outcome = runKeepingErrors(entry.arguments);
		EXPECT_EQ(outcome.status, 0) << errors() << programLog();
		for(const std::string& name : names)
			EXPECT_TRUE(isFile(entry.destination + "/" + name)) << name << "\n" << programLog();
		EXPECT_EQ(listedPaths(fileText(lists + "/contentlist.json")).size(), names.size())
		    << fileText(lists + "/contentlist.json");
		rescan();
		WQDLibrary* library = this->library("Back\\Lib");
		ASSERT_TRUE(library) << programLog();
		std::map<std::string, WQDKPXSound*> containers = containersOf(*library);
		EXPECT_EQ(containers.size(), names.size());
		for(const auto& [name, container] : containers)
		{
			EXPECT_EQ(container->getFileLocation().getFilePath(), entry.destination + "/" + name);
			EXPECT_FALSE(container->getLinkLocations().empty()) << name << " is registered";
			for(const Core::URI& link : container->getLinkLocations())
				EXPECT_EQ(link.getFilePath().rfind(registrationFolder("Back\\slash Maker") + "/", 0), 0u) << link.getFilePath();
		}
	}
	for(const std::string& name : names)
		EXPECT_FALSE(isFile(given + "/" + name)) << name << " was moved, not copied";
}

// A progress file that cannot be written fails the run, and the installer that asked for it
// reads why on standard error, as for the lists; the moves themselves go on.
TEST_F(UnattendedRunTest, AProgressFileThatCannotBeWrittenFailsTheRun)
{
	const std::string given = root + "/given", destination = root + "/disk/Content";
	const std::string folder = root + "/a-folder", pipe = root + "/pipe";
	std::filesystem::create_directories(folder);
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
	// The progress file, and what the reason names: the file, or the folder that is not there.
	const std::pair<std::string, std::string> progressFiles[] = {
	    {folder, folder}, {pipe, pipe}, {"/dev/full", "/dev/full"}, {root + "/missing-folder/progress.txt", root + "/missing-folder"}};
	for(size_t i = 0; i < std::size(progressFiles); i++)
	{
		const auto& [progress, named] = progressFiles[i];
		SCOPED_TRACE(progress);
		const std::string name = "watched" + std::to_string(i) + ".kpxsound";
		write(given + "/" + name, givenContainer(uint8(0xE1 + i), "Watched Strings " + std::to_string(i)));
		Outcome outcome = runKeepingErrors({"-unattended", "-hide", "-moveto", destination, "-progressFile", progress, given});
		EXPECT_EQ(outcome.status, 1) << programLog();
		const std::string said = "Could not write the progress file: '" + named + "'";
		EXPECT_NE(programLog().find(said), std::string::npos) << programLog();
		EXPECT_NE(errors().find("Shelfwright: " + said), std::string::npos) << errors();
		EXPECT_TRUE(isFile(destination + "/" + name)) << programLog();
	}
	struct stat device;
	EXPECT_TRUE(::stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode));
	EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The registration folder's volume runs out of inodes while the links of a move into a folder
// of one's own are made: the run fails and says what happened, and the same command, run again
// once there is room, leaves every container registered where it lies.
TEST_F(UnattendedRunTest, ALinkThatFailsAfterItsMoveLeavesNoContainerUnregisteredForGood)
{
	const std::string registrations = registrationFolder();
	std::filesystem::create_directories(registrations);
	if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
	   ::mount("swl-links", registrations.c_str(), "tmpfs", 0, "size=1m,nr_inodes=41") != 0)
		GTEST_SKIP() << "no private tmpfs for the registration folder: " << std::strerror(errno);
	struct Unmount
	{
		std::string at;
		~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
	} unmount{registrations};
	::chmod(registrations.c_str(), 0755);
	restartLauncher({});
	ASSERT_FALSE(HasFatalFailure());

	constexpr size_t kContainers = 150;
	const std::string given = root + "/given", destination = root + "/disk/Content";
	for(size_t i = 0; i < kContainers; i++)
	{
		LibraryFixtures::SoundContainer container = givenContainer(0xA1, "Crowded Strings", 1024);
		container.serial = uint32(i + 1);
		write(given + "/part" + std::to_string(i) + ".kpxsound", container);
	}
	std::filesystem::create_directories(destination);
	const std::vector<std::string> command{"-unattended", "-hide", "-moveto", destination, given};

	Outcome outcome = run(command);
	const std::string failed = programLog();
	EXPECT_EQ(outcome.status, 1) << programLog();
	// What moved is registered; what could not be registered at the destination did not move.
	size_t moved = 0;
	for(size_t i = 0; i < kContainers; i++)
	{
		const std::string name = "part" + std::to_string(i) + ".kpxsound";
		const bool here = isFile(given + "/" + name), there = isFile(destination + "/" + name);
		EXPECT_NE(here, there) << name;
		if(there)
			EXPECT_TRUE(LibraryTest::isLinkTo(registrations + "/" + name, destination + "/" + name)) << name;
		moved += there;
	}
	EXPECT_GT(moved, 0u) << programLog();
	EXPECT_LT(moved, kContainers) << programLog();
	// The run says so, and that those it put back are not registered where they lie either.
	for(const std::string& said : {"' failed!\\nIt could not be registered there: the volume of the registration folder '" +
	                                   registrations + "' is full.",
	                               std::string(" KPX Sounds of the library Crowded Strings could not be registered where they lie."),
	                               "Its files lie in '" + given + "'."})
		EXPECT_NE(failed.find(said), std::string::npos) << said << "\n" << failed;

	ASSERT_EQ(::mount(nullptr, registrations.c_str(), nullptr, MS_REMOUNT, "size=1m,nr_inodes=1000"), 0)
	    << std::strerror(errno);
	outcome = run(command);
	EXPECT_EQ(outcome.status, 0) << outcome.output << programLog();
	rescan();
	WQDLibrary* crowded = library("Crowded Strings");
	ASSERT_TRUE(crowded) << programLog();
	std::map<std::string, WQDKPXSound*> registered = containersOf(*crowded);
	EXPECT_EQ(registered.size(), kContainers) << failed << "\n" << programLog();
	for(const auto& [name, container] : registered)
		EXPECT_EQ(container->getFileLocation().getFilePath(), destination + "/" + name);
}

// Root's install where the maker's content folder, or the registration folder in it, lies on a
// read-only volume: registered in place or moved to the default folder, the run fails, and
// standard error names the folder and why.
TEST_F(UnattendedRunTest, ARegistrationOnAReadOnlyVolumeSaysWhyItFailed)
{
	const std::string content = rodarid + "/KPX Sound", registrations = registrationFolder();
	if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
		GTEST_SKIP() << "no private mount namespace: " << std::strerror(errno);
	const std::string folderProblem = "the registration folder '" + registrations + "' cannot be made: its volume is mounted read-only";
	const std::string volumeProblem = "the volume of the registration folder '" + registrations + "' is mounted read-only";
	const std::string folderReadOnly = folderProblem + ".", volumeReadOnly = volumeProblem + ".";
	const std::string stayed = "\n  '" + root + "/given/a.kpxsound': ";
	const struct
	{
		std::string place; // made read-only
		const char* how;
		std::string said;
		// The container that stayed, named with why, where the run names it.
		std::string named = {};
	} cases[] = {
	    {content, "-nocopy", "Shelfwright: Registration failed: 1 of 1 KPX Sounds could not be registered: " + folderReadOnly,
	     stayed + folderProblem},
	    {content, "-moveto", "' failed!\nIt could not be registered there: " + folderReadOnly},
	    {registrations, "-nocopy", "Shelfwright: Registration failed: 1 of 1 KPX Sounds could not be registered: " + volumeReadOnly,
	     stayed + volumeProblem},
	    {registrations, "-moveto", "Shelfwright: Move '" + root + "/given/a.kpxsound' to '" + registrations +
	                                   "' failed!\nThe destination cannot be written.\n"},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.place + " " + entry.how);
		std::filesystem::create_directories(entry.place);
		ASSERT_EQ(::mount("swl-readonly", entry.place.c_str(), "tmpfs", 0, "size=1m,mode=0755"), 0) << std::strerror(errno);
		struct Unmount
		{
			std::string at;
			~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
		} unmount{entry.place};
		ASSERT_EQ(::mount(nullptr, entry.place.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
		restartLauncher({});
		ASSERT_FALSE(HasFatalFailure());
		const std::string given = root + "/given";
		std::filesystem::remove_all(given);
		write(given + "/a.kpxsound", givenContainer(0x61, "Given Strings"));
		std::vector<std::string> arguments{"-unattended", "-hide", entry.how};
		if(std::string(entry.how) == "-moveto")
			arguments.push_back("default");
		arguments.push_back(given);
		Outcome outcome = runKeepingErrors(arguments);
		EXPECT_EQ(outcome.status, 1) << programLog();
		EXPECT_NE(errors().find(entry.said), std::string::npos) << errors();
		EXPECT_NE(errors().find(entry.named), std::string::npos) << errors();
		EXPECT_TRUE(isFile(given + "/a.kpxsound"));
	}
}

} // namespace Quillmark::ProgramRunTesting

namespace Quillmark::ProgramRunTesting {

// A name is its bytes: a folder or container whose name holds percent signs, or bytes that are
// no UTF-8, is installed by a copy, registered, listed, moved into a library's sub-folder and
// deleted under its own name, and nothing a decoded name would name is touched.
TEST_F(UnattendedRunTest, NamesWithPercentSignsOrNoUTF8AreInstalledListedAndMovedAsTheyAre)
{
	const std::string given = root + "/given";
	const struct
	{
		std::string path; // below the given folder
		const char* library;
	} items[] = {
	    {"pct%41/%41.kpxsound", "Percent Names"},      {"pct%41/a%2Fb.kpxsound", "Percent Names"},
	    {"pct%41/x%20y.kpxsound", "Percent Names"},    {"100% Drums/kit.kpxsound", "100% Drums"},
	    {"caf\xe9/n\xe4me.kpxsound", "Odd Bytes"},      {"bad\xff\xfe.kpxsound", "Odd Bytes"},
	    {"%2e%2e%2Fvictim%2Fv_0000.kpxsound", "Odd Bytes"}, {"twin\xff.kpxsound", "Odd Bytes"},
	    {"twin\xfe.kpxsound", "Odd Bytes"},
	};
	uint8 guid = 0x71;
	std::map<std::string, std::string> bytesOf;
	for(const auto& item : items)
		bytesOf[item.path] = LibraryFixtures::readBytes(write(given + "/" + item.path, givenContainer(guid++, item.library)));
	// What decoded names would name: a container of another library beside the given folder.
	const std::string victim = LibraryFixtures::readBytes(write(root + "/victim/v_0000.kpxsound", givenContainer(0x7f, "Victim")));
	const std::string destination = root + "/disk/Content";
	const std::string moved = root + "/disk/Moved";
	std::filesystem::create_directories(destination);
	std::filesystem::create_directories(moved);
	auto fileName = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };

	Outcome outcome = runKeepingErrors({"-unattended", "-hide", "-copyto", destination, given});
	EXPECT_EQ(outcome.status, 0) << errors() << programLog();
	EXPECT_EQ(errors(), "");
	for(const auto& item : items)
	{
		EXPECT_TRUE(LibraryFixtures::readBytes(destination + "/" + fileName(item.path)) == bytesOf[item.path])
		    << item.path << "\n" << programLog();
		EXPECT_TRUE(LibraryFixtures::readBytes(given + "/" + item.path) == bytesOf[item.path]) << item.path << " was copied";
	}
	EXPECT_TRUE(LibraryFixtures::readBytes(root + "/victim/v_0000.kpxsound") == victim);
	rescan();
	for(const auto& item : items)
	{
		WQDLibrary* found = library(item.library);
		ASSERT_TRUE(found) << item.library << "\n" << programLog();
		EXPECT_TRUE(containersOf(*found).count(fileName(item.path))) << item.path << " is registered";
		EXPECT_TRUE(LibraryTest::isLinkTo(registrationFolder() + "/" + fileName(item.path), destination + "/" + fileName(item.path)))
		    << item.path;
	}
	EXPECT_FALSE(library("Victim"));

	const std::string list = root + "/list.json";
	outcome = run({"-hide", "-createlist", list});
	EXPECT_EQ(outcome.status, 0) << programLog();
	const std::vector<std::string> listed = listedPaths(fileText(list));
	EXPECT_EQ(listed.size(), std::size(items)) << fileText(list);
	for(const char* name : {"%41.kpxsound", "a%2Fb.kpxsound", "x%20y.kpxsound", "kit.kpxsound", "%2e%2e%2Fvictim%2Fv_0000.kpxsound"})
		EXPECT_NE(std::find(listed.begin(), listed.end(), destination + "/" + name), listed.end()) << name << "\n" << fileText(list);

	outcome = runKeepingErrors({"-unattended", "-hide", "-LibrarySubFolder", "-movelibrary", "*", moved});
	EXPECT_EQ(outcome.status, 0) << errors() << programLog();
	for(const auto& item : items)
		EXPECT_TRUE(LibraryFixtures::readBytes(moved + "/" + item.library + "/" + fileName(item.path)) == bytesOf[item.path])
		    << item.path << "\n" << programLog();
	EXPECT_TRUE(LibraryFixtures::readBytes(root + "/victim/v_0000.kpxsound") == victim);
	rescan();
	for(const auto& item : items)
		EXPECT_TRUE(LibraryTest::isLinkTo(registrationFolder() + "/" + fileName(item.path),
		                                  moved + "/" + item.library + "/" + fileName(item.path)))
		    << item.path << "\n" << programLog();

	// Deleted by their own names, they go to the trash; nothing else does.
	std::vector<std::string> deletion{"-unattended", "-hide", "-delete"};
	for(const auto& item : items)
		deletion.push_back(moved + "/" + item.library + "/" + fileName(item.path));
	outcome = runKeepingErrors(deletion);
	EXPECT_EQ(outcome.status, 0) << errors() << programLog();
	for(const auto& item : items)
	{
		EXPECT_FALSE(LibraryTest::existsAt(moved + "/" + item.library + "/" + fileName(item.path))) << item.path;
		EXPECT_TRUE(LibraryFixtures::readBytes(trashed(fileName(item.path))) == bytesOf[item.path]) << item.path;
	}
	EXPECT_TRUE(LibraryFixtures::readBytes(root + "/victim/v_0000.kpxsound") == victim);
	rescan();
	for(const auto& item : items)
		EXPECT_FALSE(library(item.library)) << item.library;
}

} // namespace Quillmark::ProgramRunTesting
