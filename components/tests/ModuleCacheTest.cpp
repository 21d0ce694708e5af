/*
 * Exercises how a component registry scans folders for plug-in bundles, stores what it learned in
 * an XML cache and restores modules from that cache. The fixture points HOME at a temporary
 * folder, so the cache file lands there and a fresh registry over the same HOME behaves like the
 * next run of a program. Tests put a bundle below the scanned folder, scan, and then compare the
 * returned module count with the number of times the plug-in's entry point ran. That entry count
 * is what tells a real load from a restore. Cache, environment variables and the record of failed
 * modules outlive a single registry, so the order of scans inside a test matters.
 */
#include "ChildProcess.h"
#include "PluginTestSupport.h"

#include "components/FComponentRegistry.h"
#include "components/FDefaultPool.h"
#include "components/FModule.h"
#include "components/FPluginComponent.h"
#include "core/System.h"
#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace Quillmark;
namespace fs = std::filesystem;

namespace {

constexpr const char8* kCategory = "Test Plugin";

// The last word is index + 1, so wideId(0) ends in 1 and wideId(1) in 2. Those two are the classes
// of WidePlugin; the tests use higher indexes for ids that the plug-in does not have.
FUID wideId(uint32 index)
{
	return FUID(0xA1000000, 0x7E57C1A5, 0, index + 1);
}

void setModificationTime(const fs::path& path, time_t seconds)
{
	// The first entry is the access time, the second the modification time. Microseconds are 0, so
	// the value that modificationTime reads back is exactly the one set here.
	struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
	utimes(path.c_str(), times);
}

time_t modificationTime(const fs::path& path)
{
	struct stat info{};
	stat(path.c_str(), &info);
	return info.st_mtime;
}

// Replaces the whole Info.plist; a null version leaves the CFBundleVersion key out. The stream
// closes on return, so a caller can set the bundle's time afterwards and be sure that no later
// write follows.
void writeVersion(const fs::path& bundle, const char* version)
{
	std::ofstream plist(bundle / "Rodarids/Info.plist");
	plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
	if(version)
		plist << "\t<key>CFBundleVersion</key>\n\t<string>" << version << "</string>\n";
	plist << "</dict>\n</plist>\n";
}

// Gives each test its own home and scan folder and puts HOME back afterwards.
class ModuleCache : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The text is copied because the pointer from getenv need not survive the setenv below.
		if(const char* home = std::getenv("HOME"))
			savedHome = home;
		fs::create_directories(folder.path / "home");
		setenv("HOME", (folder.path / "home").c_str(), 1);
		// Has to follow the change of HOME: cacheFile() expects the preferences below the
		// temporary home.
		System::initAppFolders("ModuleCacheTest");
		fs::create_directories(folder.path / "scan");
	}
	void TearDown() override
	{
		setenv("HOME", savedHome.c_str(), 1);
		// Repeated once HOME is back, so later tests in this process do not keep using the
		// temporary home.
		System::initAppFolders("ModuleCacheTest");
	}

	// A new registry that scans the test folder; the number of modules added.
	int32 scan(FComponentRegistry*& registry)
	{
		// The caller owns the new registry and must release it. The old pointer is simply
		// overwritten, which is why tests release a registry before they scan into the same
		// variable again.
		registry = new FComponentRegistry;
		FNPath* where = new FNPath((folder.path / "scan").string(), FPath::kFolder);
		// Counts modules, not classes: WidePlugin holds two classes and still gives 1.
		int32 count = registry->scanFolder(where, nullptr);
		where->release();
		return count;
	}

	// The folder name must match the one passed to System::initAppFolders in SetUp.
	fs::path cacheFile() const { return folder.path / "home/Library/Preferences/ModuleCacheTest/Module Cache.xml"; }

	PluginTest::Folder folder;
	std::string savedHome;
};

} // namespace

// Follows one cache through two registries and a child process. The entry count goes 1 after the
// first scan, stays 1 after the second, becomes 2 when an instance is made and stays 2 after the
// child has run.
TEST_F(ModuleCache, FirstScanLoadsSecondRestoresFromTheCache)
{
	// The extra level "sub" is there for getModuleFolder, which gives the folder between the
	// scanned one and the bundle.
	fs::path bundle = folder.addBundle("WidePlugin", "scan/sub");
	FComponentRegistry* first = nullptr;
	EXPECT_EQ(scan(first), 1);
	EXPECT_EQ(folder.entries("WidePlugin"), 1);
	EXPECT_EQ(folder.exits("WidePlugin"), 1) << "a scan unloads at once";
	FComponentDescription* alpha = first->findDescription(wideId(0));
	ASSERT_NE(alpha, nullptr);
	EXPECT_EQ(alpha->getName(), u"WidePlugin Alpha");
	EXPECT_EQ(alpha->getModuleFolder(), u"sub");
	EXPECT_EQ(first->countModules(), 1);
	// The first registry is still alive here, so it is the scan that writes the file and not the
	// registry's end.
	ASSERT_TRUE(fs::exists(cacheFile()));
	std::ifstream written(cacheFile());
	// The parentheses around the first iterator are needed: without them the line would declare a
	// function named xml.
	std::string xml((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
	// Class groups are numbered from 00 with two digits, so 01 is the second class.
	EXPECT_NE(xml.find("Class 01 - Name"), std::string::npos);
	EXPECT_NE(xml.find("NumClasses"), std::string::npos);
	first->release();

	// A new registry trusts the cache and does not load the module.
	FComponentRegistry* second = nullptr;
	EXPECT_EQ(scan(second), 1);
	EXPECT_EQ(folder.entries("WidePlugin"), 1);
	// The name is written with a small w and b on purpose: a lookup by category and name ignores
	// case.
	FComponentDescription* beta = second->findDescription(kCategory, "widePlugin beta");
	ASSERT_NE(beta, nullptr);
	EXPECT_EQ(beta->getVersion(), u"2.0");
	EXPECT_EQ(beta->getVendor(), u"Beta Maker");
	EXPECT_EQ(beta->getUrl(), u"https://example.invalid");
	// Alpha has no vendor of its own and shows the factory's, while Beta keeps "Beta Maker". Both
	// must come through the cache unchanged.
	EXPECT_EQ(second->findDescription(wideId(0))->getVendor(), u"Test Vendor");
	EXPECT_TRUE(beta->hasSubCategory(u"fx", 2));
	EXPECT_EQ(beta->getArchitectures(nullptr), Architecture::kX86_64);

	// ... until something is made from it.
	FUnknown* made = second->createInstance(nullptr, wideId(0));
	ASSERT_NE(made, nullptr);
	// Making an instance is what loads a restored module, hence one entry more than after the
	// scan.
	EXPECT_EQ(folder.entries("WidePlugin"), 2);
	made->release();
	second->release();

	// A child process restores from the cache file as well.
	int status = ChildProcess::run(ChildProcess::ownProgram(), "ModuleCacheChild.RestoresWithoutLoading",
	                               {{"SW_MODULE_CACHE_CHILD", folder.path.string()}});
	EXPECT_EQ(status, 0);
	// The child logs to the load.log of this same folder, so a load there would have raised the
	// number to 3.
	EXPECT_EQ(folder.entries("WidePlugin"), 2);
}

// The body of the child process started by the test above. It does not use the fixture, which
// would set up a new home and with it an empty cache; in an ordinary run the variable is not set
// and the test is skipped.
TEST(ModuleCacheChild, RestoresWithoutLoading)
{
	const char* root = std::getenv("SW_MODULE_CACHE_CHILD");
	if(!root)
		GTEST_SKIP() << "run by ModuleCache.FirstScanLoadsSecondRestoresFromTheCache";
	fs::path base(root);
	setenv("HOME", (base / "home").c_str(), 1);
	// Must be set before the scan, so that an unwanted load shows up in the parent's entry count.
	setenv("SW_PLUGIN_LOG", (base / "load.log").c_str(), 1);
	System::initAppFolders("ModuleCacheTest");
	auto* registry = new FComponentRegistry;
	FNPath* where = new FNPath((base / "scan").string(), FPath::kFolder);
	EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
	where->release();
	EXPECT_NE(registry->findDescription(wideId(1)), nullptr);
	EXPECT_EQ(registry->countClasses(kCategory), 2);
	registry->release();
}

// The bundle's time and its version together decide whether a cached group is used. The entry
// counts run 1, 2 (new time), 2 (unchanged), 3 (new version), 3 (no version in the bundle).
TEST_F(ModuleCache, ATouchedBundleOrANewVersionIsScannedAgain)
{
	fs::path bundle = folder.addBundle("WidePlugin", "scan");
	FComponentRegistry* registry = nullptr;
	scan(registry);
	registry->release();
	ASSERT_EQ(folder.entries("WidePlugin"), 1);
	// Every later time is derived from this one, so the test does not depend on the clock while it
	// runs.
	time_t cached = modificationTime(bundle);

	// Ten whole seconds differ from the stored time even though fractions of a second are dropped.
	setModificationTime(bundle, cached + 10);
	scan(registry);
	registry->release();
	EXPECT_EQ(folder.entries("WidePlugin"), 2) << "touched";
	scan(registry);
	registry->release();
	EXPECT_EQ(folder.entries("WidePlugin"), 2) << "cached again";

	writeVersion(bundle, "2.0");
	// Sets the same time as in the step before, so the version is the only thing that differs from
	// the cached group.
	setModificationTime(bundle, cached + 10);
	scan(registry);
	registry->release();
	EXPECT_EQ(folder.entries("WidePlugin"), 3) << "new version, same time";

	// Without CFBundleVersion the time alone decides, whatever version was stored.
	writeVersion(bundle, nullptr);
	setModificationTime(bundle, cached + 10);
	scan(registry);
	EXPECT_EQ(folder.entries("WidePlugin"), 3);
	EXPECT_NE(registry->findDescription(wideId(0)), nullptr);
	registry->release();
}

// Three states that keep a cached group from being used, each seen as one more entry: a damaged
// group gives 2, a refused class name 3, and discardable classes 4 and 5.
TEST_F(ModuleCache, DamagedOrRefusedGroupsAreScannedAgain)
{
	fs::path bundle = folder.addBundle("WidePlugin", "scan");
	FComponentRegistry* registry = nullptr;
	scan(registry);
	FNPath* path = PluginTest::bundlePath(bundle);
	// Copied into a string of its own because the registry it came from is released on the next
	// line, while the key serves until the end of the test.
	std::string key = ComponentText::toUtf8(registry->getCacheDefaults(path).second.text16());
	registry->release();
	EXPECT_EQ(key, "Components/WidePlugin");

	// A class whose cached name is missing makes the whole group unusable.
	registry = new FComponentRegistry;
	// Changes the group in the pool of the registry that scans next. The removal has to come
	// before scanFolder, which reads the group to decide on restoring.
	FDefaults* group = registry->getCachePool()->getDefaults(key.c_str(), FModuleManager::kCacheVersion);
	ASSERT_TRUE(group->removeValue("Class 00 - Name"));
	// One path object serves all remaining scans of this test and is released at the end.
	FNPath* where = new FNPath((folder.path / "scan").string(), FPath::kFolder);
	EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
	EXPECT_EQ(folder.entries("WidePlugin"), 2);
	EXPECT_NE(registry->getCachePool()->getDefaults(key.c_str(), 1)->getString16("Class 00 - Name"), nullptr)
	    << "the group is written again";
	registry->release();

	// A refused name, too.
	registry = new FComponentRegistry;
	registry->addRefusedName(u"WidePlugin Beta");
	// The module still counts as added although one of its two classes is refused: Alpha is left.
	EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
	EXPECT_EQ(folder.entries("WidePlugin"), 3);
	registry->release();

	// A factory whose classes are discardable caches no classes and is loaded on every scan.
	setenv("SW_PLUGIN_FLAGS", "1", 1);
	// The new time makes the group from the scan before out of date, so the first pass loads the
	// bundle and meets the changed flags.
	setModificationTime(bundle, modificationTime(bundle) + 10);
	for(int scans = 1; scans <= 2; scans++)
	{
		registry = new FComponentRegistry;
		EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
		// Gives 4 after the first pass and 5 after the second. The second pass finds an unchanged
		// bundle and loads it all the same.
		EXPECT_EQ(folder.entries("WidePlugin"), 3 + scans);
		EXPECT_NE(registry->findDescription(wideId(0)), nullptr);
		group = registry->getCachePool()->getDefaults(key.c_str(), 1);
		// With -1 in place of a count the group says that it lists no classes, and so no "Class
		// 00" entries exist.
		EXPECT_EQ(group->getIntValue("NumClasses"), -1);
		EXPECT_FALSE(group->contains("Class 00 - CID"));
		registry->release();
	}
	// The variable holds for the whole process and would change the plug-in's flags in later
	// tests.
	unsetenv("SW_PLUGIN_FLAGS");
	where->release();
	path->release();
}

// Without an accepted category the module is loaded and refused, with one it is taken. The
// category must be added before the scan, as it is checked while the module is being looked at.
TEST_F(ModuleCache, FactoriesWithoutTheWideFlagNeedAcceptedCategories)
{
	folder.addBundle("NarrowPlugin", "scan");
	FComponentRegistry* registry = nullptr;
	EXPECT_EQ(scan(registry), 0);
	EXPECT_EQ(registry->countClasses("Test Narrow"), 0);
	registry->release();

	registry = new FComponentRegistry;
	registry->addAcceptedCategory("Test Narrow");
	FNPath* where = new FNPath((folder.path / "scan").string(), FPath::kFolder);
	// The refusal came from another registry in the same process. Had it been recorded like the
	// failure in the next test, this scan would return 0.
	EXPECT_EQ(registry->scanFolder(where, nullptr), 1) << "a refused module is not recorded as failed";
	FComponentDescription* alpha = registry->findDescription("Test Narrow", "NarrowPlugin Alpha");
	ASSERT_NE(alpha, nullptr);
	EXPECT_EQ(alpha->getVersion(), u"1.0") << "narrow records are widened";
	registry->release();
	// Kept as a base value, so that the check below measures just the load made by the last scan.
	int loads = folder.entries("NarrowPlugin");

	// Restoring such a module still loads it to check its categories.
	registry = new FComponentRegistry;
	registry->addAcceptedCategory("Test Narrow");
	EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
	EXPECT_EQ(folder.entries("NarrowPlugin"), loads + 1);
	registry->release();
	where->release();
}

// Two copies of one bundle carry the same class ids. The first copy lists both classes, so nothing
// is left to add from the second, and that counts as a failure.
TEST_F(ModuleCache, AModuleWhoseClassesAreAllSkippedCountsAsFailed)
{
	fs::path first = folder.addBundle("WidePlugin", "scan/a");
	fs::path second = folder.addBundle("WidePlugin", "scan/b");
	// Outside the root folder both get the key "Components/WidePlugin": a different time keeps
	// the second from being taken for the first.
	setModificationTime(second, modificationTime(first) + 5);
	// The same bundle through a link is one module.
	fs::create_symlink(folder.path / "scan/a/WidePlugin.bundle", folder.path / "scan/link.bundle");
	FComponentRegistry* registry = nullptr;
	// Three entries lie in the folder, yet one module is added: b brings no new class and the link
	// leads to the bundle in a.
	EXPECT_EQ(scan(registry), 1);
	EXPECT_EQ(registry->countModules(), 1);
	FNPath* path = PluginTest::bundlePath(second);
	// Asked without a registry, because the record of failed modules belongs to the process.
	EXPECT_TRUE(FComponentRegistry::isFailedModule(path));
	// Makes a module object without listing it; the test owns it and releases it after storeModule
	// has turned it down.
	FModuleBase* again = registry->createModule(path);
	EXPECT_FALSE(registry->storeModule(nullptr, again)) << "refused for the rest of the run";
	again->release();
	path->release();
	// Two and not four: the copy in b contributed nothing.
	EXPECT_EQ(registry->countClasses(kCategory), 2);
	registry->release();
}

TEST_F(ModuleCache, SnapshotsLieInTheBundlesResources)
{
	fs::path bundle = folder.addBundle("WidePlugin", "scan");
	// 32 hexadecimal digits and the closing zero.
	char8 id[33];
	wideId(1).toString(id);
	fs::create_directories(bundle / "Rodarids/Resources/Snapshots");
	// The file name is the class id followed by "_snapshot.png". Three letters are enough as
	// content, as the test compares just the path.
	std::ofstream(bundle / "Rodarids/Resources/Snapshots" / (std::string(id) + "_snapshot.png")) << "png";
	FComponentRegistry* registry = nullptr;
	scan(registry);
	FNPath* snapshot = registry->findDescription(wideId(1))->getSnapshotPath();
	ASSERT_NE(snapshot, nullptr);
	EXPECT_EQ(snapshot->getText8(), (bundle / "Rodarids/Resources/Snapshots" / (std::string(id) + "_snapshot.png")).string());
	snapshot->release();
	// A class without a picture gives null and not the path of a file that does not exist.
	EXPECT_EQ(registry->findDescription(wideId(0))->getSnapshotPath(), nullptr);

	// A file path whose folder is "x86_64-win" leads two levels further up.
	FNPath inner((bundle / "Contents/x86_64-win/WidePlugin.so").string(), FPath::kFile);
	// The file's folder is Contents/x86_64-win; two levels above it lies the bundle, and
	// Rodarids/Resources/Snapshots is then looked for there.
	FNPath* found = registry->getSnapshotFolder(&inner);
	ASSERT_NE(found, nullptr);
	std::string foundText = found->getPosixText();
	// A folder path may end in a slash, which the expected text does not have.
	if(foundText.back() == '/')
		foundText.pop_back();
	EXPECT_EQ(foundText, (bundle / "Rodarids/Resources/Snapshots").string());
	found->release();
	FNPath plain((folder.path / "scan").string(), FPath::kFolder);
	// A folder that is no bundle has no snapshot folder.
	EXPECT_EQ(registry->getSnapshotFolder(&plain), nullptr);
	registry->release();
}

namespace {

// Tells registerFactory a fixed module path and leaves the folder unanswered.
class PathProvider : public IPluginClassInfoProvider
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IPluginClassInfoProvider::iid || iid == FUnknown::iid)
		{
			*obj = static_cast<IPluginClassInfoProvider*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	// The object lives on the test's stack, so references are not counted and release deletes
	// nothing.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult reservedFirst() override { return ResultFalse; }
	tresult reservedSecond() override { return ResultFalse; }
	tresult getModulePath(const PClassInfoW*, char16* text, int32 size) override
	{
		PClassInfoW::copyText(text, size, u"/given/Path.bundle");
		return ResultOk;
	}
	tresult getModuleFolder(const PClassInfoW*, char16*, int32) override { return ResultFalse; }
};

} // namespace

TEST_F(ModuleCache, RegisterFactoryTakesTheClassesOfAListedModule)
{
	folder.addBundle("WidePlugin", "scan");
	FComponentRegistry* registry = nullptr;
	scan(registry);
	// The pointer is borrowed from the registry and is not released here.
	auto* module = static_cast<FModule*>(registry->getModule(0));
	// The scan left the module unloaded; true asks for it to be loaded now.
	IPluginFactory* factory = module->getFactory(true);
	ASSERT_NE(factory, nullptr);
	PathProvider provider;
	// A provider is no factory: its queryInterface knows no such interface, and the call answers
	// 2. Success is 0, as seen below.
	EXPECT_EQ(registry->registerFactory(&provider, nullptr), 2);
	// The scan has already listed both classes. They are taken out so that the ones found
	// afterwards come from registerFactory and carry the provider's path.
	registry->removeComponent(wideId(0));
	registry->removeComponent(wideId(1));
	EXPECT_EQ(registry->registerFactory(factory, &provider), 0);
	FNPath* given = registry->findDescription(wideId(0))->getModulePath();
	ASSERT_NE(given, nullptr);
	EXPECT_EQ(given->getText8(), "/given/Path.bundle");
	given->release();
	EXPECT_EQ(registry->countClasses(kCategory), 2);
	// The test loaded the module itself through getFactory(true) and unloads it while the registry
	// still holds it.
	module->unload();
	registry->release();
}

// Registers a module from a description alone. The bundle lies in "info" and is not scanned, and
// an entry count of 0 shows that its library stayed untouched.
TEST_F(ModuleCache, RegisterModuleInfoNeedsNoLoading)
{
	fs::path bundle = folder.addBundle("WidePlugin", "info");
	auto* registry = new FComponentRegistry;
	char8 id[33], further[33];
	wideId(0).toString(id);
	wideId(7).toString(further);
	ModuleInformation info;
	// A named string keeps the text behind c_str() alive for as long as info is used.
	std::string path = bundle.string();
	info.path = path.c_str();
	info.vendor = "Info Vendor";
	info.flags = PFactoryInfo::kWide;
	info.architectures = Architecture::kX86_64;
	ModuleClassEntry entry;
	entry.classId = id;
	entry.cardinality = 1;
	entry.category = kCategory;
	entry.name = "Described";
	entry.version = "3.0";
	// The second text is no id and is dropped, so one compatible class id remains.
	entry.furtherClassIds = {further, "not an id"};
	info.classes.push_back(entry);

	ModuleInformation broken = info;
	// One digit short of 32, which makes the whole description refused. The changes go into a
	// copy, so info itself stays usable.
	std::string shortId(id, 31);
	broken.classes[0].classId = shortId.c_str();
	EXPECT_FALSE(registry->registerModuleInfo(broken));
	broken = info;
	broken.classes[0].name = nullptr;
	EXPECT_FALSE(registry->registerModuleInfo(broken)) << "a class without a name";

	// An entry without a class id is passed over, whatever else it lacks.
	ModuleClassEntry empty;
	empty.classId = "00000000000000000000000000000000";
	info.classes.insert(info.classes.begin(), empty);
	EXPECT_TRUE(registry->registerModuleInfo(info));
	EXPECT_EQ(folder.entries("WidePlugin"), 0);
	FComponentDescription* described = registry->findDescription(wideId(0));
	ASSERT_NE(described, nullptr);
	EXPECT_EQ(described->getName(), u"Described");
	EXPECT_EQ(described->getVendor(), u"Info Vendor");
	ASSERT_EQ(described->getCompatibleClassIDs()->size(), 1u);
	FComponentRegistry::DescriptionList compatible;
	// The class is found through its further id, wideId(7), and not through its own, wideId(0).
	registry->findCompatible(compatible, kCategory, wideId(7));
	EXPECT_EQ(compatible.size(), 1u);
	EXPECT_FALSE(registry->registerModuleInfo(info)) << "a listed module";
	EXPECT_TRUE(registry->setModuleKeepLoaded(wideId(0), true));
	// No listed class has this id, so there is no module to keep loaded.
	EXPECT_FALSE(registry->setModuleKeepLoaded(wideId(9), true));
	registry->release();
}

namespace {

// Writes down the order of the registry's calls and answers acceptModule with a fixed value.
// Pointers are at most compared with null and are not kept.
struct ScanListener : ComponentRegistry::IListener
{
	std::vector<std::string> events;
	bool accept = true;
	void onComponentAdded(FComponentDescription*) override { events.push_back("added"); }
	void onComponentRemoved(FComponentDescription*) override { events.push_back("removed"); }
	void onModuleRestored(FModuleBase*) override { events.push_back("restored"); }
	void onModuleScanning(FModuleBase*) override { events.push_back("scanning"); }
	void onComponentRegistered(FModuleBase*, FComponentDescription* description) override
	{
		events.push_back(description ? "registered" : "registered nothing");
	}
	bool acceptModule(FPath* path) override
	{
		events.push_back(path ? "asked" : "asked without path");
		return accept;
	}
};

} // namespace

TEST_F(ModuleCache, ListenersFollowScansAndMayRefuseModules)
{
	folder.addBundle("WidePlugin", "scan");
	FNPath* where = new FNPath((folder.path / "scan").string(), FPath::kFolder);
	ScanListener listener;
	listener.accept = false;
	auto* registry = new FComponentRegistry;
	registry->addListener(&listener);
	EXPECT_EQ(registry->scanFolder(where, nullptr), 0);
	// The question comes before any loading: a refused module causes no further event and no
	// entry.
	EXPECT_EQ(listener.events, (std::vector<std::string>{"asked"}));
	EXPECT_EQ(folder.entries("WidePlugin"), 0);

	listener.accept = true;
	listener.events.clear();
	// The same registry asks again, so a listener's refusal holds for one scan.
	EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
	// One "scanning" for the module, then "added" before "registered" for each of its two classes.
	EXPECT_EQ(listener.events, (std::vector<std::string>{"asked", "scanning", "added", "registered", "added", "registered"}));
	registry->release();

	registry = new FComponentRegistry;
	registry->addListener(&listener);
	// Cleared after the first registry is released, so events from its end do not mix with the
	// next scan.
	listener.events.clear();
	EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
	// A restored module gives neither "scanning" nor "registered".
	EXPECT_EQ(listener.events, (std::vector<std::string>{"asked", "restored", "added", "added"}));
	registry->release();
	where->release();
}

TEST_F(ModuleCache, ComponentFoldersOfTheLocalAndTheUserDomainAreScanned)
{
	const char* saved = std::getenv("SHELFWRIGHT_ROOT");
	// Copied before setenv for the same reason as HOME in SetUp. Afterwards the pointer only tells
	// whether the variable existed and has to be set or removed at the end.
	std::string savedRoot = saved ? saved : "";
	setenv("SHELFWRIGHT_ROOT", (folder.path / "root").c_str(), 1);
	auto* registry = new FComponentRegistry;
	registry->addAcceptedCategory("Test Narrow");
	EXPECT_EQ(registry->scanComponentFolders(), 0) << "neither folder exists";

	const std::string components = "Library/Application Support/Quillmark/Components";
	folder.addBundle("WidePlugin", "root/" + components + "/Effects");
	folder.addBundle("NarrowPlugin", "home/" + components);
	// One module from each domain. NarrowPlugin counts because its category was accepted above.
	EXPECT_EQ(registry->scanComponentFolders(), 2);
	FComponentDescription* local = registry->findDescription(wideId(0));
	ASSERT_NE(local, nullptr);
	EXPECT_EQ(local->getModuleFolder(), u"Effects");
	EXPECT_NE(registry->findDescription("Test Narrow", "NarrowPlugin Alpha"), nullptr);
	EXPECT_EQ(registry->scanComponentFolders(), 0) << "listed modules are not added twice";
	registry->release();
	if(saved)
		setenv("SHELFWRIGHT_ROOT", savedRoot.c_str(), 1);
	else
		unsetenv("SHELFWRIGHT_ROOT");
}

// Applies one change to a fresh copy of the bundle for each case and scans it twice with the
// restriction and once without.
TEST_F(ModuleCache, InSecureModeOnlyBundlesNoUserCanChangeAreTaken)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "owning files as root and giving them to a user needs root";
	// The bundles need a place no user can change: the test's working folder, in the build tree.
	std::string pattern = (fs::current_path() / "protected-modules-XXXXXX").string();
	// mkdtemp writes the final name into the string itself, so pattern holds the real path
	// afterwards.
	if(!mkdtemp(pattern.data()))
		GTEST_SKIP() << "no folder can be made in the working folder";
	fs::path base = pattern;
	// mkdtemp creates the folder with mode 0700; 0755 lets others read it but not write to it.
	chmod(base.c_str(), 0755);
	// The folders above count as well, so a build tree owned by a user cannot serve for this test.
	if(!Host::isProtectedFromUsers(base.string()))
	{
		fs::remove_all(base);
		GTEST_SKIP() << "the folders above " << base << " are not root's alone";
	}
	fs::path userFile = folder.path / "user.so"; // in the world-writable temporary folder

	// One change to the bundle and the number of modules, 0 or 1, that the restricted scan should
	// add.
	struct Case
	{
		const char* what;
		std::function<void(const fs::path& bundle)> change;
		int32 taken;
	};
	const Case cases[] = {
	    {"root's alone", [](const fs::path&) {}, 1},
	    {"its library writable by the group",
	     [](const fs::path& bundle) { chmod((bundle / "Rodarids/MacOS/WidePlugin.so").c_str(), 0775); }, 0},
	    {"a file of it given to a user",
	     [](const fs::path& bundle) { ASSERT_EQ(chown((bundle / "Rodarids/Info.plist").c_str(), 65534, 65534), 0); }, 0},
	    {"a folder above it writable by others", [](const fs::path& bundle) { chmod(bundle.parent_path().c_str(), 0777); }, 0},
	    {"its library a link to a file in a folder anyone may write",
	     [&](const fs::path& bundle) {
		     fs::path library = bundle / "Rodarids/MacOS/WidePlugin.so";
		     // The library is copied out before it is removed and replaced by a link; in the other
		     // order there would be nothing left to copy.
		     fs::copy_file(library, userFile, fs::copy_options::overwrite_existing);
		     fs::remove(library);
		     fs::create_symlink(userFile, library);
	     },
	     0},
	};
	int index = 0;
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Each case has a parent folder of its own, because one of them makes that folder writable
		// by others and would spoil the remaining cases.
		fs::path scanned = base / ("scan" + std::to_string(index++));
		fs::create_directories(scanned);
		fs::path bundle = scanned / "WidePlugin.bundle";
		fs::copy(fs::path(SW_PLUGIN_DIR) / "WidePlugin.bundle", bundle, fs::copy_options::recursive);
		c.change(bundle);
		FNPath* where = new FNPath(scanned.string(), FPath::kFolder);

		auto* registry = new FComponentRegistry;
		EXPECT_FALSE(registry->takesOnlyProtectedModules()) << "only a program in secure mode is restricted from the start";
		registry->setOnlyProtectedModules(true);
		testing::internal::CaptureStderr();
		EXPECT_EQ(registry->scanFolder(where, nullptr), c.taken);
		// Zero in every case: a taken bundle is already listed and a refused one stays refused.
		EXPECT_EQ(registry->scanFolder(where, nullptr), 0);
		std::string logged = testing::internal::GetCapturedStderr();
		// A taken bundle (1) expects no message, a refused one (0) expects it: 1 - taken gives 0
		// or 1.
		EXPECT_EQ(logged.find("is passed over") != std::string::npos ? 1 : 0, 1 - c.taken) << logged;
		// Equal first and last positions mean at most one message over both scans; without any
		// message both are npos.
		EXPECT_EQ(logged.find("is passed over"), logged.rfind("is passed over")) << "logged once: " << logged;
		registry->release();

		// Outside secure mode every one of them is taken.
		registry = new FComponentRegistry;
		// A refused bundle is taken here by a new registry, so the refusal was not recorded as a
		// failure for the process.
		EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
		registry->release();
		where->release();
	}
	fs::remove_all(base);
}
