/*
 * Checks the reading of the Linux mount table, first on a recorded table and then on the running
 * machine. The recorded half parses kTable, filters it and compares two states of it, so it can
 * expect exact indices and ordered lists. The live half compares sizes with statvfs, mounts a
 * tmpfs under a running watcher and looks up a block device in sysfs. Without the right to mount,
 * or without a block device, those tests skip rather than fail.
 */
#include "platform/host/HostMountWatcher.h"
#include "platform/host/HostVolumes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

// A line of mountinfo as the kernel writes it.
const char* const kTable =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n"
    "40 28 0:38 / /mnt/My\\040Share rw,relatime - nfs4 server:/export rw,vers=4.2\n"
    "41 28 7:0 / /media/image ro,relatime master:3 shared:9 - iso9660 /dev/loop0 ro\n"
    "42 28 0:41 / /run/user/0 rw - tmpfs tmpfs rw\n"
    "43 28 0:42 / /tmp/scratch rw - tmpfs none rw,size=1024k\n"
    "44 28 0:43 / /tmp/scratch rw - tmpfs other rw\n"
    "garbage line\n"
    "45 28 0:44 / relative rw - ext4 /dev/x rw\n"
    "x 28 0:44 / /a rw - ext4 /dev/x rw\n"
    "46 28 0:44 / /b rw no-separator ext4 /dev/x rw\n"
    "47 28 0:44 / /c rw - ext4\n";

// Joins the mount points in table order, each ended by a semicolon, so that one string comparison
// checks content, count and order together.
std::string mountPoints(const std::vector<Host::MountEntry>& entries)
{
	std::string text;
	for(const Host::MountEntry& entry : entries)
		text += entry.mountPoint + ";";
	return text;
}

} // namespace

TEST(HostVolumes, MountInfoLinesParseAndBadOnesAreSkipped)
{
	std::vector<Host::MountEntry> entries = Host::parseMountInfo(kTable);
	// Seven of the twelve lines survive: besides the garbage, a relative mount point, an id that
	// is no number, a missing separator and missing fields after the type are dropped. Skipped
	// lines leave no gap, so the indices below count parsed entries only.
	ASSERT_EQ(entries.size(), 7u);
	EXPECT_EQ(entries[1].mountPoint, "/");
	EXPECT_EQ(entries[1].major, 254u);
	EXPECT_EQ(entries[1].fsType, "ext4");
	EXPECT_EQ(entries[1].source, "/dev/vda");
	EXPECT_EQ(entries[2].mountPoint, "/mnt/My Share");
	EXPECT_EQ(entries[3].fsType, "iso9660"); // optional fields before the separator
	EXPECT_TRUE(entries[3].hasOption("ro"));
	EXPECT_FALSE(entries[1].hasOption("ro"));

	Host::MountEntry entry;
	// In turn: no fields, too few, no options after the source, a major number beyond 32 bits, a
	// negative mount id, and a device number without its colon.
	for(const char* bad : {"", "1 2 3", "1 2 0:1 / /x rw - ext4 /dev/x", "1 2 9999999999:1 / /x rw - ext4 /dev/x rw",
	                       "-1 2 0:1 / /x rw - ext4 /dev/x rw", "1 2 01 / /x rw - ext4 /dev/x rw"})
		EXPECT_FALSE(Host::parseMountInfoLine(bad, entry)) << bad;
}

TEST(HostVolumes, HiddenMountsAndMountedOverPoints)
{
	std::vector<Host::MountEntry> visible = Host::visibleMounts(Host::parseMountInfo(kTable));
	// Of the seven entries, /proc and /run/user/0 are filtered out and the two on /tmp/scratch
	// become one, which leaves four.
	EXPECT_EQ(mountPoints(visible), "/;/mnt/My Share;/media/image;/tmp/scratch;");
	EXPECT_EQ(visible.back().source, "other"); // the later mount hides the earlier one

	EXPECT_EQ(Host::describeMount(visible[1]).media, Host::VolumeMedia::kNetwork);
	EXPECT_TRUE(Host::isNetworkFileSystem("cifs"));
	EXPECT_TRUE(Host::isOpticalFileSystem("udf"));
	EXPECT_FALSE(Host::describeMount(visible[3]).hasDevice); // memory file systems have no disk
}

TEST(HostVolumes, RecordedTableChangeGivesMountsAndUnmounts)
{
	std::vector<Host::MountEntry> before = Host::parseMountInfo(kTable);
	std::vector<Host::MountEntry> after = before;
	after.erase(after.begin() + 2); // the share went away
	Host::MountEntry stick;
	ASSERT_TRUE(Host::parseMountInfoLine("50 28 8:17 / /media/stick rw - vfat /dev/sdb1 rw", stick));
	after.push_back(stick);
	// Only the id differs, so /proc must count as both unmounted and mounted; comparing mount
	// points alone would miss the remount.
	after[0].mountId = 99; // remounted: a new mount of the same point

	std::vector<Host::MountEntry> mounted, unmounted;
	Host::diffMounts(before, after, mounted, unmounted);
	EXPECT_EQ(mountPoints(mounted), "/proc;/media/stick;");
	EXPECT_EQ(mountPoints(unmounted), "/proc;/mnt/My Share;");

	// Both vectors still hold the results from above, so this also needs diffMounts to empty them.
	Host::diffMounts(before, before, mounted, unmounted);
	EXPECT_TRUE(mounted.empty() && unmounted.empty());
}

TEST(HostVolumes, SpaceAgreesWithStatvfs)
{
	char folder[] = "/tmp/volumesXXXXXX";
	ASSERT_TRUE(mkdtemp(folder));
	Host::VolumeFacts facts;
	// A missing item lies on the volume of its nearest existing folder.
	ASSERT_TRUE(Host::volumeOfPath(std::string(folder) + "/missing/deeper", facts));
	struct statvfs info;
	ASSERT_EQ(statvfs(folder, &info), 0);
	EXPECT_TRUE(facts.spaceKnown);
	EXPECT_EQ(facts.totalBytes, uint64_t(info.f_blocks) * info.f_frsize);
	// Free space moves while the machine works: allow a little drift.
	const double available = double(info.f_bavail) * double(info.f_frsize);
	EXPECT_NEAR(double(facts.availableBytes), available, 64.0 * 1024 * 1024);

	std::vector<Host::MountEntry> table;
	ASSERT_TRUE(Host::readMountInfo(table));
	bool known = false;
	for(const Host::MountEntry& entry : table)
		known = known || entry.mountPoint == facts.mount.mountPoint;
	EXPECT_TRUE(known) << facts.mount.mountPoint;

	EXPECT_FALSE(Host::volumeOfPath("", facts));
	rmdir(folder);
}

TEST(HostVolumes, WatcherReportsALiveTmpfsMount)
{
	char folder[] = "/tmp/mountXXXXXX";
	ASSERT_TRUE(mkdtemp(folder));
	std::mutex lock;
	std::condition_variable changed;
	std::vector<std::string> seen;
	// Declared after the lock, the condition and the list that its callback uses by reference, so
	// it is destroyed before them on every way out of the test, the skip included.
	Host::MountWatcher watcher([&](const std::vector<Host::MountEntry>& mounted, const std::vector<Host::MountEntry>& unmounted)
	{
		std::lock_guard<std::mutex> guard(lock);
		for(const Host::MountEntry& entry : mounted)
			seen.push_back("+" + entry.mountPoint);
		for(const Host::MountEntry& entry : unmounted)
			seen.push_back("-" + entry.mountPoint);
		changed.notify_all();
	});
	// Started before the mount, so that the mount is a change to report.
	ASSERT_TRUE(watcher.start());
	if(mount("shelfwright-test", folder, "tmpfs", 0, "size=1m") != 0)
	{
		rmdir(folder);
		GTEST_SKIP() << "mounting is not allowed here; the recorded table change covers the difference";
	}
	// Searches everything seen so far, so a report that came before the wait still counts; ten
	// seconds without it gives false.
	auto waitFor = [&](const std::string& what)
	{
		std::unique_lock<std::mutex> guard(lock);
		return changed.wait_for(guard, std::chrono::seconds(10),
		                        [&] { return std::find(seen.begin(), seen.end(), what) != seen.end(); });
	};
	EXPECT_TRUE(waitFor(std::string("+") + folder));

	Host::VolumeFacts facts;
	ASSERT_TRUE(Host::volumeOfPath(folder, facts));
	EXPECT_EQ(facts.mount.mountPoint, folder);
	EXPECT_EQ(facts.mount.fsType, "tmpfs");
	EXPECT_EQ(facts.totalBytes, 1024u * 1024u);

	ASSERT_EQ(umount(folder), 0);
	EXPECT_TRUE(waitFor(std::string("-") + folder));
	rmdir(folder);
}

TEST(HostVolumes, DeviceNamesFromTheBlockTreeOrTheSource)
{
	// A block device of this machine, named through its /dev node by a mount whose device number
	// is the file system's own (as btrfs reports it).
	std::string name;
	if(DIR* blocks = ::opendir("/sys/class/block"))
	{
		// Takes the first device that has a node in /dev, then lets any partition replace it: with
		// vda and vda1 the name ends as vda1, whichever is listed first. A partition tests more,
		// since its whole disk has another name.
		while(dirent* entry = ::readdir(blocks))
			if(entry->d_name[0] != '.' && ::access(("/dev/" + std::string(entry->d_name)).c_str(), F_OK) == 0 &&
			   (name.empty() || ::access(("/sys/class/block/" + std::string(entry->d_name) + "/partition").c_str(), F_OK) == 0))
				name = entry->d_name;
		::closedir(blocks);
	}
	if(name.empty())
		GTEST_SKIP() << "no block device";
	Host::MountEntry entry;
	entry.mountPoint = "/";
	entry.fsType = "btrfs";
	entry.source = "/dev/" + name;
	Host::VolumeFacts facts = Host::describeMount(entry);
	EXPECT_EQ(facts.deviceName, name);
	ASSERT_FALSE(facts.wholeDeviceName.empty());
	// The whole device must not be a partition itself, and must be either the named device or the
	// sysfs folder that holds it, as in /sys/class/block/vda/vda1.
	EXPECT_NE(::access(("/sys/class/block/" + facts.wholeDeviceName + "/partition").c_str(), F_OK), 0);
	EXPECT_TRUE(facts.wholeDeviceName == name ||
	            ::access(("/sys/class/block/" + facts.wholeDeviceName + "/" + name).c_str(), F_OK) == 0);

	entry.source = "tmpfs";
	entry.fsType = "tmpfs";
	facts = Host::describeMount(entry);
	EXPECT_TRUE(facts.deviceName.empty());
	EXPECT_TRUE(facts.wholeDeviceName.empty());
}
