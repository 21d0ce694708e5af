// Folder copies against a caller who swaps parts of the source or destination for links while
// the copy runs: the hook between entries stands for a racing process. File copies where the
// kernel will not copy, the temporary copies that a process cut short leaves behind, and the
// paths of folders to make that lead out of the folder they are made in.

#include "helper/HelperFileManager.h"
#include "helper/HelperFolderHandles.h"
#include "helper/HelperPaths.h"
#include "helper/RodaridInstallerHelperObject.h"

#include "HelperTestRoot.h"
#include "platform/host/tests/support/RoundRacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <set>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

TEST(HelperFolderCopy, ALinkSwappedInMidCopyIsNeverFollowed)
{
	char pattern[] = "/tmp/swh-copy-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	const std::string base = pattern;
	const std::string source = base + "/source.kpxsound";
	const std::string destination = base + "/destination.kpxsound";
	const std::string outside = base + "/outside"; // stands for a folder such as etc/cron.d
	const std::string secret = base + "/secret";
	const std::string away = base + "/away";

	// Each swap happens once, before the first entry of its folder is copied, so the folder is
	// open by then: a copy that looked its entries up by path again would follow the link.
	struct Case
	{
		const char* what;
		std::string swapped; // becomes a link to target; empty: the copy's temporary folder
		std::string target;
		std::set<std::string> before; // names whose copy the swap comes before
	};
	const Case cases[] = {
	    {"the half-made destination", "", outside, {"a", "b", "inner"}},
	    {"a source folder being copied", source + "/inner", secret, {"d", "e"}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		for(const std::string& folder : {source + "/inner", outside, secret})
			ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
		for(const char* name : {"a", "b", "inner/d", "inner/e"})
			writeFile(source + "/" + name, name);
		for(const char* name : {"d", "e"})
			writeFile(secret + "/" + name, "secret", 0600);

		bool swapped = false;
		HelperFileManager::setCopyEntryHook([&](const std::string& name) {
			if(swapped || !c.before.count(name))
				return;
			swapped = true;
			std::string path = c.swapped.empty() ? base + "/" + temporaryCopyIn(base) : c.swapped;
			ASSERT_EQ(::rename(path.c_str(), away.c_str()), 0);
			ASSERT_EQ(::symlink(c.target.c_str(), path.c_str()), 0);
		});
		HelperFileManager::copyItem(source, destination);
		HelperFileManager::setCopyEntryHook({});
		EXPECT_TRUE(swapped);

		EXPECT_EQ(countEntries(outside), 0) << "nothing may be made outside the destination";
		for(const std::string& copy : {destination, away})
			for(const char* name : {"d", "e"})
				EXPECT_NE(readFile(copy + "/inner/" + name), "secret") << "a secret was copied through the link";
		for(const std::string& item : {source, destination, outside, secret, away})
			HelperFileManager::removeItem(item);
	}
	EXPECT_EQ(countEntries(base), 0);
	HelperFileManager::removeItem(base);
}

namespace {

// A temporary folder for one test, removed with everything in it afterwards.
// Lays the fixed system folders below a test's folder while it lives, or until put back.
class RootedAt
{
public:
	explicit RootedAt(const std::string& root)
	{
		const char* before = std::getenv("SHELFWRIGHT_ROOT");
		hadRoot = before != nullptr;
		savedRoot = before ? before : "";
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
	}
	~RootedAt() { putBack(); }
	RootedAt(const RootedAt&) = delete;
	RootedAt& operator=(const RootedAt&) = delete;

	void putBack()
	{
		if(!active)
			return;
		active = false;
		if(hadRoot)
			::setenv("SHELFWRIGHT_ROOT", savedRoot.c_str(), 1);
		else
			::unsetenv("SHELFWRIGHT_ROOT");
	}

private:
	bool hadRoot = false;
	bool active = true;
	std::string savedRoot;
};

class HelperCopy : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/swh-copy-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		base = pattern;
		HelperFileManager::forgetClearedFolders();
	}
	void TearDown() override { HelperFileManager::removeItem(base); }

	std::string base;
};

// Runs the copy in a child whose kernel answers copy_file_range with the error (0: as it is),
// and sendfile too when asked.
bool copyWhereTheKernelRefuses(int error, bool sendfileToo, const std::string& source, const std::string& destination)
{
	pid_t child = ::fork();
	if(child == 0)
	{
		if(error)
		{
			sock_filter filter[] = {
			    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
			    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_copy_file_range, 1, 0),
			    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, sendfileToo ? SYS_sendfile : ~0u, 0, 1),
			    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
			    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
			};
			sock_fprog program{static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
			if(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
				::_exit(2);
		}
		::_exit(HelperFileManager::copyItem(source, destination).ok() ? 0 : 1);
	}
	int status = 0;
	return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The process id of a process that has ended.
pid_t endedProcess()
{
	pid_t child = ::fork();
	if(child == 0)
		::_exit(0);
	::waitpid(child, nullptr, 0);
	return child;
}

} // namespace

TEST_F(HelperCopy, KeepsContentModeAndTimesWhereverTheKernelRefusesToCopy)
{
	std::string source = base + "/source.kpxsound";
	// Larger than the read/write buffer, and not a whole number of its blocks.
	std::string content(3 * (1 << 20) + 12345, '\0');
	for(size_t i = 0; i < content.size(); i++)
		content[i] = static_cast<char>((i * 7919) >> 5);
	writeFile(source, content, 0640);
	const timespec times[2] = {{1500000000, 123456789}, {1600000000, 987654321}};

	// As it is; sendfile where copy_file_range is refused; read and write where both are.
	const std::pair<int, bool> refusals[] = {{0, false}, {EXDEV, false}, {EINVAL, true}, {ENOSYS, true}};
	for(const auto& [error, sendfileToo] : refusals)
	{
		SCOPED_TRACE(error);
		// Each copy reads the source, which moves its access time on.
		ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
		std::string copy = base + "/copy" + std::to_string(error) + ".kpxsound";
		ASSERT_TRUE(copyWhereTheKernelRefuses(error, sendfileToo, source, copy));
		struct stat info;
		ASSERT_EQ(::stat(copy.c_str(), &info), 0);
		EXPECT_EQ(info.st_mode & 07777, 0640u);
		EXPECT_EQ(info.st_mtim.tv_sec, times[1].tv_sec);
		EXPECT_EQ(info.st_mtim.tv_nsec, times[1].tv_nsec);
		EXPECT_EQ(info.st_atim.tv_sec, times[0].tv_sec);
		EXPECT_TRUE(readFile(copy) == content);
	}
	// The copy never replaces what is there.
	writeFile(base + "/taken.kpxsound", "taken");
	EXPECT_EQ(HelperFileManager::copyItem(source, base + "/taken.kpxsound").code, EEXIST);
	EXPECT_EQ(readFile(base + "/taken.kpxsound"), "taken");
	EXPECT_EQ(countEntries(base), 6) << "a temporary copy was left behind";
}

namespace {

// The temporary copy a helper leaves when it ends mid-copy: a child copies the folder and ends at
// its first entry. Answers the copy's name in the destination's folder.
// endOnceMade: it ends the moment the copy's top item is made, before it records it as made.
std::string cutShortCopy(const std::string& sourceFolder, const std::string& destination, const HelperFileOwner& caller = {},
                         bool endOnceMade = false)
{
	pid_t child = ::fork();
	if(child == 0)
	{
		if(endOnceMade)
			HelperFileManager::setCopyMadeHook([](const std::string&) { ::_exit(0); });
		else
			HelperFileManager::setCopyEntryHook([](const std::string&) { ::_exit(0); });
		HelperFileManager::copyItem(sourceFolder, destination, caller);
		::_exit(1);
	}
	int status = 0;
	::waitpid(child, &status, 0);
	const std::string prefix = ".shelfwright-copy-" + std::to_string(child) + "-";
	const std::string folder = destination.substr(0, destination.rfind('/'));
	std::string found;
	if(DIR* listing = ::opendir(folder.c_str()))
	{
		while(dirent* entry = ::readdir(listing))
			if(std::string(entry->d_name).rfind(prefix, 0) == 0)
				found = entry->d_name;
		::closedir(listing);
	}
	return found;
}

} // namespace

// Only what a helper recorded making is cleared, and only while it is that very item: a name of
// the same form, whether made by hand or swapped in for a recorded copy, stays.
TEST_F(HelperCopy, ClearsTheLeftoverCopiesOfEndedProcessesOnly)
{
	RootedAt rooted(base);
	const std::string copies = base + "/copies";
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/Library/PrivilegedHelperTools").ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(copies).ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/folder.kpxsound").ok());
	writeFile(base + "/folder.kpxsound/entry", "entry");
	std::vector<std::string> gone;
	for(int i = 0; i < 3; i++)
	{
		gone.push_back(cutShortCopy(base + "/folder.kpxsound", copies + "/cut.kpxsound"));
		ASSERT_FALSE(gone.back().empty());
	}
	// A recorded copy that another item took the place of.
	const std::string swapped = gone.back();
	gone.pop_back();
	ASSERT_EQ(::rename((copies + "/" + swapped).c_str(), (base + "/away").c_str()), 0);
	writeFile(copies + "/" + swapped, "keep");

	std::string ended = std::to_string(endedProcess());
	std::string running = std::to_string(::getppid() > 1 ? ::getppid() : 1);
	const std::string kept[] = {".shelfwright-copy-" + ended + "-1", ".shelfwright-copy-" + running + "-1", ".shelfwright-copy-" + ended,
	                            ".shelfwright-copy-" + ended + "-1x", "shelfwright-copy-" + ended + "-1", "half.kpxsound"};
	for(const std::string& name : kept)
		writeFile(copies + "/" + name, "keep");
	ASSERT_TRUE(HelperFileManager::createDirectory(copies + "/.shelfwright-copy-" + ended + "-2/inner").ok());
	std::string source = base + "-source.kpxsound";
	writeFile(source, "whole");

	HelperFileManager::forgetClearedFolders();
	ASSERT_TRUE(HelperFileManager::copyItem(source, copies + "/whole.kpxsound").ok());
	::unlink(source.c_str());
	rooted.putBack();
	EXPECT_EQ(readFile(copies + "/whole.kpxsound"), "whole");
	for(const std::string& name : gone)
	{
		struct stat info;
		EXPECT_NE(::lstat((copies + "/" + name).c_str(), &info), 0) << name;
	}
	for(const std::string& name : kept)
		EXPECT_EQ(readFile(copies + "/" + name), "keep") << name;
	EXPECT_EQ(readFile(copies + "/" + swapped), "keep") << "an item that took a recorded copy's name is not the copy";
	struct stat info;
	EXPECT_EQ(::lstat((copies + "/.shelfwright-copy-" + ended + "-2/inner").c_str(), &info), 0) << "a folder nobody recorded stays";
}

namespace {

int openDescriptors()
{
	return countEntries("/proc/self/fd");
}

} // namespace

namespace {

// Descriptors the helper's code made by dup while a test watched: a dup is born without
// close-on-exec, and a program root starts from another thread in between would inherit it.
std::atomic<bool> watchingDupBirths{false};
std::atomic<int> dupBirthsSeen{0};

} // namespace

extern "C" int dup(int fd)
{
	const int copy = static_cast<int>(::syscall(SYS_dup, fd));
	if(copy >= 0 && watchingDupBirths.load())
		dupBirthsSeen++;
	return copy;
}

// The folders a copy, a removal and the clearing of a left-over copy list are held by descriptors
// that are close-on-exec from their birth.
TEST_F(HelperCopy, EveryFolderListedIsHeldCloseOnExecFromItsBirth)
{
	RootedAt rooted(base);
	const std::string copies = base + "/copies";
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/Library/PrivilegedHelperTools").ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(copies).ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/folder.kpxsound/inner").ok());
	writeFile(base + "/folder.kpxsound/inner/entry", "entry");
	const std::string left = cutShortCopy(base + "/folder.kpxsound", copies + "/cut.kpxsound");
	ASSERT_FALSE(left.empty());

	HelperFileManager::forgetClearedFolders();
	watchingDupBirths = true;
	const bool copied = HelperFileManager::copyItem(base + "/folder.kpxsound", copies + "/whole.kpxsound").ok();
	const bool removed = HelperFileManager::removeItem(copies + "/whole.kpxsound").ok();
	watchingDupBirths = false;
	rooted.putBack();
	EXPECT_TRUE(copied);
	EXPECT_TRUE(removed);
	EXPECT_EQ(temporaryCopyIn(copies), "") << "the left-over copy was not looked at";
	EXPECT_EQ(dupBirthsSeen.load(), 0);
}

// A queue's copies keep their records through the records folder opened once: what they record
// is what a later helper clears by, nothing of a whole copy's record stays, and the folder closes
// with the last holder.
TEST_F(HelperCopy, CopiesThroughTheHeldRecordsFolderRecordAsEachCopyAlone)
{
	RootedAt rooted(base);
	const std::string copies = base + "/copies";
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/Library/PrivilegedHelperTools").ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(copies).ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/folder.kpxsound").ok());
	writeFile(base + "/folder.kpxsound/entry", "entry");
	for(const char* name : {"one", "two", "three"})
		writeFile(base + "/" + name + ".kpxsound", name);

	// A helper that ends the moment its copy is made, after two whole copies under the same hold.
	pid_t child = ::fork();
	if(child == 0)
	{
		HelperFileManager::CopyRecordsHeld held;
		for(const char* name : {"one", "two"})
			if(!HelperFileManager::copyItem(base + "/" + name + ".kpxsound", copies + "/" + name + ".kpxsound").ok())
				::_exit(2);
		HelperFileManager::setCopyMadeHook([](const std::string&) { ::_exit(0); });
		HelperFileManager::copyItem(base + "/folder.kpxsound", copies + "/cut.kpxsound");
		::_exit(1);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	ASSERT_EQ(WEXITSTATUS(status), 0);
	const std::string cut = temporaryCopyIn(copies);
	ASSERT_FALSE(cut.empty());

	const std::string recordFolder = HelperPaths::copyRecordFolder();
	const int open = openDescriptors();
	{
		HelperFileManager::CopyRecordsHeld held;
		HelperFileManager::CopyRecordsHeld inner;
		HelperFileManager::forgetClearedFolders();
		EXPECT_TRUE(HelperFileManager::copyItem(base + "/three.kpxsound", copies + "/three.kpxsound").ok());
	}
	EXPECT_EQ(openDescriptors(), open) << "the held records folder stayed open";
	rooted.putBack();
	EXPECT_EQ(temporaryCopyIn(copies), "") << "the copy recorded through the held folder was not cleared";
	for(const char* name : {"one", "two", "three"})
		EXPECT_EQ(readFile(copies + "/" + name + ".kpxsound"), name);
	EXPECT_EQ(countEntries(recordFolder), 0) << "a record outlived its copy";
}

// A record holds the line written before its copy was made and, once it is, the copy's identity
// after it: its device, its inode and its birth. Only a record that names the very item, begun
// in its folder for its kind, clears it; a device and inode alone, as earlier helpers recorded
// them, name whatever item the file system gives that inode next, and clear nothing.
TEST_F(HelperCopy, ALeftoverIsClearedOnlyByARecordThatNamesItWhole)
{
	RootedAt rooted(base);
	const std::string copies = base + "/copies";
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/Library/PrivilegedHelperTools").ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(copies).ok());
	const std::string records = HelperPaths::copyRecordFolder();
	ASSERT_EQ(::mkdir(records.c_str(), 0700), 0);
	struct stat folder;
	ASSERT_EQ(::stat(copies.c_str(), &folder), 0);
	auto numbers = [](const struct stat& info) {
		return std::to_string(static_cast<unsigned long long>(info.st_dev)) + " " +
		       std::to_string(static_cast<unsigned long long>(info.st_ino));
	};
	const std::string begun = numbers(folder) + " to-be-made 0 file\n";
	struct Case
	{
		const char* what;
		// The item's device and inode, and its birth after them.
		std::function<std::string(const std::string& numbers, const std::string& birth)> record;
		bool cleared;
	};
	const Case cases[] = {
	    {"begun in its folder, then its identity", [&](const std::string& made, const std::string& birth) { return begun + made + " " + birth + "\n"; }, true},
	    {"its identity alone, where the first line could not be written", [&](const std::string& made, const std::string& birth) { return made + " " + birth + "\n"; }, true},
	    {"the device and inode alone, as earlier helpers wrote them", [&](const std::string& made, const std::string&) { return made + "\n"; }, false},
	    {"begun in its folder, then its device and inode alone", [&](const std::string& made, const std::string&) { return begun + made + "\n"; }, false},
	    {"begun in its folder, then another birth", [&](const std::string& made, const std::string&) { return begun + made + " 1.000000001\n"; }, false},
	    {"begun in another folder", [&](const std::string& made, const std::string& birth) { return "1 2 to-be-made 0 file\n" + made + " " + birth + "\n"; }, false},
	    {"begun as a folder", [&](const std::string& made, const std::string& birth) { return numbers(folder) + " to-be-made 0 folder\n" + made + " " + birth + "\n"; }, false},
	    {"its identity cut short", [&](const std::string& made, const std::string& birth) { return begun + made + " " + birth.substr(0, birth.size() - 3); }, false},
	    {"begun only, for an item already filled", [&](const std::string&, const std::string&) { return begun; }, false},
	};
	const std::string ended = std::to_string(endedProcess());
	int index = 0;
	for(const Case& test : cases)
	{
		const std::string name = ".shelfwright-copy-" + ended + "-" + std::to_string(++index);
		writeFile(copies + "/" + name, "filled");
		struct statx item;
		ASSERT_EQ(::statx(AT_FDCWD, (copies + "/" + name).c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &item), 0);
		if(!(item.stx_mask & STATX_BTIME))
			GTEST_SKIP() << "the file system of " << copies << " keeps no birth time";
		char birth[48];
		std::snprintf(birth, sizeof(birth), "%lld.%09u", static_cast<long long>(item.stx_btime.tv_sec), item.stx_btime.tv_nsec);
		const std::string made = numbers(folder) + " " + std::to_string(static_cast<unsigned long long>(makedev(item.stx_dev_major, item.stx_dev_minor))) +
		                         " " + std::to_string(static_cast<unsigned long long>(item.stx_ino));
		writeFile(records + "/" + name, test.record(made, birth));
	}
	std::string source = base + "-source.kpxsound";
	writeFile(source, "whole");
	HelperFileManager::forgetClearedFolders();
	ASSERT_TRUE(HelperFileManager::copyItem(source, copies + "/whole.kpxsound").ok());
	::unlink(source.c_str());
	rooted.putBack();
	index = 0;
	for(const Case& test : cases)
	{
		const std::string name = ".shelfwright-copy-" + ended + "-" + std::to_string(++index);
		struct stat info;
		EXPECT_EQ(::lstat((copies + "/" + name).c_str(), &info) != 0, test.cleared) << test.what;
	}
}

TEST_F(HelperCopy, AFolderPathWithADotDotOrAnEmptyComponentIsRefusedAndMakesNothing)
{
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/inside").ok());
	EXPECT_EQ(HelperFileManager::createDirectory(base + "/inside/ny/../../made").code, EINVAL);
	// A caller's path holds none of them.
	RodaridInstallerHelperObject helper;
	for(const std::string& path : {base + "/inside/ny/../../made", base + "/inside/./made", base + "/inside//made", base + "/inside/made/"})
	{
		bool made = true;
		helper.createFolder(path.c_str(), [&](bool answer) { made = answer; });
		EXPECT_FALSE(made) << path;
		EXPECT_EQ(countEntries(base), 1) << path;
		EXPECT_EQ(countEntries(base + "/inside"), 0) << path;
	}
	bool made = false;
	helper.createFolder((base + "/inside/made/deeper").c_str(), [&](bool answer) { made = answer; });
	EXPECT_TRUE(made);
	EXPECT_EQ(countEntries(base + "/inside/made"), 1);
}

namespace {

// A path root with the maker's folder and a folder of root's in it, a home of the user's, and the
// user and another user as the helper's callers.
// A link named again takes the new text in one step: one that cannot be made (here a text past
// the system's limit; a full volume fails the same call) leaves the old link as it was.
TEST_F(HelperCopy, ALinkNamedAgainIsExchangedWholeOrStaysAsItWas)
{
	const std::string link = base + "/registered.kpxsound";
	ASSERT_EQ(::symlink("/was/there.kpxsound", link.c_str()), 0);
	auto linkText = [&] {
		char text[256] = {};
		const ssize_t length = ::readlink(link.c_str(), text, sizeof(text) - 1);
		return length < 0 ? std::string("(none)") : std::string(text, static_cast<size_t>(length));
	};
	auto names = [&] {
		std::set<std::string> found;
		for(const auto& entry : std::filesystem::directory_iterator(base))
			found.insert(entry.path().filename().string());
		return found;
	};
	const HelperFileOwner root;
	EXPECT_EQ(HelperFileManager::registerAgainAt(link, "/was/there.kpxsound", "/" + std::string(5000, 'x'), root).code, ENAMETOOLONG);
	EXPECT_EQ(linkText(), "/was/there.kpxsound");
	EXPECT_EQ(HelperFileManager::registerAgainAt(link, "/other.kpxsound", "/is/here.kpxsound", root).code, EEXIST);
	EXPECT_EQ(linkText(), "/was/there.kpxsound");
	EXPECT_TRUE(HelperFileManager::registerAgainAt(link, "/was/there.kpxsound", "/is/here.kpxsound", root).ok());
	EXPECT_EQ(linkText(), "/is/here.kpxsound");
	EXPECT_EQ(names(), std::set<std::string>{"registered.kpxsound"});
}

class HelperMakersFolder : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(::geteuid() != 0)
			GTEST_SKIP() << "the helper acts with the callers' rights only as root";
		char pattern[] = "/tmp/swh-maker-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		base = pattern;
		::chmod(base.c_str(), 0755);
		const char* before = std::getenv("SHELFWRIGHT_ROOT");
		savedRoot = before ? before : "";
		hadRoot = before != nullptr;
		::setenv("SHELFWRIGHT_ROOT", base.c_str(), 1);
		roots = base + "/Library/Application Support/Quillmark/Rodarid";
		home = base + "/home";
		ASSERT_TRUE(HelperFileManager::createDirectory(roots).ok());
		ASSERT_TRUE(HelperFileManager::createDirectory(home).ok());
		// Where the helper records its temporary copies.
		ASSERT_TRUE(HelperFileManager::createDirectory(base + "/Library/PrivilegedHelperTools").ok());
		give(home, user);
		HelperFileManager::forgetClearedFolders();
	}
	void TearDown() override
	{
		if(base.empty())
			return;
		HelperFileManager::removeItem(base);
		if(hadRoot)
			::setenv("SHELFWRIGHT_ROOT", savedRoot.c_str(), 1);
		else
			::unsetenv("SHELFWRIGHT_ROOT");
	}

	static void give(const std::string& path, const HelperFileOwner& owner)
	{
		ASSERT_EQ(::lchown(path.c_str(), owner.user, owner.group), 0) << path;
	}
	static std::string ownerOf(const std::string& path)
	{
		struct stat info;
		return ::lstat(path.c_str(), &info) == 0 ? std::to_string(info.st_uid) + " " + std::to_string(info.st_mode & 07777) : "missing";
	}

	std::string base, roots, home, savedRoot;
	bool hadRoot = false;
	const HelperFileOwner user{kUserId, kUserGroup, {}};
	const HelperFileOwner other{kOtherUserId, kOtherUserId, {}};
};

} // namespace

// In a folder of root's in the maker's folder the user moves, renames and removes only what is the
// user's; below a folder of the user's there the helper acts with the user's rights; copies read
// with them. What is refused changes nothing: owner, mode and place stay.
TEST_F(HelperMakersFolder, AUserActsThereOnlyOnTheUsersOwnAndBelowItWithTheUsersRights)
{
	const std::string own = roots + "/Own.kpxsound";
	writeFile(roots + "/theirs.kpxsound", "theirs", 0600);
	give(roots + "/theirs.kpxsound", other);
	writeFile(roots + "/roots.kpxsound", "root's", 0600);
	writeFile(roots + "/mine.kpxsound", "the user's");
	give(roots + "/mine.kpxsound", user);
	ASSERT_TRUE(HelperFileManager::createDirectory(base + "/rootonly").ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(own + "/theirs").ok());
	give(own, user);
	ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
	writeFile(own + "/theirs/file.kpxsound", "theirs");
	writeFile(own + "/secret.kpxsound", "theirs", 0600);
	for(const std::string& item : {own + "/theirs", own + "/theirs/file.kpxsound", own + "/secret.kpxsound"})
		give(item, other);
	HelperFolderHandles folders;
	HelperFileResult mode;
	const struct
	{
		const char* what;
		std::function<HelperFileResult()> act;
		int code;
	} refused[] = {
	    {"another user's moved out", [&] { return HelperFileManager::moveItem(roots + "/theirs.kpxsound", home + "/x.kpxsound", user); }, EPERM},
	    {"root's moved out", [&] { return HelperFileManager::moveItem(roots + "/roots.kpxsound", home + "/x.kpxsound", user); }, EPERM},
	    {"another user's renamed", [&] { return HelperFileManager::renameItem(roots + "/theirs.kpxsound", roots + "/x.kpxsound", folders, 0664, mode, user); }, EPERM},
	    {"root's removed", [&] { return HelperFileManager::removeItem(roots + "/roots.kpxsound", user); }, EPERM},
	    {"another user's removed in a batch", [&] { return HelperFileManager::removeItem(roots + "/theirs.kpxsound", folders, user); }, EPERM},
	    {"another user's copied", [&] { return HelperFileManager::copyItem(roots + "/theirs.kpxsound", home + "/x.kpxsound", user); }, EACCES},
	    {"another user's in the user's folder renamed into root's", [&] { return HelperFileManager::renameItem(own + "/secret.kpxsound", roots + "/x.kpxsound", folders, 0664, mode, user); }, EPERM},
	    {"another user's in the user's folder copied", [&] { return HelperFileManager::copyItem(own + "/secret.kpxsound", roots + "/x.kpxsound", user); }, EACCES},
	    {"the user's own moved where the user may not write", [&] { return HelperFileManager::moveItem(roots + "/mine.kpxsound", base + "/rootonly/x.kpxsound", user); }, EACCES},
	};
	for(const auto& c : refused)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(c.act().code, c.code);
		EXPECT_EQ(ownerOf(roots + "/theirs.kpxsound"), std::to_string(kOtherUserId) + " 384");
		EXPECT_EQ(ownerOf(roots + "/roots.kpxsound"), "0 384");
		EXPECT_EQ(ownerOf(own + "/secret.kpxsound"), std::to_string(kOtherUserId) + " 384");
		EXPECT_EQ(readFile(own + "/theirs/file.kpxsound"), "theirs");
		EXPECT_EQ(ownerOf(home + "/x.kpxsound"), "missing");
		EXPECT_EQ(ownerOf(roots + "/x.kpxsound"), "missing");
		EXPECT_EQ(ownerOf(base + "/rootonly/x.kpxsound"), "missing");
	}
	// Out of the user's folder the kernel lets the user rename what lies in it; its mode stays.
	EXPECT_TRUE(HelperFileManager::moveItem(own + "/secret.kpxsound", home + "/secret.kpxsound", user).ok());
	EXPECT_EQ(HelperFileManager::narrowPosixPermissions(home + "/secret.kpxsound", 0664, user).code, EPERM);
	EXPECT_EQ(ownerOf(home + "/secret.kpxsound"), std::to_string(kOtherUserId) + " 384");
	// Removed as the user would remove it: another user's folder in it stays.
	EXPECT_EQ(HelperFileManager::removeItem(own, user).code, EACCES);
	EXPECT_EQ(readFile(own + "/theirs/file.kpxsound"), "theirs");
}

// What root makes for the user in a folder of root's in the maker's folder is the user's from the
// start: a link, a copied file, a copied folder and what is in it. The user's own items go again
// at the user's request, never at another user's.
TEST_F(HelperMakersFolder, WhatIsMadeThereForTheUserIsTheUsersAndOnlyTheUserRemovesIt)
{
	ASSERT_TRUE(HelperFileManager::createDirectory(home + "/Folder.kpxsound").ok());
	writeFile(home + "/Folder.kpxsound/inner.kpxsound", "the user's");
	writeFile(home + "/file.kpxsound", "the user's");
	for(const std::string& item : {home + "/Folder.kpxsound", home + "/Folder.kpxsound/inner.kpxsound", home + "/file.kpxsound"})
		give(item, user);
	HelperFileResult linked = HelperFileManager::createLink(home + "/file.kpxsound", roots + "/link.kpxsound", user);
	ASSERT_TRUE(linked.ok()) << linked.description;
	ASSERT_TRUE(HelperFileManager::copyItem(home + "/file.kpxsound", roots + "/file.kpxsound", user).ok());
	ASSERT_TRUE(HelperFileManager::copyItem(home + "/Folder.kpxsound", roots + "/Folder.kpxsound", user).ok());
	// A folder made there holds every user's links: it stays root's.
	ASSERT_TRUE(HelperFileManager::createDirectory(roots + "/Shared", user).ok());
	EXPECT_EQ(ownerOf(roots + "/Shared"), "0 493");
	for(const std::string& made : {roots + "/link.kpxsound", roots + "/file.kpxsound", roots + "/Folder.kpxsound",
	                               roots + "/Folder.kpxsound/inner.kpxsound"})
	{
		struct stat info;
		ASSERT_EQ(::lstat(made.c_str(), &info), 0) << made;
		EXPECT_EQ(info.st_uid, kUserId) << made;
		EXPECT_EQ(info.st_gid, kUserGroup) << made;
	}
	for(const char* name : {"link.kpxsound", "file.kpxsound", "Folder.kpxsound"})
	{
		SCOPED_TRACE(name);
		EXPECT_EQ(HelperFileManager::removeItem(roots + "/" + name, other).code, EPERM);
		EXPECT_TRUE(HelperFileManager::removeItem(roots + "/" + name, user).ok());
		EXPECT_EQ(ownerOf(roots + "/" + name), "missing");
	}
}

// Root's own registration of a container in a folder of root's in the maker's folder belongs to
// whom the container belongs to, alone or in a batch, so that the user may replace it later;
// for root's container, for no container yet, for a link, and outside root's folders it stays
// root's.
TEST_F(HelperMakersFolder, RootsLinkToAUsersContainerThereIsTheUsers)
{
	ASSERT_TRUE(HelperFileManager::createDirectory(home + "/Folder.kpxsound").ok());
	writeFile(home + "/file.kpxsound", "the user's");
	writeFile(home + "/roots.kpxsound", "root's");
	ASSERT_EQ(::symlink("file.kpxsound", (home + "/link.kpxsound").c_str()), 0);
	for(const char* item : {"/Folder.kpxsound", "/file.kpxsound", "/link.kpxsound"})
		give(home + item, user);
	const std::string users = std::to_string(kUserId) + " " + std::to_string(kUserGroup);
	const struct
	{
		const char* target;
		std::string linkFolder;
		std::string owner;
	} cases[] = {
	    {"/file.kpxsound", roots, users},     {"/Folder.kpxsound", roots, users}, {"/roots.kpxsound", roots, "0 0"},
	    {"/missing.kpxsound", roots, "0 0"}, {"/link.kpxsound", roots, "0 0"},    {"/file.kpxsound", home, "0 0"},
	};
	int made = 0;
	for(const auto& c : cases)
		for(bool inABatch : {false, true})
		{
			SCOPED_TRACE(std::string(c.target) + " from " + c.linkFolder + (inABatch ? ", in a batch" : ""));
			const std::string link = c.linkFolder + "/made" + std::to_string(made++) + ".kpxsound";
			HelperFolderHandles folders;
			HelperFileResult linked = HelperFileManager::createLink(home + c.target, link, {}, inABatch ? &folders : nullptr);
			ASSERT_TRUE(linked.ok()) << linked.description;
			struct stat info;
			ASSERT_EQ(::lstat(link.c_str(), &info), 0);
			EXPECT_TRUE(S_ISLNK(info.st_mode));
			EXPECT_EQ(std::to_string(info.st_uid) + " " + std::to_string(info.st_gid), c.owner);
		}
	// The user's own removal of it is then the user's to make.
	EXPECT_TRUE(HelperFileManager::removeItem(roots + "/made0.kpxsound", user).ok());
}

// A copy that root handed to the user in root's folder, left behind by a helper cut short, is
// cleared with the user's rights: another user's folder that the user had moved into it stays.
TEST_F(HelperMakersFolder, AUsersLeftoverCopyIsClearedWithTheUsersRights)
{
	ASSERT_TRUE(HelperFileManager::createDirectory(home + "/folder.kpxsound").ok());
	writeFile(home + "/folder.kpxsound/entry", "entry");
	give(home + "/folder.kpxsound", user);
	give(home + "/folder.kpxsound/entry", user);
	const std::string name = cutShortCopy(home + "/folder.kpxsound", roots + "/folder.kpxsound", user);
	ASSERT_FALSE(name.empty());
	const std::string leftover = roots + "/" + name;
	ASSERT_EQ(ownerOf(leftover).substr(0, ownerOf(leftover).find(' ')), std::to_string(user.user));
	ASSERT_TRUE(HelperFileManager::createDirectory(leftover + "/moved/theirs").ok());
	writeFile(leftover + "/moved/theirs/file.kpxsound", "theirs");
	writeFile(leftover + "/mine.kpxsound", "the user's");
	give(leftover + "/mine.kpxsound", user);
	give(leftover + "/moved", user);
	give(leftover + "/moved/theirs", other);
	give(leftover + "/moved/theirs/file.kpxsound", other);
	writeFile(home + "/file.kpxsound", "the user's");
	give(home + "/file.kpxsound", user);
	ASSERT_TRUE(HelperFileManager::copyItem(home + "/file.kpxsound", roots + "/file.kpxsound", user).ok());
	EXPECT_EQ(readFile(leftover + "/moved/theirs/file.kpxsound"), "theirs");
	EXPECT_EQ(ownerOf(leftover + "/mine.kpxsound"), "missing") << "the leftover was cleared as far as the user may";
}

// A helper that ends between making a copy's top item and recording it made leaves that item
// for a later helper to clear: as it was made, with its maker's rights; never another user's item
// in its place, nor one that was filled since.
TEST_F(HelperMakersFolder, ACopyCutShortOnceItsItemIsMadeIsClearedButNothingElseUnderItsName)
{
	ASSERT_TRUE(HelperFileManager::createDirectory(home + "/folder.kpxsound").ok());
	writeFile(home + "/folder.kpxsound/entry", "entry");
	writeFile(home + "/file.kpxsound", "the user's");
	for(const char* item : {"/folder.kpxsound", "/folder.kpxsound/entry", "/file.kpxsound"})
		give(home + item, user);
	enum Then { asMade, anothersInItsPlace, filledSince };
	int run = 0;
	for(const std::string& folder : {roots, home})
		for(const char* source : {"/folder.kpxsound", "/file.kpxsound"})
			for(Then then : {asMade, anothersInItsPlace, filledSince})
			{
				SCOPED_TRACE(std::string(source) + " into " + folder + ", case " + std::to_string(then));
				const std::string name = cutShortCopy(home + source, folder + "/cut" + std::to_string(run) + ".kpxsound", user, true);
				ASSERT_FALSE(name.empty());
				const std::string leftover = folder + "/" + name;
				struct stat info;
				ASSERT_EQ(::lstat(leftover.c_str(), &info), 0);
				const bool isFolder = S_ISDIR(info.st_mode);
				if(then == anothersInItsPlace)
				{
					ASSERT_EQ(isFolder ? ::rmdir(leftover.c_str()) : ::unlink(leftover.c_str()), 0);
					if(isFolder)
						ASSERT_TRUE(HelperFileManager::createDirectory(leftover).ok());
					else
						writeFile(leftover, "");
					give(leftover, other);
				}
				else if(then == filledSince)
				{
					writeFile(isFolder ? leftover + "/theirs.kpxsound" : leftover, "theirs");
					if(isFolder)
						give(leftover + "/theirs.kpxsound", other);
				}
				HelperFileManager::forgetClearedFolders();
				const std::string copied = folder + "/whole" + std::to_string(run++) + ".kpxsound";
				ASSERT_TRUE(HelperFileManager::copyItem(home + "/file.kpxsound", copied, user).ok());
				EXPECT_EQ(::lstat(leftover.c_str(), &info) == 0, then != asMade);
				if(then == filledSince)
				{
					EXPECT_EQ(readFile(isFolder ? leftover + "/theirs.kpxsound" : leftover), "theirs");
				}
			}
}

// A folder a user had root make in root's folder under the name of a left-over copy, with
// another user's folder raced into it, is nobody's left-over copy: root removes none of it.
TEST_F(HelperMakersFolder, AFolderAUserNamedLikeALeftoverCopyIsNeverClearedByRoot)
{
	RodaridInstallerHelperObject helper;
	const std::string named = roots + "/.shelfwright-copy-" + std::to_string(endedProcess()) + "-1";
	bool made = false;
	helper.createFolder(named.c_str(), [&](bool answer) { made = answer; }, user);
	ASSERT_TRUE(made);
	ASSERT_TRUE(HelperFileManager::createDirectory(named + "/theirs").ok());
	writeFile(named + "/theirs/file.kpxsound", "theirs");
	give(named + "/theirs", other);
	give(named + "/theirs/file.kpxsound", other);
	writeFile(home + "/file.kpxsound", "the user's");
	give(home + "/file.kpxsound", user);
	ASSERT_TRUE(HelperFileManager::copyItem(home + "/file.kpxsound", roots + "/file.kpxsound", user).ok());
	EXPECT_EQ(readFile(named + "/theirs/file.kpxsound"), "theirs");
}

// The user moves an item of the user's own into root's folder while exchanging another user's
// 0600 file in under its name, and filling the name again the moment the rename frees it: what
// the rename took is not the held item, and goes back to the user's folder under a free name,
// never staying in root's folder.
TEST_F(HelperMakersFolder, AMoveIntoRootsFolderRacedWithAnExchangeLeavesNothingForeignThere)
{
	const std::string own = home + "/own", mine = own + "/mine.kpxsound", theirs = own + "/theirs.kpxsound";
	ASSERT_TRUE(HelperFileManager::createDirectory(own).ok());
	give(own, user);
	writeFile(mine, "the user's");
	give(mine, user);
	writeFile(theirs, "another user's", 0600);
	give(theirs, other);
	struct stat info;
	ASSERT_EQ(::lstat(mine.c_str(), &info), 0);
	const ino_t mineInode = info.st_ino;
	ASSERT_EQ(::lstat(theirs.c_str(), &info), 0);
	const ino_t theirsInode = info.st_ino;
	// Where each of the two items lies now, in the user's folder or in root's.
	auto placeOf = [&](ino_t inode) {
		for(const std::string& folder : {own, roots})
			if(DIR* listing = ::opendir(folder.c_str()))
			{
				std::string found;
				while(dirent* entry = ::readdir(listing))
					if(entry->d_ino == inode)
						found = folder + "/" + entry->d_name;
				::closedir(listing);
				if(!found.empty())
					return found;
			}
		return std::string();
	};
	// The racer exchanges the two names, and fills the name a rename just freed, for as long as
	// a round is open; the move runs inside the round, the looks and the tidying after it.
	RaceTesting::RoundRacer racer([&] {
		if(::renameat2(AT_FDCWD, mine.c_str(), AT_FDCWD, theirs.c_str(), RENAME_EXCHANGE) == 0)
			return std::string("exchanged the names");
		if(errno != ENOENT)
			return "exchange failed: " + std::string(std::strerror(errno));
		if(::renameat2(AT_FDCWD, theirs.c_str(), AT_FDCWD, mine.c_str(), RENAME_NOREPLACE) == 0)
			return std::string("filled the freed name");
		return "found a name gone: " + std::string(std::strerror(errno));
	});
	const std::string moved = roots + "/moved.kpxsound";
	// Rounds until the move met the other user's file in a few of them (in many rounds on an idle
	// machine, in one of some hundreds on a busy one), up to a bound that only a race that is never
	// won reaches.
	int exchangedRounds = 0, metTheirs = 0, rounds = 0;
	while((rounds < 400 || (metTheirs < 5 && rounds < 10000)) && !HasFailure())
	{
		rounds++;
		racer.open();
		HelperFolderHandles folders;
		HelperFileResult mode;
		const HelperFileResult answer = HelperFileManager::renameItem(mine, moved, folders, 0664, mode, user);
		const RaceTesting::RoundDeeds deeds = racer.park();
		const std::string theirsAt = placeOf(theirsInode), mineAt = placeOf(mineInode);
		// Each side's part, for a failure to be told apart from the next one.
		const std::string seen = deeds.text() + "; the move answered " + std::to_string(answer.code) + " " + answer.description +
		                         "; the user's file (inode " + std::to_string(mineInode) + ") at '" + mineAt +
		                         "', the other user's (inode " + std::to_string(theirsInode) + ") at '" + theirsAt + "'";
		exchangedRounds += deeds.count("exchanged the names") > 0;
		metTheirs += !theirsAt.empty() && theirsAt != theirs && theirsAt != mine;
		EXPECT_EQ(theirsAt.rfind(roots + "/", 0), std::string::npos) << "another user's file stayed in root's folder: " << seen;
		ASSERT_FALSE(theirsAt.empty() || mineAt.empty()) << "a file was lost: " << seen;
		ASSERT_EQ(::lstat(theirsAt.c_str(), &info), 0) << seen;
		EXPECT_TRUE(info.st_uid == other.user && (info.st_mode & 07777) == 0600) << seen;
		// Both back in their places for the next round.
		ASSERT_EQ(::rename(theirsAt.c_str(), (own + "/.a").c_str()), 0) << std::strerror(errno) << "; " << seen;
		ASSERT_EQ(::rename(mineAt.c_str(), (own + "/.b").c_str()), 0) << std::strerror(errno) << "; " << seen;
		ASSERT_EQ(::rename((own + "/.a").c_str(), theirs.c_str()), 0) << std::strerror(errno) << "; " << seen;
		ASSERT_EQ(::rename((own + "/.b").c_str(), mine.c_str()), 0) << std::strerror(errno) << "; " << seen;
	}
	// What the rounds showed holds only if the race happened: in some rounds the move took the
	// other user's file and gave it back under a free name. A machine that never let the racer
	// act within the move (one core, busy) showed nothing, and says so.
	if(!HasFailure() && metTheirs == 0)
		GTEST_SKIP() << "the move never met the other user's file in " << rounds << " rounds (the racer exchanged the names in "
		             << exchangedRounds << ")";
}

// A client that gave up on its batch ends the helper while another thread makes the user's link in
// root's folder: the quit waits for the hand-over, so the link is left the user's, never root's.
TEST_F(HelperMakersFolder, AQuitWhileRootMakesTheUsersLinkWaitsForItsHandOver)
{
	writeFile(home + "/file.kpxsound", "the user's");
	give(home + "/file.kpxsound", user);
	const std::string link = roots + "/link.kpxsound";
	int made[2];
	ASSERT_EQ(::pipe(made), 0);
	pid_t child = ::fork();
	if(child == 0)
	{
		// A quit that never comes, or never ends the process, fails the test instead of hanging it.
		::alarm(static_cast<unsigned>(StateWait::kNeverAfter.count()));
		RodaridInstallerHelperObject helper;
		std::atomic<pid_t> quitter{0};
		std::atomic<bool> answered{false};
		HelperFileManager::setLinkMadeHook([&](const std::string&) {
			char byte = 1;
			if(::write(made[1], &byte, 1) != 1)
				::_exit(3);
			// The hand-over waits until the quit has come in: answered, and asleep in its wait
			// for root's acts to end.
			if(!StateWait::waitUntil([&] { return answered.load(); }) || !StateWait::waitUntilAsleep(quitter))
				::_exit(5);
		});
		std::thread quitting([&] {
			quitter = static_cast<pid_t>(::gettid());
			char byte;
			if(::read(made[0], &byte, 1) != 1)
				::_exit(4);
			helper.doQuit([&](int32_t) { answered = true; });
		});
		helper.createLink((home + "/file.kpxsound").c_str(), link.c_str(), [](bool) {}, user);
		// The quit ends the process; this thread only waits for it.
		for(;;)
			::pause();
	}
	::close(made[0]);
	::close(made[1]);
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	struct stat info;
	ASSERT_EQ(::lstat(link.c_str(), &info), 0);
	EXPECT_EQ(info.st_uid, kUserId);
	EXPECT_EQ(info.st_gid, kUserGroup);
	EXPECT_TRUE(HelperFileManager::removeItem(link, user).ok());
}


// A batch's queued copy begins while the batch still carries out the items after it: the link
// that follows the copy is held in root's hand-over until the copy has begun. Both end whole.
// The batch runs in a child of its own, whose end also ends what the helper's threads still
// give back after the answer.
TEST_F(HelperMakersFolder, ABatchsCopiesBeginWhileItsLaterItemsAreCarriedOut)
{
	writeFile(home + "/a.kpxsound", "the user's");
	give(home + "/a.kpxsound", user);
	pid_t child = ::fork();
	if(child == 0)
	{
		::alarm(static_cast<unsigned>(StateWait::kNeverAfter.count()) + 10);
		std::atomic<bool> copyBegun{false};
		bool begunBeforeTheLink = false;
		HelperFileManager::setCopyMadeHook([&](const std::string&) { copyBegun = true; });
		HelperFileManager::setLinkMadeHook([&](const std::string&) {
			begunBeforeTheLink = StateWait::waitUntil([&] { return copyBegun.load(); });
		});
		RodaridInstallerHelperObject helper;
		std::vector<HelperBatchResult> results;
		helper.performRodaridBatch({{HelperMethod::moveRodaridFile, home + "/a.kpxsound", home + "/copy.kpxsound", true},
		                            {HelperMethod::createLink, home + "/copy.kpxsound", roots + "/copy.kpxsound", false}},
		                           results, user);
		const bool answered = results.size() == 2 && results[0].value == HelperProtocol::kMoveDone && results[1].success;
		::_exit(!begunBeforeTheLink ? 2 : !answered ? 3 : 0);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
	    << status << " (2: the copy began only once the link was made; 3: the batch's answers are wrong)";
	EXPECT_EQ(readFile(home + "/copy.kpxsound"), "the user's");
	EXPECT_EQ(readFile(home + "/a.kpxsound"), "the user's");
	struct stat link;
	ASSERT_EQ(::lstat((roots + "/copy.kpxsound").c_str(), &link), 0);
	EXPECT_EQ(link.st_uid, kUserId);
}

namespace {

// The left-over a helper killed mid-copy leaves, as the caller: a folder is killed at its first
// entry, a file once the bytes it may write fill the process's file size limit (the kernel's
// SIGXFSZ ends it there). Answers the left-over's name in the destination's folder.
std::string killedMidCopy(const std::string& source, const std::string& destination, const HelperFileOwner& caller)
{
	pid_t child = ::fork();
	if(child == 0)
	{
		rlimit none{0, 0};
		::setrlimit(RLIMIT_CORE, &none);
		rlimit size{64 * 1024, 64 * 1024};
		::setrlimit(RLIMIT_FSIZE, &size);
		HelperFileManager::setCopyEntryHook([](const std::string&) { ::raise(SIGKILL); });
		HelperFileManager::copyItem(source, destination, caller);
		::_exit(1);
	}
	int status = 0;
	::waitpid(child, &status, 0);
	if(!WIFSIGNALED(status))
		return std::string();
	return temporaryCopyIn(destination.substr(0, destination.rfind('/')), child);
}

} // namespace

// A helper killed mid-copy leaves the user's copy under its temporary name in a folder others may
// write in, on a disk and on a memory volume. As it is, the next helper clears it. Once its owner
// removed it, another user's file or folder (one holding root's folder, which that user could not
// remove) that took the freed inode and the left-over's name is not the copy: the next helper's
// look, in root's run, leaves it whole.
TEST_F(HelperMakersFolder, AnItemGivenALeftoverCopysFreedInodeIsNotTheCopy)
{
	const std::string memory = base + "/memory";
	ASSERT_TRUE(HelperFileManager::createDirectory(memory).ok());
	const bool mounted = ::mount("swh-memory", memory.c_str(), "tmpfs", 0, "size=16m") == 0;
	struct Unmount
	{
		std::string at;
		~Unmount()
		{
			if(!at.empty())
				::umount2(at.c_str(), MNT_DETACH);
		}
	} unmount{mounted ? memory : std::string()};
	ASSERT_TRUE(HelperFileManager::createDirectory(home + "/folder.kpxsound").ok());
	for(const char* entry : {"a", "b", "c"})
		writeFile(home + "/folder.kpxsound/" + entry, entry);
	writeFile(home + "/file.kpxsound", std::string(256 * 1024, 'x'));
	for(const char* item : {"/folder.kpxsound", "/folder.kpxsound/a", "/folder.kpxsound/b", "/folder.kpxsound/c", "/file.kpxsound"})
		give(home + item, user);
	writeFile(home + "/roots.kpxsound", "root's");

	int reused = 0;
	std::vector<std::string> volumes{home};
	if(mounted)
		volumes.push_back(memory);
	for(const std::string& volume : volumes)
	{
		const std::string shared = volume + "/shared";
		ASSERT_TRUE(HelperFileManager::createDirectory(shared).ok());
		give(shared, user);
		ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
		for(int round = 0; round < 10; round++)
		{
			const bool isFolder = round % 2 == 1;
			const bool asLeft = round < 2;
			SCOPED_TRACE(shared + (isFolder ? ", a folder" : ", a file") + ", round " + std::to_string(round));
			const std::string name = killedMidCopy(home + (isFolder ? "/folder.kpxsound" : "/file.kpxsound"),
			                                       shared + "/cut" + std::to_string(round) + ".kpxsound", user);
			ASSERT_FALSE(name.empty());
			const std::string leftover = shared + "/" + name;
			const ino_t freed = inodeOf(leftover);
			if(!asLeft)
			{
				ASSERT_TRUE(HelperFileManager::removeItem(leftover).ok());
				const std::string theirs = itemTakingInode(shared + "/theirs" + std::to_string(round) + "-", isFolder, freed,
				                                           [&](const std::string& made) { give(made, other); });
				if(theirs.empty())
					continue;
				reused++;
				ASSERT_EQ(::rename(theirs.c_str(), leftover.c_str()), 0);
				if(isFolder)
				{
					writeFile(leftover + "/theirs.kpxsound", "theirs");
					give(leftover + "/theirs.kpxsound", other);
					ASSERT_TRUE(HelperFileManager::createDirectory(leftover + "/roots").ok());
					writeFile(leftover + "/roots/kept.kpxsound", "root's");
				}
			}
			HelperFileManager::forgetClearedFolders();
			ASSERT_TRUE(HelperFileManager::copyItem(home + "/roots.kpxsound", shared + "/whole" + std::to_string(round) + ".kpxsound").ok());
			if(asLeft)
				EXPECT_EQ(ownerOf(leftover), "missing") << "the left-over as it was left is cleared";
			else
			{
				EXPECT_EQ(ownerOf(leftover).substr(0, ownerOf(leftover).find(' ')), std::to_string(kOtherUserId));
				EXPECT_EQ(readFile(isFolder ? leftover + "/theirs.kpxsound" : leftover), "theirs");
				if(isFolder)
					EXPECT_EQ(readFile(leftover + "/roots/kept.kpxsound"), "root's");
			}
		}
	}
	// A memory volume numbers its inodes anew; a disk gives freed ones out again, to files and
	// folders alike.
	EXPECT_GE(reused, 2) << "freed inodes were not given out again";
}

// A helper killed once a move's copy across file systems has its real name, before the source
// went (the removal that takes the copy's record with it, on a thread of its own in a batch):
// the record left names a temporary name that nothing holds, and the next helper's look at the
// folder drops it and removes nothing. Both whole items stay for the caller to settle.
TEST_F(HelperMakersFolder, AHelperKilledBeforeAMovedSourceWentLeavesARecordTheNextLookDrops)
{
	const std::string memory = base + "/memory";
	ASSERT_TRUE(HelperFileManager::createDirectory(memory).ok());
	if(::mount("swh-memory", memory.c_str(), "tmpfs", 0, "size=1m") != 0)
		GTEST_SKIP() << "no second volume here: " << std::strerror(errno);
	struct Unmount
	{
		std::string at;
		~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
	} unmount{memory};
	give(memory, user);
	writeFile(home + "/moved.kpxsound", "moved");
	give(home + "/moved.kpxsound", user);
	pid_t child = ::fork();
	if(child == 0)
	{
		HelperFileManager::PendingRemoval removal;
		const HelperFileResult copied =
		    HelperFileManager::moveItem(home + "/moved.kpxsound", memory + "/moved.kpxsound", removal, nullptr, user);
		if(copied.ok() && removal.pending())
			::raise(SIGKILL);
		::_exit(1);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFSIGNALED(status)) << "the move did not leave its source's removal pending: " << status;
	const std::string records = HelperPaths::copyRecordFolder();
	ASSERT_EQ(countEntries(records), 1) << "the copy's record went before its source";

	const int folder = ::open(memory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	ASSERT_GE(folder, 0);
	HelperFileManager::clearLeftoverCopiesIn(folder);
	::close(folder);
	EXPECT_EQ(countEntries(records), 0) << "the record of a copy that has its name stays";
	EXPECT_EQ(readFile(memory + "/moved.kpxsound"), "moved");
	EXPECT_EQ(readFile(home + "/moved.kpxsound"), "moved");
	EXPECT_EQ(countEntries(memory), 1);
}

// A batch's copies keep their records as lines of one file of the batch's. A helper killed in the
// middle of one (its item made, not yet recorded made), or once a move's copy has its real name
// and before its source went, leaves that file with the record of the copy cut short after the
// record of a whole copy that went: the next helper's look at the folder clears the copy cut
// short, and the settling of the move takes its copy back beside its whole source, or keeps it
// where the source is gone, exactly as records of their own would have them; the file goes with
// its last record.
TEST_F(HelperMakersFolder, ABatchsRecordFileServesTheNextHelperAsRecordsOfTheirOwnWould)
{
	const std::string memory = base + "/memory";
	ASSERT_TRUE(HelperFileManager::createDirectory(memory).ok());
	if(::mount("swh-memory", memory.c_str(), "tmpfs", 0, "size=1m") != 0)
		GTEST_SKIP() << "no second volume here: " << std::strerror(errno);
	struct Unmount
	{
		std::string at;
		~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
	} unmount{memory};
	give(memory, user);
	const std::string records = HelperPaths::copyRecordFolder();
	const std::string whole = home + "/whole.kpxsound", moved = home + "/moved.kpxsound";
	enum class Cut
	{
		itemMade,
		sourceStillThere,
		sourceGoneSince,
	};
	for(const Cut cut : {Cut::itemMade, Cut::sourceStillThere, Cut::sourceGoneSince})
	{
		SCOPED_TRACE("case " + std::to_string(static_cast<int>(cut)));
		for(const std::string& file : {whole, moved})
		{
			writeFile(file, "content");
			give(file, user);
		}
		pid_t child = ::fork();
		if(child == 0)
		{
			HelperFileManager::CopyRecordsShared shared;
			if(!HelperFileManager::copyItem(whole, memory + "/whole.kpxsound", user).ok())
				::_exit(2);
			if(cut == Cut::itemMade)
				HelperFileManager::setCopyMadeHook([](const std::string&) { ::raise(SIGKILL); });
			HelperFileManager::PendingRemoval removal;
			if(HelperFileManager::moveItem(moved, memory + "/moved.kpxsound", removal, nullptr, user).ok() && removal.pending())
				::raise(SIGKILL);
			::_exit(1);
		}
		int status = 0;
		ASSERT_EQ(::waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFSIGNALED(status)) << "the helper was not cut short where the case asks: " << status;
		ASSERT_EQ(countEntries(records), 1) << "one record file for the batch";

		const int into = ::open(memory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		const int from = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		ASSERT_GE(into, 0);
		ASSERT_GE(from, 0);
		if(cut == Cut::itemMade)
		{
			ASSERT_NE(temporaryCopyIn(memory), "");
			HelperFileManager::clearLeftoverCopiesIn(into);
			EXPECT_EQ(temporaryCopyIn(memory), "") << "the copy cut short stays";
			EXPECT_EQ(readFile(moved), "content");
		}
		else
		{
			if(cut == Cut::sourceGoneSince)
				ASSERT_EQ(::unlink(moved.c_str()), 0);
			const bool back = cut == Cut::sourceStillThere;
			EXPECT_EQ(HelperFileManager::settleCopyOfEndedMove(into, "moved.kpxsound", from, "moved.kpxsound"),
			          back ? HelperFileManager::SettledMove::kTakenBack : HelperFileManager::SettledMove::kMoved);
			EXPECT_EQ(readFile(back ? moved : memory + "/moved.kpxsound"), "content");
			EXPECT_EQ(ownerOf(back ? memory + "/moved.kpxsound" : moved), "missing") << "two whole items stay";
		}
		::close(into);
		::close(from);
		EXPECT_EQ(countEntries(records), 0) << "the batch's record file outlived its records";
		EXPECT_EQ(readFile(memory + "/whole.kpxsound"), "content");
		for(const std::string& item : {whole, moved, memory + "/whole.kpxsound", memory + "/moved.kpxsound"})
			::unlink(item.c_str());
	}
}

// Root makes a copy for the user in a folder of its own only with the copy's whole record: a
// record that cannot be begun, or whose second line does not reach it, ends the copy before
// anything is handed over or filled, and nothing of it stays there. The records of copies whose
// helper ended before their item was made, or after it took its real name, go with the next
// helper's look at their folder; a record of another folder stays.
TEST_F(HelperMakersFolder, NothingACopyForAUserLeavesInRootsFolderStaysForGood)
{
	ASSERT_TRUE(HelperFileManager::createDirectory(home + "/folder.kpxsound").ok());
	for(const char* entry : {"a", "b"})
		writeFile(home + "/folder.kpxsound/" + entry, "");
	writeFile(home + "/file.kpxsound", "the user's");
	for(const char* item : {"/folder.kpxsound", "/folder.kpxsound/a", "/folder.kpxsound/b", "/file.kpxsound"})
		give(home + item, user);
	const std::string records = HelperPaths::copyRecordFolder();
	ASSERT_EQ(::mkdir(records.c_str(), 0700), 0);

	// A records folder that is not root's alone records nothing: the copy there is not made,
	// while one into the user's own folder is.
	ASSERT_EQ(::chmod(records.c_str(), 0750), 0);
	EXPECT_EQ(HelperFileManager::copyItem(home + "/folder.kpxsound", roots + "/refused.kpxsound", user).code, EPERM);
	EXPECT_EQ(HelperFileManager::copyItem(home + "/file.kpxsound", roots + "/refused-file.kpxsound", user).code, EPERM);
	EXPECT_EQ(temporaryCopyIn(roots), "");
	EXPECT_EQ(countEntries(roots), 0);
	EXPECT_TRUE(HelperFileManager::copyItem(home + "/file.kpxsound", home + "/own.kpxsound", user).ok());
	ASSERT_EQ(::chmod(records.c_str(), 0700), 0);

	// A helper whose record takes its first line but not its second (the limit on file sizes
	// refuses it), and that is killed at the copy's first entry should it go on.
	struct stat folder;
	ASSERT_EQ(::stat(roots.c_str(), &folder), 0);
	const std::string folderNumbers = std::to_string(static_cast<unsigned long long>(folder.st_dev)) + " " +
	                                  std::to_string(static_cast<unsigned long long>(folder.st_ino));
	const std::string firstLine = folderNumbers + " to-be-made 0 folder\n";
	pid_t child = ::fork();
	if(child == 0)
	{
		::signal(SIGXFSZ, SIG_IGN);
		rlimit size{firstLine.size(), firstLine.size()};
		::setrlimit(RLIMIT_FSIZE, &size);
		HelperFileManager::setCopyEntryHook([](const std::string&) { ::_exit(0); });
		const HelperFileResult copied = HelperFileManager::copyItem(home + "/folder.kpxsound", roots + "/cut.kpxsound", user);
		::_exit(copied.code == EFBIG ? 3 : 1);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the copy went on without its record: " << status;

	// Records that helpers which have ended left: the first line alone, without its item; none
	// at all; one half written beside its name; the whole record of a copy that took its name.
	const std::string ended = ".shelfwright-copy-" + std::to_string(endedProcess()) + "-";
	writeFile(records + "/" + ended + "1", folderNumbers + " to-be-made 0 file\n", 0600);
	writeFile(records + "/" + ended + "2", "", 0600);
	writeFile(records + "/" + ended + "3.new", folderNumbers + " 1 2 3.000000004\n", 0600);
	writeFile(records + "/" + ended + "4", folderNumbers + " to-be-made 0 file\n" + folderNumbers + " 1 2 3.000000004\n", 0600);
	writeFile(records + "/" + ended + "5", "1 2 to-be-made 0 file\n", 0600);

	HelperFileManager::forgetClearedFolders();
	ASSERT_TRUE(HelperFileManager::copyItem(home + "/file.kpxsound", roots + "/whole.kpxsound", user).ok());
	EXPECT_EQ(temporaryCopyIn(roots), "") << "a left-over stays in root's folder";
	EXPECT_EQ(countEntries(roots), 1);
	std::set<std::string> left;
	if(DIR* listing = ::opendir(records.c_str()))
	{
		while(dirent* entry = ::readdir(listing))
			if(entry->d_name[0] != '.' || entry->d_name[1] == 's')
				left.insert(entry->d_name);
		::closedir(listing);
	}
	EXPECT_EQ(left, std::set<std::string>{ended + "5"}) << "only the record of another folder stays";
}
