#pragma once
// File-system change events, in place of the platform's event streams: inotify on a worker
// thread. Every folder below the watched roots gets its own watch (a new sub-folder is watched
// as soon as it appears), the two halves of a rename are paired through their move cookie and
// delivered with consecutive event ids, and the events of one path are merged within a
// coalescing window that starts with the first event of a batch. Events carry the flag bits of
// the event streams the framework was written against, so that its classification applies as is.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::Host {

namespace ChangeFlags {
constexpr uint32_t kMustScanSubDirs = 0x1; // the queue overflowed: rescan the root
constexpr uint32_t kUnmount = 0x80;
constexpr uint32_t kItemCreated = 0x100;
constexpr uint32_t kItemRemoved = 0x200;
constexpr uint32_t kItemInodeMetaMod = 0x400;
constexpr uint32_t kItemRenamed = 0x800;
constexpr uint32_t kItemModified = 0x1000;
constexpr uint32_t kItemXattrMod = 0x8000;
constexpr uint32_t kItemIsFile = 0x10000;
constexpr uint32_t kItemIsDir = 0x20000;
constexpr uint32_t kItemIsSymlink = 0x40000;
} // namespace ChangeFlags

struct ChangeEvent
{
	std::string path;
	uint32_t flags = 0;
	uint64_t id = 0; // process-wide, ascending; only the halves of a rename have consecutive ids
};

class ChangeWatcher
{
public:
	// Called on the worker thread with one batch; no lock of the watcher is held.
	using Callback = std::function<void(const std::vector<ChangeEvent>& events)>;

	explicit ChangeWatcher(Callback callback, int64_t latencyMilliseconds = 1000);
	// Stops the worker and waits for it, unless called on the worker itself (then the worker
	// ends on its own after the current callback and calls nothing more).
	~ChangeWatcher();
	ChangeWatcher(const ChangeWatcher&) = delete;
	ChangeWatcher& operator=(const ChangeWatcher&) = delete;

	// Ends the worker without waiting for it (for a caller that holds a lock the worker's
	// callback may be waiting for). A callback already under way still completes; its owner
	// must make it harmless. The destructor then does nothing more.
	void stopWithoutWaiting();
	// Creates the inotify instance and the worker. False (errno set) when either fails.
	bool start();
	// Watches exactly these roots (folders, or single files) from now on; roots that do not
	// exist are skipped. Events of folders that stay watched are not lost.
	void setRoots(const std::vector<std::string>& roots);
	// The id of the latest event handed out by any watcher.
	static uint64_t latestEventId();
	// Number of folders (and file roots) under watch, for tests.
	size_t watchCount() const;

	struct State;

private:
	std::shared_ptr<State> state;
};

} // namespace Quillmark::Host
