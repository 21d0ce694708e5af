// What the helper says is made is on disk, file and folder, as a safe save leaves a file: a copy
// and the records of its temporary name, and every file the install step places. The system's
// sync is watched from inside the test, where a power loss cannot be had, and fails there where
// a test asks it to, as a failing disk's does.

#include "helper/HelperFileManager.h"
#include "helper/HelperInstaller.h"
#include "helper/HelperJob.h"
#include "helper/HelperPaths.h"

#include "HelperTestRoot.h"

#include <atomic>
#include <climits>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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
		watchedSyncs().failing = failing;
		watchedSyncs().watching = true;
	}
	~SyncWatch() { watchedSyncs().watching = false; }
	size_t count(const std::string& path)
	{
		std::lock_guard<std::mutex> guard(watchedSyncs().lock);
		return watchedSyncs().synced.count(path);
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
		if(path == watchedSyncs().failing)
		{
			errno = EIO;
			return -1;
		}
	}
	return static_cast<int>(::syscall(SYS_fsync, fd));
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
