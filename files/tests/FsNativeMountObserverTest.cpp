/*
 * Mount notices are checked on their way to a volume listener, where they arrive as messages named
 * after the notice. The fixture registers a path object as the listener, and both tests then ask
 * the messenger for messages addressed to it. One test hands notices in directly and sees the
 * messages at once. The other mounts a real tmpfs and has to wait for the observer's own thread.
 */
#include "base/FMessenger.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/fs/NativeMountObserver.h"
#include "files/tests/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

class MountObserverTest : public Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		messenger = FMessenger::instance();
		ASSERT_NE(messenger, nullptr);
		ASSERT_NE(FNFileSystem::instance(), nullptr);
		FNFileSystem::instance()->addVolumeListener(&receiver);
	}
	void TearDown() override
	{
		// The listener is unregistered before its messages are dropped. In the other order a
		// notice arriving between the two calls could leave a message addressed to an object that
		// dies with the fixture.
		FNFileSystem::instance()->removeVolumeListener(&receiver);
		messenger->removeMessages(&receiver);
		TemporaryRoot::TearDown();
	}
	// Bounded polling: the notice comes from the observer's thread.
	bool waitForMessage(const char8* name)
	{
		// At most 1000 rounds of 10 ms, so a message that never comes fails the test after about
		// ten seconds.
		for(int i = 0; i < 1000; ++i)
		{
			if(messenger->hasMessages(&receiver, name))
				return true;
			usleep(10000);
		}
		return false;
	}

	FMessenger* messenger = nullptr;
	FNPath receiver{std::string("/listener"), FPath::kFile};
};

} // namespace

TEST_F(MountObserverTest, NoticesBecomeVolumeMessages)
{
	EXPECT_FALSE(MountObserver::notify("VolMount", ""));
	EXPECT_FALSE(messenger->hasMessages(&receiver, nullptr));
	EXPECT_TRUE(MountObserver::notify("VolMount", "/media/stick"));
	EXPECT_TRUE(messenger->hasMessages(&receiver, "VolMount"));
	EXPECT_TRUE(MountObserver::notify("VolUnmount", "/media/stick"));
	EXPECT_TRUE(messenger->hasMessages(&receiver, "VolUnmount"));
}

TEST_F(MountObserverTest, ReportsALiveMountAndNothingAfterItsRelease)
{
	const std::string point = folder + "/volume";
	ASSERT_EQ(mkdir(point.c_str(), 0755), 0);
	MountObserver* observer = MountObserver::create();
	ASSERT_TRUE(observer->isWatching());
	if(mount("shelfwright-test", point.c_str(), "tmpfs", 0, "size=1m") != 0)
	{
		// GTEST_SKIP returns from the test body, so the observer has to be released before it.
		observer->release();
		GTEST_SKIP() << "mounting is not allowed here; the host tests feed a recorded table change instead";
	}
	EXPECT_TRUE(waitForMessage("VolMount"));
	// A failed EXPECT above does not stop the test, so the volume is unmounted even if its message
	// never came.
	ASSERT_EQ(umount(point.c_str()), 0);
	EXPECT_TRUE(waitForMessage("VolUnmount"));
	observer->release();

	// The observer's thread has ended with the release: nothing can arrive any more.
	messenger->removeMessages(&receiver);
	ASSERT_EQ(mount("shelfwright-test", point.c_str(), "tmpfs", 0, "size=1m"), 0);
	ASSERT_EQ(umount(point.c_str()), 0);
	EXPECT_FALSE(messenger->hasMessages(&receiver, nullptr));
}
