// The library model: keys, the walk queries, links and issue texts, retired containers, family
// tables, observers and the model lock.

#include "base/FMessage.h"
#include "files/SystemFolders.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/tests/support/ContainerFixtures.h"
#include "LibraryTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

// Equal seeds give equal GUIDs, which lets a test put the same archive into several containers on
// purpose.
FUID modelTestGUID(uint8 seed)
{
	FUID id;
	for(int i = 0; i < 16; i++)
		id.bytes()[i] = seed;
	return id;
}

// A container at the path with the size and archive GUID, filed into the library.
WQDKPXSound* modelTestAdd(WQDLibrary& library, const std::string& path, int64 size, uint8 guidSeed = 1)
{
	// The library owns the container and the caller gets a plain pointer to it, or null when the
	// key was taken. Unless a seed is given, containers share the GUID of seed 1, so tests that
	// look up by GUID must pass their own.
	auto container = std::make_unique<WQDKPXSound>();
	container->setFileLocation(Core::URI(path));
	container->setFileSize(size);
	QuMedia::ArchiveInfo info;
	info.setGUID(modelTestGUID(guidSeed));
	container->setArchiveInfo(info);
	WQDKPXSound* added = container.get();
	return library.addKPXSound(std::move(container)) ? nullptr : added;
}

// A library of a model's manufacturer, made as the insertion does.
WQDLibrary* modelTestLibrary(WQDState& state, const std::string& manufacturer, const std::string& name,
                             const CmUID& id = CmUID())
{
	WQDManufacturer* entry = state.findOrAddManufacturer(manufacturer);
	auto library = std::make_unique<WQDLibrary>(entry, name, "Family", id, 0, "");
	WQDLibrary* made = library.get();
	// Writing straight into the map goes past addLibrary, and a library already under the same key
	// would be replaced.
	entry->getLibraries()[WQDManufacturer::libraryKey(*made)] = std::move(library);
	return made;
}

class CountingObserver : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		names.push_back(message->getName());
		// The name is noted before the callback runs, so an observer that leaves the list from its
		// callback has still counted the message.
		if(onNotify)
			onNotify();
		return 0;
	}
	std::vector<std::string> names;
	std::function<void()> onNotify;
};

} // namespace

TEST(LibraryModelTest, LibraryKeysAreTheIdWithItsTerminatorOrTheName)
{
	CmUID id(0x01234567, 0x89ABCDEF, 0x00000000, 0xFEDCBA98);
	std::string key = WQDManufacturer::libraryKey(id, "Strings");
	// 32 hexadecimal digits and the terminator make 33 characters. A key built from the digits
	// alone, or from a C string, would not match an entry in the map.
	ASSERT_EQ(key.size(), 33u);
	EXPECT_EQ(key.back(), '\0');
	EXPECT_EQ(key.substr(0, 32), "0123456789ABCDEF00000000FEDCBA98");
	EXPECT_EQ(WQDManufacturer::libraryKey(CmUID(), "Strings"), "Strings");

	WQDState state;
	// The first and the third share the name "Strings" but not the key, since an id takes the
	// place of the name. That is why three entries result.
	WQDLibrary* withId = modelTestLibrary(state, "Maker", "Strings", id);
	WQDLibrary* named = modelTestLibrary(state, "Maker", "strings");
	WQDLibrary* other = modelTestLibrary(state, "Maker", "Strings");
	EXPECT_EQ(state.getManufacturers().at("Maker")->getLibraries().size(), 3u) << "names differing in case are two libraries";
	EXPECT_EQ(withId->getState(), &state);

	WQDManufacturer* maker = state.getManufacturers().at("Maker").get();
	// Ownership passes to the caller, which keeps the pointer valid for the second removal; that
	// one finds no entry and answers null.
	std::unique_ptr<WQDLibrary> taken = maker->removeLibrary(withId);
	EXPECT_EQ(taken.get(), withId);
	EXPECT_EQ(maker->removeLibrary(withId), nullptr);
	EXPECT_EQ(maker->getLibraries().size(), 2u);
	EXPECT_NE(named, other);
}

TEST(LibraryModelTest, WalkQueriesSkipAbsentContainers)
{
	// Manufacturers are walked in the order of their names, so the library of absent containers
	// comes first. Its container with seed 7 would be the answer if size 0 were not skipped.
	WQDState state;
	WQDLibrary* superseded = modelTestLibrary(state, "A Maker", "Only Empty");
	modelTestAdd(*superseded, "/c/one.kpxsound", 0, 7);
	modelTestAdd(*superseded, "/c/two.kpxsound", 0, 8);
	WQDLibrary* present = modelTestLibrary(state, "B Maker", "Present");
	WQDKPXSound* found = modelTestAdd(*present, "/d/one.kpxsound", 10, 7);
	WQDKPXSound* second = modelTestAdd(*present, "/d/two.kpxsound", 5, 7);

	EXPECT_EQ(superseded->getTotalSize(), 0);
	EXPECT_EQ(present->getTotalSize(), 15);
	// The search by name compares case, and also finds a library in which no container is present.
	EXPECT_EQ(state.findLibraryByName("Only Empty"), superseded);
	EXPECT_EQ(state.findLibraryByName("only empty"), nullptr);
	EXPECT_EQ(state.findKPXSoundByGUID(modelTestGUID(8)), nullptr);
	EXPECT_EQ(state.findKPXSoundByGUID(modelTestGUID(7)), found) << "first in walk order, size above 0";
	// Many at once: the same answers from one walk, a GUID of no present container left out.
	EXPECT_EQ(state.findKPXSoundsByGUID({modelTestGUID(7), modelTestGUID(8)}),
	          (std::map<FUID, WQDKPXSound*>{{modelTestGUID(7), found}}));
	EXPECT_TRUE(present->containsKPXSound(second));
	EXPECT_FALSE(superseded->containsKPXSound(second));

	// A GUID given to a filed container later is found by it.
	QuMedia::ArchiveInfo info;
	info.setGUID(modelTestGUID(9));
	// The container is already filed under seed 7, so a lookup that remembered GUIDs only from the
	// time of filing would miss the new one.
	second->setArchiveInfo(info);
	EXPECT_EQ(state.findKPXSoundByGUID(modelTestGUID(9)), second);
	// A library of another model, put into this one by hand, is asked as well.
	WQDState other;
	WQDLibrary* foreign = modelTestLibrary(other, "C Maker", "Foreign");
	WQDKPXSound* far = modelTestAdd(*foreign, "/e/one.kpxsound", 3, 11);
	// The library moves out of the other model into this one's map, without addLibrary. The lookup
	// has to find its container although nothing announced it.
	state.findOrAddManufacturer("C Maker")->getLibraries()["Foreign"] =
	    other.findOrAddManufacturer("C Maker")->removeLibrary(foreign);
	EXPECT_EQ(state.findKPXSoundByGUID(modelTestGUID(11)), far);
	EXPECT_EQ(state.findKPXSoundByGUID(modelTestGUID(12)), nullptr);

	// Filed through addLibrary: one of this model's own is found by what it tells the model,
	// and one of another model's (or one put over a library of the same key) is asked as well.
	WQDState filed;
	WQDManufacturer* maker = filed.findOrAddManufacturer("D Maker");
	// Asking while the model is empty matters: an answer or index kept from this lookup must not
	// hide the containers filed afterwards.
	EXPECT_EQ(filed.findKPXSoundByGUID(modelTestGUID(13)), nullptr) << "looked up once before any library";
	WQDLibrary* own = maker->addLibrary("Own", std::make_unique<WQDLibrary>(maker, "Own", "Carvel", CmUID(), 0, ""));
	WQDKPXSound* near = modelTestAdd(*own, "/f/one.kpxsound", 4, 13);
	EXPECT_EQ(filed.findKPXSoundByGUID(modelTestGUID(13)), near);
	WQDState third;
	WQDLibrary* stranger = modelTestLibrary(third, "D Maker", "Stranger");
	WQDKPXSound* farther = modelTestAdd(*stranger, "/g/one.kpxsound", 6, 14);
	// The library keeps its address when it changes models, so the pointers taken before the move
	// still serve.
	EXPECT_EQ(maker->addLibrary("Stranger", third.findOrAddManufacturer("D Maker")->removeLibrary(stranger)), stranger);
	EXPECT_EQ(filed.findKPXSoundByGUID(modelTestGUID(14)), farther);
	WQDState fourth;
	WQDLibrary* replacing = modelTestLibrary(fourth, "D Maker", "Own");
	WQDKPXSound* replacement = modelTestAdd(*replacing, "/h/one.kpxsound", 7, 15);
	// The key "Own" is already taken, so this replaces the earlier library. Its pointers, own and
	// near, must not be used from here on; seed 13 must no longer be found, while seed 15 is.
	maker->addLibrary("Own", fourth.findOrAddManufacturer("D Maker")->removeLibrary(replacing));
	EXPECT_EQ(filed.findKPXSoundByGUID(modelTestGUID(15)), replacement);
	EXPECT_EQ(filed.findKPXSoundByGUID(modelTestGUID(13)), nullptr) << "the replaced library is gone";
}

TEST(LibraryModelTest, TheWalkWithTheNextContainerGoesInKeyOrderAndStops)
{
	WQDState state;
	WQDLibrary* library = modelTestLibrary(state, "Maker", "Walked");
	// The pair is added before the comparison, so the count is at least 1 there and a stopAt of 0
	// never stops the walk. A callback that returns true ends it, and the walk then returns true
	// as well.
	auto walk = [&](int stopAt) {
		std::vector<std::pair<const WQDKPXSound*, const WQDKPXSound*>> pairs;
		bool stopped = library->forEachKPXSoundWithNext([&](const WQDKPXSound* container, const WQDKPXSound* next) {
			pairs.emplace_back(container, next);
			return int(pairs.size()) == stopAt;
		});
		return std::make_pair(stopped, pairs);
	};
	EXPECT_EQ(walk(0), std::make_pair(false, decltype(walk(0).second){})) << "an empty library calls nothing";

	// Added as C, a, B, but walked as a, B, C, because the keys are lower-cased. Neither the order
	// of adding nor a comparison of the paths as written, which would put B and C before a, gives
	// this result.
	WQDKPXSound* third = modelTestAdd(*library, "/c/C.kpxsound", 1);
	WQDKPXSound* first = modelTestAdd(*library, "/c/a.kpxsound", 1);
	WQDKPXSound* second = modelTestAdd(*library, "/c/B.kpxsound", 1);
	auto [stopped, pairs] = walk(0);
	EXPECT_FALSE(stopped);
	// Each container arrives with its successor, and the last one with null.
	const decltype(pairs) inOrder = {{first, second}, {second, third}, {third, nullptr}};
	EXPECT_EQ(pairs, inOrder);
	auto [stoppedEarly, partly] = walk(2);
	EXPECT_TRUE(stoppedEarly);
	// The second pair already names the third container as its next, although the walk stops
	// before visiting it.
	EXPECT_EQ(partly, decltype(pairs)(inOrder.begin(), inOrder.begin() + 2));
}

TEST(LibraryModelTest, ContainerKeysIgnoreCaseOfThePath)
{
	WQDLibrary library;
	ASSERT_NE(modelTestAdd(library, "/Content/Strings.KPXSOUND", 1), nullptr);
	// The key is the whole path in lower case, so these two spellings collide and the first
	// container stays.
	EXPECT_EQ(modelTestAdd(library, "/content/strings.kpxsound", 1), nullptr) << "same key: the second is handed back";
	EXPECT_EQ(library.getKPXSoundCount(), 1);
	EXPECT_NE(library.findKPXSound("/content/strings.kpxsound"), nullptr);
}

TEST(LibraryModelTest, LinksAreAddedOnceAndNeverTheFileItself)
{
	WQDKPXSound container;
	container.setFileLocation(Core::URI("/content/a.kpxsound"));
	// Five calls leave two links: the repeated location, the container's own file and the empty
	// location are ignored.
	container.addLink(Core::URI("/links/a.kpxsound"), false);
	container.addLink(Core::URI("/links/a.kpxsound"), false);
	container.addLink(Core::URI("/content/a.kpxsound"), false);
	container.addLink(Core::URI(), false);
	container.addLink(Core::URI("/other/a.kpxsound"), false);
	ASSERT_EQ(container.getLinkLocations().size(), 2u);
	EXPECT_EQ(container.getLinkLocations()[1], Core::URI("/other/a.kpxsound"));

	// Clearing happens even when the new location is then ignored.
	container.addLink(Core::URI(), true);
	EXPECT_TRUE(container.getLinkLocations().empty());
	container.addLink(Core::URI("/links/a.kpxsound"), false);
	// The flag clears the list before the location is judged, so passing the file's own path with
	// true leaves no links at all.
	container.addLink(Core::URI("/content/a.kpxsound"), true);
	EXPECT_TRUE(container.getLinkLocations().empty());
}

TEST(LibraryModelTest, IssuesTextJoinsTheNonEmptyTexts)
{
	// The order is fixed: duplicate, misplaced, third. A line break stands only between texts that
	// are not empty, so an empty middle text leaves no blank line, and breaks inside a text are
	// kept.
	const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
		{"", "", "", ""},
		{"", "Registration of 'x' is not optimized.", "", "Registration of 'x' is not optimized."},
		{"'x' has duplicates.", "", "third", "'x' has duplicates.\nthird"},
		{"a\nb", "c", "d", "a\nb\nc\nd"},
	};
	for(const auto& [duplicate, misplaced, third, expected] : cases)
	{
		WQDKPXSound container;
		container.setDuplicateText(duplicate);
		container.setMisplacedText(misplaced);
		container.setThirdIssueText(third);
		EXPECT_EQ(container.getIssuesText(), expected);
	}
}

TEST(LibraryModelTest, FamilyTablesAnswerOutsideTheirRange)
{
	EXPECT_STREQ(WQDLibrary::getFamilyWord(0), "Carvel");
	EXPECT_STREQ(WQDLibrary::getFamilyDisplayName(0), "Carvel");
	// Family 2 has a display name but no word. Its display name is also the answer for every index
	// outside 0 to 6, so callers get a text even for a negative number.
	const char8* host = WQDLibrary::getFamilyDisplayName(2);
	ASSERT_NE(host, nullptr);
	for(int32 index : {2, 7, 100, -1, INT32_MIN})
	{
		EXPECT_EQ(WQDLibrary::getFamilyWord(index), nullptr) << index;
		EXPECT_STREQ(WQDLibrary::getFamilyDisplayName(index), host) << index;
	}
	// The remaining families each have a word and a display name of their own, so none of them may
	// fall back to that of family 2.
	for(int32 index : {1, 3, 4, 5, 6})
	{
		EXPECT_NE(WQDLibrary::getFamilyWord(index), nullptr) << index;
		EXPECT_STRNE(WQDLibrary::getFamilyDisplayName(index), host) << index;
	}
	EXPECT_STREQ(WQDLibrary::getLegacyLocationWord(0), "Carvel");
	EXPECT_EQ(WQDLibrary::getLegacyLocationWord(2), nullptr);
	// Family 4 has a word but no legacy location, so a caller cannot take a known family to mean
	// that this answer is not null.
	EXPECT_EQ(WQDLibrary::getLegacyLocationWord(4), nullptr);
	EXPECT_STREQ(WQDLibrary::getLegacyLocationWord(3), WQDLibrary::getFamilyWord(3));
	// The family-1 word without its last word.
	std::string word1 = WQDLibrary::getFamilyWord(1);
	// Everything from the last space on is cut off: a word of the form "A B C" would give "A B".
	EXPECT_EQ(std::string(WQDLibrary::getLegacyLocationWord(1)), word1.substr(0, word1.rfind(' ')));
}

TEST(LibraryModelTest, RekeyingOntoATakenKeyRetiresInsteadOfLosing)
{
	WQDLibrary library;
	WQDKPXSound* moved = modelTestAdd(library, "/old/a.kpxsound", 3);
	WQDKPXSound* occupant = modelTestAdd(library, "/new/a.kpxsound", 4);
	ASSERT_TRUE(moved && occupant);

	// Changing the path does not move the entry; until the call to rekeyKPXSound the container is
	// still filed under its old key.
	moved->setFileLocation(Core::URI("/elsewhere/a.kpxsound"));
	library.rekeyKPXSound(moved);
	EXPECT_EQ(library.findKPXSound("/elsewhere/a.kpxsound"), moved);
	EXPECT_EQ(library.findKPXSound("/old/a.kpxsound"), nullptr);
	// Adding the two containers did not count as a change; the first rekeying did.
	EXPECT_EQ(library.getChangeCounter(), 1);

	// The occupant already holds this key and keeps it. The container that comes later leaves the
	// map for the retired list, which owns it from then on, so pointers to it stay valid.
	moved->setFileLocation(Core::URI("/new/a.kpxsound"));
	library.rekeyKPXSound(moved);
	EXPECT_EQ(library.findKPXSound("/new/a.kpxsound"), occupant);
	EXPECT_EQ(library.getKPXSoundCount(), 1);
	ASSERT_EQ(library.getRetiredKPXSounds().size(), 1u);
	EXPECT_EQ(library.getRetiredKPXSounds()[0].get(), moved);
	EXPECT_EQ(moved->getFileSize(), 3) << "the retired container stays whole";

	// A key that matches the path as it is leaves the entry alone; a retired container is no
	// entry at all: only the counter moves.
	library.rekeyKPXSound(occupant);
	library.retireKPXSound(moved);
	// Three rekeyings and one retirement make 4: the counter rises with each call, even where no
	// entry changes.
	EXPECT_EQ(library.getChangeCounter(), 4);
	EXPECT_EQ(library.getKPXSoundCount(), 1);
}

TEST(LibraryModelTest, RetiringComparesTheKeyWithThePathAsItIs)
{
	// Both are filed under lower-cased keys. "/content/b.kpxsound" equals its key and stays;
	// "/Content/A.kpxsound" differs from "/content/a.kpxsound" and is retired, though neither path
	// was changed after filing.
	WQDLibrary library;
	WQDKPXSound* upper = modelTestAdd(library, "/Content/A.kpxsound", 1);
	WQDKPXSound* lower = modelTestAdd(library, "/content/b.kpxsound", 1);
	library.retireKPXSound(lower);
	EXPECT_EQ(library.getKPXSoundCount(), 2) << "key equals the path: stays";
	library.retireKPXSound(upper);
	EXPECT_EQ(library.getKPXSoundCount(), 1) << "the lower-cased key differs from the path";
	EXPECT_FALSE(library.containsKPXSound(upper));
	EXPECT_EQ(library.getRetiredKPXSounds().size(), 1u);
}

class LibraryModelFilesTest : public TemporaryRoot
{
};

TEST_F(LibraryModelFilesTest, MissingContainersAreRetiredAndStayValid)
{
	writeFile(root + "/here.kpxsound", "data");
	WQDLibrary library;
	WQDKPXSound* present = modelTestAdd(library, root + "/here.kpxsound", 4);
	WQDKPXSound* gone = modelTestAdd(library, root + "/gone.kpxsound", 4);
	// This one has size 0 and no file; it leaves the map together with the one whose file is gone.
	WQDKPXSound* superseded = modelTestAdd(library, root + "/here2.kpxsound", 0);
	library.removeMissingKPXSounds();
	EXPECT_EQ(library.getKPXSoundCount(), 1);
	EXPECT_TRUE(library.containsKPXSound(present));
	EXPECT_EQ(library.getRetiredKPXSounds().size(), 2u);
	// Reading the retired ones is what the window does with pointers it still holds.
	EXPECT_EQ(gone->getFileSize(), 4);
	// A retired container still knows its library, so code that holds the pointer can go on asking
	// it.
	EXPECT_EQ(superseded->getLibrary(), &library);
}

// Just after a scan, the sweep takes the scan's word for the files it found where they lie, and
// looks only for the others; any later sweep looks for every file again.
TEST_F(LibraryModelFilesTest, TheSweepJustAfterAScanTakesItsWord)
{
	const std::string given = root + "/given";
	ASSERT_TRUE(HelperFileManager::createDirectory(given).ok());
	// Different serials keep the three files from counting as the same container.
	for(uint32 serial : {1u, 2u, 3u})
	{
		LibraryFixtures::SoundContainer container;
		container.serial = serial;
		ASSERT_TRUE(LibraryFixtures::writeSoundContainer(given + "/c" + std::to_string(serial) + ".kpxsound", container));
	}
	WQDState state;
	state.scanPathLocked(Core::URI::fromPath(given), false, nullptr, nullptr);
	WQDLibrary* library = state.findLibraryByName("Strings");
	ASSERT_NE(library, nullptr);
	WQDKPXSound* placed = nullptr;
	library->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		// The container is picked by its path, since the order of the walk says nothing about
		// which file it came from. Returning false keeps the walk going.
		if(container->getFileLocation().getFilePath() == given + "/c3.kpxsound")
			placed = container;
		return false;
	});
	ASSERT_NE(placed, nullptr);
	::unlink((given + "/c1.kpxsound").c_str());
	::unlink((given + "/c3.kpxsound").c_str());
	// The path stays the same, but setting it anew makes the container one that was placed after
	// the scan.
	placed->setFileLocation(placed->getFileLocation());
	// The scan found c1 where it lies; c3 was placed since, so it is looked for.
	library->removeMissingKPXSounds(state.getLastScan());
	// c1 and c2 remain: c1 is kept on the scan's word although its file is deleted, while c3 was
	// looked for and found missing.
	EXPECT_EQ(library->getKPXSoundCount(), 2);
	EXPECT_FALSE(library->containsKPXSound(placed));
	// Every later sweep looks for each file.
	library->removeMissingKPXSounds();
	// Without the scan to rely on, the sweep misses the file of c1 too, and only c2 is left.
	EXPECT_EQ(library->getKPXSoundCount(), 1);
}

TEST_F(LibraryModelFilesTest, ScatteredLibraries)
{
	// The cases compare against the system folders, so these must be resolved under this test's
	// root and not taken from an earlier lookup.
	SystemFolders::resetCaches();
	std::string local = root + "/Library/Application Support/Quillmark/Rodarid";
	std::string user = root + "/home/Library/Application Support/Quillmark/Rodarid";
	struct Case
	{
		const char* name;
		std::vector<std::pair<std::string, bool>> containers; // path, deny move
		bool scattered;
	};
	// More than one folder means scattered, unless all of them are system folders. A download
	// folder counts as scattered on its own, in any case of its name. A container that may not be
	// moved decides by its place: outside the system folders the library is scattered even with
	// one file, inside them it is not, although another container lies elsewhere.
	const Case cases[] = {
		{"empty", {}, false},
		{"one folder", {{root + "/x/a.kpxsound", false}, {root + "/x/b.kpxsound", false}}, false},
		{"two folders", {{root + "/x/a.kpxsound", false}, {root + "/y/b.kpxsound", false}}, true},
		{"system and user folder", {{local + "/KPX Sound/a.kpxsound", false}, {root + "/y/b.kpxsound", false}}, true},
		{"two system folders", {{local + "/KPX Sound/a.kpxsound", false}, {user + "/KPX Sound/b.kpxsound", false}}, false},
		{"download alone", {{root + "/DownLoads/a.kpxsound", false}}, true},
		{"protected outside the system folders", {{root + "/x/a.kpxsound", true}}, true},
		{"protected inside", {{local + "/a.kpxsound", true}, {root + "/x/b.kpxsound", false}}, false},
	};
	for(const Case& test : cases)
	{
		// A new library for each case, so that no container of an earlier one adds a folder.
		WQDLibrary library;
		for(const auto& [path, denyMove] : test.containers)
			modelTestAdd(library, path, 1)->setDenyMove(denyMove);
		EXPECT_EQ(library.isScattered(), test.scattered) << test.name;
	}
	SystemFolders::resetCaches();
}

TEST(LibraryModelTest, MissingDependenciesNeedTheModelTable)
{
	WQDState state;
	WQDLibrary* library = modelTestLibrary(state, "Maker", "Lib");
	WQDKPXSound* container = modelTestAdd(*library, "/c/a.kpxsound", 1);
	// Naming dependencies is not enough for one to count as missing: the model's table of missing
	// archives is still empty here.
	container->setDependencies({modelTestGUID(0x21), modelTestGUID(0x22)});
	EXPECT_FALSE(library->hasMissingDependencies());
	EXPECT_TRUE(library->getMissingDependencies().empty());
	EXPECT_FALSE(library->hasIssues());

	QuMedia::ArchiveInfo needed;
	needed.setGUID(modelTestGUID(0x22));
	state.getMissingArchives()[modelTestGUID(0x22)] = needed;
	// No container needs this one. The container needs 0x21 and 0x22, the table lists 0x22 and
	// 0x23, so only 0x22, found in both, is reported.
	state.getMissingArchives()[modelTestGUID(0x23)] = needed;
	EXPECT_TRUE(library->hasMissingDependencies());
	auto missing = library->getMissingDependencies();
	ASSERT_EQ(missing.size(), 1u);
	EXPECT_EQ(missing.begin()->first, modelTestGUID(0x22));
	EXPECT_TRUE(library->hasIssues());
}

TEST(LibraryModelTest, IssuesCountOnlyForPresentContainers)
{
	WQDLibrary library;
	// With size 0 the container counts as absent, and its issue text must not mark the library.
	WQDKPXSound* absent = modelTestAdd(library, "/c/a.kpxsound", 0);
	absent->setDuplicateText("'a' has duplicates.");
	EXPECT_FALSE(library.hasIssues());
	WQDKPXSound* present = modelTestAdd(library, "/c/b.kpxsound", 1);
	present->setThirdIssueText("x");
	EXPECT_TRUE(library.hasIssues());
}

TEST(LibraryModelTest, ReplacementsMakeOtherContainersObsolete)
{
	WQDState state;
	WQDLibrary* library = modelTestLibrary(state, "Maker", "Lib");
	// The replaced container has size 0 on purpose: the lookup by GUID skips such containers, the
	// list of obsolete ones must not.
	WQDKPXSound* old = modelTestAdd(*library, "/c/old.kpxsound", 0, 0x31);
	WQDKPXSound* fresh = modelTestAdd(*library, "/c/new.kpxsound", 1, 0x32);
	EXPECT_FALSE(state.hasReplacingKPXSounds());
	EXPECT_TRUE(state.getObsoleteKPXSounds().empty());
	// The newer container names what it replaces. The model collects these GUIDs from its
	// containers and then looks for the containers that carry them.
	fresh->setReplacements({modelTestGUID(0x31)});
	EXPECT_TRUE(state.hasReplacingKPXSounds());
	EXPECT_EQ(state.getReplacedGUIDs(), std::set<FUID>{modelTestGUID(0x31)});
	EXPECT_EQ(state.getObsoleteKPXSounds(), std::vector<WQDKPXSound*>{old}) << "size 0 counts too";
}

TEST(LibraryModelTest, ObserversHearTheChangeAndMayLeave)
{
	WQDKPXSound container;
	auto* first = new CountingObserver;
	auto* second = new CountingObserver;
	// The one that leaves stands first, so its removal shifts the list while the broadcast is
	// under way. Walking the live list could skip the second observer or use an invalid iterator.
	container.getObservers() = {first, second};
	first->onNotify = [&] {
		auto& list = container.getObservers();
		list.erase(std::find(list.begin(), list.end(), first));
	};
	container.broadcastChange();
	EXPECT_EQ(first->names, std::vector<std::string>{"WQDKPXSound"});
	EXPECT_EQ(second->names, std::vector<std::string>{"WQDKPXSound"}) << "the snapshot still reaches the second";
	container.broadcastChange();
	// The first is no longer in the list and is not called again; its callback would otherwise
	// find nothing to erase.
	EXPECT_EQ(first->names.size(), 1u);
	EXPECT_EQ(second->names.size(), 2u);
	// The test keeps its references until both broadcasts are checked, so the observers can still
	// be read after one has left the list.
	first->release();
	second->release();
}

TEST(LibraryModelTest, TheModelLockIsTakenWithOrWithoutAScan)
{
	WQDState state;
	// Both values are written by the other thread and read by this one while it runs, hence the
	// atomics.
	std::atomic<bool> entered{false};
	std::atomic<pid_t> otherId{0};
	// Declared outside the block, so that it can be joined after the guards inside are gone.
	std::thread other;
	{
		WQDState::ModelGuard guard = state.lockModel();
		other = std::thread([&] {
			// The id is stored before the lock is asked for; afterwards the thread would already
			// be blocked and could not tell which one to watch.
			otherId = static_cast<pid_t>(::gettid());
			WQDState::ModelGuard inner = state.lockModel();
			entered = true;
		});
		// The other thread sleeps in its wait for the lock, not yet in.
		EXPECT_TRUE(StateWait::waitUntilAsleep(otherId));
		EXPECT_FALSE(entered.load());
		// Recursive: the holder may take it again, and a moved guard keeps it.
		WQDState::ModelGuard again = state.lockModel();
		// The lock is now held twice by this thread, through guard and moved; the emptied guard
		// must not release it a second time.
		WQDState::ModelGuard moved = std::move(again);
	}
	// Joining inside the block would never end: the other thread waits for the lock that this one
	// would still hold.
	other.join();
	EXPECT_TRUE(entered.load());
}
