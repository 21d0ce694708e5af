// The native file system's volumes: listing with drive kinds, roots, names, space and the
// broadcast of mounts to listeners.

#include "files/FNFileSystem.h"

#include "base/CmContainer.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "files/FNPath.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace Quillmark {

namespace {

// One mounted volume as the mount table shows it.
struct Mount
{
	std::string mountPoint;
	std::string fsType;
	std::string source;
	unsigned major = 0;
	unsigned minor = 0;
};

// The mount table's texts escape blanks and a few other bytes as \ooo.
std::string unescape(const std::string& text)
{
	std::string out;
	for(size_t i = 0; i < text.size(); i++)
	{
		if(text[i] == '\\' && i + 3 < text.size())
		{
			int value = 0;
			bool octal = true;
			for(size_t k = 1; k <= 3; k++)
			{
				char c = text[i + k];
				if(c < '0' || c > '7')
					octal = false;
				else
					value = value * 8 + (c - '0');
			}
			if(octal)
			{
				out += char(value);
				i += 3;
				continue;
			}
		}
		out += text[i];
	}
	return out;
}

std::vector<Mount> readMounts()
{
	std::vector<Mount> mounts;
	std::ifstream in("/proc/self/mountinfo");
	std::string line;
	while(std::getline(in, line))
	{
		std::istringstream fields(line);
		std::string id, parent, device, root, point;
		if(!(fields >> id >> parent >> device >> root >> point))
			continue;
		size_t dash = line.find(" - ");
		if(dash == std::string::npos)
			continue;
		std::istringstream tail(line.substr(dash + 3));
		Mount mount;
		if(!(tail >> mount.fsType >> mount.source))
			continue;
		mount.mountPoint = unescape(point);
		mount.source = unescape(mount.source);
		size_t colon = device.find(':');
		if(colon != std::string::npos)
		{
			mount.major = unsigned(std::strtoul(device.c_str(), nullptr, 10));
			mount.minor = unsigned(std::strtoul(device.c_str() + colon + 1, nullptr, 10));
		}
		// A point mounted over hides what was mounted there before.
		mounts.erase(std::remove_if(mounts.begin(), mounts.end(),
		                            [&](const Mount& m) { return m.mountPoint == mount.mountPoint; }),
		             mounts.end());
		mounts.push_back(mount);
	}
	return mounts;
}

bool startsWithFolder(const std::string& path, const std::string& folder)
{
	if(folder == "/")
		return !path.empty() && path[0] == '/';
	return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The mount that holds the item (a missing item: its nearest existing folder).
bool mountOf(std::string path, Mount& result)
{
	struct stat info;
	while(::stat(path.c_str(), &info) != 0)
	{
		size_t slash = path.rfind('/');
		if(slash == std::string::npos || path == "/")
			return false;
		path = slash == 0 ? "/" : path.substr(0, slash);
	}
	char real[4096];
	if(!::realpath(path.c_str(), real))
		return false;
	std::string canonical(real);
	size_t best = 0;
	bool found = false;
	for(const Mount& mount : readMounts())
	{
		if(!startsWithFolder(canonical, mount.mountPoint) || mount.mountPoint.size() < best)
			continue;
		best = mount.mountPoint.size();
		result = mount;
		found = true;
	}
	return found;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> list)
{
	for(const char* item : list)
		if(value == item)
			return true;
	return false;
}

bool isNetworkType(const std::string& type)
{
	return oneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "fuse.sshfs", "davfs", "fuse.davfs2",
	                    "glusterfs", "ceph", "fuse.rclone"});
}

bool isOpticalType(const std::string& type)
{
	return oneOf(type, {"iso9660", "udf"});
}

bool isPseudoType(const std::string& type)
{
	return oneOf(type, {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs",
	                    "tracefs", "pstore", "bpf", "mqueue", "hugetlbfs", "configfs", "fusectl", "binfmt_misc",
	                    "autofs", "efivarfs", "rpc_pipefs", "nsfs", "overlay", "squashfs", "ramfs"});
}

// Mounts the user would not call volumes.
bool isHiddenMount(const Mount& mount)
{
	if(isPseudoType(mount.fsType))
		return true;
	for(const char* folder : {"/proc", "/sys", "/dev", "/run", "/boot/efi", "/snap"})
		if(startsWithFolder(mount.mountPoint, folder))
			return !startsWithFolder(mount.mountPoint, "/run/media");
	return false;
}

bool readFlag(const std::string& path)
{
	std::ifstream in(path);
	int value = 0;
	return (in >> value) && value != 0;
}

// The kernel marks removable media on the whole disk; a partition asks its parent.
bool isRemovableDevice(unsigned major, unsigned minor)
{
	std::string base = "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
	return readFlag(base + "/removable") || readFlag(base + "/../removable");
}

int32 driveKindOf(const Mount& mount)
{
	if(isNetworkType(mount.fsType))
		return FNFileSystem::kDriveNetwork;
	if(isHiddenMount(mount))
		return FNFileSystem::kDriveNone;
	if(isOpticalType(mount.fsType) || (mount.major && isRemovableDevice(mount.major, mount.minor)))
		return FNFileSystem::kDriveRemovable;
	return FNFileSystem::kDriveHardDisk;
}

// The path of an item that exists, else of the folder that would hold it.
std::string existingPlace(const std::string& posix)
{
	struct stat info;
	if(::stat(posix.c_str(), &info) == 0)
		return posix;
	size_t slash = posix.rfind('/');
	if(slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : posix.substr(0, slash);
}

} // namespace

bool FNFileSystem::addVolumeListener(CmObject* receiver)
{
	if(!receiver)
		return false;
	volumeListeners.push_back(receiver);
	return true;
}

bool FNFileSystem::removeVolumeListener(CmObject* receiver)
{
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
	for(CmObject* listener : volumeListeners)
		if(messenger)
			messenger->postMessage(listener, static_cast<FMessage*>(message.clone()), false, 0);
	return true;
}

int32 FNFileSystem::getVolumes(CmContainer* container, int32 mask)
{
	if(!container)
		return 0;
	// Archives have no manager here to add their volumes (mask bit 0x40).
	for(const Mount& mount : readMounts())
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
	Mount mount;
	if(posix.empty() || !mountOf(posix, mount))
		return kDriveNone;
	return driveKindOf(mount);
}

FNPath* FNFileSystem::getVolumeRoot(FPath* path)
{
	std::string posix = posixOf(path);
	Mount mount;
	if(posix.empty() || !mountOf(posix, mount))
		return nullptr;
	return new FNPath(mount.mountPoint, FPath::kFolder);
}

bool FNFileSystem::getVolumeName(FPath* path, String& name)
{
	std::string posix = posixOf(path);
	Mount mount;
	if(posix.empty() || !mountOf(posix, mount))
		return false;
	// The last folder of the mount point names the volume; the root volume is "/".
	if(mount.mountPoint == "/")
		name = String(u"/");
	else
		name = String(FNPath(mount.mountPoint, FPath::kFolder).getName());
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
	struct statvfs info;
	if(posix.empty() || ::statvfs(existingPlace(posix).c_str(), &info) != 0)
	{
		if(free)
			*free = 0x7FFFFFFF;
		return false;
	}
	if(free)
		*free = uint64(info.f_bavail) * info.f_frsize;
	if(total)
		*total = uint64(info.f_blocks) * info.f_frsize;
	return true;
}

} // namespace Quillmark
