#include "archive/Leftovers.h"

#include "archive/FResourceArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>

using namespace Quillmark;
namespace fs = std::filesystem;

namespace {

// The id of a process that has ended.
long endedProcessId()
{
	pid_t child = fork();
	if(child == 0)
		_exit(0);
	waitpid(child, nullptr, 0);
	return child;
}

void openOneOfMany(const std::string& path)
{
	FResourceArchive archive(path);
	archive.setFlags(archive.getFlags() | FFileArchive::kSweepFolderOncePerRun);
	archive.readDirectory();
}

} // namespace

TEST(Leftovers, NamesCarryTheirOwner)
{
	struct Case
	{
		const char* name;
		long owner;
	} cases[] = {
	    {"~a.123.vqa", 123},       {"~a.123-4.vqa", 123}, {"~a.vqa", -1},         {"~a.12x.vqa", -1},
	    {"~a.123-.vqa", -1},       {"~a.-4.vqa", -1},     {"~a.123.vqa.x", -1},   {"~b.123.vqa", -1},
	    {"~a.1234567890.vqa", -1}, {"~a.123", -1},        {"~a.123-4-5.vqa", -1},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Leftovers::ownerOf(c.name, "~a.", ".vqa"), c.owner) << c.name;
	EXPECT_EQ(Leftovers::ownerOf(Leftovers::nameFor("~a.", ".vqa", 2), "~a.", ".vqa"), getpid());
	EXPECT_TRUE(Leftovers::isRunning(getpid()));
	EXPECT_TRUE(Leftovers::isRunning(1));
	EXPECT_FALSE(Leftovers::isRunning(endedProcessId()));
}

TEST(Leftovers, OnlyThoseOfEndedProcessesGo)
{
	char pattern[] = "/tmp/leftoversXXXXXX";
	fs::path folder = mkdtemp(pattern);
	std::string ended = std::to_string(endedProcessId());
	const std::string stale[] = {"x." + ended + ".tmp", "x." + ended + "-3.tmp"};
	const std::string kept[] = {"x." + std::to_string(getpid()) + ".tmp", "x.1.tmp", "y." + ended + ".tmp",
	                            "x." + ended + ".other"};
	for(const std::string& name : stale)
		std::ofstream(folder / name) << "half";
	for(const std::string& name : kept)
		std::ofstream(folder / name) << "keep";
	// A stale folder goes with what it holds; a link named like one goes, but not what it
	// points at.
	fs::create_directories(folder / ("x." + ended + "-1.tmp") / "inner");
	fs::create_directories(folder / "target");
	std::ofstream(folder / "target" / "file") << "kept";
	fs::create_symlink(folder / "target", folder / ("x." + ended + "-2.tmp"));

	Leftovers::removeStale(folder.string(), "x.", ".tmp");
	std::vector<std::string> left;
	for(const fs::directory_entry& item : fs::directory_iterator(folder))
		left.push_back(item.path().filename().string());
	std::sort(left.begin(), left.end());
	std::vector<std::string> expected(std::begin(kept), std::end(kept));
	expected.push_back("target");
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(left, expected);
	EXPECT_TRUE(fs::exists(folder / "target" / "file"));

	// A leftover that appears later is found although the folder was read before.
	std::ofstream(folder / stale[0]) << "half";
	Leftovers::removeStale(folder.string(), "x.", ".tmp");
	EXPECT_FALSE(fs::exists(folder / stale[0]));
	fs::remove_all(folder);
}

// A folder read while settled keeps its listing; a leftover that appears afterwards still
// changes the folder's stamp and is found, whether the stamp has a fraction of a second or not.
TEST(Leftovers, ALeftoverAfterAKeptListingIsFound)
{
	for(long fraction : {250'000'000L, 0L})
	{
		char pattern[] = "/tmp/leftoversXXXXXX";
		fs::path folder = mkdtemp(pattern);
		std::string ended = std::to_string(endedProcessId());
		std::ofstream(folder / "a.kpxsound") << "content";
		timespec now{};
		clock_gettime(CLOCK_REALTIME, &now);
		const timespec stamps[2] = {{now.tv_sec - 5, fraction}, {now.tv_sec - 5, fraction}};
		ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), stamps, 0), 0);
		Leftovers::removeStale(folder.string(), "x.", ".tmp");
		Leftovers::removeStale(folder.string(), "x.", ".tmp");

		std::ofstream(folder / ("x." + ended + ".tmp")) << "half";
		Leftovers::removeStale(folder.string(), "x.", ".tmp");
		EXPECT_FALSE(fs::exists(folder / ("x." + ended + ".tmp"))) << fraction;
		EXPECT_TRUE(fs::exists(folder / "a.kpxsound"));
		fs::remove_all(folder);
	}
}

// Opening every container of a folder of many, as the picture search does, looks at the folder
// once, although the folder changes between the opens (containers moved in and out): each open
// finds its own leftovers among the names read then, and removes those of ended writers only.
TEST(Leftovers, AFolderOfContainersIsListedOncePerRun)
{
	char pattern[] = "/tmp/leftoversXXXXXX";
	fs::path folder = mkdtemp(pattern);
	const std::string ended = std::to_string(endedProcessId());
	constexpr int kContainers = 50;
	for(int i = 0; i < kContainers; i++)
		std::ofstream(folder / ("c" + std::to_string(i) + ".kpxsound")) << "content";
	const std::string stale = "~c7." + ended + ".kpxsound";
	const std::string staleOfAnother = "~c70." + ended + ".kpxsound";
	const std::string running = "~c8." + std::to_string(getpid()) + ".kpxsound";
	for(const std::string& name : {stale, staleOfAnother, running})
		std::ofstream(folder / name) << "half";

	// An open elsewhere first: the folders every open shares (the caches') are read by then.
	openOneOfMany((folder.parent_path() / "elsewhere.kpxsound").string());
	const uint64 before = Leftovers::listingsRead();
	for(int i = 0; i < kContainers; i++)
	{
		openOneOfMany((folder / ("c" + std::to_string(i) + ".kpxsound")).string());
		fs::rename(folder / ("c" + std::to_string(i) + ".kpxsound"), folder / ("moved" + std::to_string(i)));
	}
	EXPECT_EQ(Leftovers::listingsRead() - before, 1u);
	EXPECT_FALSE(fs::exists(folder / stale));
	EXPECT_TRUE(fs::exists(folder / staleOfAnother));
	EXPECT_TRUE(fs::exists(folder / running));

	// Another folder at the same path is another folder: it is listed anew.
	const fs::path replaced = folder.string() + "-replaced";
	fs::rename(folder, replaced);
	fs::create_directories(folder);
	std::ofstream(folder / stale) << "half";
	openOneOfMany((folder / "c7.kpxsound").string());
	EXPECT_EQ(Leftovers::listingsRead() - before, 2u);
	EXPECT_FALSE(fs::exists(folder / stale));
	fs::remove_all(folder);
	fs::remove_all(replaced);
}
