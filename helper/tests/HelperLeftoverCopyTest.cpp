// The installed helper killed in the middle of users' copies, again and again: what the next
// helper clears of the copies left behind, and what it leaves, with the real launcher and client.

#include "HelperTestRoot.h"

#include <dirent.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

uid_t userOf(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

class HelperLeftoverCopy : public HelperTestRoot
{
protected:
	void SetUp() override
	{
		HelperTestRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		home = root + "/home";
		roots = root + "/Library/Application Support/Quillmark/Rodarid";
		ASSERT_TRUE(HelperFileManager::createDirectory(roots).ok());
		ASSERT_TRUE(HelperFileManager::createDirectory(home + "/folder.kpxsound").ok());
		giveToUser(home);
		giveToUser(home + "/folder.kpxsound");
		// Every entry is put on disk on its own: the copy takes a while.
		for(int i = 0; i < 300; i++)
		{
			const std::string entry = home + "/folder.kpxsound/" + std::to_string(i);
			writeFile(entry, std::string(4096, 'f'));
			giveToUser(entry);
		}
		writeFile(home + "/file.kpxsound", std::string(64 << 20, 'x'));
		giveToUser(home + "/file.kpxsound");
		writeFile(home + "/small.kpxsound", "small");
		giveToUser(home + "/small.kpxsound");
	}

	static void giveToUser(const std::string& path, uid_t user = kUserId)
	{
		ASSERT_EQ(::lchown(path.c_str(), user, user == kUserId ? kUserGroup : user), 0) << path;
	}

	static RunAs asUser()
	{
		RunAs how;
		how.user = true;
		return how;
	}

	// Starts the user's copy and kills the helper once its copy under the temporary name is
	// recorded whole and, for a folder, has its first entry; answers the name left (empty when
	// the copy ended first). records: the records must show the copy made before the kill.
	std::string killedMidCopy(const std::string& source, const std::string& destination, bool records = true)
	{
		const std::string folder = destination.substr(0, destination.rfind('/'));
		const bool isFolder = source.find("folder") != std::string::npos;
		Spawned copying = spawn(client, {"move", source, destination, "copy", "poll"}, asUser());
		const auto deadline = std::chrono::steady_clock::now() + StateWait::kNeverAfter;
		std::string name;
		while(std::chrono::steady_clock::now() < deadline)
		{
			int status = 0;
			if(::waitpid(copying.pid, &status, WNOHANG) == copying.pid)
			{
				copying.pid = -1;
				for(std::string line = copying.readLine(); !line.empty(); line = copying.readLine())
					lastCopyOutput += line + "\n";
				break;
			}
			name = temporaryCopyIn(folder, helperPid());
			const std::string record = name.empty() ? std::string() : readFile(HelperPaths::copyRecordFolder() + "/" + name);
			if(!name.empty() && (!records || countOf(record, "\n") == 2) && (!isFolder || countEntries(folder + "/" + name) > 0))
			{
				::kill(helperPid(), SIGKILL);
				copying.finish();
				return name;
			}
		}
		copying.finish();
		return std::string();
	}

	std::string home, roots;
	// What the last copy that ended by itself answered.
	std::string lastCopyOutput;
};

} // namespace

// A helper killed in the middle of the user's copy into a folder others may write in leaves it
// behind. Once its owner removed it, another user's file or folder that took its freed inode and
// its name is not the copy: the next helper, in root's run, leaves it whole, with what is in it.
TEST_F(HelperLeftoverCopy, AnItemThatTookALeftoversFreedInodeIsNeverRemovedAsTheLeftover)
{
	const std::string shared = home + "/shared";
	ASSERT_TRUE(HelperFileManager::createDirectory(shared).ok());
	giveToUser(shared);
	ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
	writeFile(root + "/roots.kpxsound", "root's");
	int reused = 0;
	for(int round = 0; round < 4; round++)
	{
		const bool isFolder = round % 2 == 1;
		SCOPED_TRACE(std::string(isFolder ? "a folder" : "a file") + ", round " + std::to_string(round));
		const std::string name =
		    killedMidCopy(home + (isFolder ? "/folder.kpxsound" : "/file.kpxsound"), shared + "/cut" + std::to_string(round) + ".kpxsound");
		ASSERT_FALSE(name.empty()) << lastCopyOutput << launcherLog() << helperLog();
		const std::string leftover = shared + "/" + name;
		const ino_t freed = inodeOf(leftover);
		ASSERT_TRUE(HelperFileManager::removeItem(leftover).ok());
		const std::string theirs = itemTakingInode(shared + "/theirs" + std::to_string(round) + "-", isFolder, freed,
		                                           [](const std::string& made) { giveToUser(made, kOtherUserId); });
		if(theirs.empty())
			continue;
		reused++;
		ASSERT_EQ(::rename(theirs.c_str(), leftover.c_str()), 0);
		if(isFolder)
		{
			writeFile(leftover + "/theirs.kpxsound", "theirs");
			giveToUser(leftover + "/theirs.kpxsound", kOtherUserId);
		}
		ClientRun copied = run({"move", root + "/roots.kpxsound", shared + "/whole" + std::to_string(round) + ".kpxsound", "copy", "poll"});
		EXPECT_NE(copied.output.find(" 1\n"), std::string::npos) << copied.output;
		EXPECT_EQ(userOf(leftover), kOtherUserId);
		EXPECT_EQ(readFile(isFolder ? leftover + "/theirs.kpxsound" : leftover), "theirs");
	}
	EXPECT_GE(reused, 2) << "the disk gave no freed inode out again";
	const std::string stays = "is not the item its record names and stays";
	EXPECT_NE(helperLogWith(stays).find(stays), std::string::npos) << helperLog();
}

// A helper killed while it gives way, in the middle of a user's batch of copies, leaves its moves to
// the next helper, which redoes none of them: it answers each as its end was (a copy that ended,
// with its result, once; the one cut short and the one never begun failed) and clears the copy
// cut short, and the records of the batch's copies, though no copy into that folder came since.
TEST_F(HelperLeftoverCopy, AHelperKilledAsItGivesWayLeavesItsMovesAnsweredAndItsCopyCleared)
{
	const std::string into = home + "/into";
	ASSERT_TRUE(HelperFileManager::createDirectory(into).ok());
	giveToUser(into);
	makeSlowlyFailingCopySource(home + "/slow.kpxsound", kUserId, kUserGroup);
	// The first fails slowly, so that the batch's answer finds every copy under way.
	const char* names[] = {"slow.kpxsound", "small.kpxsound", "folder.kpxsound", "file.kpxsound"};
	std::vector<std::string> arguments{"copies"};
	for(const char* name : names)
		arguments.insert(arguments.end(), {home + "/" + name, into + "/" + name});
	ClientRun batch = runAs(asUser(), arguments);
	ASSERT_EQ(batch.status, 0) << batch.output;
	const pid_t old = helperPid();
	std::vector<std::string> ids;
	std::istringstream lines(batch.output);
	for(std::string word; lines >> word;)
		if(word == "id" && lines >> word)
			ids.push_back(word);
	ASSERT_EQ(ids.size(), 4u) << batch.output;
	ASSERT_EQ(countOf(batch.output, " result 0\n"), 4) << batch.output;

	const std::string next = helperProgram + ".new";
	installProgram(next, HELPER_PROGRAM);
	ASSERT_EQ(::rename(next.c_str(), helperProgram.c_str()), 0);
	// Its launcher, which watches the program, has it give way.
	ASSERT_TRUE(waitForLauncher("helper process " + std::to_string(old) + " gives way")) << launcherLog();
	// Killed once the folder's copy is under way.
	std::string cut;
	StateWait::waitUntil([&] { return !(cut = temporaryCopyIn(into, old)).empty() && countEntries(into + "/" + cut) > 0; },
	                     std::chrono::milliseconds(0));
	ASSERT_FALSE(cut.empty()) << helperLog();
	ASSERT_EQ(::kill(old, SIGKILL), 0);
	ASSERT_TRUE(waitForLauncher("helper process " + std::to_string(old) + " ended by signal 9")) << launcherLog();

	const char* answers[] = {"result 2\n", "result 1\n", "result 2\n", "result 2\n"};
	for(size_t i = 0; i < ids.size(); i++)
		EXPECT_EQ(runAs(asUser(), {"result", ids[i]}).output, answers[i]) << names[i] << "\n" << helperLog();
	EXPECT_EQ(runAs(asUser(), {"result", ids[1]}).output, "result 2\n") << "a result is told once";
	EXPECT_NE(helperPid(), old);
	EXPECT_EQ(temporaryCopyIn(into), "") << "the copy cut short stays";
	EXPECT_EQ(countEntries(into), 1) << "a move was done again";
	EXPECT_EQ(readFile(into + "/small.kpxsound"), "small");
	EXPECT_EQ(countEntries(HelperPaths::copyRecordFolder()), 0) << "the batch's records outlived its copies";
}

// A helper that cannot record the copy it is to make for the user in root's folder (the records'
// volume has no inode left) does not make it, and a helper killed in the middle of a copy into
// root's folder leaves nothing there that the next one does not clear: nothing of the user's
// copies stays there for the user to be unable to remove.
TEST_F(HelperLeftoverCopy, NoCopyForAUserStaysInRootsFolderWhereverTheHelperIsKilled)
{
	const std::string records = HelperPaths::copyRecordFolder();
	ASSERT_EQ(::mkdir(records.c_str(), 0700), 0);
	ASSERT_EQ(::mount("swh-records", records.c_str(), "tmpfs", 0, "nr_inodes=1,mode=0700,size=64k"), 0);
	const std::string refused = killedMidCopy(home + "/folder.kpxsound", roots + "/unrecorded.kpxsound", false);
	::umount2(records.c_str(), MNT_DETACH);
	EXPECT_EQ(refused, "") << "the copy went on without its record";

	// Killed at every stage of a copy: the more entries are copied, the later.
	for(int round = 0; round < 4; round++)
	{
		SCOPED_TRACE("round " + std::to_string(round));
		killedMidCopy(round % 2 ? home + "/folder.kpxsound" : home + "/file.kpxsound", roots + "/cut" + std::to_string(round) + ".kpxsound",
		              round > 1);
	}
	ClientRun copied = runAs(asUser(), {"move", home + "/small.kpxsound", roots + "/small.kpxsound", "copy", "poll"});
	EXPECT_NE(copied.output.find(" 1\n"), std::string::npos) << copied.output;
	EXPECT_EQ(temporaryCopyIn(roots), "") << "a copy stays in root's folder";
	EXPECT_EQ(countEntries(records), 0) << "a record of a copy that is gone stays";
}
