// The native file system's volumes: listing with drive kinds, roots, names, space and the
// broadcast of mounts to listeners.

#include "files/FNFileSystem.h"

#include "base/CmContainer.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "files/FNPath.h"
#include "files/fs/NativeMountObserver.h"
#include "platform/host/HostVolumes.h"

#include "base/IString.h"

#include <algorithm>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

namespace Quillmark {

namespace {

// Every mount point once, the topmost mount where one was mounted over another.
std::vector<Host::MountEntry> mountedVolumes()
{
	std::vector<Host::MountEntry> entries, result;
	if(!Host::readMountInfo(entries))
		return result;
	for(const Host::MountEntry& entry : entries)
	{
		result.erase(std::remove_if(result.begin(), result.end(),
		                            [&](const Host::MountEntry& m) { return m.mountPoint == entry.mountPoint; }),
		             result.end());
		result.push_back(entry);
	}
	return result;
}

// Mounts the user would not call volumes are not shown; network shares are network drives;
// removable, ejectable and optical media are removable drives.
int32 driveKindOf(const Host::VolumeFacts& facts)
{
	if(Host::isHiddenMount(facts.mount))
		return FNFileSystem::kDriveNone;
	if(facts.media == Host::VolumeMedia::kNetwork)
		return FNFileSystem::kDriveNetwork;
	if(facts.removable || facts.ejectable || facts.media == Host::VolumeMedia::kOptical)
		return FNFileSystem::kDriveRemovable;
	return FNFileSystem::kDriveHardDisk;
}

} // namespace

bool FNFileSystem::addVolumeListener(CmObject* receiver)
{
	if(!receiver)
		return false;
	std::lock_guard<std::mutex> guard(listenerLock);
	volumeListeners.push_back(receiver);
	return true;
}

bool FNFileSystem::watchMounts(bool on)
{
	MountObserver* ended = nullptr;
	bool watching = false;
	{
		std::lock_guard<std::mutex> guard(listenerLock);
		if(on && !mountObserver && this == instance())
			mountObserver = MountObserver::create();
		if(!on)
		{
			ended = mountObserver;
			mountObserver = nullptr;
		}
		watching = mountObserver && mountObserver->isWatching();
	}
	// Outside the lock: the release waits for the observer's thread, which may be broadcasting.
	if(ended)
		ended->release();
	return watching;
}

bool FNFileSystem::removeVolumeListener(CmObject* receiver)
{
	std::lock_guard<std::mutex> guard(listenerLock);
	auto found = std::find(volumeListeners.begin(), volumeListeners.end(), receiver);
	if(found == volumeListeners.end())
		return false;
	volumeListeners.erase(found);
	return true;
}

bool FNFileSystem::broadcastVolumeChange(const char8* name, FPath* root)
{
	if(!name || (std::string(name) != "VolMount" && std::string(name) != "VolUnmount"))
		return false;
	FMessenger* messenger = FMessenger::instance();
	FMessage message(name);
	message.setObject("kRootPath", root, 2);
	std::lock_guard<std::mutex> guard(listenerLock);
	for(CmObject* listener : volumeListeners)
		if(messenger)
			messenger->postMessage(listener, static_cast<FMessage*>(message.clone()), false, 0);
	return true;
}

int32 FNFileSystem::getVolumes(CmContainer* container, int32 mask)
{
	if(!container)
		return 0;
	if((mask & kDriveArchive) && archiveAccess().collectRoots)
		archiveAccess().collectRoots(*container);
	for(const Host::MountEntry& mount : mountedVolumes())
	{
		FNPath* root = new FNPath(mount.mountPoint, FPath::kFolder);
		int32 kind = getDriveKind(root);
		bool wanted = mask == kHiddenDrives ? kind == kDriveNone : (mask & kind) != 0;
		// The new path's reference goes to the container, unless it keeps a reference of its own.
		if(wanted && container->add(root) && container->getOwnership() != CmContainer::kShared)
			continue;
		root->release();
	}
	return 0;
}

int32 FNFileSystem::getDriveKind(FPath* path)
{
	if(path && FNPath::isArchiveText(path->getFolder()))
		return kDriveArchive;
	std::string posix = posixOf(path);
	Host::VolumeFacts facts;
	if(posix.empty() || !Host::volumeOfPath(posix, facts))
		return kDriveNone;
	return driveKindOf(facts);
}

FNPath* FNFileSystem::getVolumeRoot(FPath* path)
{
	std::string posix = posixOf(path);
	Host::VolumeFacts facts;
	if(posix.empty() || !Host::volumeOfPath(posix, facts))
		return nullptr;
	return new FNPath(facts.mount.mountPoint, FPath::kFolder);
}

bool FNFileSystem::getVolumeName(FPath* path, String& name)
{
	if(!path)
		return false;
	if(isArchivePath(path))
		return archiveAccess().getRootUrl && archiveAccess().getRootUrl(path, name);
	std::string posix = posixOf(path);
	Host::VolumeFacts facts;
	if(posix.empty() || !Host::volumeOfPath(posix, facts))
		return false;
	// The last folder of the mount point names the volume; the root volume is "/".
	if(facts.mount.mountPoint == "/")
		name = String(u"/");
	else
		name = String(FNPath(facts.mount.mountPoint, FPath::kFolder).getName());
	return true;
}

bool FNFileSystem::getVolumeSpace(FPath* path, uint64* free, uint64* total)
{
	if(total)
		*total = 0;
	if(path && FNPath::isArchiveText(path->getFolder()))
	{
		if(free)
			*free = 0;
		return true;
	}
	std::string posix = posixOf(path);
	Host::VolumeFacts facts;
	if(posix.empty() || !Host::volumeOfPath(posix, facts) || !facts.spaceKnown)
	{
		if(free)
			*free = 0x7FFFFFFF;
		return false;
	}
	if(free)
		*free = facts.availableBytes;
	if(total)
		*total = facts.totalBytes;
	return true;
}

uint32 FNFileSystem::getVolumeFlags(FPath* path)
{
	std::string posix = posixOf(path);
	struct statvfs info;
	if(posix.empty() || ::statvfs(posix.c_str(), &info) != 0)
		return 0;
	return uint32(info.f_flag);
}

bool FNFileSystem::getDiskId(FPath* path, IString* id)
{
	std::string posix = posixOf(path);
	Host::VolumeFacts facts;
	if(!id || posix.empty() || !Host::volumeOfPath(posix, facts) || facts.deviceName.empty())
		return false;
	id->setText8(facts.deviceName.c_str());
	return true;
}

bool FNFileSystem::getWholeDiskId(FPath* path, String& id)
{
	// Kernel names do not follow one pattern (sda1, nvme0n1p2, mmcblk0p1): the disk of a
	// partition is taken from the block-device tree, not cut from the name.
	std::string posix = posixOf(path);
	Host::VolumeFacts facts;
	if(posix.empty() || !Host::volumeOfPath(posix, facts) || facts.wholeDeviceName.empty())
		return false;
	id = String(facts.wholeDeviceName.c_str());
	return true;
}

bool FNFileSystem::isLargeFileLimited(FPath* path)
{
	std::string posix = posixOf(path);
	struct statfs info;
	if(posix.empty() || ::statfs(posix.c_str(), &info) != 0)
		return true;
	// The kernel tells no file-size limit; these file-system types cannot hold a file of 2 TB
	// (FAT and ISO 9660 stop at 4 GB, HFS at 2 GB, minix and cramfs far lower).
	switch(uint32(info.f_type))
	{
		case MSDOS_SUPER_MAGIC:
		case ISOFS_SUPER_MAGIC:
		case MINIX_SUPER_MAGIC:
		case MINIX_SUPER_MAGIC2:
		case MINIX2_SUPER_MAGIC:
		case MINIX2_SUPER_MAGIC2:
		case MINIX3_SUPER_MAGIC:
		case CRAMFS_MAGIC:
		case 0x4244: // HFS
			return true;
		default:
			return false;
	}
}

} // namespace Quillmark
