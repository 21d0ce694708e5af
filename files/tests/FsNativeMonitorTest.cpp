/*
 * Checks how a folder monitor turns raw change events into the changes its listeners see, and how
 * its stream starts and stops. Some tests hand recorded events straight to the monitor and read
 * the outcome at once; others change real folders and wait, with a time limit, for the change to
 * arrive. In both cases a listener turns changes into text lines under a lock, because real ones
 * may arrive on the monitor's own thread. The listener must be registered before events flow and
 * removed before the monitor goes.
 */
#include "files/fs/NativeFilesystem.h"
#include "files/fs/NativeMonitor.h"
#include "files/tests/FilesTestSupport.h"
#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <unistd.h>

using namespace Quillmark;
using FS::ChangeKind;
using FS::Detail::NativeMonitor;
namespace Flags = Host::ChangeFlags;

namespace {

// Used like the other event flags; flagNames prints this bit as ItemCloned.
constexpr uint32 kCloned = 0x400000;

// Keeps log lines for comparison. It is reference counted and made with new, so it is given up
// with release and not with delete.
class RecordingSink : public Core::ReferenceImpl<FS::ILogSink, std::atomic<int>>
{
public:
	void writeLine(int32 level, const char8* text) override
	{
		std::lock_guard<std::mutex> guard(lock);
		EXPECT_EQ(level, 0);
		lines.push_back(text);
	}
	// Empties the store as it reads, so each comparison sees only the lines written since the one
	// before.
	std::vector<std::string> take()
	{
		std::lock_guard<std::mutex> guard(lock);
		return std::exchange(lines, {});
	}

private:
	std::mutex lock;
	std::vector<std::string> lines;
};

// Collects every batch; waits for changes with a bound, never a fixed sleep.
class Collector : public FS::IChangeListener
{
public:
	void onChanges(const FS::ChangeBatch& batch) override
	{
		std::lock_guard<std::mutex> guard(lock);
		// Counted before the changes are looked at, so a batch without changes counts too.
		++batches;
		for(const FS::Change& change : batch.changes)
			changes.push_back(text(change));
		arrived.notify_all();
	}
	// Gives "Moved new <- old" when there is an old path, and otherwise just the kind and the
	// path, as in "Added /x".
	static std::string text(const FS::Change& change)
	{
		std::string result = std::string(FS::changeKindName(change.kind)) + " " + change.path;
		if(!change.oldPath.empty())
			result += " <- " + change.oldPath;
		return result;
	}
	// Searches everything collected so far, so a change that came before the call is found at once
	// and cannot be missed. Gives false after ten seconds without it.
	bool waitFor(const std::string& change)
	{
		std::unique_lock<std::mutex> guard(lock);
		return arrived.wait_for(guard, std::chrono::seconds(10),
		                        [&] { return std::find(changes.begin(), changes.end(), change) != changes.end(); });
	}
	std::vector<std::string> snapshot()
	{
		std::lock_guard<std::mutex> guard(lock);
		return changes;
	}
	int batchCount()
	{
		std::lock_guard<std::mutex> guard(lock);
		return batches;
	}

private:
	std::mutex lock;
	std::condition_variable arrived;
	std::vector<std::string> changes;
	int batches = 0;
};

class NativeMonitorTest : public Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		monitor = std::make_unique<NativeMonitor>(FS::NativeFilesystem::instance());
		monitor->addListener(&collector);
	}
	// The listener goes first, because a monitor destroyed with listeners still registered logs a
	// complaint. The monitor goes before the folder it may be watching.
	void TearDown() override
	{
		monitor->removeListener(&collector);
		monitor.reset();
		TemporaryRoot::TearDown();
	}
	// Returns only what this call added: with 3 changes before and 5 after, the last 2. This works
	// because the monitor calls its listeners before deliver returns.
	std::vector<std::string> deliver(const std::vector<Host::ChangeEvent>& events)
	{
		size_t before = collector.snapshot().size();
		monitor->deliver(events);
		std::vector<std::string> all = collector.snapshot();
		return std::vector<std::string>(all.begin() + long(before), all.end());
	}

	// Members are destroyed in reverse order, so the collector would go before the monitor that
	// points to it. TearDown therefore resets the monitor itself.
	std::unique_ptr<NativeMonitor> monitor;
	Collector collector;
};

using Changes = std::vector<std::string>;

} // namespace

TEST_F(NativeMonitorTest, RecordedEventsAreClassified)
{
	// One path exists and the other does not. Where the flags alone leave the outcome open, as
	// with a single rename, this decides between Added and Removed.
	const std::string here = folder + "/here";
	const std::string gone = folder + "/gone";
	touch(here);
	struct Case
	{
		const char* what;
		std::vector<Host::ChangeEvent> events;
		Changes expected;
	};
	// The number in each event is its id. Renames with ids 10 and 11 form a pair and give one
	// Moved; with 10 and 12 they are read singly and give Removed and Added. A clone pair gives
	// Added for the path that exists, while a single clone gives no change at all.
	const Case cases[] = {
	    {"created and modified", {{here, Flags::kItemCreated | Flags::kItemModified | Flags::kItemIsFile, 10}}, {"Added " + here}},
	    {"created and removed, absent", {{gone, Flags::kItemCreated | Flags::kItemRemoved, 10}}, {"Removed " + gone}},
	    {"created and removed, present", {{here, Flags::kItemCreated | Flags::kItemRemoved, 10}}, {"Added " + here}},
	    {"rename pair", {{gone, Flags::kItemRenamed, 10}, {here, Flags::kItemRenamed, 11}}, {"Moved " + here + " <- " + gone}},
	    {"created then renamed away", {{gone, Flags::kItemCreated | Flags::kItemRenamed, 10}, {here, Flags::kItemRenamed, 11}}, {"Added " + here}},
	    {"renames that are no pair", {{gone, Flags::kItemRenamed, 10}, {here, Flags::kItemRenamed, 12}}, {"Removed " + gone, "Added " + here}},
	    {"moved out", {{gone, Flags::kItemRenamed, 10}}, {"Removed " + gone}},
	    {"moved in", {{here, Flags::kItemRenamed, 10}}, {"Added " + here}},
	    {"modified before moved", {{here, Flags::kItemRenamed | Flags::kItemModified, 10}}, {"Modified " + here}},
	    {"clone pair", {{gone, kCloned, 10}, {here, kCloned, 11}}, {"Added " + here}},
	    {"single clone", {{here, kCloned, 10}}, {}},
	    {"overflow", {{folder, Flags::kMustScanSubDirs, 10}}, {"Other " + folder}},
	    {"metadata", {{here, Flags::kItemInodeMetaMod, 10}}, {"Modified " + here}},
	    {"removed", {{gone, Flags::kItemRemoved | Flags::kItemIsDir, 10}}, {"Removed " + gone}},
	};
	for(const Case& c : cases)
	{
		int before = collector.batchCount();
		EXPECT_EQ(deliver(c.events), c.expected) << c.what;
		EXPECT_EQ(collector.batchCount(), before + 1) << c.what; // every batch reaches the listeners
	}
}

TEST_F(NativeMonitorTest, LogLines)
{
	// A raw pointer is kept because the sink is still read after the monitor is gone; the test's
	// own reference is released last.
	auto* sink = new RecordingSink;
	monitor->setLogger(sink);
	monitor->watch(folder + "/a");
	monitor->watch(FS::PathList{folder + "/a", folder + "/b"});
	monitor->unwatch(folder + "/a");
	const std::string f = folder;
	// The single-path call logs itself and then goes through the list form. A stop is logged
	// whenever the set of paths changes, even for the first path. Folder a is counted twice by
	// then, so unwatching it lowers the count to 1, leaves the set as it is and logs no stop.
	EXPECT_EQ(sink->take(), (std::vector<std::string>{
	                            "FSEvent: NativeMonitor::watch: " + f + "/a\n",
	                            "FSEvent: NativeMonitor::watch PathList (0): " + f + "/a\n",
	                            "FSEvent: EventStream::stop\n",
	                            "FSEvent: NativeMonitor::watch PathList (0): " + f + "/a\n",
	                            "FSEvent: NativeMonitor::watch PathList (1): " + f + "/b\n",
	                            "FSEvent: EventStream::stop\n",
	                            "FSEvent: NativeMonitor::unwatch: " + f + "/a\n",
	                            "FSEvent: NativeMonitor::unwatch PathList (0): " + f + "/a\n",
	                        }));

	// A pair is logged twice when it turns out not to be one, as the classification reads.
	touch(folder + "/x");
	// The ids 5 and 6 follow each other, so the second event is first tried as the partner of the
	// first and then read by itself. The closing line still lists its Removed once.
	monitor->deliver({{folder + "/x", Flags::kItemCreated | Flags::kItemModified | Flags::kItemIsFile, 5},
	                  {folder + "/y", Flags::kItemRemoved, 6}});
	EXPECT_EQ(sink->take(), (std::vector<std::string>{
	                            "FSEvent 0: " + f + "/x |   ItemCreated  ItemModified  ItemIsFile   --->   Added\n",
	                            "FSEvent 1: " + f + "/y |   ItemRemoved   --->   Removed\n",
	                            "FSEvent 1: " + f + "/y |   ItemRemoved   --->   Removed\n",
	                            "FSEvent ---  [Added] [Removed] -------------------------------------\n",
	                        }));

	monitor->stop();
	EXPECT_EQ(sink->take(), (std::vector<std::string>{"FSEvent: EventStream::stop\n"}));
	// Names come in order of their bits, lowest first, each after two spaces.
	EXPECT_EQ(NativeMonitor::flagNames(0x1 | 0x400000), "  MustScanSubDirs  ItemCloned");

	// The collector is still registered here on purpose, to bring out the complaint. The stop is
	// logged again although the stream was stopped before.
	monitor.reset();
	EXPECT_EQ(sink->take(), (std::vector<std::string>{"FSEvent: Monitor: there are still registered listeners!\n",
	                                                  "FSEvent: EventStream::stop\n"}));
	sink->release();
	// TearDown calls into the monitor without a check, so there has to be one.
	monitor = std::make_unique<NativeMonitor>(FS::NativeFilesystem::instance());
}

TEST_F(NativeMonitorTest, ChangesOfRealFolders)
{
	const std::string watched = folder + "/watched";
	// Everything made before the watch begins must exist by then, so that the later renames start
	// from known items.
	Host::makeFolders(watched + "/sub");
	Host::makeFolders(folder + "/outside");
	touch(watched + "/old");
	touch(watched + "/leaving");
	monitor->watch(watched);

	// Made and written within the window: one Added.
	touch(watched + "/new", "1");
	touch(watched + "/new", "22");
	ASSERT_TRUE(collector.waitFor("Added " + watched + "/new"));
	Changes all = collector.snapshot();
	// Two writes to one new file must not give an Added followed by a Modified, so exactly one
	// change may name it.
	EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const std::string& c) { return c.find(watched + "/new") != std::string::npos; }), 1);

	ASSERT_EQ(rename((watched + "/old").c_str(), (watched + "/sub/renamed").c_str()), 0);
	ASSERT_TRUE(collector.waitFor("Moved " + watched + "/sub/renamed <- " + watched + "/old"));
	// The new place is outside the watched folder, so only the leaving half is seen and the move
	// reads as Removed.
	ASSERT_EQ(rename((watched + "/leaving").c_str(), (folder + "/outside/left").c_str()), 0);
	ASSERT_TRUE(collector.waitFor("Removed " + watched + "/leaving"));

	// A folder made later is watched as well.
	Host::makeFolders(watched + "/later");
	// Written right after its folder is made, with no wait between, so the monitor has to report
	// it even when it has only just learned of the folder.
	touch(watched + "/later/inside");
	EXPECT_TRUE(collector.waitFor("Added " + watched + "/later/inside"));
}

TEST_F(NativeMonitorTest, WatchCountsPerPath)
{
	const std::string watched = folder + "/watched";
	Host::makeFolders(watched);
	monitor->unwatch(watched); // not watched: nothing changes
	EXPECT_FALSE(monitor->isRunning());
	monitor->watch(watched);
	monitor->watch(watched);
	// Two watches and one unwatch leave a count of 1, so the stream must go on and still report.
	// Only the second unwatch ends it.
	monitor->unwatch(watched);
	EXPECT_TRUE(monitor->isRunning());
	touch(watched + "/still");
	EXPECT_TRUE(collector.waitFor("Added " + watched + "/still"));
	monitor->unwatch(watched);
	EXPECT_FALSE(monitor->isRunning());

	// stop keeps the set; the next change of the set starts a new stream.
	monitor->watch(watched);
	monitor->stop();
	EXPECT_FALSE(monitor->isRunning());
	monitor->watch(folder);
	EXPECT_TRUE(monitor->isRunning());
}

TEST_F(NativeMonitorTest, ListenerMayStopItsMonitorAndDestroyAnother)
{
	// While this listener runs (holding the process mutex), the other monitor's batch comes due
	// and its thread waits for the mutex: letting that monitor go must not wait for its thread.
	const std::string mine = folder + "/mine";
	const std::string theirs = folder + "/theirs";
	Host::makeFolders(mine);
	Host::makeFolders(theirs);
	auto other = std::make_unique<NativeMonitor>(FS::NativeFilesystem::instance());
	other->watch(theirs);
	// Set on the thread that runs the listener and polled by the test's thread, hence atomic.
	std::atomic<bool> done{false};
	struct Stopper : FS::IChangeListener
	{
		std::function<void()> action;
		void onChanges(const FS::ChangeBatch&) override { action(); }
	} stopper;
	stopper.action = [&]
	{
		// A later batch may call the listener again; the work must be done only once.
		if(done)
			return;
		touch(theirs + "/poke");
		// Sleeps past the latency by 300 milliseconds, so that the other monitor's batch is due
		// while this listener still runs. usleep takes microseconds, hence the factor of 1000.
		usleep(useconds_t(NativeMonitor::kLatencyMilliseconds + 300) * 1000);
		// Called from inside this monitor's own delivery, so stopping must not wait for that
		// delivery to end.
		monitor->stop();
		other.reset();
		done = true;
	};
	monitor->addListener(&stopper);
	monitor->watch(mine);
	touch(mine + "/poke");
	// At most 1000 waits of 10 milliseconds, about ten seconds, so a deadlock shows as a failed
	// check.
	for(int i = 0; i < 1000 && !done; ++i)
		usleep(10000);
	EXPECT_TRUE(done);
	EXPECT_FALSE(monitor->isRunning());
	// The listener is a local object and must be unregistered before it goes out of scope.
	monitor->removeListener(&stopper);
}
