#pragma once
// Mounted volumes, in place of the platform's disk arbitration: the mount table of
// /proc/self/mountinfo, space figures from statvfs and the media facts that sysfs keeps for
// block devices (/sys/dev/block/<major>:<minor>).

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmark::Host {

// One line of /proc/self/mountinfo, its texts unescaped.
struct MountEntry
{
	int mountId = 0;
	int parentId = 0;
	unsigned major = 0;
	unsigned minor = 0;
	std::string root;         // the folder of the file system that is mounted
	std::string mountPoint;
	std::string options;      // per-mount options ("rw,nosuid,...")
	std::string fsType;       // "ext4", "nfs4", "fuse.sshfs", ...
	std::string source;       // the device or share ("/dev/sda1", "server:/export", "tmpfs")
	std::string superOptions; // options of the file system

	bool hasOption(const char* option) const; // in either option list
	bool operator==(const MountEntry& other) const = default;
};

// One line without its newline; false for a line that is not a well-formed entry.
bool parseMountInfoLine(const std::string& line, MountEntry& entry);
// Every well-formed line of a mountinfo text, in order (malformed lines are skipped).
std::vector<MountEntry> parseMountInfo(const std::string& text);
// The current mount table of the process; false when it cannot be read.
bool readMountInfo(std::vector<MountEntry>& entries);

// Mounts present in after but not in before (added), and the other way round (removed), in
// table order. A mount is the same when its id, device, type and mount point are.
void diffMounts(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after,
                std::vector<MountEntry>& added, std::vector<MountEntry>& removed);

// File-system types of the kernel's own views (proc, sysfs, cgroups, ...), never volumes.
bool isPseudoFileSystem(const std::string& fsType);
// A mount that a user would not call a volume: a pseudo file system, something below /proc,
// /sys or /dev, or a memory file system below /run (other than /run/media).
bool isHiddenMount(const MountEntry& entry);
// The visible mounts, one per mount point (the topmost when a point is mounted over), in table order.
std::vector<MountEntry> visibleMounts(const std::vector<MountEntry>& entries);

enum class VolumeMedia
{
	kUnknown,
	kDisk,
	kDiskImage, // a loop device
	kOptical,   // iso9660 or udf, or an sr device
	kNetwork    // nfs, cifs and kin
};

struct VolumeFacts
{
	MountEntry mount;
	VolumeMedia media = VolumeMedia::kUnknown;
	bool hasDevice = false; // a block device or a network share: something a disk service knows
	bool removable = false;
	bool ejectable = false;
	bool external = false;
	bool readOnly = false;
	// Kernel names of the block device ("sda1", "vda") and of the disk that holds it ("sda");
	// empty for network shares and memory file systems.
	std::string deviceName;
	std::string wholeDeviceName;
	bool spaceKnown = false; // statvfs answered
	uint64_t totalBytes = 0;
	uint64_t availableBytes = 0; // for unprivileged users
	uint64_t freeBytes = 0;
};

bool isNetworkFileSystem(const std::string& fsType);
bool isOpticalFileSystem(const std::string& fsType);

// statvfs of the path: total size and the space left for unprivileged users. errno is kept on failure.
bool spaceOf(const std::string& path, uint64_t& totalBytes, uint64_t& availableBytes, uint64_t& freeBytes);
// The facts of a mount (media from sysfs, space from statvfs of its mount point).
VolumeFacts describeMount(const MountEntry& entry);
// The facts of the mount that holds the path (links resolved; a missing item counts as lying in
// its nearest existing folder). False, with errno set, when the path cannot be placed.
bool volumeOfPath(const std::string& path, VolumeFacts& facts);

} // namespace Quillmark::Host
