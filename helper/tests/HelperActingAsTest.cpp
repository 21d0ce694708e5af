// The caller's rights the helper takes for an item: on the acting thread alone, for the scope
// alone, and never passed on to a thread that thread starts.

#include "helper/HelperActingAs.h"
#include "helper/HelperThread.h"

#include "HelperTestRoot.h"
#include "platform/host/tests/support/JoinedThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

// The calling thread's supplementary groups (the kernel keeps them per thread).
std::vector<gid_t> threadsGroups()
{
	std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)));
	groups.resize(static_cast<size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
	return groups;
}

} // namespace

TEST(HelperActingAs, ACallersRightsHoldOnTheActingThreadForTheScopeAlone)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "taking a caller's identity needs root";
	char pattern[] = "/tmp/swh-acting-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string folder = pattern;
	::chmod(folder.c_str(), 0755);
	writeFile(folder + "/roots", "root's", 0600);
	const std::vector<gid_t> roots = threadsGroups();
	const HelperFileOwner caller{kUserId, kUserGroup, {applicationGroup() + 1}};

	std::atomic<int> stage{0};
	uid_t otherUser = 1;
	std::vector<gid_t> otherGroups;
	// A test that fails before its stage 1 lets the other thread go on to its end.
	RaceTesting::JoinedThread other(
	    [&] {
		    while(stage.load() != 1)
			    std::this_thread::yield();
		    otherUser = HelperActingAs::currentUser();
		    otherGroups = threadsGroups();
		    stage = 2;
	    },
	    [&] {
		    int before = 0;
		    stage.compare_exchange_strong(before, 1);
	    });
	std::mutex lock;
	std::vector<uid_t> started;
	{
		HelperActingAs as(&caller);
		ASSERT_TRUE(as.ok());
		EXPECT_EQ(HelperActingAs::currentUser(), kUserId);
		EXPECT_EQ(threadsGroups(), caller.groups);
		// The kernel decides as for the caller: root's own file stays closed.
		errno = 0;
		EXPECT_LT(::open((folder + "/roots").c_str(), O_RDONLY | O_CLOEXEC), 0);
		EXPECT_EQ(errno, EACCES);
		stage = 1;
		while(stage.load() != 2)
			std::this_thread::yield();
		// A thread started now inherits the caller's identity from the kernel, and drops it.
		HelperThread::runSideBySide(2, [&] {
			std::lock_guard<std::mutex> guard(lock);
			started.push_back(HelperActingAs::currentUser());
		});
		{
			HelperActingAs rootAgain(nullptr);
			EXPECT_EQ(HelperActingAs::currentUser(), 0u);
		}
		EXPECT_EQ(HelperActingAs::currentUser(), kUserId) << "the caller's again once the inner scope ends";
	}
	other.join();
	EXPECT_EQ(otherUser, 0u) << "no other thread acts for the caller";
	EXPECT_EQ(otherGroups, roots);
	ASSERT_EQ(started.size(), 2u);
	EXPECT_EQ(std::count(started.begin(), started.end(), kUserId), 1) << "the thread that acts, and the one it started as root";
	EXPECT_EQ(HelperActingAs::currentUser(), 0u);
	EXPECT_EQ(threadsGroups(), roots);
	::unlink((folder + "/roots").c_str());
	::rmdir(folder.c_str());
}
