// One run at a time moves a library: whose lock on it keeps root's run from the library, and
// whose is passed over, since any user may lock a file they can read.

#include "library/LibraryRunLock.h"
#include "library/LockFile.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/tests/LibraryTestSupport.h"

#include <fcntl.h>
#include <grp.h>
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
	// A process of the user that holds the lock until the test lets it go; its pid.
	pid_t holdAs(uid_t user, const std::string& path, int& release)
	{
		int ready[2], done[2];
		if(::pipe(ready) != 0 || ::pipe(done) != 0)
			return -1;
		const pid_t child = ::fork();
		if(child == 0)
		{
			::close(ready[0]);
			::close(done[1]);
			const gid_t group = user == 0 ? 0 : HelperTest::kUserGroup;
			if(user != 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0))
				::_exit(1);
			const int fd = WQD::LockFile::open(path);
			if(fd < 0 || ::flock(fd, LOCK_EX) != 0)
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
		return locked ? child : -1;
	}

	// A library of one container for each of the users, each file that user's.
	std::unique_ptr<WQDLibrary> libraryOf(const std::vector<uid_t>& owners)
	{
		auto library = std::make_unique<WQDLibrary>(nullptr, "Locked Lib", "Locked Lib", CmUID(), 2, "");
		for(size_t i = 0; i < owners.size(); i++)
		{
			const std::string file = root + "/Locked_" + std::to_string(i) + ".kpxsound";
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

	// The errno with which the user's open of the file for reading fails; 0 when it opens.
	int openErrorAs(uid_t user, const std::string& path)
	{
		const pid_t child = ::fork();
		if(child == 0)
		{
			if(::setgroups(0, nullptr) != 0 || ::setresgid(HelperTest::kUserGroup, HelperTest::kUserGroup, HelperTest::kUserGroup) != 0 ||
			   ::setresuid(user, user, user) != 0)
				::_exit(255);
			const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
			::_exit(fd >= 0 ? 0 : errno);
		}
		int status = 0;
		::waitpid(child, &status, 0);
		return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
	}
};

} // namespace

TEST_F(LibraryRunLockTest, RootLeavesALibraryThatItsOwnersOrRootsRunHoldsAndPassesOverAnotherUsersLock)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the holders are other users' processes";
	::chmod((root + "/tmp").c_str(), 01777);
	WQDLibrary library(nullptr, "Locked Lib", "Locked Lib", CmUID(), 2, "");
	const std::string file = root + "/Locked_0.kpxsound";
	writeFile(file, "container");
	ASSERT_EQ(::chown(file.c_str(), kUnprivilegedUser, HelperTest::kUserGroup), 0);
	auto container = std::make_unique<WQDKPXSound>();
	container->setFileLocation(Core::URI::fromPath(file));
	ASSERT_EQ(library.addKPXSound(std::move(container)), nullptr);
	const std::string path = WQD::LibraryRunLock::pathOf(library);
	EXPECT_EQ(path.rfind(root + "/tmp/Shelfwright-library-", 0), 0u) << path;

	const struct
	{
		const char* who;
		uid_t user;
		bool refused;
	} cases[] = {{"the owner of its container", kUnprivilegedUser, true},
	             {"another user", HelperTest::kOtherUserId, false},
	             {"root", 0, true}};
	for(const auto& holder : cases)
	{
		SCOPED_TRACE(holder.who);
		int release = -1;
		const pid_t held = holdAs(holder.user, path, release);
		ASSERT_GT(held, 0);
		{
			WQD::LibraryRunLock lock(library);
			EXPECT_EQ(!lock.refusal().empty(), holder.refused) << lock.refusal();
			if(holder.refused)
				EXPECT_NE(lock.refusal().find("Another run (process " + std::to_string(held) + " of "), std::string::npos)
				    << lock.refusal();
		}
		::close(release);
		::waitpid(held, nullptr, 0);
	}
	WQD::LibraryRunLock free(library);
	EXPECT_EQ(free.refusal(), "");
}

// No third user can open a library's lock, to hold it against the runs that share it or keep
// them from it: root makes it in the name of the user whose library it is, that user's alone,
// also in the place of whatever another user put at its path first.
TEST_F(LibraryRunLockTest, TheLockOfAUsersLibraryIsThatUsersAloneWhateverAnotherUserPutThere)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "root makes the lock in the user's name";
	::chmod((root + "/tmp").c_str(), 01777);
	const auto library = libraryOf({kUnprivilegedUser, kUnprivilegedUser});
	ASSERT_NE(library, nullptr);
	const std::string path = WQD::LibraryRunLock::pathOf(*library), roots = root + "/roots-own";
	writeFile(roots, "root's");
	enum class Plant
	{
		kNone,
		kAFileOfTheOthers,
		kALink,
		kASecondName
	};
	const std::pair<const char*, Plant> cases[] = {{"nothing", Plant::kNone},
	                                               {"another user's file", Plant::kAFileOfTheOthers},
	                                               {"a link to a file of root's", Plant::kALink},
	                                               {"a second name of a file of root's", Plant::kASecondName}};
	for(const auto& [what, plant] : cases)
	{
		SCOPED_TRACE(what);
		::unlink(path.c_str());
		if(plant == Plant::kAFileOfTheOthers)
		{
			writeFile(path, "");
			ASSERT_EQ(::chown(path.c_str(), HelperTest::kOtherUserId, HelperTest::kUserGroup), 0);
			ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
		}
		if(plant == Plant::kALink)
			ASSERT_EQ(::symlink(roots.c_str(), path.c_str()), 0);
		if(plant == Plant::kASecondName)
			ASSERT_EQ(::link(roots.c_str(), path.c_str()), 0);
		{
			WQD::LibraryRunLock lock(*library);
			EXPECT_EQ(lock.refusal(), "");
			struct stat info;
			ASSERT_EQ(::lstat(path.c_str(), &info), 0);
			EXPECT_TRUE(S_ISREG(info.st_mode));
			EXPECT_EQ(info.st_nlink, 1u);
			EXPECT_EQ(info.st_uid, kUnprivilegedUser);
			EXPECT_EQ(info.st_mode & 07777, 0600u);
			EXPECT_EQ(openErrorAs(HelperTest::kOtherUserId, path), EACCES);
			EXPECT_EQ(openErrorAs(kUnprivilegedUser, path), 0);
		}
		EXPECT_EQ(readFile(roots), "root's");
	}
}

// A user who owns one container of a library that is not theirs alone holds root's run of it
// back never: their lock on it is passed over.
TEST_F(LibraryRunLockTest, AUsersLockOnALibraryThatIsNotTheirsAloneHoldsRootsRunNotBack)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the holder is another user's process";
	::chmod((root + "/tmp").c_str(), 01777);
	const auto library = libraryOf({kUnprivilegedUser, 0});
	ASSERT_NE(library, nullptr);
	const std::string path = WQD::LibraryRunLock::pathOf(*library);
	int release = -1;
	const pid_t held = holdAs(kUnprivilegedUser, path, release);
	ASSERT_GT(held, 0);
	{
		WQD::LibraryRunLock lock(*library);
		EXPECT_EQ(lock.refusal(), "");
	}
	::close(release);
	::waitpid(held, nullptr, 0);
}

} // namespace Quillmark::LibraryTest
