// Deleting libraries and containers through the real helper: to the trash or only unregistered,
// the question and what it offers, containers that may not be removed, and a batch that stops at
// its first failure.

#include "library/DependentLibraries.h"
#include "library/LibraryDeletion.h"
#include "library/LibraryRunLock.h"
#include "library/LockFile.h"
#include "support/OperationsFixture.h"
#include "support/ScriptedAlerts.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;
using LibraryFixtures::SoundContainer;

namespace {

SoundContainer deleted(uint8 guid, const std::string& library, std::vector<uint8> needs = {}, const std::string& permissions = "")
{
	SoundContainer container;
	container.guid = guid;
	container.library = library;
	container.dependsOn = std::move(needs);
	container.permissions = permissions;
	return container;
}

using LibraryDeletionTest = OperationsModelRoot;

} // namespace

TEST_F(LibraryDeletionTest, ToTheTrashOrUnregisteredAfterTheQuestion)
{
	std::string a = write("disk/base/a.kpxsound", deleted(1, "Base"));
	std::string kept = write("disk/base/kept.kpxsound", deleted(2, "Base", {}, "DenyRemove"));
	std::string b = write("disk/other/b.kpxsound", deleted(3, "Other"));
	std::string onlyKept = write("disk/kept/k.kpxsound", deleted(4, "Kept", {}, "DenyRemove"));
	std::vector<std::string> files{a, kept, b, onlyKept};
	// Four libraries need the first: the question names them and then "...".
	for(uint8 i = 0; i < 4; i++)
		files.push_back(write("disk/needs/n" + std::to_string(i) + ".kpxsound", deleted(10 + i, "Needs" + std::to_string(i), {1})));
	registerAndScan(files);
	WQDLibrary* base = library("Base");
	std::map<std::string, WQDKPXSound*> containers = containersOf(*base);

	ScriptedAlerts alerts;
	alerts.then("Cancel").then("To Trash");
	EXPECT_FALSE(WQD::deleteLibrary(*base));
	EXPECT_TRUE(existsAt(a));
	EXPECT_TRUE(WQD::deleteLibrary(*base));
	std::vector<ShownAlert> shown = alerts.alerts();
	ASSERT_EQ(shown.size(), 2u);
	EXPECT_EQ(shown[0].kind, Alert::kCritical);
	EXPECT_EQ(shown[0].message,
	          "Are you sure you want to remove 'Base' ?\nThis library is required by at least the following libraries:\n"
	          "- Needs0\n- Needs1\n- Needs2\n- Needs3\n...\n\n\nYou can move the library files to trash to free disk space,\n"
	          "or simply unregister them from use in Quillmark products.");
	EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Cancel", "To Trash", "Unregister"}));
	EXPECT_FALSE(existsAt(a));
	EXPECT_TRUE(existsAt(trashed("a.kpxsound")));
	EXPECT_FALSE(existsAt(registrationFolder() + "/a.kpxsound"));
	EXPECT_EQ(containers["a.kpxsound"]->getFileSize(), 0);
	EXPECT_TRUE(containers["a.kpxsound"]->getLinkLocations().empty());
	// May not be removed: untouched.
	EXPECT_TRUE(isLinkTo(registrationFolder() + "/kept.kpxsound", kept));
	EXPECT_GT(containers["kept.kpxsound"]->getFileSize(), 0);
	EXPECT_NE(appLog().find("delete KPXSound ok:" + a), std::string::npos);

	alerts.then("Unregister");
	WQDLibrary* other = library("Other");
	EXPECT_TRUE(WQD::deleteLibrary(*other));
	EXPECT_TRUE(existsAt(b));
	EXPECT_FALSE(existsAt(registrationFolder() + "/b.kpxsound"));
	EXPECT_NE(appLog().find("unregister KPXSound ok:" + b), std::string::npos);
	EXPECT_EQ(alerts.alerts().back().kind, Alert::kWarning);

	// Only containers that may not be removed: nothing happens, and that is success.
	alerts.then("To Trash");
	EXPECT_TRUE(WQD::deleteLibrary(*library("Kept")));
	EXPECT_TRUE(existsAt(onlyKept));
	EXPECT_TRUE(isLinkTo(registrationFolder() + "/k.kpxsound", onlyKept));
}

TEST_F(LibraryDeletionTest, ReadOnlyFilesCanOnlyBeUnregisteredAndABatchTriesEveryContainer)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "read-only files need a volume of their own";
	std::vector<std::string> files;
	for(uint8 i = 1; i <= 5; i++)
		files.push_back(write(i == 3 ? volume + "/batch/c3.kpxsound" : "disk/batch/c" + std::to_string(i) + ".kpxsound",
		                      deleted(i, "Batch")));
	std::string locked = write(volume + "/locked/l.kpxsound", deleted(20, "Locked"));
	std::vector<std::string> all = files;
	all.push_back(locked);
	registerAndScan(all);
	ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

	ScriptedAlerts alerts;
	alerts.then("Unregister");
	EXPECT_TRUE(WQD::deleteLibrary(*library("Locked")));
	ASSERT_EQ(alerts.alerts().size(), 1u);
	EXPECT_EQ(alerts.alerts()[0].buttons, (std::vector<std::string>{"Cancel", "Unregister"}));
	EXPECT_NE(alerts.alerts()[0].message.find("\n\nThe library files cannot be moved to trash,\nbut you can unregister them "
	                                          "from use in Quillmark products."),
	          std::string::npos);
	EXPECT_TRUE(existsAt(locked));
	EXPECT_FALSE(existsAt(registrationFolder() + "/l.kpxsound"));

	// Without links the locked library cannot be deleted at all.
	EXPECT_FALSE(WQD::deleteLibrary(*library("Locked")));
	EXPECT_EQ(alerts.alerts().back().message,
	          "Locked cannot be deleted.\n'" + locked + "' lies on a volume that is mounted read-only: mount it for writing.");
	EXPECT_EQ(alerts.alerts().back().buttons, std::vector<std::string>{"OK"});

	std::map<std::string, WQDKPXSound*> batch = containersOf(*library("Batch"));
	std::vector<WQDKPXSound*> list;
	for(int i = 1; i <= 5; i++)
		list.push_back(batch["c" + std::to_string(i) + ".kpxsound"]);
	// The one that fails costs itself alone: those after it go all the same.
	std::vector<std::string> reasons;
	EXPECT_EQ(WQD::deleteKPXSounds(list, true, false, &reasons), 4);
	EXPECT_FALSE(existsAt(files[0]));
	EXPECT_FALSE(existsAt(files[1]));
	EXPECT_TRUE(existsAt(files[2]));
	EXPECT_TRUE(isLinkTo(registrationFolder() + "/c3.kpxsound", files[2]));
	EXPECT_FALSE(existsAt(files[3]));
	EXPECT_FALSE(existsAt(files[4]));
	EXPECT_FALSE(existsAt(registrationFolder() + "/c4.kpxsound"));
	EXPECT_EQ(reasons, std::vector<std::string>{"no trash takes '" + files[2] + "': its volume is mounted read-only"});
	EXPECT_NE(appLog().find("deleteKPXSound FAILED:" + files[2]), std::string::npos);
	EXPECT_EQ(WQD::deleteKPXSounds({}, true, false), 0);
	::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT, nullptr);
}

// Where the volume has no trash that takes its files, the home trash takes them by a copy, with
// the place they came from; where no trash takes them either, the alert says so and why, offers
// nothing more, and the files stay where they were, registered.
TEST_F(LibraryDeletionTest, WithoutATrashOnItsVolumeALibraryGoesToTheHomeTrashOrTheAlertSaysWhy)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a volume without a trash needs a volume of its own";
	// A file in the way of the volume's trash: no trash can be made there.
	const std::string blocked = volume + "/.Trash-" + std::to_string(::getuid());
	ASSERT_TRUE(LibraryFixtures::writeBytes(blocked, "not a trash"));
	const struct
	{
		const char* name;
		bool homeTrashBlocked;
	} cases[] = {{"Copied", false}, {"Kept", true}};
	uint8 guid = 0x40;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string library = std::string(c.name) + " Pads";
		const std::string first = write(volume + "/" + c.name + "/one.kpxsound", deleted(guid++, library));
		const std::string second = write(volume + "/" + c.name + "/two.kpxsound", deleted(guid++, library));
		const std::string firstBytes = LibraryFixtures::readBytes(first);
		registerAndScan({first, second});
		ASSERT_FALSE(HasFatalFailure());
		const std::string homeTrash = root + "/home/.local/share/Trash";
		std::filesystem::remove_all(root + "/home/.local");
		if(c.homeTrashBlocked)
			ASSERT_TRUE(LibraryFixtures::writeBytes(root + "/home/.local", "not a folder"));

		ScriptedAlerts alerts;
		alerts.then("To Trash").then("OK");
		EXPECT_EQ(WQD::deleteLibrary(*this->library(library)), !c.homeTrashBlocked) << appLog();
		std::vector<ShownAlert> shown = alerts.alerts();
		if(!c.homeTrashBlocked)
		{
			EXPECT_EQ(shown.size(), 1u);
			EXPECT_FALSE(existsAt(first));
			EXPECT_FALSE(existsAt(second));
			EXPECT_TRUE(LibraryFixtures::readBytes(homeTrash + "/files/one.kpxsound") == firstBytes) << appLog();
			EXPECT_TRUE(existsAt(homeTrash + "/files/two.kpxsound"));
			const std::string info = readFile(homeTrash + "/info/one.kpxsound.trashinfo");
			EXPECT_NE(info.find("\nPath=" + first + "\n"), std::string::npos) << info;
			EXPECT_FALSE(existsAt(registrationFolder() + "/one.kpxsound"));
			continue;
		}
		ASSERT_EQ(shown.size(), 2u) << appLog();
		EXPECT_EQ(shown[1].kind, Alert::kCritical);
		// The first container of the walk stops the deletion, whichever it is.
		auto expected = [&](const std::string& path) {
			return library + " could not be moved to the trash:\nno trash takes '" + path + "': Not a directory; the trash '" +
			       homeTrash + "' cannot take it either: File exists.\nIts files stay where they were.";
		};
		EXPECT_TRUE(shown[1].message == expected(first) || shown[1].message == expected(second)) << shown[1].message;
		EXPECT_EQ(shown[1].buttons, std::vector<std::string>{"OK"});
		EXPECT_TRUE(LibraryFixtures::readBytes(first) == firstBytes);
		EXPECT_TRUE(isLinkTo(registrationFolder() + "/one.kpxsound", first));
		EXPECT_TRUE(isLinkTo(registrationFolder() + "/two.kpxsound", second));
		EXPECT_FALSE(existsAt(homeTrash));
	}
}

// A library that another run moves (a process of root's holds its lock here) is not deleted
// beside it: the alert says who holds it, and every container stays where it is, registered.
TEST_F(LibraryDeletionTest, ALibraryAnotherRunMovesIsLeftAsItIsAndTheAlertSaysWhoMovesIt)
{
	const std::string file = write("disk/moving/m.kpxsound", deleted(0x51, "Moving"));
	registerAndScan({file});
	ASSERT_FALSE(HasFatalFailure());
	WQDLibrary* moving = library("Moving");
	ASSERT_NE(moving, nullptr);
	// Opened before the fork: the child of a process with threads keeps to plain system calls.
	const int lockFile = WQD::LockFile::open(WQD::LibraryRunLock::pathOf(*moving));
	ASSERT_GE(lockFile, 0);
	int ready[2], done[2];
	ASSERT_EQ(::pipe(ready), 0);
	ASSERT_EQ(::pipe(done), 0);
	const pid_t holder = ::fork();
	if(holder == 0)
	{
		::close(ready[0]);
		::close(done[1]);
		// A description of its own: a lock the parent's descriptor shared would be the parent's too.
		char self[64];
		std::snprintf(self, sizeof self, "/proc/self/fd/%d", lockFile);
		const int fd = ::open(self, O_RDONLY | O_CLOEXEC);
		char byte = 1;
		if(fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], &byte, 1) != 1)
			::_exit(1);
		[[maybe_unused]] ssize_t n = ::read(done[0], &byte, 1);
		::_exit(0);
	}
	::close(ready[1]);
	::close(done[0]);
	char byte = 0;
	ASSERT_EQ(::read(ready[0], &byte, 1), 1);

	ScriptedAlerts alerts;
	alerts.then("OK");
	EXPECT_FALSE(WQD::deleteLibrary(*moving));
	std::vector<ShownAlert> shown = alerts.alerts();
	ASSERT_EQ(shown.size(), 1u);
	EXPECT_EQ(shown[0].message.rfind("Moving cannot be deleted.\nAnother run (process " + std::to_string(holder) + " of ", 0), 0u)
	    << shown[0].message;
	EXPECT_TRUE(existsAt(file));
	EXPECT_TRUE(isLinkTo(registrationFolder() + "/m.kpxsound", file));
	::close(done[1]);
	::close(ready[0]);
	::close(lockFile);
	::waitpid(holder, nullptr, 0);
}
