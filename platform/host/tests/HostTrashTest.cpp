#include "platform/host/HostTrash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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

} // namespace
