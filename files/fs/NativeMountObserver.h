#pragma once
// Tells the classic native file system when a volume was mounted or unmounted: "VolMount" and
// "VolUnmount" with the volume's mount point, as its volume listeners expect them. The mount
// table is watched on a thread of its own; an unmount is seen only after it happened. Only
// mounts that count as volumes are told (no kernel views, no system mounts).

#include "core/IReference.h"

#include <atomic>
#include <memory>
#include <string>

namespace Quillmark {

namespace Host {
class MountWatcher;
}

class MountObserver : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// A new observer with one reference; it watches until its last release.
	static MountObserver* create();

	// What the observer does for one notice: nothing while the classic native file system does
	// not exist or without a mount point; otherwise its broadcastVolumeChange with a folder path
	// of the mount point. False when nothing was broadcast.
	static bool notify(const char8* message, const std::string& mountPoint);

	bool isWatching() const { return watcher != nullptr; }

private:
	MountObserver();
	~MountObserver() override;

	std::unique_ptr<Host::MountWatcher> watcher;
};

} // namespace Quillmark
