// Duplicate archives: grouping, the choice of the copy to keep, the walk, and the removal of
// the other copies through the real helper.
#include "library/ApplicationLog.h"
#include "library/DuplicateDetection.h"
#include "LibraryTestSupport.h"
#include "library/tests/support/ReportModel.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <map>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace DuplicateTest {

// Checks how copies of one archive are grouped, which copy is kept, and what happens to the rest.
// processDuplicates walks the model, picks a keeper for each group with the help of a rank
// callable, and passes the keeper and the other copies to a handler. The first tests use handlers
// that merely record or count, on models without files. The later ones plug in the real removal,
// so the RemoveDuplicatesTest fixture keeps a file on disk for each model entry.
struct Copy
{
	std::string path;
	uint8 guid;
	std::string version = "1";
	std::string created;
	int32 rank = 0;
	std::string manufacturer = "Acme";
	int64 size = 100;
};

// One call of the handler, either expected or seen. The order of the duplicates is compared too,
// not just which ones they are.
struct Group
{
	std::string keeper;
	std::vector<std::string> duplicates;
};

std::string pathOf(const WQDKPXSound* container)
{
	return container->getFileLocation().getFilePath();
}

bool exists(const std::string& path)
{
	struct stat info;
	// Looks at the link itself and does not follow it, so a link whose target is gone still counts
	// as existing. Otherwise a leftover link to a removed copy would look as if it had been
	// removed.
	return ::lstat(path.c_str(), &info) == 0;
}

} // namespace DuplicateTest

using namespace DuplicateTest;

TEST(DuplicateDetection, GroupsChooseTheirKeeperAndWalkInGuidOrder)
{
	struct Case
	{
		const char* what;
		std::vector<Copy> copies;
		std::vector<Group> groups;
		bool stopAfterFirst = false;
	};
	// The keeper leaves the list and the last copy fills its slot. From a, b, c with a kept comes
	// c, b; in the rank case b is kept, c moves into the middle, and a, c remains. There b and c
	// both have rank 5, and b wins because a later copy must be strictly higher.
	const Case cases[] = {
	    {"a single copy", {{"/c/a.kpxsound", 1}, {"/c/b.kpxsound", 2}}, {}},
	    {"three copies: the first stays, the last takes its place in the list",
	     {{"/c/a.kpxsound", 1}, {"/c/b.kpxsound", 1}, {"/c/c.kpxsound", 1}},
	     {{"/c/a.kpxsound", {"/c/c.kpxsound", "/c/b.kpxsound"}}}},
	    {"versions compare as text: 9 is kept over 10",
	     {{"/c/a.kpxsound", 1, "10"}, {"/c/b.kpxsound", 1, "9"}},
	     {{"/c/b.kpxsound", {"/c/a.kpxsound"}}}},
	    {"equal versions: the strictly higher rank",
	     {{"/c/a.kpxsound", 1, "2", "", 1}, {"/c/b.kpxsound", 1, "2", "", 5}, {"/c/c.kpxsound", 1, "2", "", 5}},
	     {{"/c/b.kpxsound", {"/c/a.kpxsound", "/c/c.kpxsound"}}}},
	    {"equal versions: the later creation stamp",
	     {{"/c/a.kpxsound", 1, "2", "2021-01-01", 3}, {"/c/b.kpxsound", 1, "2", "2022-01-01", 0}},
	     {{"/c/b.kpxsound", {"/c/a.kpxsound"}}}},
	    {"a greater version wins over rank and stamp",
	     {{"/c/a.kpxsound", 1, "3", "2020", 0}, {"/c/b.kpxsound", 1, "2", "2030", 9}},
	     {{"/c/a.kpxsound", {"/c/b.kpxsound"}}}},
	    {"copies of size 0 take no part", {{"/c/a.kpxsound", 1, "1", "", 0, "Acme", 0}, {"/c/b.kpxsound", 1}}, {}},
	    {"model order decides ties, groups come in GUID order",
	     {{"/c/z.kpxsound", 7, "1", "", 0, "Alpha"},
	      {"/c/y.kpxsound", 2, "1", "", 0, "Beta"},
	      {"/c/a.kpxsound", 7, "1", "", 0, "Beta"},
	      {"/c/x.kpxsound", 2, "1", "", 0, "Alpha"}},
	     {{"/c/x.kpxsound", {"/c/y.kpxsound"}}, {"/c/z.kpxsound", {"/c/a.kpxsound"}}}},
	    {"a handler answering true stops after the first group",
	     {{"/c/a.kpxsound", 3}, {"/c/b.kpxsound", 3}, {"/c/c.kpxsound", 4}, {"/c/d.kpxsound", 4}},
	     {{"/c/a.kpxsound", {"/c/b.kpxsound"}}},
	     true},
	};
	for(const Case& c : cases)
	{
		WQDState state;
		std::map<std::string, int32> ranks;
		for(const Copy& copy : c.copies)
		{
			ReportModel::Spec spec;
			spec.manufacturer = copy.manufacturer;
			spec.path = copy.path;
			spec.guid = ReportModel::reportGuid(copy.guid);
			spec.version = copy.version;
			spec.created = copy.created;
			spec.size = copy.size;
			ReportModel::addContainer(state, spec);
			ranks[copy.path] = copy.rank;
		}
		std::vector<Group> seen;
		std::vector<std::string> ranked;
		int32 count = WQD::processDuplicates(
		    state,
		    [&](WQDKPXSound& keeper, std::vector<WQDKPXSound*>& duplicates) {
			    Group group{pathOf(&keeper), {}};
			    for(WQDKPXSound* duplicate : duplicates)
				    group.duplicates.push_back(pathOf(duplicate));
			    seen.push_back(group);
			    // False lets the walk go on to the next group; true ends it.
			    return c.stopAfterFirst;
		    },
		    [&](const WQDKPXSound& container) {
			    ranked.push_back(pathOf(&container));
			    return ranks[pathOf(&container)];
		    });
		EXPECT_EQ(count, int32(c.groups.size())) << c.what;
		// Fatal, because the loop below uses one index for both lists.
		ASSERT_EQ(seen.size(), c.groups.size()) << c.what;
		size_t rankedInGroups = 0;
		for(size_t i = 0; i < seen.size(); i++)
		{
			EXPECT_EQ(seen[i].keeper, c.groups[i].keeper) << c.what;
			EXPECT_EQ(seen[i].duplicates, c.groups[i].duplicates) << c.what;
			// One keeper plus its duplicates: a group of three adds 3. In the case that stops
			// early the sum is 2, so the copies of the second group must not have been ranked.
			rankedInGroups += 1 + c.groups[i].duplicates.size();
		}
		EXPECT_EQ(ranked.size(), rankedInGroups) << c.what << ": the rank is asked once per copy of a handled group";
	}
}

TEST(DuplicateDetection, UnsetCallablesCallNothing)
{
	WQDState state;
	ReportModel::Spec spec;
	spec.path = "/c/a.kpxsound";
	ReportModel::addContainer(state, spec);
	// Only the path changes, so both entries have the same guid and form a group.
	spec.path = "/c/b.kpxsound";
	ReportModel::addContainer(state, spec);
	bool called = false;
	auto handler = [&](WQDKPXSound&, std::vector<WQDKPXSound*>&) { return called = true; };
	auto rank = [&](const WQDKPXSound&) { called = true; return 0; };
	EXPECT_EQ(WQD::processDuplicates(state, nullptr, rank), 0);
	EXPECT_EQ(WQD::processDuplicates(state, handler, nullptr), 0);
	// Has to come before the last call, which does set the flag.
	EXPECT_FALSE(called);
	// Proves that the model held a group all along, so the two zeros above come from the unset
	// callables.
	EXPECT_EQ(WQD::processDuplicates(state, handler, rank), 1);
}

namespace DuplicateTest {

class RemoveDuplicatesTest : public OperationsRoot
{
protected:
	WQDKPXSound* add(const std::string& path, uint8 guid, const std::string& version)
	{
		// A path that already leads to a file is left alone. This matters for the copy reached
		// through the linked folder, where writing would overwrite the kept file.
		if(!exists(path))
			writeFile(path, "container " + path);
		ReportModel::Spec spec;
		spec.path = path;
		spec.guid = ReportModel::reportGuid(guid);
		spec.version = version;
		WQDKPXSound* container = ReportModel::addContainer(state, spec);
		// Set on each entry so that the tests can see the removal clear it.
		container->setDuplicateText("has duplicates");
		return container;
	}

	WQDState state;
};

} // namespace DuplicateTest

TEST_F(RemoveDuplicatesTest, LeavesOneCopyOfEachArchiveAndNoIssueText)
{
	std::string disk = root + "/disk";
	ASSERT_TRUE(HelperFileManager::createDirectory(disk).ok());
	// A linked folder makes the kept file reachable by a second path.
	std::string linked = root + "/linked";
	ASSERT_EQ(::symlink(disk.c_str(), linked.c_str()), 0);
	std::string folder = root + "/Library/Application Support/Quillmark/Rodarid/KPX Sound/KPX Sound - Acme";
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());

	WQDKPXSound* keptA = add(disk + "/a1.kpxsound", 1, "2");
	WQDKPXSound* oldA = add(disk + "/a2.kpxsound", 1, "1");
	// A second entry for the file of keptA. It ties with keptA and comes later in the model, so it
	// is treated as a duplicate, yet deleting its path would delete the kept file.
	WQDKPXSound* sameFile = add(linked + "/a1.kpxsound", 1, "2");
	WQDKPXSound* keptB = add(disk + "/b1.kpxsound", 2, "1");
	WQDKPXSound* copyB = add(disk + "/b2.kpxsound", 2, "1");
	std::string link = folder + "/b2.kpxsound";
	ASSERT_EQ(::symlink(copyB->getFileLocation().getFilePath().c_str(), link.c_str()), 0);
	// The link on disk is not enough; the model entry has to know of it as well, as a scan would
	// have arranged.
	copyB->addLink(Core::URI::fromPath(link), false);

	// Both groups are counted, so the removal handler answered false after the first and let the
	// walk continue.
	EXPECT_EQ(WQD::processDuplicates(state, WQD::removeDuplicateFiles, [](const WQDKPXSound&) { return 0; }), 2);

	for(WQDKPXSound* kept : {keptA, keptB})
	{
		EXPECT_TRUE(exists(pathOf(kept))) << pathOf(kept);
		EXPECT_GT(kept->getFileSize(), 0);
		EXPECT_EQ(kept->getDuplicateText(), "");
	}
	for(WQDKPXSound* removed : {oldA, copyB})
	{
		EXPECT_FALSE(exists(pathOf(removed))) << pathOf(removed);
		// Size 0 marks the entry as gone; it stays in the model but takes no part in later
		// grouping.
		EXPECT_EQ(removed->getFileSize(), 0);
		EXPECT_EQ(removed->getDuplicateText(), "");
	}
	EXPECT_FALSE(exists(link));
	EXPECT_TRUE(copyB->getLinkLocations().empty());
	// The second path to the kept file stays, and so does the file.
	EXPECT_GT(sameFile->getFileSize(), 0);
	EXPECT_EQ(sameFile->getDuplicateText(), "");
	std::string log = readFile(WQD::logFilePath());
	EXPECT_NE(log.find("the kept file itself:" + linked + "/a1.kpxsound"), std::string::npos) << log;
	EXPECT_NE(log.find("delete KPXSound ok:" + disk + "/a2.kpxsound"), std::string::npos) << log;

	// Nothing is left to remove.
	EXPECT_EQ(WQD::processDuplicates(state, WQD::removeDuplicateFiles, [](const WQDKPXSound&) { return 0; }), 1);
	// The second walk still counted one group: keptA and sameFile both have a size and share a
	// guid. Guid 2 no longer forms one, as copyB has size 0. Handling that group again must not
	// touch the file.
	EXPECT_TRUE(exists(pathOf(keptA)));
}

// A copy that the trash cannot take (its volume is mounted read-only) stays, and the removal
// tells it by its path and why; the other copy still goes.
TEST_F(RemoveDuplicatesTest, ACopyThatStaysIsToldWithItsReason)
{
	std::string disk = root + "/disk", readOnly = root + "/read-only";
	ASSERT_TRUE(HelperFileManager::createDirectory(disk).ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(readOnly).ok());
	// The order matters: a mount namespace of the process's own comes first, then all mounts
	// become private so that nothing spreads outside, and only then is the volume mounted. These
	// calls need privileges, so the test is skipped where they are refused.
	if(::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
	   ::mount("swl-duplicates", readOnly.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0)
		GTEST_SKIP() << "no private mount namespace with a volume of the test's own";
	struct Unmount
	{
		std::string at;
		// Runs however the test ends, also when a fatal assertion returns early. The detaching
		// flag lets the unmount succeed while something still uses the volume.
		~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
	} unmount{readOnly};
	// Version 2 against 1 makes this the keeper, whatever the order of the entries.
	WQDKPXSound* kept = add(disk + "/a1.kpxsound", 1, "2");
	WQDKPXSound* stays = add(readOnly + "/a2.kpxsound", 1, "1");
	WQDKPXSound* goes = add(disk + "/a3.kpxsound", 1, "1");
	// Comes after the entries are added, because add still had to write a file onto this volume.
	ASSERT_EQ(::mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

	std::vector<std::string> stayed;
	EXPECT_EQ(WQD::processDuplicates(
	              state,
	              [&](WQDKPXSound& keeper, std::vector<WQDKPXSound*>& copies) {
		              // The handler type has no place for a third argument, so the lambda brings
		              // in the list that collects the copies that stayed.
		              return WQD::removeDuplicateFilesNotingStayed(keeper, copies, stayed);
	              },
	              [](const WQDKPXSound&) { return 0; }),
	          1);
	EXPECT_TRUE(exists(pathOf(kept)));
	EXPECT_TRUE(exists(pathOf(stays)));
	EXPECT_FALSE(exists(pathOf(goes)));
	// Just the copy that failed is noted; the one that went to the trash must not appear.
	ASSERT_EQ(stayed.size(), 1u);
	EXPECT_NE(stayed[0].find(pathOf(stays)), std::string::npos) << stayed[0];
	EXPECT_NE(stayed[0].find("read-only"), std::string::npos) << stayed[0];
}
