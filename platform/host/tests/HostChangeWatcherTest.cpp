/*
 * Exercises Host::ChangeWatcher on real files in a temporary folder. The watcher's callback
 * appends each batch to a list under a lock and signals a condition variable; the tests change
 * files and then wait, with a time limit, for an event of a given path and flags. Watch counts are
 * compared with the number of folders that should be under watch.
 */
#include "platform/host/HostChangeWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <unistd.h>

using namespace Quillmark;
using Host::ChangeEvent;
namespace Flags = Host::ChangeFlags;

namespace {

// The event list is never cleared during a test, so waitFor and eventsOf see everything reported
// since SetUp, including by a watcher that startWatcher has since replaced.
class ChangeWatcherTest : public testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/watchXXXXXX";
		ASSERT_TRUE(mkdtemp(pattern));
		root = pattern;
		startWatcher(300);
	}
	void startWatcher(int64_t latency)
	{
		// A second call builds the new watcher before the assignment destroys the old one. The new
		// one has no roots until setRoots is called.
		watcher = std::make_unique<Host::ChangeWatcher>(
		    [this](const std::vector<ChangeEvent>& batch)
		    {
			    std::lock_guard<std::mutex> guard(lock);
			    events.insert(events.end(), batch.begin(), batch.end());
			    ++batches;
			    arrived.notify_all();
		    },
		    latency);
		ASSERT_TRUE(watcher->start());
	}
	void TearDown() override
	{
		// The watcher goes first: its callback uses events, arrived and lock, which are declared
		// after it and would otherwise be destroyed before it.
		watcher.reset();
		std::filesystem::remove_all(root);
	}

	// Bounded wait for an event of the path carrying all the flags.
	bool waitFor(const std::string& path, uint32_t flags, ChangeEvent* found = nullptr)
	{
		// The predicate is also tested before waiting, so an event that has already arrived
		// counts. All the flags must be on a single event, which may carry others too.
		std::unique_lock<std::mutex> guard(lock);
		return arrived.wait_for(guard, std::chrono::seconds(10),
		                        [&]
		                        {
			                        for(const ChangeEvent& event : events)
				                        if(event.path == path && (event.flags & flags) == flags)
				                        {
					                        // Copied while the lock is held, since a later batch
					                        // may reallocate the list.
					                        if(found)
						                        *found = event;
					                        return true;
				                        }
			                        return false;
		                        });
	}
	std::vector<ChangeEvent> eventsOf(const std::string& path)
	{
		std::lock_guard<std::mutex> guard(lock);
		std::vector<ChangeEvent> result;
		for(const ChangeEvent& event : events)
			if(event.path == path)
				result.push_back(event);
		return result;
	}
	static void writeFile(const std::string& path, const char* text)
	{
		FILE* file = fopen(path.c_str(), "wb");
		ASSERT_TRUE(file);
		fputs(text, file);
		fclose(file);
	}

	std::string root;
	std::unique_ptr<Host::ChangeWatcher> watcher;
	std::mutex lock;
	std::condition_variable arrived;
	std::vector<ChangeEvent> events;
	int batches = 0;
};

} // namespace

TEST_F(ChangeWatcherTest, EventsOfOnePathMergeWithinTheWindow)
{
	// The full window: a loaded machine may pause between the two writes.
	startWatcher(1000);
	watcher->setRoots({root});
	writeFile(root + "/a.txt", "one");
	writeFile(root + "/a.txt", "two");
	// Creation and modification must be found on one event, and the count below shows that no
	// second event was sent for the path.
	ASSERT_TRUE(waitFor(root + "/a.txt", Flags::kItemCreated | Flags::kItemModified | Flags::kItemIsFile));
	EXPECT_EQ(eventsOf(root + "/a.txt").size(), 1u);
}

TEST_F(ChangeWatcherTest, RenameHalvesArePairedWithConsecutiveIds)
{
	// The file and the target folder exist before the root is set, so the rename is the first
	// change made under watch.
	writeFile(root + "/old", "x");
	mkdir((root + "/sub").c_str(), 0755);
	watcher->setRoots({root});
	ASSERT_EQ(rename((root + "/old").c_str(), (root + "/sub/new").c_str()), 0);
	ChangeEvent from, to;
	ASSERT_TRUE(waitFor(root + "/old", Flags::kItemRenamed, &from));
	ASSERT_TRUE(waitFor(root + "/sub/new", Flags::kItemRenamed, &to));
	EXPECT_EQ(to.id, from.id + 1);
}

TEST_F(ChangeWatcherTest, NewAndRenamedFoldersAreWatched)
{
	watcher->setRoots({root});
	// Made faster than the watcher can add watches: what it finds on its scan is reported.
	std::filesystem::create_directories(root + "/a/b/c");
	writeFile(root + "/a/b/c/deep", "x");
	ASSERT_TRUE(waitFor(root + "/a/b/c/deep", Flags::kItemCreated));
	// The root, a, a/b and a/b/c each hold a watch; the file deep adds none.
	EXPECT_EQ(watcher->watchCount(), 4u);

	ASSERT_EQ(rename((root + "/a").c_str(), (root + "/moved").c_str()), 0);
	ASSERT_TRUE(waitFor(root + "/moved", Flags::kItemRenamed));
	// The watch on b was set up while its path was still a/b, so the event shows whether paths
	// below a renamed folder follow the new name.
	writeFile(root + "/moved/b/later", "x");
	EXPECT_TRUE(waitFor(root + "/moved/b/later", Flags::kItemCreated));

	// A folder moved out of the watched area takes its watches with it.
	char outside[] = "/tmp/outsideXXXXXX";
	ASSERT_TRUE(mkdtemp(outside));
	ASSERT_EQ(rename((root + "/moved").c_str(), (std::string(outside) + "/gone").c_str()), 0);
	ASSERT_TRUE(waitFor(root + "/moved", Flags::kItemRenamed));
	// Dropped watches do not signal the condition variable, so the count is polled: 1000 tries of
	// 10 ms, about 10 seconds at most.
	for(int i = 0; i < 1000 && watcher->watchCount() != 1u; ++i)
		usleep(10000);
	EXPECT_EQ(watcher->watchCount(), 1u);
	std::filesystem::remove_all(outside);
}

TEST_F(ChangeWatcherTest, RootsComeAndGo)
{
	mkdir((root + "/one").c_str(), 0755);
	mkdir((root + "/two").c_str(), 0755);
	// A trailing slash is accepted and the missing folder takes no watch, which leaves 2. The
	// count is read without waiting, so setRoots must have applied the change by the time it
	// returns.
	watcher->setRoots({root + "/one", root + "/two/", root + "/missing"});
	EXPECT_EQ(watcher->watchCount(), 2u);
	watcher->setRoots({root + "/two"});
	EXPECT_EQ(watcher->watchCount(), 1u);
	writeFile(root + "/one/quiet", "x");
	// Written after the quiet file, so its event marks the point at which the list is searched for
	// the other one.
	writeFile(root + "/two/loud", "x");
	ASSERT_TRUE(waitFor(root + "/two/loud", Flags::kItemCreated));
	EXPECT_TRUE(eventsOf(root + "/one/quiet").empty());
	watcher->setRoots({});
	EXPECT_EQ(watcher->watchCount(), 0u);
}

TEST_F(ChangeWatcherTest, DestroyedFromItsOwnCallback)
{
	std::atomic<bool> done{false};
	// The callback has to name a watcher that does not exist yet, so it captures a heap cell that
	// is filled once the constructor returns.
	auto* self = new Host::ChangeWatcher*(nullptr);
	*self = new Host::ChangeWatcher(
	    [self, &done](const std::vector<ChangeEvent>&)
	    {
		    delete *self;
		    delete self;
		    done = true;
	    },
	    10);
	ASSERT_TRUE((*self)->start());
	(*self)->setRoots({root});
	// This first change sets off the callback, which deletes both the watcher and the cell; self
	// must not be used from here on.
	writeFile(root + "/x", "x");
	for(int i = 0; i < 1000 && !done; ++i)
		usleep(10000);
	EXPECT_TRUE(done);
}
