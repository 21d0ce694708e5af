// The repairs of registration links through the real helper: dangling links are deleted only
// while they are links whose target is still missing, misplaced links are made anew before the
// old ones go.

#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "LibraryTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

// lstat looks at the link itself where stat would follow it, so a dangling link still counts as a
// link here. A regular file at the path, or nothing at all, gives false.
bool isLinkAt(const std::string& path)
{
	struct stat status;
	return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string linkTarget(const std::string& path)
{
	// readlink writes no closing zero, so the string is built from the count it returns. On
	// failure the count is -1, and the caller gets an empty string that equals none of the targets
	// the tests expect.
	char buffer[4096];
	ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
	return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

class LibraryRepairTest : public OperationsRoot
{
protected:
	void SetUp() override
	{
		OperationsRoot::SetUp();
		// A skip or a fatal failure in the base SetUp returns from that function alone, so this
		// one has to ask before it calls the helper.
		if(IsSkipped() || HasFatalFailure())
			return;
		links = root + "/links";
		ASSERT_TRUE(HelperFileManager::createDirectory(links).ok());
	}

	std::string links;
};

} // namespace

TEST_F(LibraryRepairTest, DanglingLinksGoReplacementsStay)
{
	std::string dangling = links + "/gone.kpxsound";
	std::string replaced = links + "/replaced.kpxsound";
	std::string revived = links + "/revived.kpxsound";
	std::string vanished = links + "/vanished.kpxsound";
	ASSERT_EQ(::symlink((root + "/nowhere.kpxsound").c_str(), dangling.c_str()), 0);
	// A regular file now stands at the recorded name: a repair that deleted by name alone would
	// destroy it.
	writeFile(replaced, "a real container that took the link's place");
	writeFile(root + "/back.kpxsound", "x");
	// The link resolves, yet its entry below still names the nowhere path. The repair thus has to
	// look at the link on disk and not at the recorded target.
	ASSERT_EQ(::symlink((root + "/back.kpxsound").c_str(), revived.c_str()), 0);

	WQDState state;
	// A reference into the state, so the check after the repair sees what the repair left in the
	// map.
	auto& broken = state.getBrokenLinks();
	// The entries are planted without a scan. Nothing was made on disk for vanished, which covers
	// an entry whose link is already gone.
	for(const std::string& link : {dangling, replaced, revived, vanished})
		broken[Core::URI(link)] = Core::URI(root + "/nowhere.kpxsound");
	state.removeBrokenRegistrations();

	// All four entries leave the map, though just one link was deleted: an entry that no longer
	// describes a broken link is dropped too.
	EXPECT_TRUE(broken.empty());
	struct stat status;
	EXPECT_NE(::lstat(dangling.c_str(), &status), 0) << "the dangling link is deleted";
	EXPECT_EQ(readFile(replaced), "a real container that took the link's place");
	EXPECT_TRUE(isLinkAt(revived)) << "a link whose target came back is no broken link";
}

TEST_F(LibraryRepairTest, AFailedDeletionKeepsItsEntryForTheNextCall)
{
	std::string dangling = links + "/gone.kpxsound";
	ASSERT_EQ(::symlink((root + "/nowhere.kpxsound").c_str(), dangling.c_str()), 0);
	// The helper deletes containers only: this one's name is refused.
	std::string refused = links + "/gone.akpxsound";
	ASSERT_EQ(::symlink((root + "/nowhere.kpxsound").c_str(), refused.c_str()), 0);

	WQDState state;
	auto& broken = state.getBrokenLinks();
	broken[Core::URI(dangling)] = Core::URI(root + "/nowhere.kpxsound");
	broken[Core::URI(refused)] = Core::URI(root + "/nowhere.kpxsound");

	stopLauncher();
	std::vector<std::string> stayed;
	state.removeBrokenRegistrations(&stayed);
	EXPECT_EQ(broken.size(), 2u) << "no helper: both stay";
	EXPECT_TRUE(isLinkAt(dangling));
	// Each link that stays is told, by its path.
	ASSERT_EQ(stayed.size(), 2u);
	for(const std::string& link : {dangling, refused})
		EXPECT_EQ(std::count_if(stayed.begin(), stayed.end(),
		                        [&](const std::string& told) { return told.find("'" + link + "'") != std::string::npos; }),
		          1)
		    << link;

	startLauncher();
	// Emptied so that the counts below speak of the second call alone.
	stayed.clear();
	state.removeBrokenRegistrations(&stayed);
	EXPECT_EQ(broken.size(), 1u);
	EXPECT_EQ(broken.count(Core::URI(refused)), 1u);
	EXPECT_FALSE(isLinkAt(dangling));
	EXPECT_TRUE(isLinkAt(refused));
	ASSERT_EQ(stayed.size(), 1u);
	EXPECT_NE(stayed[0].find("'" + refused + "'"), std::string::npos) << stayed[0];
}

TEST_F(LibraryRepairTest, MisplacedLinksAreMadeAnewBeforeTheOldOnesGo)
{
	std::string container = root + "/content/a.kpxsound";
	std::string preferred = root + "/preferred/a.kpxsound";
	writeFile(container, "x");
	writeFile(preferred, "y");
	// The three names take three ways: a.lnk.kpxsound is to become a.kpxsound, b.kpxsound keeps
	// its name and so is replaced where it stands, and c.lnk.akpxsound would become c.akpxsound, a
	// name the helper refuses.
	std::string renamed = links + "/a.lnk.kpxsound";
	std::string inPlace = links + "/b.kpxsound";
	std::string refused = links + "/c.lnk.akpxsound";
	ASSERT_EQ(::symlink(container.c_str(), renamed.c_str()), 0);
	ASSERT_EQ(::symlink(container.c_str(), inPlace.c_str()), 0);
	ASSERT_EQ(::symlink(container.c_str(), refused.c_str()), 0);

	WQDState state;
	WQDManufacturer* maker = state.findOrAddManufacturer("Maker");
	auto library = std::make_unique<WQDLibrary>(maker, "Lib", "", CmUID(), 0, "");
	auto sound = std::make_unique<WQDKPXSound>();
	sound->setFileLocation(Core::URI(container));
	sound->setFileSize(1);
	sound->setMisplacedText("Registration of '" + container + "' is not optimized.");
	// Ownership moves to the library on the next line and with it to the manufacturer, so this
	// plain pointer is what the last checks use to reach the container.
	WQDKPXSound* kept = sound.get();
	library->addKPXSound(std::move(sound));
	maker->getLibraries()["Lib"] = std::move(library);

	auto& misplaced = state.getMisplacedLinks();
	for(const std::string& link : {renamed, inPlace, refused})
		misplaced[Core::URI(link)] = Core::URI(preferred);
	std::vector<std::string> stayed;
	state.optimizeRegistrations(&stayed);

	EXPECT_EQ(linkTarget(links + "/a.kpxsound"), preferred);
	EXPECT_FALSE(isLinkAt(renamed));
	EXPECT_EQ(linkTarget(inPlace), preferred);
	// The helper refuses the new name: the old registration stays, and so does its entry.
	EXPECT_EQ(linkTarget(refused), container);
	EXPECT_EQ(misplaced.size(), 1u);
	EXPECT_EQ(misplaced.count(Core::URI(refused)), 1u);
	// The container's line is cleared although one of its three links is still listed as
	// misplaced.
	EXPECT_TRUE(kept->getMisplacedText().empty());
	// The refused one is told by the name it was to get.
	ASSERT_EQ(stayed.size(), 1u);
	EXPECT_NE(stayed[0].find("'" + links + "/c.akpxsound'"), std::string::npos) << stayed[0];
}
