/*
 * Reads the kernel's mount table and works out, per mount, what kind of medium lies behind it and
 * how much space it has. Text goes from readMountInfo through parseMountInfo and
 * parseMountInfoLine into MountEntry values, which diffMounts compares and visibleMounts filters
 * without touching the system again. describeMount adds what sysfs and statvfs say about one
 * entry. volumeOfPath joins the steps: it resolves a path, reads a fresh table, picks the mount
 * that holds the path and describes it. Nothing is cached between calls.
 */
#include "platform/host/HostVolumes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Quillmark::Host {

namespace {

// mountinfo writes space, tab, newline and backslash as three octal digits after a backslash.
std::string unescapeField(const std::string& text)
{
	std::string result;
	result.reserve(text.size());
	for(size_t i = 0; i < text.size(); ++i)
	{
		// Needs three more characters after the backslash; an incomplete or non-octal sequence is
		// copied as it stands.
		if(text[i] == '\\' && i + 3 < text.size())
		{
			const char a = text[i + 1], b = text[i + 2], c = text[i + 3];
			// A first digit of at most 3 keeps the value within a byte (\377 is 255). "\040" gives
			// (0 << 6) | (4 << 3) | 0 = 32, a space.
			if(a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7')
			{
				result.push_back(static_cast<char>(((a - '0') << 6) | ((b - '0') << 3) | (c - '0')));
				i += 3;
				continue;
			}
		}
		result.push_back(text[i]);
	}
	return result;
}

// Decimal digits only, no sign or spaces. The limit of 19 digits rules out overflow, since even
// nineteen nines fit in 64 bits. After a failure value may hold a partial result.
bool parseNumber(const std::string& text, unsigned long long& value)
{
	if(text.empty() || text.size() > 19)
		return false;
	value = 0;
	for(char c : text)
	{
		if(c < '0' || c > '9')
			return false;
		value = value * 10 + static_cast<unsigned>(c - '0');
	}
	return true;
}

// Compares whole items between commas, so "ro" is found in "nosuid,ro" but not in
// "errors=remount-ro". At the last item end is the list's size, so start moves one past it and the
// loop ends.
bool optionListHas(const std::string& list, const char* option)
{
	size_t start = 0;
	while(start <= list.size())
	{
		size_t end = list.find(',', start);
		if(end == std::string::npos)
			end = list.size();
		if(list.compare(start, end - start, option) == 0)
			return true;
		start = end + 1;
	}
	return false;
}

// Meant for one-value sysfs attributes: a single read of at most 256 bytes, anything longer being
// cut. The trailing newline goes, so callers can compare with "1".
bool readSmallFile(const std::string& path, std::string& text)
{
	int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if(fd < 0)
		return false;
	char buffer[256];
	ssize_t count = ::read(fd, buffer, sizeof(buffer));
	::close(fd);
	if(count < 0)
		return false;
	text.assign(buffer, static_cast<size_t>(count));
	while(!text.empty() && (text.back() == '\n' || text.back() == ' '))
		text.pop_back();
	return true;
}

// Matches at folder boundaries: "/mnt/a" holds "/mnt/a" and "/mnt/a/x" but not "/mnt/ab". Folders
// are expected without a trailing slash. "/" needs its own case because it already ends in the
// slash that the general test looks for after the prefix.
bool isPrefixFolder(const std::string& folder, const std::string& path)
{
	if(folder == "/")
		return !path.empty() && path[0] == '/';
	return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// With only "/home/u" existing, "/home/u/new/file" fails twice, loses one component each time and
// ends as "/home/u". A dangling link is likewise placed in the folder that holds the link.
std::string resolvedLocation(const std::string& path)
{
	std::string current = path;
	if(current.empty())
		return std::string();
	if(current[0] != '/')
	{
		char cwd[PATH_MAX];
		if(!::getcwd(cwd, sizeof(cwd)))
			return std::string();
		current = std::string(cwd) + "/" + current;
	}
	// Walk up to the nearest existing item; its folder decides the volume.
	while(true)
	{
		char resolved[PATH_MAX];
		if(::realpath(current.c_str(), resolved))
			return resolved;
		// Only a missing item justifies trying the parent. Other errors, such as denied access,
		// end the search with errno left for volumeOfPath.
		if(errno != ENOENT && errno != ENOTDIR)
			return std::string();
		size_t slash = current.find_last_of('/');
		if(slash == std::string::npos)
			return std::string();
		current = slash == 0 ? std::string("/") : current.substr(0, slash);
	}
}

} // namespace

bool MountEntry::hasOption(const char* option) const
{
	return optionListHas(options, option) || optionListHas(superOptions, option);
}

bool parseMountInfoLine(const std::string& line, MountEntry& entry)
{
	std::vector<std::string> fields;
	std::istringstream stream(line);
	std::string field;
	while(stream >> field)
		fields.push_back(field);
	// Six fixed fields, optional fields, the separator "-" and three more.
	auto separator = std::find(fields.begin() + std::min<size_t>(fields.size(), 6), fields.end(), std::string("-"));
	// Ten fields are the least possible: six, the separator and three. In "29 1 8:2 / / rw
	// shared:1 - ext4 /dev/sda2 rw" the separator is field 7 of 11, which leaves the four needed
	// from it on.
	if(fields.size() < 10 || separator == fields.end() || fields.end() - separator < 4)
		return false;

	unsigned long long id = 0, parent = 0, major = 0, minor = 0;
	const std::string& device = fields[2];
	size_t colon = device.find(':');
	// The colon test must precede the substr calls that use it, and the range checks must precede
	// the narrowing casts below.
	if(!parseNumber(fields[0], id) || !parseNumber(fields[1], parent) || colon == std::string::npos ||
	   !parseNumber(device.substr(0, colon), major) || !parseNumber(device.substr(colon + 1), minor) ||
	   id > INT_MAX || parent > INT_MAX || major > UINT_MAX || minor > UINT_MAX)
		return false;

	// Filled apart and moved out at the end, so a rejected line leaves entry untouched.
	MountEntry result;
	result.mountId = static_cast<int>(id);
	result.parentId = static_cast<int>(parent);
	result.major = static_cast<unsigned>(major);
	result.minor = static_cast<unsigned>(minor);
	// Unescaping comes after the split at white space; done earlier, a mount point such as
	// "/mnt/My\040Disk" would break into two fields.
	result.root = unescapeField(fields[3]);
	result.mountPoint = unescapeField(fields[4]);
	result.options = fields[5];
	result.fsType = unescapeField(separator[1]);
	result.source = unescapeField(separator[2]);
	result.superOptions = separator[3];
	if(result.mountPoint.empty() || result.mountPoint[0] != '/')
		return false;
	entry = std::move(result);
	return true;
}

std::vector<MountEntry> parseMountInfo(const std::string& text)
{
	std::vector<MountEntry> entries;
	std::istringstream stream(text);
	std::string line;
	while(std::getline(stream, line))
	{
		MountEntry entry;
		if(parseMountInfoLine(line, entry))
			entries.push_back(std::move(entry));
	}
	return entries;
}

bool readMountInfo(std::vector<MountEntry>& entries)
{
	std::ifstream file("/proc/self/mountinfo");
	if(!file)
		return false;
	std::stringstream text;
	text << file.rdbuf();
	entries = parseMountInfo(text.str());
	return true;
}

// Options take no part in the comparison, so a remount from rw to ro shows up in neither list. The
// id alone would not do, as the kernel may reuse the id of an unmounted file system.
void diffMounts(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after,
                std::vector<MountEntry>& added, std::vector<MountEntry>& removed)
{
	auto same = [](const MountEntry& a, const MountEntry& b)
	{
		return a.mountId == b.mountId && a.major == b.major && a.minor == b.minor && a.fsType == b.fsType &&
		       a.source == b.source && a.mountPoint == b.mountPoint;
	};
	auto contains = [&](const std::vector<MountEntry>& list, const MountEntry& entry)
	{
		return std::any_of(list.begin(), list.end(), [&](const MountEntry& other) { return same(entry, other); });
	};
	// The outputs are emptied before the inputs are read, so they must not be the same vectors as
	// before or after.
	added.clear();
	removed.clear();
	for(const MountEntry& entry : after)
		if(!contains(before, entry))
			added.push_back(entry);
	for(const MountEntry& entry : before)
		if(!contains(after, entry))
			removed.push_back(entry);
}

// Exact names only. tmpfs is absent because its visibility depends on where it is mounted, which
// isHiddenMount decides.
bool isPseudoFileSystem(const std::string& fsType)
{
	static const char* const kPseudo[] = {
	    "proc",      "sysfs",     "devtmpfs",   "devpts",     "cgroup",   "cgroup2",    "securityfs",
	    "pstore",    "bpf",       "debugfs",    "tracefs",    "mqueue",   "hugetlbfs",  "configfs",
	    "fusectl",   "autofs",    "binfmt_misc", "efivarfs",  "rpc_pipefs", "nsfs",     "selinuxfs",
	    "nfsd",      "ramfs",     "rootfs",     "overlay_proc", "fuse.gvfsd-fuse", "fuse.portal"};
	for(const char* name : kPseudo)
		if(fsType == name)
			return true;
	return false;
}

bool isHiddenMount(const MountEntry& entry)
{
	if(isPseudoFileSystem(entry.fsType))
		return true;
	const std::string& point = entry.mountPoint;
	for(const char* system : {"/proc", "/sys", "/dev"})
		if(isPrefixFolder(system, point))
			return true;
	// A tmpfs on /run/user/1000 is hidden, one on /tmp is not; a disk mounted below /run stays
	// visible whatever its folder.
	if((entry.fsType == "tmpfs") && isPrefixFolder("/run", point) && !isPrefixFolder("/run/media", point))
		return true;
	return false;
}

std::vector<MountEntry> visibleMounts(const std::vector<MountEntry>& entries)
{
	std::vector<MountEntry> result;
	for(const MountEntry& entry : entries)
	{
		// Hidden entries drop out before mount points are compared, so an autofs trigger and the
		// nfs4 mount on top of it yield just the nfs4 entry.
		if(isHiddenMount(entry))
			continue;
		auto same = std::find_if(result.begin(), result.end(),
		                         [&](const MountEntry& other) { return other.mountPoint == entry.mountPoint; });
		if(same != result.end())
			*same = entry; // mounted over: the later one is what the path shows
		else
			result.push_back(entry);
	}
	return result;
}

bool isNetworkFileSystem(const std::string& fsType)
{
	static const char* const kNetwork[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "afs", "ncpfs", "9p",
	                                       "ceph", "glusterfs", "fuse.sshfs", "davfs", "fuse.davfs2"};
	for(const char* name : kNetwork)
		if(fsType == name)
			return true;
	return false;
}

bool isOpticalFileSystem(const std::string& fsType)
{
	return fsType == "iso9660" || fsType == "udf";
}

// The outputs are written only on success.
bool spaceOf(const std::string& path, uint64_t& totalBytes, uint64_t& availableBytes, uint64_t& freeBytes)
{
	struct statvfs info;
	if(::statvfs(path.c_str(), &info) != 0)
		return false;
	// Block counts are in units of f_frsize; f_bsize stands in when that is zero. Widening before
	// the multiplication keeps large volumes from overflowing where the count type has 32 bits.
	const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
	totalBytes = static_cast<uint64_t>(info.f_blocks) * unit;
	availableBytes = static_cast<uint64_t>(info.f_bavail) * unit;
	freeBytes = static_cast<uint64_t>(info.f_bfree) * unit;
	return true;
}

VolumeFacts describeMount(const MountEntry& entry)
{
	VolumeFacts facts;
	facts.mount = entry;
	// Either list can say it: a read-only bind mount of a writable file system has "ro" only among
	// its per-mount options.
	facts.readOnly = optionListHas(entry.options, "ro") || optionListHas(entry.superOptions, "ro");

	// Tested before the device number, since network mounts normally have major 0 and would
	// otherwise get no media at all.
	if(isNetworkFileSystem(entry.fsType))
	{
		facts.media = VolumeMedia::kNetwork;
		facts.hasDevice = true;
	}
	else if(entry.major != 0)
	{
		// Block devices: sysfs knows the disk; a partition's facts are its disk's.
		char resolved[PATH_MAX];
		std::string link = "/sys/dev/block/" + std::to_string(entry.major) + ":" + std::to_string(entry.minor);
		// The link leads to the device's place in the sysfs tree. For a path ending in
		// "/block/sda/sda1" deviceName is "sda1"; the "partition" file there sends device up to
		// "/block/sda", so the wholeDeviceName is "sda" and the flags below are read from the
		// disk.
		if(::realpath(link.c_str(), resolved))
		{
			facts.hasDevice = true;
			std::string device = resolved;
			facts.deviceName = device.substr(device.find_last_of('/') + 1);
			if(::access((device + "/partition").c_str(), F_OK) == 0)
				device = device.substr(0, device.find_last_of('/'));
			std::string name = device.substr(device.find_last_of('/') + 1);
			facts.wholeDeviceName = name;
			std::string value;
			facts.removable = readSmallFile(device + "/removable", value) && value == "1";
			if(readSmallFile(device + "/ro", value) && value == "1")
				facts.readOnly = true;
			// The resolved path runs through the buses the disk hangs on, so a USB disk has a
			// component such as "usb1" in it.
			facts.external = device.find("/usb") != std::string::npos;
			// loop comes first, so an iso9660 image mounted through a loop device counts as a disk
			// image, not as an optical disc.
			if(name.compare(0, 4, "loop") == 0)
				facts.media = VolumeMedia::kDiskImage;
			else if(name.compare(0, 2, "sr") == 0 || isOpticalFileSystem(entry.fsType))
				facts.media = VolumeMedia::kOptical;
			else
				facts.media = VolumeMedia::kDisk;
		}
		else if(isOpticalFileSystem(entry.fsType))
		{
			facts.hasDevice = true;
			facts.media = VolumeMedia::kOptical;
		}
	}
	// Some file systems (btrfs) report a device number of their own; their source names the
	// block device.
	if(facts.deviceName.empty() && entry.source.compare(0, 5, "/dev/") == 0)
	{
		// The source may be a link, for example a /dev/mapper name that resolves to /dev/dm-0;
		// sysfs knows the device by the resolved name.
		char device[PATH_MAX], node[PATH_MAX];
		if(::realpath(entry.source.c_str(), device))
		{
			std::string name = device;
			name = name.substr(name.find_last_of('/') + 1);
			if(::realpath(("/sys/class/block/" + name).c_str(), node))
			{
				std::string path = node;
				facts.deviceName = name;
				facts.wholeDeviceName = name;
				if(::access((path + "/partition").c_str(), F_OK) == 0)
				{
					path = path.substr(0, path.find_last_of('/'));
					facts.wholeDeviceName = path.substr(path.find_last_of('/') + 1);
				}
			}
		}
	}
	if(facts.media == VolumeMedia::kOptical)
		facts.removable = true;
	// Must follow all the tests above, as it combines their results. A USB disk qualifies through
	// external even when its removable flag is 0; an internal disk with neither does not.
	facts.ejectable = facts.hasDevice && (facts.removable || facts.external || facts.media == VolumeMedia::kDiskImage ||
	                                      facts.media == VolumeMedia::kOptical || facts.media == VolumeMedia::kNetwork);
	facts.spaceKnown = spaceOf(entry.mountPoint, facts.totalBytes, facts.availableBytes, facts.freeBytes);
	return facts;
}

bool volumeOfPath(const std::string& path, VolumeFacts& facts)
{
	std::string location = resolvedLocation(path);
	if(location.empty())
	{
		if(errno == 0)
			errno = ENOENT;
		return false;
	}
	std::vector<MountEntry> entries;
	if(!readMountInfo(entries))
		return false;
	const MountEntry* best = nullptr;
	// The longest mount point wins: for "/home/u/x", "/home" beats "/". With equal lengths >=
	// takes the later entry, the one mounted on top. Hidden mounts take part too, so a path below
	// /proc is placed on proc.
	for(const MountEntry& entry : entries)
		if(isPrefixFolder(entry.mountPoint, location) && (!best || entry.mountPoint.size() >= best->mountPoint.size()))
			best = &entry;
	if(!best)
	{
		errno = ENOENT;
		return false;
	}
	// best points into the local table; describeMount copies the entry, so facts stays valid after
	// the return.
	facts = describeMount(*best);
	// statvfs of the path itself: the space that a write there would meet.
	uint64_t total = 0, available = 0, free = 0;
	// Read into locals, so that a failure here keeps the figures describeMount got from the mount
	// point.
	if(spaceOf(location, total, available, free))
	{
		facts.spaceKnown = true;
		facts.totalBytes = total;
		facts.availableBytes = available;
		facts.freeBytes = free;
	}
	return true;
}

} // namespace Quillmark::Host
