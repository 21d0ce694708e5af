// One run at a time moves a library: whose lock on it keeps root's run from the library, what
// stands at a lock's name, and that no lock of one user's making or leaving keeps another from
// the lock of their own library. Nothing of a lock stays once its run lets it go.

#include "library/LibraryRunLock.h"
#include "library/LockFile.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/tests/LibraryTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quillmark::LibraryTest {

namespace {

class LibraryRunLockTest : public TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		if(::geteuid() != 0)
			GTEST_SKIP() << "the holders are other users' processes";
	}

	// Root stays root; any other user is become as the helper's tests become one.
	static bool becomeUser(uid_t user) { return user == 0 || HelperTest::becomeUser(user); }

	// A process of the user that takes the library's lock as a run does and holds it until the
	// test lets it go (or kills it); its pid, -1 when it could not take the lock.
	pid_t holdAs(uid_t user, const WQDLibrary& library, int& release)
	{
		int ready[2], done[2];
		if(::pipe(ready) != 0 || ::pipe(done) != 0)
			return -1;
		const pid_t child = ::fork();
		if(child == 0)
		{
			::close(ready[0]);
			::close(done[1]);
			if(!becomeUser(user))
				::_exit(1);
			WQD::LibraryRunLock lock(library);
			if(!lock.refusal().empty())
				::_exit(2);
			char byte = 1;
			if(::write(ready[1], &byte, 1) != 1)
				::_exit(3);
			[[maybe_unused]] ssize_t n = ::read(done[0], &byte, 1);
			::_exit(0);
		}
		::close(ready[1]);
		::close(done[0]);
		char byte = 0;
		const bool locked = ::read(ready[0], &byte, 1) == 1;
		::close(ready[0]);
		release = done[1];
		if(!locked)
		{
			::close(release);
			::waitpid(child, nullptr, 0);
		}
		return locked ? child : -1;
	}

	// What a run of the user is told when it tries the library's lock ("" when it takes it).
	std::string refusalAs(uid_t user, const WQDLibrary& library)
	{
		int answer[2];
		if(::pipe(answer) != 0)
			return "no pipe";
		const pid_t child = ::fork();
		if(child == 0)
		{
			::close(answer[0]);
			if(!becomeUser(user))
				::_exit(1);
			const std::string refusal = WQD::LibraryRunLock(library).refusal();
			::_exit(::write(answer[1], refusal.data(), refusal.size()) == ssize_t(refusal.size()) ? 0 : 2);
		}
		::close(answer[1]);
		std::string text;
		char buffer[512];
		for(ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;)
			text.append(buffer, size_t(n));
		::close(answer[0]);
		int status = 0;
		::waitpid(child, &status, 0);
		return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed";
	}

	// A library of one container for each of the users, each file that user's.
	std::unique_ptr<WQDLibrary> libraryOf(const std::vector<uid_t>& owners, const std::string& folder = "")
	{
		auto library = std::make_unique<WQDLibrary>(nullptr, "Locked Lib", "Locked Lib", CmUID(), 2, "");
		for(size_t i = 0; i < owners.size(); i++)
		{
			const std::string file = root + folder + "/Locked_" + std::to_string(i) + ".kpxsound";
			writeFile(file, "container");
			if(::chown(file.c_str(), owners[i], owners[i] == 0 ? 0 : HelperTest::kUserGroup) != 0)
				return nullptr;
			auto container = std::make_unique<WQDKPXSound>();
			container->setFileLocation(Core::URI::fromPath(file));
			if(library->addKPXSound(std::move(container)) != nullptr)
				return nullptr;
		}
		return library;
	}

	// The user's folder of the locks, as root (the helper) makes it for the user.
	std::string usersFolderOfLocks(uid_t user)
	{
		const std::string folder = root + "/var/run/Shelfwright/" + std::to_string(user);
		::mkdir((root + "/var").c_str(), 0755);
		::mkdir((root + "/var/run").c_str(), 0755);
		::mkdir((root + "/var/run/Shelfwright").c_str(), 0755);
		::mkdir(folder.c_str(), 0700);
		EXPECT_EQ(::chown(folder.c_str(), user, HelperTest::kUserGroup), 0);
		return folder;
	}

	// The errno with which the user's act on the path fails; 0 when it succeeds.
	int errorAs(uid_t user, const std::function<int()>& act)
	{
		const pid_t child = ::fork();
		if(child == 0)
		{
			if(!becomeUser(user))
				::_exit(255);
			::_exit(act() == 0 ? 0 : errno);
		}
		int status = 0;
		::waitpid(child, &status, 0);
		return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
	}
};

} // namespace

// The lock of a user's library lies in that user's folder of the locks: the user's runs and
// root's share it, and no other user can open it or put anything at its name.
TEST_F(LibraryRunLockTest, RootLeavesALibraryThatItsOwnerOrRootHoldsAndNoOtherUserReachesItsLock)
{
	const auto library = libraryOf({kUnprivilegedUser});
	ASSERT_NE(library, nullptr);
	usersFolderOfLocks(kUnprivilegedUser);
	const std::string path = WQD::LibraryRunLock::pathOf(*library);
	EXPECT_EQ(path.rfind(root + "/var/run/Shelfwright/" + std::to_string(kUnprivilegedUser) + "/library-", 0), 0u) << path;
	for(const auto& [who, user] : {std::pair{"the owner of its container", kUnprivilegedUser}, std::pair{"root", uid_t(0)}})
	{
		SCOPED_TRACE(who);
		int release = -1;
		const pid_t held = holdAs(user, *library, release);
		ASSERT_GT(held, 0);
		{
			WQD::LibraryRunLock lock(*library);
			EXPECT_NE(lock.refusal().find("Another run (process " + std::to_string(held) + " of "), std::string::npos)
			    << lock.refusal();
		}
		EXPECT_NE(refusalAs(kUnprivilegedUser, *library).find("Another run (process " + std::to_string(held) + " of "),
		          std::string::npos);
		struct stat info;
		ASSERT_EQ(::lstat(path.c_str(), &info), 0);
		EXPECT_EQ(info.st_uid, kUnprivilegedUser);
		EXPECT_EQ(errorAs(HelperTest::kOtherUserId, [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK); }), EACCES);
		::close(release);
		::waitpid(held, nullptr, 0);
	}
	::unlink(path.c_str());
	EXPECT_EQ(errorAs(HelperTest::kOtherUserId, [&] { return ::mkdir(path.c_str(), 0755); }), EACCES);
	EXPECT_EQ(errorAs(HelperTest::kOtherUserId, [&] { return ::mkdir((root + "/var/run/Shelfwright/0").c_str(), 0755); }), EACCES);
	WQD::LibraryRunLock free(*library);
	EXPECT_EQ(free.refusal(), "");
}

// Only the owner and root can put anything at a lock's name: what stands there is taken back, and
// where that cannot be (a folder that holds something) the run leaves the library and says why,
// rather than move it without the lock.
TEST_F(LibraryRunLockTest, WhatStandsAtALocksNameIsTakenBackOrTheRunSaysWhyAndLeavesTheLibrary)
{
	const auto library = libraryOf({kUnprivilegedUser, kUnprivilegedUser});
	ASSERT_NE(library, nullptr);
	usersFolderOfLocks(kUnprivilegedUser);
	const std::string path = WQD::LibraryRunLock::pathOf(*library), roots = root + "/roots-own";
	writeFile(roots, "root's");
	const struct
	{
		const char* what;
		std::function<int()> plant;
		bool takenBack;
	} cases[] = {{"nothing", [] { return 0; }, true},
	             {"an empty folder", [&] { return ::mkdir(path.c_str(), 0755); }, true},
	             {"a link to a file of root's", [&] { return ::symlink(roots.c_str(), path.c_str()); }, true},
	             {"a second name of a file of root's", [&] { return ::link(roots.c_str(), path.c_str()); }, true},
	             {"a pipe", [&] { return ::mkfifo(path.c_str(), 0600); }, true},
	             {"a folder that holds something", [&] { return ::mkdir(path.c_str(), 0755) || ::mkdir((path + "/in").c_str(), 0755); }, false}};
	for(const auto& [what, plant, takenBack] : cases)
	{
		SCOPED_TRACE(what);
		ASSERT_EQ(plant(), 0);
		{
			WQD::LibraryRunLock lock(*library);
			struct stat info;
			ASSERT_EQ(::lstat(path.c_str(), &info), 0);
			if(takenBack)
			{
				EXPECT_EQ(lock.refusal(), "");
				EXPECT_TRUE(S_ISREG(info.st_mode));
				EXPECT_EQ(info.st_nlink, 1u);
				EXPECT_EQ(info.st_uid, kUnprivilegedUser);
				EXPECT_EQ(info.st_mode & 07777, 0600u);
			}
			else
			{
				EXPECT_EQ(lock.refusal().rfind("The lock of the library Locked Lib cannot be used: " + path + " cannot be opened: Is a directory", 0), 0u)
				    << lock.refusal();
				EXPECT_NE(lock.refusal().find("This run leaves the library as it is."), std::string::npos) << lock.refusal();
				EXPECT_TRUE(S_ISDIR(info.st_mode));
			}
		}
		EXPECT_EQ(readFile(roots), "root's");
	}
}

// A lock goes when its run lets it go; one that a killed run left behind is taken by the next run
// and goes with it: however many libraries are moved, no lock file piles up.
TEST_F(LibraryRunLockTest, ALockGoesWhenItsRunLetsGoAndOneAKilledRunLeftIsTakenAndGoesToo)
{
	const auto library = libraryOf({0});
	ASSERT_NE(library, nullptr);
	const std::string path = WQD::LibraryRunLock::pathOf(*library);
	const std::string folder = path.substr(0, path.rfind('/'));
	{
		WQD::LibraryRunLock lock(*library);
		EXPECT_EQ(lock.refusal(), "");
		EXPECT_EQ(HelperTest::countEntries(folder), 1);
	}
	EXPECT_EQ(HelperTest::countEntries(folder), 0);
	int release = -1;
	const pid_t killed = holdAs(0, *library, release);
	ASSERT_GT(killed, 0);
	::kill(killed, SIGKILL);
	::waitpid(killed, nullptr, 0);
	::close(release);
	EXPECT_EQ(HelperTest::countEntries(folder), 1);
	{
		WQD::LibraryRunLock lock(*library);
		EXPECT_EQ(lock.refusal(), "");
	}
	EXPECT_EQ(HelperTest::countEntries(folder), 0);
	EXPECT_EQ(HelperTest::countEntries(root + "/tmp"), 0);
}

// A lock root left behind for its own library keeps no user from the lock of a library of the same
// name that is the user's own: the user's runs take it, and it keeps the user's next run off.
TEST_F(LibraryRunLockTest, ALockRootLeftBehindDeniesNoUserTheLockOfTheirOwnLibrary)
{
	::chmod((root + "/tmp").c_str(), 01777);
	const auto roots = libraryOf({0}, "/tmp");
	const auto users = libraryOf({kUnprivilegedUser});
	ASSERT_NE(roots, nullptr);
	ASSERT_NE(users, nullptr);
	usersFolderOfLocks(kUnprivilegedUser);
	int release = -1;
	const pid_t killed = holdAs(0, *roots, release);
	ASSERT_GT(killed, 0);
	::kill(killed, SIGKILL);
	::waitpid(killed, nullptr, 0);
	::close(release);

	const pid_t held = holdAs(kUnprivilegedUser, *users, release);
	ASSERT_GT(held, 0);
	EXPECT_NE(refusalAs(kUnprivilegedUser, *users).find("Another run (process " + std::to_string(held) + " of "), std::string::npos);
	::close(release);
	::waitpid(held, nullptr, 0);
	EXPECT_EQ(refusalAs(kUnprivilegedUser, *users), "");
}

// A user who owns one container of a library that is not theirs alone holds root's run of it
// back never: root takes a lock of its own for it.
TEST_F(LibraryRunLockTest, AUsersLockOnALibraryThatIsNotTheirsAloneHoldsRootsRunNotBack)
{
	const auto library = libraryOf({kUnprivilegedUser, 0});
	ASSERT_NE(library, nullptr);
	usersFolderOfLocks(kUnprivilegedUser);
	int release = -1;
	const pid_t held = holdAs(kUnprivilegedUser, *library, release);
	ASSERT_GT(held, 0);
	{
		WQD::LibraryRunLock lock(*library);
		EXPECT_EQ(lock.refusal(), "");
	}
	::close(release);
	::waitpid(held, nullptr, 0);
}

} // namespace Quillmark::LibraryTest
