// The scan: walking generated content trees into the model, opening failures, the insertion
// rules and their issue texts, the scanner thread, and the two repairs of registration links.

#include "base/ToUtf8String.h"
#include "files/FMemoryStream.h"
#include "files/SystemFolders.h"
#include "files/tests/DeepPaths.h"
#include "library/ApplicationLog.h"
#include "library/IRegisterFeedback.h"
#include "library/InstalledContentReport.h"
#include "library/RunSwitches.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDScanEntry.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "library/tests/support/ContainerFixtures.h"
#include "LibraryTestSupport.h"

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sys/stat.h>
#include <thread>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;
namespace Fixtures = Quillmark::LibraryFixtures;

namespace {

using AI = QuMedia::ArchiveInfo;

// Sixteen equal bytes, so the seed alone decides identity: two containers written with the same
// seed are copies of one another to the scan, and tests that want no duplicates must give each its
// own seed.
FUID scanGUID(uint8 seed)
{
	FUID id;
	for(int i = 0; i < 16; i++)
		id.bytes()[i] = seed;
	return id;
}

// Sixteen bytes make 32 hexadecimal digits, and the 33rd place holds the closing zero. The text is
// what a container's set attribute carries, so a test can name a content set by its seed.
std::string hexOf(const FUID& id)
{
	char8 digits[33];
	id.toString(digits);
	return digits;
}

// The defaults describe a container that scans without complaint, and a test changes just the
// fields it is about. All defaults share GUID 1, so two containers left at them are duplicates
// unless one gets another guid. Without the location entry a container is legacy, and with an
// unknown short family besides it is refused.
struct ScanContainer
{
	uint8 guid = 1;
	std::string library = "Strings";
	std::string manufacturer = "Maker";
	std::string setId;              // "RodaridSetGUID" text
	std::string version = "1.0";
	bool location = true;           // with a location entry
	std::string locationWord = "Content";
	std::string permissions;        // none when empty
	std::string shortFamily = "Carvel";
};

ScanContainer scanSpec(uint8 guid, const std::string& library = "Strings", const std::string& setId = "")
{
	ScanContainer spec;
	spec.guid = guid;
	spec.library = library;
	spec.setId = setId;
	return spec;
}

// Makes the parent folders first, so tests can name nested paths freely. An error in making them
// is not looked at here: it shows as a failed write in the result, which callers assert. Writing
// to a path again replaces the container there, which the test of a changed content set relies on.
bool writeScanContainer(const std::string& path, const ScanContainer& spec)
{
	std::error_code error;
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
	Fixtures::ContainerFixture fixture;
	fixture.info.setGUID(scanGUID(spec.guid));
	fixture.info.set(AI::kManufacturer, String(spec.manufacturer.c_str()));
	fixture.info.set(AI::kLongFamilyName, String(spec.library.c_str()));
	fixture.info.set(AI::kShortFamilyName, String(spec.shortFamily.c_str()));
	fixture.info.set(AI::kVersion, String(spec.version.c_str()));
	// An empty set text leaves the attribute out altogether instead of storing an empty one, so
	// the container names no content set and is filed by its library name.
	if(!spec.setId.empty())
		fixture.info.set(AI::kRodaridSetGUID, String(spec.setId.c_str()));
	if(spec.location)
		fixture.textEntry("kpxsoundlocation.txt", spec.locationWord);
	if(!spec.permissions.empty())
		fixture.textEntry("permissions.txt", spec.permissions);
	return Fixtures::writeContainer(path, fixture);
}

// Collects every container filed in the libraries while holding the model lock, so that it can't
// meet a half-made insertion. Containers that a library has retired are not among them. The
// pointers are borrowed from the state, and the lock is given back on return.
std::vector<const WQDKPXSound*> allContainers(const WQDState& state)
{
	std::vector<const WQDKPXSound*> found;
	WQDState::ModelGuard guard = state.lockModel();
	for(const auto& [name, maker] : state.getManufacturers())
		for(const auto& [key, library] : maker->getLibraries())
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				// Returning false lets the walk go on to the next container.
				found.push_back(container);
				return false;
			});
	return found;
}

// Searches by the container's own file path, not by the link that led to it: a container found
// through a link is looked up at the link's target. nullptr means that nothing is filed there.
const WQDKPXSound* containerAt(const WQDState& state, const std::string& path)
{
	for(const WQDKPXSound* container : allContainers(state))
		if(container->getFileLocation().getFilePath() == path)
			return container;
	return nullptr;
}

// Linux lists each thread of the process under /proc/self/task, with its name in the file comm.
// The kernel keeps at most 15 characters of a thread's name, and the name asked for in these
// tests, KPXSoundScanner, has exactly 15, so a plain comparison works.
bool someThreadNamed(const std::string& name)
{
	DIR* tasks = ::opendir("/proc/self/task");
	bool found = false;
	while(dirent* task = tasks ? ::readdir(tasks) : nullptr)
	{
		std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
		std::string line;
		// A thread may end between the listing and this read. getline then fails and the entry
		// counts as no match.
		found = found || (std::getline(comm, line) && line == name);
	}
	if(tasks)
		::closedir(tasks);
	return found;
}


// Keeps each progress text in the order it came, whatever the show flag says, so a test can
// compare the whole sequence.
class RecordingFeedback : public WQD::IRegisterFeedback
{
public:
	void setProgressText(bool show, const std::string& text) override { lines.push_back(text); }
	std::vector<std::string> lines;
};

class LibraryScanTest : public TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		// The system folders are cached for the process, and each test has its own root. Without
		// the reset a scan could walk the folders of the test before.
		SystemFolders::resetCaches();
		local = root + "/Library/Application Support/Quillmark/Rodarid";
		user = root + "/home/Library/Application Support/Quillmark/Rodarid";
	}

	void TearDown() override
	{
		// Both switches belong to the process and not to a state. They are put back here because a
		// failed ASSERT leaves the test body early, while TearDown still runs.
		WQD::setShowAll(false);
		WQD::setSupportAnyFamily(false);
		SystemFolders::resetCaches();
		TemporaryRoot::TearDown();
	}

	// Scans the folder on the calling thread, as the install code does.
	std::string scanFolder(WQDState& state, const std::string& folder, bool preferNewer = false,
	                       WQD::IRegisterFeedback* feedback = nullptr)
	{
		// The text stays empty when nothing failed, so a test that expects a clean scan compares
		// the result with "".
		std::string errors;
		state.scanPathLocked(Core::URI(folder), preferNewer, feedback, &errors);
		return errors;
	}

	std::string local;
	std::string user;
};

} // namespace

TEST_F(LibraryScanTest, AGeneratedTreeScansIntoTheModel)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 4;
	options.containersPerLibrary = 3;
	options.absoluteLinks = 2;
	options.relativeLinks = 2;
	options.danglingLinks = 2;
	options.bankFiles = 1;
	options.legacy = 1;
	options.malformed = 2;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));

	WQDState state;
	state.scan(nullptr);
	// The scan takes its progress off the state when it ends. One left behind would keep later
	// scans of this model from running.
	EXPECT_EQ(state.getProgress(), nullptr);

	std::vector<std::string> makers;
	for(const auto& [name, maker] : state.getManufacturers())
		makers.push_back(name);
	EXPECT_EQ(makers, (std::vector<std::string>{"Maker A", "Maker B", "Maker L", "Various Manufacturers"}));

	for(const Fixtures::GeneratedContainer& item : tree.containers)
	{
		SCOPED_TRACE(item.path);
		const WQDKPXSound* container = containerAt(state, item.path);
		ASSERT_NE(container, nullptr);
		WQDLibrary* library = container->getLibrary();
		EXPECT_EQ(library->getManufacturer()->getName(), item.manufacturer);
		EXPECT_EQ(library->getName(), item.library);
		// A legacy container carries no valid set, and its library has none either, so the same
		// comparison holds for it.
		EXPECT_EQ(FUID(library->getRodaridSetID()), item.rodaridSetId);
		EXPECT_EQ(container->getArchiveInfo().getGUID(), item.guid);
		// The key a library computes from a container must lead back to that very object, else a
		// later scan of the same file could not find it again.
		EXPECT_EQ(library->findKPXSound(WQDLibrary::keyOf(*container)), container);
		EXPECT_EQ(container->getFileSize(), int64(std::filesystem::file_size(item.path)));
		if(item.link.empty())
			EXPECT_TRUE(container->getLinkLocations().empty());
		else
			EXPECT_EQ(container->getLinkLocations(), std::vector<Core::URI>{Core::URI(item.link)});
		EXPECT_EQ(container->isLegacy(), !item.rodaridSetId.isValid());
		EXPECT_TRUE(container->getIssuesText().empty());
	}
	// The malformed files are left out, the bank file is whole.
	EXPECT_EQ(allContainers(state).size(), tree.containers.size() + tree.bankFiles.size());
	WQDLibrary* bank = state.findLibraryByName("Carvel 3 Rodarid");
	ASSERT_NE(bank, nullptr);
	EXPECT_EQ(bank->getManufacturer()->getName(), "Various Manufacturers");
	bank->forEachKPXSound([](const WQDKPXSound* container) {
		EXPECT_TRUE(container->getDenyMove() && container->getDenyRemove() && container->isLegacy());
		EXPECT_EQ(container->getLocationWord(), "Carvel");
		return false;
	});

	std::map<Core::URI, Core::URI> expectedBroken;
	// The generator gives a dangling link the same file name as its target in the outside folder,
	// so the expected target is rebuilt from the link's name.
	for(const std::string& link : tree.danglingLinks)
		expectedBroken.emplace(Core::URI(link), Core::URI(tree.outside + "/" + std::string(Core::fileName(link).view())));
	EXPECT_EQ(state.getBrokenLinks(), expectedBroken);
	EXPECT_TRUE(state.getMisplacedLinks().empty()) << "no preferred locations are known";

	// A second scan into the same model adds nothing.
	size_t before = allContainers(state).size();
	state.scan(nullptr);
	EXPECT_EQ(allContainers(state).size(), before);
}

TEST_F(LibraryScanTest, OpeningFailuresAreReportedOneAfterTheOther)
{
	std::string folder = root + "/given";
	// The first write can fail because the folder isn't there yet. In that case the folder is made
	// and the write is done once more.
	ASSERT_TRUE(Fixtures::writeBytes(folder + "/damaged.kpxsound", Fixtures::randomBytes(500)) ||
	            (std::filesystem::create_directories(folder) && Fixtures::writeBytes(folder + "/damaged.kpxsound", Fixtures::randomBytes(500))));
	ASSERT_TRUE(Fixtures::writeBytes(folder + "/damaged.qzb", Fixtures::randomBytes(400)));
	ScanContainer noFamily;
	noFamily.location = false;
	noFamily.shortFamily = "Nobody";
	ASSERT_TRUE(writeScanContainer(folder + "/nofamily.kpxsound", noFamily));
	ASSERT_TRUE(writeScanContainer(folder + "/good.kpxsound", ScanContainer()));

	WQDState state;
	std::string errors = scanFolder(state, folder);
	const std::string expected[] = {
		"'" + folder + "/damaged.kpxsound' is propably damaged.\nPlease get a new copy.\n",
		"'" + folder + "/damaged.qzb' ould not be opened.\n",
		"'" + folder + "/nofamily.kpxsound' is of an unsupported product family.\n",
	};
	// Each message must occur, and their lengths must add up to the length of the whole text.
	// Together this proves that the three messages and nothing else were reported, without fixing
	// an order that depends on how the folder is listed.
	size_t total = 0;
	for(const std::string& message : expected)
	{
		EXPECT_NE(errors.find(message), std::string::npos) << message << " in " << errors;
		total += message.size();
	}
	EXPECT_EQ(errors.size(), total) << errors;
	EXPECT_EQ(allContainers(state).size(), 1u);

	// Without an error text the same failures leave the file out silently.
	WQDState quiet;
	quiet.scanPathLocked(Core::URI(folder), false, nullptr, nullptr);
	EXPECT_EQ(allContainers(quiet).size(), 1u);

	// "-supportanyfamily" lets the family-less container in, with no location word.
	WQD::setSupportAnyFamily(true);
	WQDState any;
	// The two damaged files still fail with the switch on, so the text isn't empty and the check
	// is for the family message alone.
	EXPECT_EQ(scanFolder(any, folder).find("unsupported"), std::string::npos);
	const WQDKPXSound* admitted = containerAt(any, folder + "/nofamily.kpxsound");
	ASSERT_NE(admitted, nullptr);
	EXPECT_TRUE(admitted->isLegacy());
	EXPECT_EQ(admitted->getLocationWord(), "");
}

TEST_F(LibraryScanTest, AnUnsafeLocationWordIsRefusedButTheContainerStays)
{
	// Without a family the container would be left out if the refused word made it a legacy
	// one; its entries beside the location entry are still read.
	std::string folder = root + "/given";
	const char* words[] = {"a/b", "../../etc"};
	for(uint8 n = 0; n < 2; n++)
	{
		// Each of the two gets its own GUID and library name, so neither is marked as a copy of
		// the other.
		ScanContainer unsafe = scanSpec(uint8(n + 1), "Unsafe " + std::to_string(n));
		unsafe.shortFamily = "Nobody";
		unsafe.locationWord = words[n];
		// The permission serves as the proof, checked below, that reading the container went on
		// after the refused word.
		unsafe.permissions = "DenyMove";
		ASSERT_TRUE(writeScanContainer(folder + "/unsafe" + std::to_string(n) + ".kpxsound", unsafe));
	}

	WQDState state;
	EXPECT_EQ(scanFolder(state, folder), "");
	std::string log = readFile(WQD::logFilePath());
	for(int n = 0; n < 2; n++)
	{
		std::string path = folder + "/unsafe" + std::to_string(n) + ".kpxsound";
		const WQDKPXSound* container = containerAt(state, path);
		ASSERT_NE(container, nullptr) << words[n];
		EXPECT_FALSE(container->isLegacy());
		EXPECT_EQ(container->getLocationWord(), "");
		EXPECT_TRUE(container->getDenyMove());
		EXPECT_NE(log.find("location word refused (not a folder name) in '" + path + "'"), std::string::npos) << log;
	}
	EXPECT_EQ(log.find("../"), std::string::npos) << "the refused word itself is not logged";
}

TEST_F(LibraryScanTest, AnUnreadableContainerAsksForPermissions)
{
	std::string folder = root + "/given";
	ASSERT_TRUE(writeScanContainer(folder + "/locked.kpxsound", ScanContainer()));
	::chmod((folder + "/locked.kpxsound").c_str(), 0);
	::chmod(folder.c_str(), 0755);
	// The folder can be listed and the file has no mode bits, so the scan finds the name and fails
	// at the opening. That is the failure this text belongs to.
	std::string expected = "'" + folder + "/locked.kpxsound' could not be opened.\nPlease check file permissions and retry.\n";
	if(::geteuid() != 0)
	{
		WQDState state;
		EXPECT_EQ(scanFolder(state, folder), expected);
		return;
	}
	// Root reads any mode: the scan runs as another user.
	int status = runUnprivileged([&] {
		// The state and the error text are made inside the call that runs as the other user, and
		// the outcome comes back as a number: 0 when the text is the expected one, 1 for anything
		// else.
		WQDState state;
		std::string errors;
		state.scanPathLocked(Core::URI(folder), false, nullptr, &errors);
		return errors == expected ? 0 : 1;
	});
	EXPECT_EQ(status, 0);
}

// Only a file the permissions keep closed is said to need them: one gone between the listing
// and its opening is named with what the system answered.
TEST_F(LibraryScanTest, AContainerGoneBeforeItIsOpenedIsNamedWithItsCause)
{
	const std::string gone = root + "/given/gone.kpxsound";
	ASSERT_TRUE(writeScanContainer(gone, ScanContainer()));
	// The hook runs after the folder was listed and before the file is opened, which makes a race
	// that is otherwise down to luck happen on each run. It removes just this one path.
	WQDState::setBeforeScanOpenHook([gone](const std::string& path) {
		if(path == gone)
			::unlink(path.c_str());
	});
	WQDState state;
	std::string errors = scanFolder(state, root + "/given");
	// The hook is the class's and not the state's, so it would act on the scans of later tests if
	// it stayed.
	WQDState::setBeforeScanOpenHook(nullptr);
	EXPECT_EQ(errors, "'" + gone + "' could not be opened: No such file or directory\n");
}

TEST_F(LibraryScanTest, PermissionsAndShowAll)
{
	std::string folder = root + "/given";
	ScanContainer hidden;
	// The words stand in one run without separators and in lower case, and DENYREMOVE below is in
	// capitals: the words are found wherever they stand and in any case.
	hidden.permissions = "hidedenymove";
	ASSERT_TRUE(writeScanContainer(folder + "/hidden.kpxsound", hidden));
	ScanContainer removable;
	removable.guid = 2;
	removable.permissions = "DENYREMOVE";
	ASSERT_TRUE(writeScanContainer(folder + "/other.kpxsound", removable));

	struct Case
	{
		bool showAll;
		bool hidden;
	};
	for(const Case& test : {Case{false, true}, Case{true, false}})
	{
		// The switch is set before the scan that reads the containers. It lifts the hiding alone:
		// the checks below expect the denied move and the denied removal in both rounds.
		WQD::setShowAll(test.showAll);
		WQDState state;
		EXPECT_EQ(scanFolder(state, folder), "");
		const WQDKPXSound* first = containerAt(state, folder + "/hidden.kpxsound");
		const WQDKPXSound* second = containerAt(state, folder + "/other.kpxsound");
		ASSERT_TRUE(first && second);
		EXPECT_EQ(first->isHidden(), test.hidden);
		EXPECT_TRUE(first->getDenyMove());
		EXPECT_FALSE(first->getDenyRemove());
		EXPECT_FALSE(second->isHidden());
		EXPECT_TRUE(second->getDenyRemove());
		EXPECT_FALSE(second->getDenyMove());
	}
}

TEST_F(LibraryScanTest, ExtensionsAndLinksDecideWhatIsOpened)
{
	std::string folder = root + "/given";
	std::string outside = root + "/outside";
	ASSERT_TRUE(writeScanContainer(folder + "/plain.kpxsound", ScanContainer()));
	ScanContainer second;
	second.guid = 2;
	// An extension may have a letter before kpxsound and is still accepted. The one below has .bak
	// after it and is passed over, although kpxsound occurs in its name.
	ASSERT_TRUE(writeScanContainer(folder + "/prefixed.akpxsound", second));
	ScanContainer third;
	third.guid = 3;
	ASSERT_TRUE(writeScanContainer(folder + "/suffixed.kpxsound.bak", third));
	ASSERT_TRUE(writeScanContainer(outside + "/Target.kpxsound", scanSpec(4)));
	std::filesystem::create_directories(outside);
	// The link and its target lie in the same folder, so the walk meets the container twice. It
	// must be filed once, with the link in its list, whichever of the two the listing gives first.
	ASSERT_EQ(::symlink((folder + "/plain.kpxsound").c_str(), (folder + "/again.kpxsound").c_str()), 0);
	ASSERT_EQ(::symlink("../outside/Target.kpxsound", (folder + "/relative.kpxsound").c_str()), 0);
	ASSERT_EQ(::symlink((outside + "/gone.QZB").c_str(), (folder + "/bank link.qzb").c_str()), 0);
	ASSERT_EQ(::symlink((outside + "/gone.kpxsound").c_str(), (folder + "/gone.kpxsound").c_str()), 0);
	ASSERT_EQ(::symlink((outside + "/gone.txt").c_str(), (folder + "/notes.txt").c_str()), 0);
	// A link to a folder is not followed into it.
	ASSERT_EQ(::symlink(outside.c_str(), (folder + "/folder link").c_str()), 0);

	WQDState state;
	EXPECT_EQ(scanFolder(state, folder), "");
	std::set<std::string> paths;
	for(const WQDKPXSound* container : allContainers(state))
		paths.insert(container->getFileLocation().getFilePath());
	// Three paths in all: the two containers that lie in the folder, and the one outside that the
	// relative link leads to, filed under its real path with the target's own spelling.
	EXPECT_EQ(paths, (std::set<std::string>{folder + "/plain.kpxsound", folder + "/prefixed.akpxsound",
	                                        outside + "/Target.kpxsound"}));
	const WQDKPXSound* plain = containerAt(state, folder + "/plain.kpxsound");
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(plain->getLinkLocations(), std::vector<Core::URI>{Core::URI(folder + "/again.kpxsound")});
	const WQDKPXSound* target = containerAt(state, outside + "/Target.kpxsound");
	ASSERT_NE(target, nullptr);
	EXPECT_EQ(target->getLinkLocations(), std::vector<Core::URI>{Core::URI(folder + "/relative.kpxsound")});

	// Dangling links are recorded once, bank-file ones (of any case) not at all; every other
	// extension counts.
	std::map<Core::URI, Core::URI> expectedBroken{
		{Core::URI(folder + "/gone.kpxsound"), Core::URI(outside + "/gone.kpxsound")},
		{Core::URI(folder + "/notes.txt"), Core::URI(outside + "/gone.txt")}};
	EXPECT_EQ(state.getBrokenLinks(), expectedBroken);
	// The second scan meets the same dangling links again, and the record must stay as it was.
	scanFolder(state, folder);
	EXPECT_EQ(state.getBrokenLinks(), expectedBroken);
}

// Each registration link the walk meets ends where the system's own resolution ends, however
// it gets there; a link that ends nowhere is recorded with its target as far as it was resolved.
TEST_F(LibraryScanTest, LinksEndWhereTheSystemResolvesThem)
{
	// Containers are filed under fully resolved paths. If the temporary folder itself lay behind a
	// link, paths built from the unresolved root would match none of them.
	std::string base = WQD::getRealPath(root);
	std::string folder = base + "/given";
	std::string content = base + "/content";
	std::filesystem::create_directories(folder);
	std::filesystem::create_directories(base + "/hop");
	std::filesystem::create_directories(base + "/deep");
	// A folder whose name looks like a container's. The last row of the table links to it and
	// expects neither a container nor a broken link.
	std::filesystem::create_directories(base + "/box.kpxsound");
	ASSERT_EQ(::symlink(content.c_str(), (base + "/linked").c_str()), 0);
	ASSERT_EQ(::symlink("../content", (base + "/deep/inner").c_str()), 0);
	for(int n = 1; n <= 9; n++)
		ASSERT_TRUE(writeScanContainer(content + "/c" + std::to_string(n) + ".kpxsound", scanSpec(uint8(n))));
	// A chain of ten links from the given folder, one more than is followed.
	for(int n = 1; n < 10; n++)
		ASSERT_EQ(::symlink(("chain" + std::to_string(n + 1)).c_str(), (base + "/hop/chain" + std::to_string(n)).c_str()), 0);
	ASSERT_EQ(::symlink((content + "/c9.kpxsound").c_str(), (base + "/hop/chain10").c_str()), 0);

	struct Case
	{
		const char* link;    // in the given folder
		std::string target;  // as the link holds it
		std::string found;   // the container's real path, empty for none
		std::string broken;  // the target recorded for a link that ends nowhere, empty for none
	};
	// Each row leads to a container of its own, so a container found must list exactly one link.
	// Of the twelve rows six find a container, five are recorded as broken, and the folder row is
	// neither. In the row up.kpxsound, taking ".." from the text turns base/deep/inner/../content
	// into base/deep/content, where nothing lies, though following the inner link first would have
	// ended at the real c5.
	const Case cases[] = {
	    {"absolute.kpxsound", content + "/c1.kpxsound", content + "/c1.kpxsound", ""},
	    {"relative.kpxsound", "../content/c2.kpxsound", content + "/c2.kpxsound", ""},
	    // A relative target of the second link counts from that link's folder.
	    {"twice.kpxsound", base + "/hop/middle.kpxsound", content + "/c3.kpxsound", ""},
	    {"via linked folder.kpxsound", base + "/linked/c4.kpxsound", content + "/c4.kpxsound", ""},
	    // ".." and "." are taken away from a target's text before anything is looked at: ".." after a
	    // linked folder leaves the link's folder, not the one it points to.
	    {"up.kpxsound", base + "/deep/inner/../content/c5.kpxsound", "", base + "/deep/content/c5.kpxsound"},
	    {"dot.kpxsound", content + "/./c6.kpxsound", content + "/c6.kpxsound", ""},
	    // The last link lies in a linked folder and counts from there.
	    {"last in linked.kpxsound", base + "/linked/alias.kpxsound", content + "/c7.kpxsound", ""},
	    // Past the ninth link the chain counts as ending nowhere, though its end is resolved.
	    {"chain.kpxsound", base + "/hop/chain1", "", content + "/c9.kpxsound"},
	    {"gone.kpxsound", content + "/none.kpxsound", "", content + "/none.kpxsound"},
	    {"nowhere.kpxsound", "../missing/x.kpxsound", "", base + "/missing/x.kpxsound"},
	    {"loop.kpxsound", base + "/hop/loop.kpxsound", "", base + "/hop/loop.kpxsound"},
	    {"folder.kpxsound", base + "/box.kpxsound/", "", ""},
	};
	ASSERT_EQ(::symlink("../content/c3.kpxsound", (base + "/hop/middle.kpxsound").c_str()), 0);
	// Reached as linked/alias.kpxsound, this bare name has to be looked up in the content folder,
	// where the link really lies.
	ASSERT_EQ(::symlink("c7.kpxsound", (content + "/alias.kpxsound").c_str()), 0);
	// The two links point at each other. The scan must come to an end, and the record holds the
	// first target.
	ASSERT_EQ(::symlink((folder + "/loop.kpxsound").c_str(), (base + "/hop/loop.kpxsound").c_str()), 0);
	for(const Case& item : cases)
		ASSERT_EQ(::symlink(item.target.c_str(), (folder + "/" + item.link).c_str()), 0) << item.link;

	WQDState state;
	EXPECT_EQ(scanFolder(state, folder), "");
	std::map<Core::URI, Core::URI> expectedBroken;
	size_t expectedContainers = 0;
	for(const Case& item : cases)
	{
		Core::URI link(folder + "/" + item.link);
		if(!item.broken.empty())
			expectedBroken.emplace(link, Core::URI(item.broken));
		// A row without a container adds nothing to the count, so a container filed for a broken
		// link would show in the total below.
		if(item.found.empty())
			continue;
		expectedContainers++;
		const WQDKPXSound* container = containerAt(state, item.found);
		ASSERT_NE(container, nullptr) << item.link;
		EXPECT_EQ(container->getLinkLocations(), std::vector<Core::URI>{link}) << item.link;
	}
	EXPECT_EQ(allContainers(state).size(), expectedContainers);
	EXPECT_EQ(state.getBrokenLinks(), expectedBroken);

	// What one walk learnt of a folder does not outlive it.
	std::string other = base + "/other";
	// The same link text now has to end at another file. If the resolution of the linked folder
	// were kept beyond one walk, the second scan would still find c4 in the content folder.
	ASSERT_TRUE(writeScanContainer(other + "/c4.kpxsound", scanSpec(40)));
	ASSERT_EQ(::unlink((base + "/linked").c_str()), 0);
	ASSERT_EQ(::symlink(other.c_str(), (base + "/linked").c_str()), 0);
	WQDState again;
	EXPECT_EQ(scanFolder(again, folder), "");
	EXPECT_NE(containerAt(again, other + "/c4.kpxsound"), nullptr);
	EXPECT_EQ(containerAt(again, content + "/c4.kpxsound"), nullptr);
}

// A registration link is followed to its container whole, however long its target text (up to
// the longest the system stores), and the container is filed and listed there: none is left out.
TEST_F(LibraryScanTest, LinksToContainersAsDeepAsTheSystemAllowsAreFollowedAndListed)
{
	const std::string base = WQD::getRealPath(root);
	const std::string registrations = local + "/KPX Sound/KPX Sound - Maker";
	std::filesystem::create_directories(registrations);
	// PATH_MAX counts the closing zero, so PATH_MAX - 1 bytes is the longest path that can be
	// handed to the system. The other lengths lie on both sides of 1024 and well beyond it.
	const size_t lengths[] = {1000, 1022, 1023, 1024, 1030, 1100, 4000, PATH_MAX - 1};
	std::vector<std::string> targets;
	for(size_t bytes : lengths)
	{
		// The length is part of the name, which keeps the eight links in the one registration
		// folder apart.
		const std::string name = "LO_" + std::to_string(bytes) + ".kpxsound";
		const std::string target = Testing::pathOfLength(base + "/deep" + std::to_string(bytes), bytes, name);
		ASSERT_EQ(target.size(), bytes);
		ASSERT_TRUE(writeScanContainer(target, scanSpec(uint8(targets.size() + 1))));
		ASSERT_EQ(::symlink(target.c_str(), (registrations + "/" + name).c_str()), 0);
		targets.push_back(target);
	}
	WQDState state;
	{
		// The scanner lives in a block of its own, so its thread is joined before the model is
		// read.
		WQDStateScanner scanner(&state);
		scanner.start();
		scanner.waitForEnd();
	}
	EXPECT_EQ(allContainers(state).size(), targets.size());
	for(const std::string& target : targets)
	{
		const WQDKPXSound* container = containerAt(state, target);
		ASSERT_NE(container, nullptr) << target.size();
		EXPECT_EQ(container->getLinkLocations().size(), 1u) << target.size();
	}
	EXPECT_TRUE(state.getBrokenLinks().empty());
	FMemoryStream list;
	WQD::logInstalledRodarid(&list, state, 0);
	// The text is built from the stream's data and size together, without relying on a closing
	// zero.
	const std::string text(reinterpret_cast<const char*>(list.getData()), size_t(list.getSize()));
	for(const std::string& target : targets)
		EXPECT_NE(text.find("\"" + target + "\""), std::string::npos) << target.size() << "\n" << text.substr(0, 2000);
}

// Content past the system's path limit is passed over with that cause, on one thread as on
// several, however its folder was listed: a folder nested past it, and a container whose own path
// is (in a folder of the most bytes the system takes, and one byte past it); the container beside
// them is filed.
TEST_F(LibraryScanTest, ContentPastTheSystemsLimitIsPassedOverWithItsCause)
{
	const std::string given = WQD::getRealPath(root) + "/given";
	ASSERT_TRUE(writeScanContainer(given + "/top.kpxsound", scanSpec(1)));
	const std::string full = Testing::pathOfLength(given + "/full", PATH_MAX - 1, "f");
	// The numbers meet at the limit: the folder has PATH_MAX - 11 bytes, and "/c.kpxsound" adds
	// 11, so the container's path has exactly PATH_MAX bytes, one more than the system takes.
	const std::string near = Testing::pathOfLength(given + "/near", PATH_MAX - 1 - 10, "n");
	for(const std::string& folder : {full, near})
		std::filesystem::create_directories(folder);
	const std::string deep = Testing::pathOfLength(given + "/deep", 5000, "c.kpxsound", false);
	const std::string inFull = full + "/c.kpxsound", pastByOne = near + "/c.kpxsound";
	ASSERT_EQ(pastByOne.size(), size_t(PATH_MAX));
	for(const std::string& path : {deep, inFull, pastByOne})
	{
		// The system opens no path of such a length, so each container is written under a short
		// name and then moved to its place.
		ASSERT_TRUE(writeScanContainer(root + "/written.kpxsound", scanSpec(2)));
		ASSERT_TRUE(Testing::renameToPathOfAnyLength(root + "/written.kpxsound", path)) << path.size();
	}
	// Builds the whole line as the state words it, with the length of the path in bytes, so the
	// checks also cover the numbers told.
	auto said = [](const char* kind, const std::string& path) {
		return std::string("The ") + kind + " '" + path + "' could not be read (its path has " + std::to_string(path.size()) +
		       " bytes, more than the " + std::to_string(PATH_MAX - 1) + " the system takes): the scan goes on without it.";
	};
	// The cut is at the first slash at or after position PATH_MAX, which gives the uppermost
	// folder on the way whose path is too long. The walk stops at that one, so it is the one
	// named, and nothing below it is.
	const std::string deepFolder = deep.substr(0, deep.find('/', PATH_MAX));
	for(int32 threads : {1, 4})
	{
		SCOPED_TRACE(std::to_string(threads) + " threads");
		WQDState::setScanThreads(threads);
		WQDState state;
		EXPECT_EQ(scanFolder(state, given), "");
		// The thread count is the class's setting. It is put back right after the scan, before a
		// check could end the round.
		WQDState::setScanThreads(0);
		EXPECT_EQ(allContainers(state).size(), 1u);
		EXPECT_NE(containerAt(state, given + "/top.kpxsound"), nullptr);
		// With four threads the order in which folders are passed over isn't fixed, so the lines
		// are compared as a set.
		std::set<std::string> passedOver(state.getUnreadFolders().begin(), state.getUnreadFolders().end());
		EXPECT_EQ(passedOver, (std::set<std::string>{said("folder", deepFolder), said("container", inFull), said("container", pastByOne)}));
	}
}

// A file is filed under the location its listed name reads as; where that reading differs from
// the name (signs that a location text decodes), the file opened must still be the one that lies
// there, never the listed one under another's location.
TEST_F(LibraryScanTest, EveryFiledContainerIsTheFileAtItsLocation)
{
	std::string folder = root + "/given";
	std::map<std::string, uint8> written;
	for(const char* name : {"100%25 sure.kpxsound", "100% sure.kpxsound", "a%2Fb.kpxsound", "b.kpxsound",
	                        "back\\slash.kpxsound", "slash.kpxsound", "q?x.kpxsound", "h#x.kpxsound"})
	{
		// The seeds run from 1 to 8 in the order of the names, so the GUID of a filed container
		// tells which file was really opened.
		uint8 seed = uint8(written.size() + 1);
		written[folder + "/" + name] = seed;
		ASSERT_TRUE(writeScanContainer(folder + "/" + name, scanSpec(seed)));
	}

	WQDState state;
	scanFolder(state, folder);
	std::vector<const WQDKPXSound*> filed = allContainers(state);
	// Which of the eight names are filed is left open, beyond there being at least three. What
	// counts is that a filed one holds the GUID written at its path: an a%2Fb.kpxsound listed
	// under the location of another file would fail below.
	EXPECT_GE(filed.size(), 3u);
	for(const WQDKPXSound* container : filed)
	{
		std::string path = container->getFileLocation().getFilePath();
		auto found = written.find(path);
		ASSERT_NE(found, written.end()) << path;
		EXPECT_EQ(container->getArchiveInfo().getGUID(), scanGUID(found->second)) << path;
	}
}

TEST_F(LibraryScanTest, ALinkToAPipeDoesNotStallTheScan)
{
	std::string folder = local + "/KPX Sound";
	ASSERT_TRUE(writeScanContainer(folder + "/a.kpxsound", ScanContainer()));
	std::string pipe = root + "/pipe";
	// Opening a pipe for reading waits until someone opens it for writing, and no one does here.
	// The link to /dev/zero below is the other trap: reading it comes to no end.
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
	ASSERT_EQ(::symlink(pipe.c_str(), (folder + "/x.kpxsound").c_str()), 0);
	ASSERT_EQ(::symlink("/dev/zero", (folder + "/zero.kpxsound").c_str()), 0);

	WQDState state;
	// The scan runs on the scanner's own thread, so that a stall shows as a wait that ran out and
	// doesn't hang the test itself.
	WQDStateScanner scanner(&state);
	ASSERT_TRUE(scanner.start());
	bool finished = StateWait::waitUntil([&] { return !scanner.isRunning(); });
	if(!finished)
	{
		// Release a scan stuck on the pipe so that the test can end.
		int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
		// Opened without blocking, the writing end can be had only while a reader waits at the
		// pipe. Opening it lets the stuck reader go on, and closing it gives the reader the end of
		// the file.
		if(writer >= 0)
			::close(writer);
	}
	EXPECT_TRUE(finished);
	EXPECT_EQ(allContainers(state).size(), 1u);
}

TEST_F(LibraryScanTest, DuplicatesWithAndWithoutPreferNewer)
{
	std::string folder = root + "/given";
	ScanContainer older;
	older.version = "1.0";
	// A copy of the older one, so both carry the same GUID and differ in the version alone.
	ScanContainer newer = older;
	newer.version = "1.1";
	ASSERT_TRUE(writeScanContainer(folder + "/a/first.kpxsound", older));
	ASSERT_TRUE(writeScanContainer(folder + "/b/second.kpxsound", newer));
	ASSERT_TRUE(writeScanContainer(folder + "/c/third.kpxsound", older));
	std::string first = folder + "/a/first.kpxsound";
	std::string secondPath = folder + "/b/second.kpxsound";
	std::string thirdPath = folder + "/c/third.kpxsound";

	// Without prefer-newer every copy is filed; the first copy gets its own line once.
	{
		WQDState state;
		// One scan for each folder fixes the order first, second, third. In a single walk the
		// order would depend on the listing of the folders.
		for(const std::string& path : {first, secondPath, thirdPath})
			scanFolder(state, path.substr(0, path.rfind('/')));
		const WQDKPXSound* a = containerAt(state, first);
		const WQDKPXSound* b = containerAt(state, secondPath);
		const WQDKPXSound* c = containerAt(state, thirdPath);
		ASSERT_TRUE(a && b && c);
		EXPECT_EQ(a->getDuplicateText(), "'" + first + "' has duplicates.");
		EXPECT_EQ(b->getDuplicateText(), "'" + secondPath + "' has duplicates.");
		EXPECT_EQ(c->getDuplicateText(), "'" + thirdPath + "' has duplicates.");
		EXPECT_TRUE(a->getLibrary()->hasIssues());
	}
	// With prefer-newer a newer version supersedes, an older or equal one is dropped.
	{
		WQDState state;
		scanFolder(state, folder + "/a", true);
		scanFolder(state, folder + "/b", true);
		scanFolder(state, folder + "/c", true);
		const WQDKPXSound* a = containerAt(state, first);
		const WQDKPXSound* b = containerAt(state, secondPath);
		ASSERT_TRUE(a && b);
		// The superseded container stays in the model, and a size of zero is what marks it. The
		// third file is older than the second and is not filed at all.
		EXPECT_EQ(a->getFileSize(), 0);
		EXPECT_GT(b->getFileSize(), 0);
		EXPECT_EQ(b->getDuplicateText(), "");
		EXPECT_EQ(containerAt(state, thirdPath), nullptr);
		// Both entries carry this GUID, and the lookup must give the one that still counts.
		EXPECT_EQ(state.findKPXSoundByGUID(scanGUID(1)), b);
	}
}

TEST_F(LibraryScanTest, BrokenContentSetMembership)
{
	// The library is made by name; its content set is learnt afterwards (as the window's guess
	// does), so a later container filed by the same name no longer shares it.
	std::string folder = root + "/given";
	ScanContainer legacy = scanSpec(3);
	legacy.location = false;
	struct Case
	{
		const char* name;
		std::vector<ScanContainer> before;
		ScanContainer last;
		bool learnSet;
		bool broken;
	};
	const Case cases[] = {
		{"set learnt later", {scanSpec(1)}, scanSpec(2), true, true},
		{"same set", {scanSpec(1)}, scanSpec(2), false, false},
		{"library holds a legacy container", {scanSpec(1), legacy}, scanSpec(2), true, false},
		{"the new container is legacy", {scanSpec(1)}, legacy, true, false},
	};
	// A set that none of the containers names, so once the library has learnt it, it differs from
	// the set of all that are filed there.
	const FUID learnt = scanGUID(0xB2);
	for(const Case& test : cases)
	{
		// Each case starts with no files and a new state, as the cases use the same folder names
		// again.
		std::filesystem::remove_all(folder);
		WQDState state;
		for(size_t i = 0; i < test.before.size(); i++)
		{
			// The files are all named c.kpxsound and lie in numbered folders of their own.
			// Scanning these one by one gives the library its containers in the order of the list.
			ASSERT_TRUE(writeScanContainer(folder + "/" + std::to_string(i) + "/c.kpxsound", test.before[i]));
			scanFolder(state, folder + "/" + std::to_string(i));
		}
		WQDLibrary* library = state.findLibraryByName("Strings");
		ASSERT_NE(library, nullptr) << test.name;
		if(test.learnSet)
			library->setRodaridSetID(learnt);
		ASSERT_TRUE(writeScanContainer(folder + "/last/c.kpxsound", test.last));
		scanFolder(state, folder + "/last");
		const WQDKPXSound* last = containerAt(state, folder + "/last/c.kpxsound");
		ASSERT_NE(last, nullptr) << test.name;
		EXPECT_EQ(last->getLibrary(), library) << test.name;
		// Only the first case is broken: the library has a set, the new container names none, and
		// neither it nor one filed before is legacy. A single legacy container on either side is
		// enough to keep the line away.
		EXPECT_EQ(last->getDuplicateText(), test.broken ? "'" + folder + "/last/c.kpxsound' is broken." : "") << test.name;
		// The conflict is told by whether the set was learnt and doesn't depend on legacy
		// containers. The answer is the same for the learnt set and for the empty one.
		EXPECT_EQ(state.hasConflictingRodaridSetID(learnt), test.learnSet) << test.name;
		EXPECT_EQ(state.hasConflictingRodaridSetID(FUID()), test.learnSet) << test.name;
	}
}

TEST_F(LibraryScanTest, RegistrationsThatAreNotOptimized)
{
	std::string folder = root + "/given";
	std::string content = root + "/content/a.kpxsound";
	ASSERT_TRUE(writeScanContainer(content, ScanContainer()));
	std::filesystem::create_directories(folder);
	ASSERT_EQ(::symlink(content.c_str(), (folder + "/a.kpxsound").c_str()), 0);

	// A link listed as misplaced gets the line with its final period when it makes the
	// container, without when it finds the container again.
	WQDState state;
	// The entry is planted before the scan, because the line is written when the scan meets the
	// link and finds it listed here.
	state.getMisplacedLinks()[Core::URI(folder + "/a.kpxsound")] = Core::URI(root + "/preferred/a.kpxsound");
	scanFolder(state, folder);
	const WQDKPXSound* container = containerAt(state, content);
	ASSERT_NE(container, nullptr);
	EXPECT_EQ(container->getMisplacedText(), "Registration of '" + content + "' is not optimized.");
	scanFolder(state, folder);
	// The second line is added to the first and does not replace it. The first names where the
	// container lies, the second the preferred place.
	EXPECT_EQ(container->getMisplacedText(), "Registration of '" + content + "' is not optimized.\nRegistration of '" +
	                                             root + "/preferred/a.kpxsound' is not optimized");
	EXPECT_EQ(container->getIssuesText(), container->getMisplacedText());
}

TEST_F(LibraryScanTest, AFileFiledAgainUnderAnotherKeyRetiresTheOldEntry)
{
	std::string folder = root + "/given";
	ScanContainer first = scanSpec(1, "Strings", hexOf(scanGUID(0xA1)));
	ASSERT_TRUE(writeScanContainer(folder + "/c.kpxsound", first));
	WQDState state;
	scanFolder(state, folder);
	const WQDKPXSound* old = containerAt(state, folder + "/c.kpxsound");
	ASSERT_NE(old, nullptr);
	// Taken now, since the checks below are about the library that the file has left.
	WQDLibrary* oldLibrary = old->getLibrary();

	// The same file now names another content set: it moves to that library.
	ScanContainer changed = first;
	// The GUID stays and the set changes. The set decides the library, so the same file gets
	// another key, and its entry under the old one has to go.
	changed.setId = hexOf(scanGUID(0xB2));
	ASSERT_TRUE(writeScanContainer(folder + "/c.kpxsound", changed));
	scanFolder(state, folder);
	const WQDKPXSound* current = containerAt(state, folder + "/c.kpxsound");
	ASSERT_NE(current, nullptr);
	EXPECT_NE(current->getLibrary(), oldLibrary);
	EXPECT_EQ(oldLibrary->getKPXSoundCount(), 0);
	ASSERT_EQ(oldLibrary->getRetiredKPXSounds().size(), 1u);
	// The old object is kept by its library and not destroyed, so a pointer someone took before
	// the second scan, such as old here, can still be read.
	EXPECT_EQ(oldLibrary->getRetiredKPXSounds()[0].get(), old);
	EXPECT_EQ(old->getFileLocation().getFilePath(), folder + "/c.kpxsound") << "still whole";
	// The path is the same for both entries, so the file is not counted as a copy of itself.
	EXPECT_TRUE(current->getDuplicateText().empty());
}

TEST_F(LibraryScanTest, FeedbackNamesEachNewContainer)
{
	std::string folder = root + "/given";
	ASSERT_TRUE(writeScanContainer(folder + "/Grand Piano.kpxsound", ScanContainer()));
	RecordingFeedback feedback;
	WQDState state;
	scanFolder(state, folder, false, &feedback);
	scanFolder(state, folder, false, &feedback);
	// Two scans give a single line: the second finds the container already filed and says nothing.
	// The text is the file name without its extension.
	EXPECT_EQ(feedback.lines, std::vector<std::string>{"Found: Grand Piano"});
}

TEST_F(LibraryScanTest, LegacyContainersTakeTheirNamesFromTheRules)
{
	std::string folder = root + "/given";
	ScanContainer legacy;
	legacy.location = false;
	legacy.library = "Old Family";
	legacy.manufacturer = "Quillmark Media GmbH";
	ASSERT_TRUE(writeScanContainer(folder + "/old.kpxsound", legacy));
	WQDState state;
	EXPECT_EQ(scanFolder(state, folder), "");
	const WQDKPXSound* container = containerAt(state, folder + "/old.kpxsound");
	ASSERT_NE(container, nullptr);
	EXPECT_TRUE(container->isLegacy());
	EXPECT_EQ(container->getLibrary()->getName(), "Old Family");
	// The maker's name in the model is not the one written in the container but the one the rules
	// give for it, while the library keeps its long family name.
	EXPECT_EQ(container->getLibrary()->getManufacturer()->getName(), "Quillmark");
	EXPECT_EQ(container->getLibrary()->getFamilyIndex(), 0);
	EXPECT_EQ(container->getLocationWord(), "") << "browseable archives keep no family word";
}

TEST_F(LibraryScanTest, ScannerThreadIsNamedAndStartCancelsTheRunningScan)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 6;
	options.containersPerLibrary = 4;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));

	WQDState state;
	WQDStateScanner scanner(&state);
	// A scanner that has not been started counts as cancelled, and a start takes that back.
	EXPECT_TRUE(scanner.isCancelled());
	EXPECT_FALSE(scanner.isRunning());
	{
		// Holding the model lock keeps the scan at its first insertion.
		WQDState::ModelGuard guard = state.lockModel();
		ASSERT_TRUE(scanner.start());
		EXPECT_TRUE(scanner.isRunning());
		EXPECT_FALSE(scanner.isCancelled());
		// The scan can't end while this block holds the lock, so the thread is sure to be there to
		// be found. Both waits allow for the time it needs to get going.
		EXPECT_TRUE(StateWait::waitUntil([] { return someThreadNamed("KPXSoundScanner"); }));
		EXPECT_TRUE(StateWait::waitUntil([&] { return state.getProgress() != nullptr; }));
	}
	// A second start cancels and joins the first.
	ASSERT_TRUE(scanner.start());
	// The block above had to end before the second start: that start joins the first scan, which
	// may be waiting for the model lock, and with the lock still held here neither could go on.
	ASSERT_TRUE(StateWait::waitUntil([&] { return !scanner.isRunning(); }));
	EXPECT_EQ(state.getProgress(), nullptr);

	std::vector<WQDKPXSound*> reported;
	scanner.takeReportedItems(reported);
	std::set<WQDKPXSound*> distinct(reported.begin(), reported.end());
	// The first scan may have filed some containers before it was cancelled. The second meets them
	// again and must not report them once more, so the reports of both add up to the number of
	// containers.
	EXPECT_EQ(reported.size(), tree.containers.size()) << "each container reported once";
	EXPECT_EQ(distinct.size(), reported.size());
	EXPECT_EQ(allContainers(state).size(), tree.containers.size());
	// Taking the reports empties the scanner's list, and the vector handed in is replaced, not
	// added to.
	scanner.takeReportedItems(reported);
	EXPECT_TRUE(reported.empty());
}

TEST_F(LibraryScanTest, DestroyingARunningScannerJoinsIt)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 4;
	options.containersPerLibrary = 5;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState state;
	{
		// The inner block destroys the scanner while the state still lives. Its thread works on
		// the state, so the state has to be the one that stays longer.
		WQDStateScanner scanner(&state);
		ASSERT_TRUE(scanner.start());
	}
	EXPECT_EQ(state.getProgress(), nullptr);
	// How far the scan came before it was cancelled is a matter of timing, so there is an upper
	// bound and no exact number.
	EXPECT_LE(allContainers(state).size(), tree.containers.size());
}

TEST_F(LibraryScanTest, WaitingForTheEndLetsTheScanFinish)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 4;
	options.containersPerLibrary = 5;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState state;
	WQDStateScanner scanner(&state);
	// With no thread to wait for, the call must return at once.
	scanner.waitForEnd(); // none runs yet
	ASSERT_TRUE(scanner.start());
	scanner.waitForEnd();
	EXPECT_FALSE(scanner.isRunning());
	EXPECT_EQ(state.getProgress(), nullptr);
	// This is where waiting differs from a second start and from the destructor, which both
	// cancel: here the scan has to file every container.
	EXPECT_EQ(allContainers(state).size(), tree.containers.size()) << "nothing was cancelled";
	// The scanner starts again after a wait.
	ASSERT_TRUE(scanner.start());
	scanner.waitForEnd();
	EXPECT_EQ(allContainers(state).size(), tree.containers.size());
}

TEST_F(LibraryScanTest, ScanningAModelThatIsBeingScannedDoesNothing)
{
	Fixtures::ContentTreeOptions options;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState state;
	WQDStateScanner scanner(&state);
	// Attaching a progress by hand makes the model count as being scanned, without a second thread
	// or any timing.
	ASSERT_TRUE(state.attachProgress(&scanner));
	state.scan(nullptr);
	EXPECT_TRUE(allContainers(state).empty());
	// Taken off before the scanner is destroyed at the end of the test, so the state isn't left
	// with a pointer to it.
	state.detachProgress(&scanner);
}

TEST_F(LibraryScanTest, ScanPathLockedWaitsForTheRunningScan)
{
	Fixtures::ContentTreeOptions options;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	std::string given = root + "/given";
	ScanContainer extra = scanSpec(0x77, "Extra");
	ASSERT_TRUE(writeScanContainer(given + "/extra.kpxsound", extra));

	WQDState state;
	WQDStateScanner scanner(&state);
	// Declared outside the block on purpose: the destructor of a future from std::async waits for
	// its task. If an ASSERT left the block with the future inside it, that wait would come with
	// the model lock still held, and the task could not end.
	std::future<void> locked;
	{
		WQDState::ModelGuard guard = state.lockModel();
		ASSERT_TRUE(scanner.start());
		// The call below must find a scan under way, so it is made only after the scan has
		// attached its progress.
		ASSERT_TRUE(StateWait::waitUntil([&] { return state.getProgress() != nullptr; }));
		locked = std::async(std::launch::async, [&] { state.scanPathLocked(Core::URI(given), false, nullptr, nullptr); });
		// The scan is held up at the model lock, so the call has to be still waiting after this
		// time. It goes on once the block gives the lock back.
		EXPECT_EQ(locked.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
	}
	locked.wait();
	ASSERT_TRUE(StateWait::waitUntil([&] { return !scanner.isRunning(); }));
	// All containers of the tree and the extra one: the waiting call neither cancelled the scan
	// nor was lost.
	EXPECT_EQ(allContainers(state).size(), tree.containers.size() + 1);
}

TEST_F(LibraryScanTest, AReaderWalksTheModelWhileTheScanInserts)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 8;
	options.containersPerLibrary = 4;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState state;
	WQDStateScanner scanner(&state);
	ASSERT_TRUE(scanner.start());
	// Each walk holds the model lock from its first library to its last, so one count belongs to
	// one state of the model. The lock is free between two walks, which lets the scan go on.
	auto walk = [&] {
		size_t count = 0;
		WQDState::ModelGuard guard = state.lockModel();
		for(const auto& [name, maker] : state.getManufacturers())
			for(const auto& [key, library] : maker->getLibraries())
			{
				count += size_t(library->getKPXSoundCount());
				EXPECT_FALSE(library->getName().empty());
			}
		return count;
	};
	size_t seen = 0;
	while(scanner.isRunning())
	{
		size_t now = walk();
		EXPECT_GE(now, seen) << "the model only grows";
		seen = now;
	}
	// Containers can be filed between the last walk of the loop and the end of the scan, so the
	// full number is counted once more after it.
	seen = walk();
	EXPECT_EQ(seen, tree.containers.size());
}

TEST_F(LibraryScanTest, GeneratedCopiesAreMarkedAsDuplicates)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 2;
	options.containersPerLibrary = 3;
	options.duplicates = 2;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState state;
	state.scan(nullptr);

	for(int k = 0; k < 3; k++)
	{
		const WQDKPXSound* original = containerAt(state, tree.containers[size_t(k)].path);
		ASSERT_NE(original, nullptr);
		// Two copies were asked for, and the generator makes them of the first two containers. The
		// third, at index 2, has no copy and must carry no line.
		bool copied = k < 2;
		EXPECT_EQ(original->getDuplicateText(), copied ? "'" + tree.containers[size_t(k)].path + "' has duplicates." : "") << k;
	}
	for(const std::string& copy : tree.duplicates)
	{
		const WQDKPXSound* container = containerAt(state, copy);
		ASSERT_NE(container, nullptr);
		// The line stands on both sides, at the copy and at its original, each with its own path.
		EXPECT_EQ(container->getDuplicateText(), "'" + copy + "' has duplicates.");
		EXPECT_EQ(container->getLibrary(), containerAt(state, tree.containers[0].path)->getLibrary()) << "same content set";
	}
	EXPECT_TRUE(containerAt(state, tree.containers[0].path)->getLibrary()->hasIssues());
}

// On this system every byte but "/" and the zero byte is a name character: containers whose
// names or folders hold backslashes, quotes, a line feed, letters outside ASCII or spaces are
// scanned where they lie, in the content folders and in a given folder alike.
TEST_F(LibraryScanTest, EveryByteButTheSlashIsANameCharacter)
{
	const std::string names[] = {
	    "back\\slash.kpxsound", "\\leading.kpxsound", "trailing\\.kpxsound", "two \\\\ in a row.kpxsound",
	    "Back\\slash Maker/inside.kpxsound", "a\\b\\c/d\\e.kpxsound", "quote \"double\" 'single'.kpxsound",
	    "line\nfeed.kpxsound", "\xCE\xA9mega \xE6\x97\xA5.kpxsound", " spaced  out .kpxsound",
	};
	std::vector<std::string> paths;
	// The counter runs on through both folders, so the 20 containers have 20 GUIDs and none is
	// marked as a copy.
	uint8 guid = 0x21;
	for(const std::string& folder : {local + "/Odd", root + "/given"})
		for(const std::string& name : names)
		{
			paths.push_back(folder + "/" + name);
			ASSERT_TRUE(writeScanContainer(paths.back(), scanSpec(guid++, "Odd")));
		}
	WQDState state;
	// The plain scan covers the odd names below the content folder, and the one after it the same
	// names in the given folder, both into one model.
	state.scan(nullptr);
	EXPECT_EQ(scanFolder(state, root + "/given"), "");
	for(const std::string& path : paths)
		EXPECT_NE(containerAt(state, path), nullptr) << path;
	EXPECT_EQ(allContainers(state).size(), paths.size());
}

// A name is its bytes: percent signs are no escapes, and a name that is no UTF-8 is scanned as
// it lies, in a folder found and in one given.
TEST_F(LibraryScanTest, NamesWithPercentSignsOrNoUTF8AreScannedAsTheyLie)
{
	const std::string names[] = {
	    "pct%41/%41.kpxsound", "pct%41/a%2Fb.kpxsound", "pct%41/x%20y.kpxsound", "100% Drums/kit.kpxsound",
	    "%2e%2e%2Fvictim%2Fv_0000.kpxsound", "bad\xff\xfe.kpxsound", "caf\xe9/n\xe4me.kpxsound", "%ZZ%.kpxsound",
	};
	std::vector<std::string> paths;
	// The 16 containers get the GUIDs 0x41 to 0x50, clear of the two used for the victims below.
	uint8 guid = 0x41;
	for(const std::string& folder : {local + "/Odd", root + "/given"})
		for(const std::string& name : names)
		{
			paths.push_back(folder + "/" + name);
			ASSERT_TRUE(writeScanContainer(paths.back(), scanSpec(guid++, "Odd")));
		}
	// What the decoded names would name.
	ASSERT_TRUE(writeScanContainer(root + "/victim/v_0000.kpxsound", scanSpec(0x7f, "Victim")));
	// Decoded, %2e%2e%2Fvictim%2Fv_0000.kpxsound reads ../victim/v_0000.kpxsound. From root/given
	// that is the file above, from the Odd folder it is this one, so both exist for a wrong
	// reading to find.
	ASSERT_TRUE(writeScanContainer(local + "/victim/v_0000.kpxsound", scanSpec(0x7e, "Victim")));
	WQDState state;
	state.scan(nullptr);
	std::string errors;
	state.scanPathLocked(Core::URI::fromPath(root + "/given"), false, nullptr, &errors);
	EXPECT_EQ(errors, "");
	for(const std::string& path : paths)
		EXPECT_NE(containerAt(state, path), nullptr) << path;
	// The one extra is the victim inside the content folder, which the plain scan reaches by its
	// own walk.
	EXPECT_EQ(allContainers(state).size(), paths.size() + 1) << "the victim below the local folder is its own";
	// No scanned folder holds this file, so it could be filed only if a percent name had been
	// decoded.
	EXPECT_EQ(containerAt(state, root + "/victim/v_0000.kpxsound"), nullptr);
}
