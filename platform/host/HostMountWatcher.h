#pragma once
// Mount and unmount notices, in place of the workspace's volume notifications: a worker thread
// waits for the kernel to flag /proc/self/mountinfo (POLLPRI) and reports the difference from
// the table it read before. An unmount is seen only after the fact.

#include "platform/host/HostVolumes.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillmark::Host {

class MountWatcher
{
public:
	// Called on the worker thread, in table order, only when something changed; no lock of the
	// watcher is held.
	using Callback = std::function<void(const std::vector<MountEntry>& mounted, const std::vector<MountEntry>& unmounted)>;

	explicit MountWatcher(Callback callback);
	// Stops the worker and waits for it, unless called on the worker itself (then it ends on
	// its own after the current callback and calls nothing more).
	~MountWatcher();
	MountWatcher(const MountWatcher&) = delete;
	MountWatcher& operator=(const MountWatcher&) = delete;

	// Reads the current table as the starting point and starts the worker. False (errno set)
	// when the table cannot be opened or the thread cannot be made.
	bool start();

	struct State;

private:
	std::shared_ptr<State> state;
};

} // namespace Quillmark::Host
