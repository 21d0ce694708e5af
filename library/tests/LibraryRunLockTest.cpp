// One run at a time moves a library: whose lock on it keeps root's run from the library, and
// whose is passed over, since any user may lock a file they can read.

#include "library/LibraryRunLock.h"
#include "library/LockFile.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/tests/LibraryTestSupport.h"

#include <fcntl.h>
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

} // namespace Quillmark::LibraryTest
