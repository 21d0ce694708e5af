// What the helper says is made is on disk, file and folder, as a safe save leaves a file: a copy
// and the records of its temporary name, and every file the install step places. The system's
// sync is watched from inside the test, where a power loss cannot be had, and fails there where
// a test asks it to, as a failing disk's does.

#include "helper/HelperFileManager.h"
#include "helper/HelperInstaller.h"
#include "helper/HelperJob.h"
#include "helper/HelperPaths.h"
#include "helper/RodaridInstallerHelperObject.h"

#include "HelperTestRoot.h"

#include <atomic>
#include <climits>
#include <mutex>
#include <set>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

// The paths (as the kernel names them at the sync) that the helper's code synced while a test
// watched.
struct WatchedSyncs
{
	std::atomic<bool> watching{false};
	std::mutex lock;
	std::multiset<std::string> synced;
	// The syncs, renames and removals in the order they came: "sync <path>", "rename <path>
	// <path>", "unlink <path>".
	std::vector<std::string> order;
	// The path whose syncs fail (EIO) while watched.
	std::string failing;
};

WatchedSyncs& watchedSyncs()
{
	static auto* syncs = new WatchedSyncs;
	return *syncs;
}

std::string pathOfDescriptor(int fd)
{
	char path[PATH_MAX];
	const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof(path) - 1);
	return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Watches the syncs while it lives; what they reached is in synced once it is gone.
class SyncWatch
{
public:
	explicit SyncWatch(const std::string& failing = std::string())
	{
		std::lock_guard<std::mutex> guard(watchedSyncs().lock);
		watchedSyncs().synced.clear();
		watchedSyncs().order.clear();
		watchedSyncs().failing = failing;
		watchedSyncs().watching = true;
	}
	~SyncWatch() { watchedSyncs().watching = false; }
	size_t count(const std::string& path)
	{
		std::lock_guard<std::mutex> guard(watchedSyncs().lock);
		return watchedSyncs().synced.count(path);
	}
	std::vector<std::string> order()
	{
		std::lock_guard<std::mutex> guard(watchedSyncs().lock);
		return watchedSyncs().order;
	}
	size_t countBelow(const std::string& folder)
	{
		std::lock_guard<std::mutex> guard(watchedSyncs().lock);
		size_t below = 0;
		for(const std::string& path : watchedSyncs().synced)
			below += path.rfind(folder + "/", 0) == 0;
		return below;
	}
};

} // namespace

extern "C" int fsync(int fd)
{
	if(watchedSyncs().watching.load())
	{
		const std::string path = pathOfDescriptor(fd);
		std::lock_guard<std::mutex> guard(watchedSyncs().lock);
		watchedSyncs().synced.insert(path);
		watchedSyncs().order.push_back("sync " + path);
		if(path == watchedSyncs().failing)
		{
			errno = EIO;
			return -1;
		}
	}
	return static_cast<int>(::syscall(SYS_fsync, fd));
}

void watchedStep(const std::string& step)
{
	if(!watchedSyncs().watching.load())
		return;
	std::lock_guard<std::mutex> guard(watchedSyncs().lock);
	watchedSyncs().order.push_back(step);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
	const std::string step = "rename " + pathOfDescriptor(fromFolder) + "/" + from + " " + pathOfDescriptor(toFolder) + "/" + to;
	const long result = ::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags);
	if(result == 0)
		watchedStep(step);
	return static_cast<int>(result);
}

extern "C" int unlinkat(int folder, const char* name, int flags) noexcept
{
	const std::string step = "unlink " + pathOfDescriptor(folder) + "/" + name;
	const long result = ::syscall(SYS_unlinkat, folder, name, flags);
	if(result == 0)
		watchedStep(step);
	return static_cast<int>(result);
}

using HelperDurability = HelperTestRoot;

// A copy is answered once its file and its folder's new entry are on disk. A copy that root makes
// for a user in a folder of root's in the maker's folder, which the user could not remove if it
// were left behind, has the record of its temporary name on disk, with the records folder, before
// the item it names is filled.
TEST_F(HelperDurability, ACopyIsOnDiskFileAndFolderAndSoIsTheRecordOfOneInRootsFolder)
{
	const std::string into = root + "/into", source = root + "/source.kpxsound";
	const std::string makers = root + "/Library/Application Support/Quillmark/Rodarid";
	ASSERT_TRUE(HelperFileManager::createDirectory(into).ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(makers).ok());
	writeFile(source, "content");
	const std::string records = HelperPaths::copyRecordFolder();
	{
		SyncWatch watch;
		ASSERT_TRUE(HelperFileManager::copyItem(source, into + "/copy.kpxsound").ok());
		EXPECT_EQ(watch.countBelow(into), 1u) << "the copy's file, under its temporary name";
		EXPECT_EQ(watch.count(into), 1u) << "the folder the copy was renamed into";
	}
	SyncWatch watch;
	const HelperFileOwner user{kUserId, kUserGroup, {}};
	ASSERT_TRUE(HelperFileManager::copyItem(source, makers + "/copy.kpxsound", user).ok());
	EXPECT_EQ(watch.count(makers), 1u) << "root's folder the copy was renamed into";
	EXPECT_GE(watch.count(records), 1u) << "the records folder";
	EXPECT_EQ(watch.countBelow(records), 2u) << "the record, after each of its two lines";
}

// Every file the install step places is renamed into a folder whose entry is then synced.
TEST_F(HelperDurability, TheInstallStepsFilesAreOnDiskWithTheirFolders)
{
	HelperInstallation installation;
	installation.application = client;
	installation.root = root;
	installation.helper = helperProgram;
	installation.launcher = launcherProgram;
	installation.hasGroup = true;
	installation.group = applicationGroup();
	HelperJob job;
	std::string error;
	ASSERT_TRUE(HelperJob::fromProgram(helperProgram, job, error)) << error;
	SyncWatch watch;
	ASSERT_TRUE(HelperInstaller::install(installation, job, error)) << error;
	// The helper, the launcher, the record and its digest; the two units; the path root's record.
	const std::string tools = root + "/Library/PrivilegedHelperTools", units = root + "/etc/systemd/system";
	const std::string programs = client.substr(0, client.rfind('/'));
	for(const auto& [folder, files] : {std::pair{tools, 4u}, std::pair{units, 2u}, std::pair{programs, 1u}})
	{
		EXPECT_GE(watch.countBelow(folder), files) << folder << ": its files";
		EXPECT_GE(watch.count(folder), files) << folder << ": after each file placed there";
	}
}

// A folder whose sync fails after a file was renamed into it: the install step fails with that
// cause rather than report a success the disk may not keep.
TEST_F(HelperDurability, AnInstallStepWhoseFolderCannotBeSyncedFails)
{
	HelperInstallation installation;
	installation.application = client;
	installation.root = root;
	installation.helper = helperProgram;
	installation.launcher = launcherProgram;
	installation.hasGroup = true;
	installation.group = applicationGroup();
	HelperJob job;
	std::string error;
	ASSERT_TRUE(HelperJob::fromProgram(helperProgram, job, error)) << error;
	SyncWatch watch(root + "/Library/PrivilegedHelperTools");
	EXPECT_FALSE(HelperInstaller::install(installation, job, error));
	EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
}

// A move across file systems removes its source only once its copy is on disk under its real name:
// its file synced before the rename from its temporary name, and the destination folder synced
// after that rename and before the source goes, for each move of a batch, however the batch's
// syncs are shared among its moves.
TEST_F(HelperDurability, AMovedSourceGoesOnlyOnceItsCopyIsOnDiskUnderItsName)
{
	const std::string from = root + "/from", volume = root + "/volume";
	ASSERT_TRUE(HelperFileManager::createDirectory(from).ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(volume).ok());
	constexpr int kMoves = 12;
	for(int i = 0; i < kMoves; i++)
		writeFile(from + "/c" + std::to_string(i) + ".kpxsound", std::string(4096 + i, 'c'));
	if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
	   ::mount("swh-volume", volume.c_str(), "tmpfs", 0, "size=4m") != 0)
		GTEST_SKIP() << "no second volume here: " << std::strerror(errno);
	struct Unmount
	{
		std::string at;
		~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
	} unmount{volume};

	std::vector<HelperBatchItem> items;
	for(int i = 0; i < kMoves; i++)
		items.push_back({HelperMethod::moveRodaridFile, from + "/c" + std::to_string(i) + ".kpxsound",
		                 volume + "/c" + std::to_string(i) + ".kpxsound", false});
	std::vector<HelperBatchResult> results;
	std::vector<std::string> order;
	{
		RodaridInstallerHelperObject helper;
		SyncWatch watch;
		helper.performRodaridBatch(items, results);
		order = watch.order();
	}
	ASSERT_EQ(results.size(), items.size());
	auto stepAt = [&](const std::string& step, size_t after = 0) {
		for(size_t at = after; at < order.size(); at++)
			if(order[at] == step || (step.back() == '*' && order[at].rfind(step.substr(0, step.size() - 1), 0) == 0))
				return at;
		return order.size();
	};
	for(const HelperBatchItem& item : items)
	{
		SCOPED_TRACE(item.path);
		EXPECT_EQ(results[&item - items.data()].value, HelperProtocol::kMoveDone);
		size_t renamed = order.size();
		std::string temporary;
		for(size_t at = 0; at < order.size(); at++)
			if(order[at].rfind("rename ", 0) == 0 && order[at].size() > item.secondPath.size() &&
			   order[at].compare(order[at].size() - item.secondPath.size() - 1, std::string::npos, " " + item.secondPath) == 0)
			{
				renamed = at;
				temporary = order[at].substr(7, order[at].size() - 7 - item.secondPath.size() - 1);
			}
		ASSERT_LT(renamed, order.size()) << "never renamed into place";
		EXPECT_LT(stepAt("sync " + temporary), renamed) << "the file was not synced before its rename";
		const size_t removed = stepAt("unlink " + item.path);
		ASSERT_LT(removed, order.size()) << "the source stays";
		EXPECT_LT(stepAt("sync " + volume, renamed), removed) << "the source went before its copy's name was on disk";
	}
}
