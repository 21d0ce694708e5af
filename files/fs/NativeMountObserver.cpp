#include "files/fs/NativeMountObserver.h"

#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "platform/host/HostMountWatcher.h"

namespace Quillmark {

MountObserver* MountObserver::create()
{
	return new MountObserver;
}

MountObserver::MountObserver()
{
	auto mountWatcher = std::make_unique<Host::MountWatcher>(
	    [](const std::vector<Host::MountEntry>& mounted, const std::vector<Host::MountEntry>& unmounted)
	    {
		    for(const Host::MountEntry& entry : unmounted)
			    if(!Host::isHiddenMount(entry))
				    notify("VolUnmount", entry.mountPoint);
		    for(const Host::MountEntry& entry : mounted)
			    if(!Host::isHiddenMount(entry))
				    notify("VolMount", entry.mountPoint);
	    });
	// Without a readable mount table there is nothing to observe.
	if(mountWatcher->start())
		watcher = std::move(mountWatcher);
}

MountObserver::~MountObserver()
{
	watcher.reset(); // waits for the watcher's thread: no notice comes after this
}

bool MountObserver::notify(const char8* message, const std::string& mountPoint)
{
	FNFileSystem* filesystem = FNFileSystem::instance();
	if(!filesystem || mountPoint.empty())
		return false;
	FNPath* root = new FNPath(mountPoint, FPath::kFolder);
	bool sent = filesystem->broadcastVolumeChange(message, root);
	root->release(); // the messages keep references of their own
	return sent;
}

} // namespace Quillmark
