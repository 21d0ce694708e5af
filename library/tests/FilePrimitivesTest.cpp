// The file primitives through the real helper, link following, collecting the folders to scan
// and the location tests.

#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/Resolver.h"
#include "library/ApplicationLog.h"
#include "library/FilePrimitives.h"
#include "LibraryTestSupport.h"

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

// Cases that need a running helper as well as the temporary root. What a call did is judged from
// two sides: the state of the disk and the lines the call added to the application log.
class FilePrimitivesTest : public HelperRoot
{
protected:
	void SetUp() override
	{
		HelperRoot::SetUp();
		// A skip or fatal failure in the base SetUp only returns from that function, so it has to
		// be checked here; otherwise the assertion below would run without a usable root.
		if(IsSkipped() || HasFatalFailure())
			return;
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/tmp").ok());
	}

	// Reads the whole log afresh at each call, so a test can take a snapshot before a call and
	// compare it afterwards.
	std::string appLog() { return readFile(WQD::logFilePath()); }
};

// Links and files for the link-following cases, below a folder of their own.
class LinkFixture : public TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		folder = root + "/links";
		ASSERT_TRUE(HelperFileManager::createDirectory(folder + "/sub").ok());
		// The target lies one folder below the links, so a result naming links/sub can only come
		// from the target and not from where a link stands.
		target = folder + "/sub/target.kpxsound";
		writeFile(target, "t");
	}

	// A chain of n links ending at the target: the first link's path.
	std::string chain(int n)
	{
		// Built from the end backwards, because each link needs the path of the one after it:
		// chain(2) makes chain2-2 pointing to the target, then chain2-1 pointing to chain2-2, and
		// returns chain2-1. The length in the names keeps chains of different lengths apart in the
		// one folder; asking for the same length twice in a test would fail, as symlink does not
		// replace an existing name.
		std::string next = target;
		for(int i = n; i >= 1; i--)
		{
			std::string link = folder + "/chain" + std::to_string(n) + "-" + std::to_string(i);
			EXPECT_EQ(::symlink(next.c_str(), link.c_str()), 0);
			next = link;
		}
		return next;
	}

	std::string folder;
	std::string target;
};

} // namespace

TEST_F(FilePrimitivesTest, CreateDirAsksTheHelperOnlyForMissingFoldersAndLogsIt)
{
	// A folder that already stands is a success that leaves no trace in the log.
	EXPECT_TRUE(WQD::createDir(Core::URI(root + "/home")));
	EXPECT_EQ(appLog(), "");
	std::string deep = root + "/content/one/two";
	EXPECT_TRUE(WQD::createDir(Core::URI(deep)));
	struct stat info;
	EXPECT_EQ(::stat(deep.c_str(), &info), 0);
	std::string log = appLog();
	// One line stands for the whole request, however many parent folders were missing.
	EXPECT_EQ(HelperTest::countOf(log, "\n"), 1);
	EXPECT_NE(log.find("  createDir  ok:" + deep + "\n"), std::string::npos) << log;

	// What stands at the path decides, not how it is named: a link to a folder is a folder, a
	// file or a dangling link is none (the helper is asked, and refuses), and a file URI with
	// escapes names the same folder.
	ASSERT_EQ(::symlink(deep.c_str(), (root + "/content/to-two").c_str()), 0);
	ASSERT_EQ(::symlink((root + "/nowhere").c_str(), (root + "/content/dangling").c_str()), 0);
	writeFile(root + "/content/file", "x");
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/content/with space").ok());
	struct Case
	{
		std::string folder;
		bool ok;
		// Whether the call must add to the log, which is how the test sees that the helper was
		// asked.
		bool asked;
	};
	const Case cases[] = {
	    {root + "/content/to-two", true, false},
	    {root + "/content/file", false, true},
	    {root + "/content/dangling", false, true},
	    {"file://" + root + "/content/with%20space", true, false},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.folder);
		// The log grows from case to case, so each one is measured against its own snapshot.
		std::string before = appLog();
		EXPECT_EQ(WQD::createDir(Core::URI(each.folder)), each.ok);
		EXPECT_EQ(appLog() != before, each.asked) << appLog();
	}
	// The refused request for a folder at this path must leave the file's bytes alone.
	EXPECT_EQ(readFile(root + "/content/file"), "x");
}

TEST_F(FilePrimitivesTest, RemoveFileTakesDanglingLinksAndIgnoresNothing)
{
	std::string link = root + "/home/gone.kpxsound";
	ASSERT_EQ(::symlink((root + "/nowhere.kpxsound").c_str(), link.c_str()), 0);
	EXPECT_TRUE(WQD::removeFile(Core::URI(link)));
	struct stat info;
	// lstat looks at the link itself. stat would fail on a dangling link even if it were still
	// there, and so prove nothing.
	EXPECT_NE(::lstat(link.c_str(), &info), 0);
	EXPECT_NE(appLog().find("  removeFile  ok:" + link), std::string::npos);

	// Removing or trashing what does not exist counts as done, and neither call writes a log line.
	std::string before = appLog();
	EXPECT_TRUE(WQD::removeFile(Core::URI(root + "/home/never.kpxsound")));
	EXPECT_TRUE(WQD::trashFile(Core::URI(root + "/home/never.kpxsound")));
	EXPECT_EQ(appLog(), before);

	// The helper deletes containers only.
	std::string other = root + "/home/other.txt";
	writeFile(other, "x");
	EXPECT_FALSE(WQD::removeFile(Core::URI(other)));
	EXPECT_NE(appLog().find("  removeFile  FAILED:" + other), std::string::npos);
}

TEST_F(FilePrimitivesTest, TrashFileUsesTheUsersTrash)
{
	::unsetenv("XDG_DATA_HOME");
	// With XDG_DATA_HOME unset, the home trash is .local/share/Trash below HOME, which is where
	// the file is looked for.
	std::string item = root + "/home/old.kpxsound";
	writeFile(item, "x");
	EXPECT_TRUE(WQD::trashFile(Core::URI(item)));
	EXPECT_EQ(readFile(root + "/home/.local/share/Trash/files/old.kpxsound"), "x");
	EXPECT_NE(appLog().find("  trashFile  ok:" + item), std::string::npos);

	// What lies in a trash already stays there under its name, in the home's trash or a volume's,
	// and the log says so: trashing it again would only move it within the trash.
	const std::string volumeTrash = root + "/volume/.Trash-" + std::to_string(::getuid()) + "/files";
	// This is a plain folder with the name a volume's trash has for this user, not a mounted
	// volume, so it has to be recognised without a mount of its own.
	ASSERT_TRUE(HelperFileManager::createDirectory(volumeTrash).ok());
	writeFile(volumeTrash + "/older.kpxsound", "y");
	for(const std::string& trashed : {root + "/home/.local/share/Trash/files/old.kpxsound", volumeTrash + "/older.kpxsound"})
	{
		SCOPED_TRACE(trashed);
		const std::string content = readFile(trashed);
		EXPECT_TRUE(WQD::trashFile(Core::URI(trashed)));
		EXPECT_EQ(readFile(trashed), content);
		EXPECT_NE(appLog().find("  trashFile  already in a trash, left where it is:" + trashed), std::string::npos) << appLog();
	}
	// A repeated trashing would show up here, as a numbered second copy or as the volume's file
	// brought into the home trash. Empty text means that nothing arrived.
	EXPECT_EQ(readFile(root + "/home/.local/share/Trash/files/old 2.kpxsound"), "");
	EXPECT_EQ(readFile(root + "/home/.local/share/Trash/files/older.kpxsound"), "");
}

TEST_F(LinkFixture, FollowingLinksEndsAtARealTargetWithinNineSteps)
{
	// False does not only mean failure: a path that is no link also gives false, and the URI keeps
	// its value.
	Core::URI plain(target);
	EXPECT_FALSE(WQD::followSymbolicLinks(plain));
	EXPECT_EQ(plain, Core::URI(target));

	// The limit is tested from both sides: nine links still reach the target, the tenth is one too
	// many.
	Core::URI nine(chain(9));
	EXPECT_TRUE(WQD::followSymbolicLinks(nine));
	EXPECT_EQ(nine.path(), target);

	Core::URI ten(chain(10));
	EXPECT_FALSE(WQD::followSymbolicLinks(ten));

	// Two links that point at each other never reach a real file, so the call has to give up and
	// return false.
	std::string loopA = folder + "/loopA";
	std::string loopB = folder + "/loopB";
	ASSERT_EQ(::symlink(loopB.c_str(), loopA.c_str()), 0);
	ASSERT_EQ(::symlink(loopA.c_str(), loopB.c_str()), 0);
	Core::URI loop(loopA);
	EXPECT_FALSE(WQD::followSymbolicLinks(loop));

	Core::URI dangling(folder + "/dangling");
	ASSERT_EQ(::symlink("sub/none.kpxsound", (folder + "/dangling").c_str()), 0);
	EXPECT_FALSE(WQD::followSymbolicLinks(dangling));

	// A relative target counts from the link's folder, wherever the program runs.
	ASSERT_EQ(::symlink("sub/target.kpxsound", (folder + "/relative").c_str()), 0);
	ASSERT_EQ(::symlink("../relative", (folder + "/sub/up").c_str()), 0);
	// The working folder belongs to the whole process. The result is therefore kept in a variable
	// and the old folder restored before anything is checked, so that a failed expectation cannot
	// leave later tests running in the root folder.
	char saved[PATH_MAX];
	ASSERT_NE(::getcwd(saved, sizeof(saved)), nullptr);
	ASSERT_EQ(::chdir("/"), 0);
	// Two relative steps: sub/up holds ../relative, which gives links/relative, and that holds
	// sub/target.kpxsound, which gives the target. Counted from the working folder, the first step
	// would look for /relative instead.
	Core::URI relative(folder + "/sub/up");
	bool followed = WQD::followSymbolicLinks(relative);
	ASSERT_EQ(::chdir(saved), 0);
	EXPECT_TRUE(followed);
	EXPECT_EQ(relative.path(), target);
}

TEST_F(LinkFixture, CollectingRecordsEachFolderOnce)
{
	std::string kit = root + "/kit";
	ASSERT_TRUE(HelperFileManager::createDirectory(kit).ok());
	// The mixed case of both extensions is deliberate: either spelling must be accepted as a file
	// to collect.
	writeFile(kit + "/A.KPXSOUND", "a");
	writeFile(kit + "/b.Qzb", "b");
	writeFile(kit + "/notes.txt", "n");
	// One list serves the whole test, so the sizes checked further down include what earlier calls
	// recorded.
	std::vector<Core::URI> folders;
	EXPECT_TRUE(WQD::collectRodaridFiles(Core::URI(kit + "/A.KPXSOUND"), folders));
	EXPECT_TRUE(WQD::collectRodaridFiles(Core::URI(kit + "/b.Qzb"), folders));
	EXPECT_TRUE(WQD::collectRodaridFiles(Core::URI(kit), folders));
	// Two files and their folder were given, and all three lead to the same single entry.
	ASSERT_EQ(folders.size(), 1u);
	EXPECT_EQ(folders[0], Core::URI(kit));

	// A file of another kind and a missing path are both refused, and neither may add a folder;
	// the size check below covers them too.
	EXPECT_FALSE(WQD::collectRodaridFiles(Core::URI(kit + "/notes.txt"), folders));
	EXPECT_FALSE(WQD::collectRodaridFiles(Core::URI(kit + "/none"), folders));
	// A folder on the leave-out list still gives true, but is not recorded. The list holds for
	// that one call: the link below leads to the same folder without it and does add it.
	std::vector<Core::URI> leaveOut{Core::URI(folder + "/sub")};
	EXPECT_TRUE(WQD::collectRodaridFiles(Core::URI(target), folders, &leaveOut));
	EXPECT_EQ(folders.size(), 1u);
	// A link is followed to its target's folder.
	EXPECT_TRUE(WQD::collectRodaridFiles(Core::URI(chain(2)), folders));
	ASSERT_EQ(folders.size(), 2u);
	EXPECT_EQ(folders[1], Core::URI(folder + "/sub"));
}

TEST(FilePrimitivesTextTest, FileExtensions)
{
	// Only the last path component counts, so the dot in /a.b/c gives nothing. A leading dot is
	// enough for an extension, as .hidden shows, while the names . and .. have none.
	const std::pair<const char*, const char*> cases[] = {
		{"/a/b.kpxsound", "kpxsound"}, {"/a/.hidden", "hidden"}, {"/a.b/c", ""}, {"x.tar.gz", "gz"},
		{".", ""}, {"..", ""}, {"/a/", ""}, {"name.", ""},
	};
	for(const auto& [path, extension] : cases)
		EXPECT_EQ(WQD::fileExtension(path), extension) << path;
}

// The free name beside a taken one keeps every byte of the name, whatever they are, counts a
// dangling link as taken, is cut before its number where the name would be longer than the
// system's 255 bytes (never inside a UTF-8 character), and is empty when no numbered name would
// fit.
TEST_F(LinkFixture, AFreeNameBesideATakenOneIsMadeFromItsBytes)
{
	// Not valid UTF-8: 0xff never occurs in it, and 0xc3 opens a two-byte character that does not
	// follow.
	const std::string odd = "n\xff\xc3";
	// With 246 letters and the nine bytes of .kpxsound the name is 255 bytes long; -01 needs three
	// more, so the stem is cut to 243. In the row of c, a cut at 243 would split the two-byte
	// character, so it falls back to 242. In the last row the extension's 253 bytes and the number
	// make 256 with no stem at all, so the answer is empty. A number already in the name is
	// replaced, counting from 01: -04 becomes -01.
	const struct
	{
		std::vector<std::string> taken;
		std::string asked;
		std::string answer;
	} cases[] = {
	    {{}, odd + ".kpxsound", odd + ".kpxsound"},
	    {{odd + ".kpxsound"}, odd + ".kpxsound", odd + "-01.kpxsound"},
	    {{odd + ".kpxsound", odd + "-01.kpxsound", odd + "-02.kpxsound"}, odd + ".kpxsound", odd + "-03.kpxsound"},
	    {{odd + "-04.kpxsound"}, odd + "-04.kpxsound", odd + "-01.kpxsound"},
	    {{"%41.kpxsound"}, "%41.kpxsound", "%41-01.kpxsound"},
	    {{"plain"}, "plain", "plain-01"},
	    {{"x.\xfe"}, "x.\xfe", "x-01.\xfe"},
	    {{std::string(246, 'a') + ".kpxsound"}, std::string(246, 'a') + ".kpxsound", std::string(243, 'a') + "-01.kpxsound"},
	    {{std::string(244, 'b') + ".kpxsound", std::string(243, 'b') + "-01.kpxsound"},
	     std::string(244, 'b') + ".kpxsound",
	     std::string(243, 'b') + "-02.kpxsound"},
	    {{std::string(242, 'c') + "\xc3\xa9" "c.kpxsound"}, std::string(242, 'c') + "\xc3\xa9" "c.kpxsound",
	     std::string(242, 'c') + "-01.kpxsound"},
	    {{"x." + std::string(252, 'e')}, "x." + std::string(252, 'e'), ""},
	};
	int index = 0;
	for(const auto& entry : cases)
	{
		// A folder for each case, so that names taken in one do not count as taken in the next.
		const std::string place = folder + "/case" + std::to_string(index++);
		ASSERT_TRUE(HelperFileManager::createDirectory(place).ok());
		for(const std::string& name : entry.taken)
			writeFile(place + "/" + name, "taken");
		EXPECT_EQ(WQD::uniqueFreePath(place + "/" + entry.asked), entry.answer.empty() ? "" : place + "/" + entry.answer)
		    << entry.asked;
	}
	ASSERT_EQ(::symlink("/nowhere", (folder + "/gone.kpxsound").c_str()), 0);
	EXPECT_EQ(WQD::uniqueFreePath(folder + "/gone.kpxsound"), folder + "/gone-01.kpxsound");
}

TEST_F(LinkFixture, SystemFoldersAreRecognisedWhateverTheCaseAndSlashes)
{
	// The well-known folders are cached, and an earlier test may have filled the cache from
	// another root.
	SystemFolders::resetCaches();
	std::string local = root + "/Library/Application Support/Quillmark/Rodarid";
	std::string shouting = local;
	// toupper is undefined for negative values, which a plain char can hold, hence the cast.
	for(char& c : shouting)
		c = char(std::toupper(static_cast<unsigned char>(c)));
	EXPECT_TRUE(WQD::getSystemFolderKind(Core::URI(local + "/KPX Sound/a.kpxsound")));
	EXPECT_TRUE(WQD::getSystemFolderKind(Core::URI(shouting + "/x")));
	EXPECT_TRUE(WQD::getSystemFolderKind(Core::URI(root + "/home/Library/Application Support/Quillmark/Rodarid")));
	// No separator is needed after the prefix.
	EXPECT_TRUE(WQD::getSystemFolderKind(Core::URI(local + "Extra")));
	EXPECT_FALSE(WQD::getSystemFolderKind(Core::URI(root + "/Library/Application Support/Other")));
	Core::URI backslashes;
	backslashes.setPath(local + "\\sub\\a.kpxsound");
	EXPECT_TRUE(WQD::getSystemFolderKind(backslashes));

	// Found again when the well-known folders are.
	std::string otherHome = root + "/elsewhere";
	::setenv("HOME", otherHome.c_str(), 1);
	// Changing HOME has no reliable effect on the answers until the cached folders are dropped.
	SystemFolders::resetCaches();
	EXPECT_FALSE(WQD::getSystemFolderKind(Core::URI(root + "/home/Library/Application Support/Quillmark/Rodarid")));
	EXPECT_TRUE(WQD::getSystemFolderKind(Core::URI(otherHome + "/Library/Application Support/Quillmark/Rodarid/x")));
	SystemFolders::resetCaches();
}

TEST_F(LinkFixture, TemporaryLocationsAndContainment)
{
	EXPECT_TRUE(WQD::isTemporaryLocation(FNPath(root + "/x.kpxsound", FPath::kFile)));
	FS::FilesystemBase* local = FS::getLocalFilesystem();
	// What /srv counts as also depends on the volume it is on, so these expectations are checked
	// only where the system volume is a fixed disk. The test creates nothing at those paths.
	FS::Result<FS::VolumeInfo> system = local->volumeInfo(Core::Path(std::string("/")));
	if(system && system->kind == FS::VolumeKind::Disk && !system->removable && !system->ejectable)
	{
		EXPECT_FALSE(WQD::isTemporaryLocation(FNPath("/srv/Library/a.kpxsound", FPath::kFile)));
		EXPECT_TRUE(WQD::isTemporaryLocation(FNPath("/srv/Downloads/a.kpxsound", FPath::kFile)));
		EXPECT_TRUE(WQD::isTemporaryLocation(FNPath("/srv/Cache/a.kpxsound", FPath::kFile)));
	}

	FNPath inside(folder + "/sub/target.kpxsound", FPath::kFile);
	FNPath sub(folder + "/sub", FPath::kFolder);
	FNPath other(root + "/other", FPath::kFolder);
	EXPECT_TRUE(WQD::isSameOrInside(inside, sub));
	// A folder counts as inside itself, but the relation has a direction: the last check swaps the
	// two and must fail.
	EXPECT_TRUE(WQD::isSameOrInside(sub, sub));
	EXPECT_FALSE(WQD::isSameOrInside(inside, other));
	EXPECT_FALSE(WQD::isSameOrInside(sub, inside));
}
