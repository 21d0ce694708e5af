#include "platform/host/HostTrash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

std::string contentOf(const std::string& path)
{
	std::ifstream in(path);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0;
}

class HostTrashTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/sw-trash-XXXXXX";
		folder = ::mkdtemp(pattern);
		const char* old = std::getenv("XDG_DATA_HOME");
		savedData = old ? old : "";
		hadData = old != nullptr;
		::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
	}
	void TearDown() override
	{
		if(hadData)
			::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
		else
			::unsetenv("XDG_DATA_HOME");
		std::system(("rm -rf '" + folder + "'").c_str());
	}
	void write(const std::string& path, const std::string& content) { std::ofstream(path) << content; }

	std::string folder, savedData;
	bool hadData = false;
};

TEST_F(HostTrashTest, MovesIntoTheHomeTrashWithInfoAndClashHandling)
{
	std::string trash = folder + "/data/Trash";
	EXPECT_EQ(Host::homeTrashFolder(), trash);
	std::string item = folder + "/My Song.wav";
	write(item, "first");
	std::string trashed;
	ASSERT_EQ(Host::moveToTrash(item.c_str(), false, &trashed), Host::TrashResult::kMoved);
	EXPECT_EQ(trashed, trash + "/files/My Song.wav");
	EXPECT_FALSE(exists(item));
	EXPECT_EQ(contentOf(trashed), "first");
	EXPECT_TRUE(Host::isInTrash(trashed.c_str()));
	EXPECT_FALSE(Host::isInTrash(item.c_str()));
	EXPECT_FALSE(Host::isInTrash((trash + "/files").c_str()));

	std::string info = contentOf(trash + "/info/My Song.wav.trashinfo");
	std::string expectedStart = "[Trash Info]\nPath=" + folder + "/My%20Song.wav\nDeletionDate=";
	EXPECT_EQ(info.substr(0, expectedStart.size()), expectedStart);
	// DeletionDate=YYYY-MM-DDThh:mm:ss and the final line end.
	EXPECT_EQ(info.size(), expectedStart.size() + 20);
	EXPECT_EQ(info[expectedStart.size() + 10], 'T');

	// A second item of the same name: reported, nothing moved; then renamed in the trash.
	write(item, "second");
	EXPECT_EQ(Host::moveToTrash(item.c_str(), false), Host::TrashResult::kNameClash);
	EXPECT_EQ(contentOf(item), "second");
	EXPECT_FALSE(exists(trash + "/info/My Song 2.wav.trashinfo"));
	ASSERT_EQ(Host::moveToTrash(item.c_str(), true, &trashed), Host::TrashResult::kMoved);
	EXPECT_EQ(trashed, trash + "/files/My Song 2.wav");
	EXPECT_EQ(contentOf(trashed), "second");
	EXPECT_EQ(contentOf(trash + "/files/My Song.wav"), "first");
	EXPECT_TRUE(exists(trash + "/info/My Song 2.wav.trashinfo"));

	// Folders move whole; a missing item fails and leaves no info behind.
	::mkdir((folder + "/dir").c_str(), 0755);
	write(folder + "/dir/x", "x");
	EXPECT_EQ(Host::moveToTrash((folder + "/dir/").c_str(), false, &trashed), Host::TrashResult::kMoved);
	EXPECT_EQ(contentOf(trash + "/files/dir/x"), "x");
	int error = 0;
	EXPECT_EQ(Host::moveToTrash((folder + "/none").c_str(), false, nullptr, &error), Host::TrashResult::kFailed);
	EXPECT_FALSE(exists(trash + "/info/none.trashinfo"));
}

// A name taken for another mover: free in both of the trash's folders (an item left in "files"
// without its info counts as taken), its info written first and given back when the item does
// not come; the item itself is not touched.
TEST_F(HostTrashTest, AReservedNameIsFreeInTheTrashAndGivenBack)
{
	const std::string trash = folder + "/data/Trash";
	const std::string item = folder + "/Pad.kpxsound";
	write(item, "pad");
	ASSERT_EQ(Host::moveToTrash(item.c_str(), false), Host::TrashResult::kMoved);
	write(item, "pad again");
	write(trash + "/files/Pad 2.kpxsound", "left without its info");

	Host::TrashReservation reservation;
	ASSERT_TRUE(Host::reserveInTrash(item.c_str(), reservation));
	EXPECT_EQ(reservation.trash, trash);
	EXPECT_EQ(reservation.item, trash + "/files/Pad 3.kpxsound");
	EXPECT_EQ(reservation.info, trash + "/info/Pad 3.kpxsound.trashinfo");
	EXPECT_EQ(contentOf(reservation.info).rfind("[Trash Info]\nPath=" + item + "\nDeletionDate=", 0), 0u);
	EXPECT_EQ(contentOf(item), "pad again");
	EXPECT_FALSE(exists(reservation.item));
	Host::TrashReservation second;
	ASSERT_TRUE(Host::reserveInTrash(item.c_str(), second));
	EXPECT_EQ(second.item, trash + "/files/Pad 4.kpxsound");

	Host::releaseTrashReservation(reservation);
	EXPECT_FALSE(exists(reservation.info));
	EXPECT_TRUE(exists(second.info));
	int error = 0;
	EXPECT_FALSE(Host::reserveInTrash((folder + "/none").c_str(), reservation, &error));
	EXPECT_EQ(error, ENOENT);
}

// An item whose name is as long as a name may be goes to the trash under a shorter name, its
// extension kept and no character cut in two, so that its info file's name fits as well; the
// info keeps the whole original name, and a second such item is numbered within the same room.
TEST_F(HostTrashTest, AnItemWithTheLongestNameGoesToTheTrashUnderANameThatFits)
{
	const std::string trash = folder + "/data/Trash";
	// 255 bytes, with a two-byte character where the name is cut.
	const std::string name = std::string(235, 'a') + "\xc3\xa9" + std::string(9, 'b') + ".kpxsound";
	ASSERT_EQ(name.size(), 255u);
	const std::string item = folder + "/" + name;
	write(item, "long");
	ASSERT_TRUE(exists(item));
	std::string trashed;
	int error = 0;
	ASSERT_EQ(Host::moveToTrash(item.c_str(), true, &trashed, &error), Host::TrashResult::kMoved) << std::strerror(error);
	EXPECT_FALSE(exists(item));
	const std::string inTrash = trashed.substr(trashed.rfind('/') + 1);
	EXPECT_EQ(trashed, trash + "/files/" + inTrash);
	EXPECT_EQ(inTrash, std::string(235, 'a') + ".kpxsound");
	EXPECT_EQ(contentOf(trashed), "long");
	EXPECT_EQ(contentOf(trash + "/info/" + inTrash + ".trashinfo").rfind("[Trash Info]\nPath=" + folder + "/" +
	                                                                    std::string(235, 'a') + "%C3%A9" +
	                                                                    std::string(9, 'b') + ".kpxsound\n", 0),
	          0u);

	write(item, "long again");
	ASSERT_EQ(Host::moveToTrash(item.c_str(), true, &trashed, &error), Host::TrashResult::kMoved) << std::strerror(error);
	EXPECT_EQ(trashed, trash + "/files/" + std::string(234, 'a') + " 2.kpxsound");
	EXPECT_TRUE(exists(trash + "/info/" + std::string(234, 'a') + " 2.kpxsound.trashinfo"));

	// A name taken for another mover fits as well; so does a name that is one long extension.
	write(item, "reserved");
	Host::TrashReservation reservation;
	ASSERT_TRUE(Host::reserveInTrash(item.c_str(), reservation, &error)) << std::strerror(error);
	EXPECT_EQ(reservation.item, trash + "/files/" + std::string(234, 'a') + " 3.kpxsound");
	const std::string dotted = "." + std::string(254, 'e');
	write(folder + "/" + dotted, "dotted");
	ASSERT_EQ(Host::moveToTrash((folder + "/" + dotted).c_str(), true, &trashed, &error), Host::TrashResult::kMoved)
	    << std::strerror(error);
	EXPECT_EQ(trashed, trash + "/files/" + dotted.substr(0, 245));
}

TEST_F(HostTrashTest, ItemsOfAnotherVolumeGoToThatVolumesTrash)
{
	struct statfs shm;
	if(::statfs("/dev/shm", &shm) != 0 || ::access("/dev/shm", W_OK) != 0)
		GTEST_SKIP() << "no /dev/shm";
	struct stat shmInfo, tmpInfo;
	::stat("/dev/shm", &shmInfo);
	::stat(folder.c_str(), &tmpInfo);
	if(shmInfo.st_dev == tmpInfo.st_dev)
		GTEST_SKIP() << "/dev/shm lies on the same volume";

	std::string volumeTrash = "/dev/shm/.Trash-" + std::to_string(::getuid());
	bool trashExisted = exists(volumeTrash);
	char pattern[] = "/dev/shm/sw-trash-XXXXXX";
	std::string place = ::mkdtemp(pattern);
	std::string item = place + "/a.txt";
	write(item, "volume");
	std::string trashed;
	EXPECT_EQ(Host::trashFolderFor(item.c_str(), false), trashExisted ? volumeTrash : std::string());
	ASSERT_EQ(Host::moveToTrash(item.c_str(), true, &trashed), Host::TrashResult::kMoved);
	EXPECT_EQ(trashed.substr(0, volumeTrash.size() + 7), volumeTrash + "/files/");
	EXPECT_EQ(contentOf(trashed), "volume");
	EXPECT_TRUE(Host::isInTrash(trashed.c_str()));
	std::string name = trashed.substr(trashed.rfind('/') + 1);
	std::string infoPath = volumeTrash + "/info/" + name + ".trashinfo";
	// The per-volume entry names the item relative to the volume's top.
	std::string info = contentOf(infoPath);
	EXPECT_NE(info.find("\nPath=" + place.substr(std::string("/dev/shm/").size()) + "/a.txt\n"), std::string::npos) << info;

	::unlink(trashed.c_str());
	::unlink(infoPath.c_str());
	::rmdir(place.c_str());
	if(!trashExisted)
		std::system(("rm -rf '" + volumeTrash + "'").c_str());
}

// What lies in a volume's trash is trashed whoever's trash it is: root's deletion for another
// user puts a container into that user's trash, where it is no installed content.
TEST_F(HostTrashTest, EveryUsersTrashOfAVolumeCounts)
{
	const std::string other = std::to_string(::getuid() + 1);
	const struct
	{
		std::string folder;
		bool trashed;
	} cases[] = {
	    {"/.Trash-" + other + "/files", true},
	    {"/.Trash-" + other + "/files/Library", true},
	    {"/.Trash/" + other + "/files", true},
	    {"/.Trash-" + other + "/info", false},
	    {"/.Trash-" + other + "x/files", false},
	    {"/.Trash-/files", false},
	    {"/Trash-" + other + "/files", false},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.folder);
		const std::string place = folder + "/volume" + entry.folder;
		std::filesystem::create_directories(place);
		const std::string item = place + "/a.kpxsound";
		write(item, "trashed");
		EXPECT_EQ(Host::isInTrash(item.c_str()), entry.trashed);
	}
	EXPECT_FALSE(Host::isInTrash((folder + "/volume/.Trash-" + other + "/files").c_str())) << "the trash's own folder";
}

// The home trash of a user is found by that user's home, not by the caller's environment: where
// root's deletion put another user's item on the home volume. A folder of that name that does
// not belong to the home's user is no trash. The home is a memory file system of the test's own
// over root's home.
TEST_F(HostTrashTest, AHomeTrashCountsByTheHomeOfItsUser)
{
	const passwd* user = ::getpwuid(::geteuid());
	if(::geteuid() != 0 || !user || !user->pw_dir || user->pw_dir[0] != '/')
		GTEST_SKIP() << "root lays a home of its own over its home";
	const std::string home = user->pw_dir;
	if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
	   ::mount("sw-home", home.c_str(), "tmpfs", 0, "size=1m") != 0)
		GTEST_SKIP() << "no private memory file system";
	const std::string trash = home + "/.local/share/Trash", item = trash + "/files/a.kpxsound";
	std::filesystem::create_directories(trash + "/files");
	write(item, "trashed");
	EXPECT_TRUE(Host::isInTrash(item.c_str()));
	EXPECT_FALSE(Host::isInTrash((trash + "/files").c_str()));
	ASSERT_EQ(::chown(trash.c_str(), 65534, 65534), 0);
	EXPECT_FALSE(Host::isInTrash(item.c_str())) << "a trash of another user's in this home";
	::umount2(home.c_str(), MNT_DETACH);
}

// Root trashing what another user owns puts it where that user finds it: the volume's trash of
// the owner's uid, made for the owner. A trash folder that is a link or belongs to someone else
// is never used, and the item then stays where it was.
TEST_F(HostTrashTest, RootTrashesAnotherUsersItemIntoThatUsersTrash)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "only root trashes another user's items";
	const std::string volume = folder + "/volume";
	::mkdir(volume.c_str(), 0755);
	if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
	   ::mount("sw-trash", volume.c_str(), "tmpfs", 0, "size=1m") != 0)
		GTEST_SKIP() << "no private memory file system";
	constexpr uid_t kOwner = 65534;
	const std::string owned = volume + "/.Trash-" + std::to_string(kOwner);
	const std::string elsewhere = folder + "/elsewhere";
	::mkdir(elsewhere.c_str(), 0700);
	struct Case
	{
		const char* name;
		void (*plant)(const std::string& trash, const std::string& elsewhere);
		bool moved;
	};
	const Case cases[] = {
	    {"no trash yet", [](const std::string&, const std::string&) {}, true},
	    {"a link to root's folder", [](const std::string& trash, const std::string& to) { ::symlink(to.c_str(), trash.c_str()); }, false},
	    {"a folder of root's", [](const std::string& trash, const std::string&) { ::mkdir(trash.c_str(), 0700); }, false},
	};
	for(const Case& entry : cases)
	{
		SCOPED_TRACE(entry.name);
		std::filesystem::remove_all(owned);
		entry.plant(owned, elsewhere);
		const std::string item = volume + "/theirs.kpxsound";
		write(item, "owned");
		ASSERT_EQ(::chown(item.c_str(), kOwner, kOwner), 0);
		std::string trashed;
		EXPECT_EQ(Host::moveToTrash(item.c_str(), true, &trashed), entry.moved ? Host::TrashResult::kMoved : Host::TrashResult::kFailed);
		EXPECT_NE(exists(item), entry.moved);
		EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
		if(!entry.moved)
			continue;
		EXPECT_EQ(trashed, owned + "/files/theirs.kpxsound");
		EXPECT_EQ(contentOf(trashed), "owned");
		for(const std::string& made : {owned, owned + "/files", owned + "/info", owned + "/info/theirs.kpxsound.trashinfo"})
		{
			struct stat info;
			ASSERT_EQ(::lstat(made.c_str(), &info), 0) << made;
			EXPECT_EQ(info.st_uid, kOwner) << made;
			EXPECT_EQ(info.st_mode & 077, 0u) << made;
		}
		EXPECT_NE(contentOf(owned + "/info/theirs.kpxsound.trashinfo").find("\nPath=theirs.kpxsound\n"), std::string::npos);
	}
	::umount2(volume.c_str(), MNT_DETACH);
}

} // namespace
