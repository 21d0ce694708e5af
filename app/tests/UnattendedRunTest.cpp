// The Shelfwright program as an installer runs it, with the real helper behind its launcher:
// the helper admits the program because the test records it as the installed application for
// the run, as the installation does, so the peer check stays whole. Unattended installs register the given
// containers and move them to the destination the command line names, with the progress file
// and the exit status an installer watches; a deletion removes the installed twins of the given
// containers.

#include "ProgramRunSupport.h"

#include "library/HelperClient.h"
#include "library/tests/support/OperationsFixture.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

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

	std::string programLog() const { return fileText(root + "/tmp/Shelfwright.log"); }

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
	// The given folder holds a copy of the first and a container installed nowhere.
	const std::string given = root + "/given";
	write(given + "/a-copy.kpxsound", givenContainer(1, "Strings"));
	write(given + "/new.kpxsound", givenContainer(9, "New"));

	Outcome outcome = run({"-delete", given});
	EXPECT_EQ(outcome.status, 0) << programLog();
	EXPECT_FALSE(isFile(a)) << programLog();
	EXPECT_TRUE(isFile(b));
	EXPECT_TRUE(isFile(given + "/a-copy.kpxsound")) << "the given files stay";
	EXPECT_TRUE(isFile(given + "/new.kpxsound"));
}

} // namespace Quillmark::ProgramRunTesting
