/*
 * Exercises a single plug-in module from reading its bundle to unloading it, and the components
 * and wrappers built on top of it. Loading gives a factory, a component makes instances from that
 * factory, and each instance holds a use of the module; when the last use is given back the module
 * unloads, either at once or after a number of run loop rounds. Whether unloading waits is a
 * switch for the whole process, as are the registered wrappers, so tests that turn the delay off
 * turn it on again before they end.
 */
#include "PluginTestSupport.h"

#include "base/FMessenger.h"
#include "components/FComponentRegistry.h"
#include "components/FModule.h"
#include "components/FPluginComponent.h"
#include "components/PluginBundle.h"
#include "components/StandardPluginContext.h"
#include "platform/host/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

using namespace Quillmark;
using PluginTest::fs::path;

namespace {

// The caller owns the module and must release it. The path can be let go at once, as the module
// goes on using it without this reference.
FModule* moduleOf(const path& bundle)
{
	FNPath* where = PluginTest::bundlePath(bundle);
	auto* module = new FModule(where);
	where->release();
	return module;
}

// Is the shared object in the process (without loading it)?
bool isInProcess(const path& bundle, const std::string& name)
{
	// RTLD_NOLOAD gives a handle just for a library that is already in the process, and null
	// otherwise.
	void* handle = dlopen((bundle / "Rodarids/MacOS" / (name + ".so")).c_str(), RTLD_NOW | RTLD_NOLOAD);
	if(!handle)
		return false;
	// A handle found this way counts as a further reference. Without giving it back, the check
	// itself would keep the library in the process.
	dlclose(handle);
	return true;
}

// Returns a copy of the record. As a side effect the module stays loaded, because getFactory(true)
// loads it.
PClassInfoW wideRecord(FModule* module, int32 index)
{
	PClassInfoW record{};
	void* wide = nullptr;
	IPluginFactory* factory = module->getFactory(true);
	EXPECT_EQ(factory->queryInterface(IPluginFactory3::iid, &wide), ResultOk);
	static_cast<IPluginFactory3*>(wide)->getClassInfoWide(index, &record);
	// Gives back the reference from queryInterface; the record no longer depends on it.
	static_cast<IPluginFactory3*>(wide)->release();
	return record;
}

// The waiting time is 0, so a round handles what is due and returns at once. The unload test
// counts in these rounds.
void runLoopRounds(int rounds)
{
	for(int i = 0; i < rounds; i++)
		Host::RunLoop::main().run(std::chrono::milliseconds(0));
}

} // namespace

TEST(PluginModule, LoadsCallsTheEntryPointsAndHandsTheHostContext)
{
	PluginTest::Folder folder;
	path bundle = folder.addBundle("WidePlugin");
	FModule* module = moduleOf(bundle);
	uint32 flags = 0;
	// Read from the file and not from a loaded library: getFactory(false) further down still finds
	// nothing loaded.
	EXPECT_TRUE(module->getArchitectures(flags));
	EXPECT_EQ(flags, Architecture::kX86_64);
	EXPECT_TRUE(module->isLoadable());
	String name;
	module->getName(name);
	// text8() can be compared with the plain literal once the name has been converted to UTF-8.
	name.toMultiByte(kCP_UTF8);
	EXPECT_STREQ(name.text8(), "WidePlugin");

	// With false the call reports the present state and does not load anything.
	EXPECT_EQ(module->getFactory(false), nullptr);
	IPluginFactory* factory = module->getFactory(true);
	ASSERT_NE(factory, nullptr);
	EXPECT_EQ(factory->countClasses(), 2);
	EXPECT_EQ(folder.entries("WidePlugin"), 1);
	// Looks up the plug-in's own test function in the copy that the module loaded, so the answer
	// reflects the context handed to that copy.
	auto hasContext = reinterpret_cast<bool (*)()>(
	    dlsym(dlopen((bundle / "Rodarids/MacOS/WidePlugin.so").c_str(), RTLD_NOW | RTLD_NOLOAD), "testPluginHasHostContext"));
	ASSERT_NE(hasContext, nullptr);
	EXPECT_TRUE(hasContext());
	EXPECT_EQ(module->getFactory(true), factory) << "a loaded module is not loaded again";
	EXPECT_EQ(folder.entries("WidePlugin"), 1);

	module->unload();
	EXPECT_FALSE(module->isLoaded());
	EXPECT_EQ(module->getFactory(false), nullptr);
	EXPECT_EQ(folder.exits("WidePlugin"), 1);
	module->release();
}

TEST(PluginModule, ARefusingBundleEntryLeavesTheLibraryLoaded)
{
	PluginTest::Folder folder;
	path bundle = folder.addBundle("RefusingPlugin");
	FModule* module = moduleOf(bundle);
	EXPECT_FALSE(module->load());
	EXPECT_FALSE(module->isLoaded());
	EXPECT_EQ(folder.entries("RefusingPlugin"), 1);
	// The entry point ran once and refused. The module counts as not loaded, yet the shared object
	// remains in the process.
	EXPECT_TRUE(isInProcess(bundle, "RefusingPlugin"));
	module->release();
}

// Builds minimal ELF headers to separate three results: a known but foreign machine, a readable
// header with an unknown machine, and a file from which nothing can be read.
TEST(PluginModule, OnlyX86_64ExecutablesAreLoadable)
{
	PluginTest::Folder folder;
	struct Case
	{
		const char* name;
		unsigned char machineLow;
		unsigned char machineHigh;
		uint32 flags;
	} cases[] = {{"Arm", 183, 0, Architecture::kArm64}, {"Old", 3, 0, Architecture::kI386}, {"Odd", 0x34, 0x12, 0}};
	for(const Case& c : cases)
	{
		// The executable carries the bundle's name without ".bundle", the default when there is no
		// Info.plist.
		path bundle = folder.path / (std::string(c.name) + ".bundle");
		PluginTest::fs::create_directories(bundle / "Rodarids/MacOS");
		std::ofstream executable(bundle / "Rodarids/MacOS" / (std::string(c.name) + ".so"), std::ios::binary);
		// The ELF mark, then 64-bit, low byte first, version 1. The machine number sits in bytes
		// 18 and 19, so 20 bytes are enough to read it.
		unsigned char header[20] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
		header[18] = c.machineLow;
		// The low byte comes first: 0x34 and 0x12 give 0x1234, which maps to no architecture flag.
		header[19] = c.machineHigh;
		executable.write(reinterpret_cast<const char*>(header), sizeof header);
		// Writes the header to disk before the module reads it.
		executable.close();
		FModule* module = moduleOf(bundle);
		uint32 flags = 0;
		// True for "Odd" as well: the header could be read, and flags of 0 say that the machine is
		// unknown. A file that is not ELF returns false instead.
		EXPECT_TRUE(module->getArchitectures(flags)) << c.name;
		EXPECT_EQ(flags, c.flags) << c.name;
		EXPECT_FALSE(module->isLoadable()) << c.name;
		module->release();
	}
	// No executable, or a file that is no ELF file: nothing can be read.
	path empty = folder.path / "Empty.bundle";
	PluginTest::fs::create_directories(empty / "Rodarids/MacOS");
	std::ofstream(empty / "Rodarids/MacOS/Empty.so") << "#!/bin/sh\n";
	FModule* module = moduleOf(empty);
	uint32 flags = 0;
	EXPECT_FALSE(module->getArchitectures(flags));
	EXPECT_FALSE(module->isLoadable());
	module->release();
	// A module without a path has nothing to read or load and answers false to both.
	FModule* nowhere = new FModule;
	EXPECT_FALSE(nowhere->getArchitectures(flags));
	EXPECT_FALSE(nowhere->load());
	nowhere->release();
}

// The executable's name comes from the bundle's dictionary, so a name that leads out of the bundle
// must make the module unloadable.
TEST(PluginModule, AnInfoPlistCannotNameAnExecutableOutsideTheBundle)
{
	PluginTest::Folder folder;
	path bundle = folder.addBundle("WidePlugin");
	std::ofstream(bundle / "Rodarids/Info.plist")
	    << "<?xml version=\"1.0\"?><plist><dict><key>CFBundleExecutable</key><string>../../x.so</string></dict></plist>";
	FModule* module = moduleOf(bundle);
	EXPECT_FALSE(module->isLoadable());
	EXPECT_FALSE(module->load());
	module->release();

	// A damaged dictionary counts as none: the default name is used.
	std::ofstream(bundle / "Rodarids/Info.plist") << "<plist><dict><key>CFBundleExecutable";
	// A new module object is made after each change, so that no answer from the earlier dictionary
	// is carried along.
	module = moduleOf(bundle);
	EXPECT_TRUE(module->isLoadable());
	module->release();

	// Pipes in place of the dictionary or the executable are refused, not waited on.
	PluginTest::fs::remove(bundle / "Rodarids/Info.plist");
	// Opening a pipe for reading would normally block until a writer comes. That the test goes on
	// at all shows that it is not opened that way.
	ASSERT_EQ(mkfifo((bundle / "Rodarids/Info.plist").c_str(), 0600), 0);
	PluginBundleInfo info;
	EXPECT_FALSE(PluginBundle::readInfo(bundle.string(), info));
	path executable = bundle / "Rodarids/MacOS/WidePlugin.so";
	PluginTest::fs::remove(executable);
	ASSERT_EQ(mkfifo(executable.c_str(), 0600), 0);
	module = moduleOf(bundle);
	EXPECT_FALSE(module->isLoadable());
	EXPECT_FALSE(module->load());
	module->release();
}

TEST(PluginModule, UnloadWaitsForARunLoopPassAndAHundredDeliveries)
{
	// Unloads that earlier tests left pending happen first.
	runLoopRounds(110);
	ASSERT_NE(FMessenger::instance(), nullptr) << "the process's messenger";
	PluginTest::Folder folder;
	path bundle = folder.addBundle("WidePlugin");
	FModule* module = moduleOf(bundle);
	ASSERT_TRUE(module->load());
	EXPECT_EQ(module->acquireUse(), 1);
	EXPECT_EQ(module->acquireUse(), 2);
	EXPECT_EQ(module->releaseUse(), 1);
	EXPECT_EQ(module->releaseUse(), 0);
	// The last use is gone, but with the delay on this merely schedules the unload.
	EXPECT_TRUE(module->isLoaded());
	// Round 1 runs the scheduled block, which posts "Unload" 100 deliveries ahead.
	runLoopRounds(100);
	// After round 1 the 100 deliveries take rounds 2 to 101, so round 100 is one too few and the
	// next one unloads.
	EXPECT_TRUE(module->isLoaded());
	runLoopRounds(1);
	EXPECT_FALSE(module->isLoaded());
	EXPECT_EQ(folder.exits("WidePlugin"), 1);

	// A use taken in between cancels the unload.
	ASSERT_TRUE(module->load());
	module->acquireUse();
	module->releaseUse();
	runLoopRounds(50);
	// After 50 rounds the message is under way but not delivered. Taking a use now has to stop it
	// from unloading, even though 200 more rounds follow.
	module->acquireUse();
	runLoopRounds(200);
	EXPECT_TRUE(module->isLoaded());

	// Releasing at 0 schedules again; a kept module stays loaded.
	EXPECT_EQ(module->releaseUse(), 0);
	// The count was 0 already and stays there instead of turning negative.
	EXPECT_EQ(module->releaseUse(), 0);
	// One round more than the 101 that an unload needs.
	runLoopRounds(102);
	EXPECT_FALSE(module->isLoaded());
	ASSERT_TRUE(module->load());
	module->setKeepLoaded(true);
	module->acquireUse();
	module->releaseUse();
	runLoopRounds(102);
	EXPECT_TRUE(module->isLoaded());

	// Without deferral the last use unloads at once.
	module->setKeepLoaded(false);
	// From here on no run loop round is needed between the last releaseUse and the check.
	setModuleUnloadDeferred(false);
	module->acquireUse();
	module->releaseUse();
	// The switch holds for the process, so it is turned back before other tests count rounds.
	setModuleUnloadDeferred(true);
	EXPECT_FALSE(module->isLoaded());
	module->release();
}

TEST(PluginComponent, TakesTextsFromTheRecordAndTheFactory)
{
	PluginTest::Folder folder;
	FModule* module = moduleOf(folder.addBundle("WidePlugin"));
	PFactoryInfo info{};
	module->getFactory(true)->getFactoryInfo(&info);
	// A component takes vendor, URL and e-mail from the factory information kept in its module, so
	// this has to be set before a component is made.
	module->setFactoryInfo(info);

	PClassInfoW alpha = wideRecord(module, 0);
	auto* component = new FPluginComponent(module, alpha, nullptr, Architecture::kX86_64, nullptr);
	EXPECT_EQ(component->getName(), u"WidePlugin Alpha");
	EXPECT_STREQ(component->getCategory(), "Test Plugin");
	EXPECT_EQ(component->getVendor(), u"Test Vendor") << "an empty class vendor falls back to the factory's";
	EXPECT_EQ(component->getUrl(), u"https://example.invalid");
	EXPECT_EQ(component->getEmail(), u"plugins@example.invalid");
	EXPECT_EQ(component->getCardinality(), FComponentDescription::kManyInstances);
	// The last part of the path, with its extension.
	EXPECT_EQ(component->getModuleName(), u"WidePlugin.bundle");
	EXPECT_TRUE(component->hasSubCategory(u"fx", 2));
	EXPECT_FALSE(component->isNonDiscardable());
	FNPath* where = component->getModulePath();
	ASSERT_NE(where, nullptr);
	// A null path in the constructor means that the module's own path is used.
	EXPECT_TRUE(where->isEqual(module->getPath()));
	where->release();
	component->release();

	// Cardinality 1 stays; any other becomes "any number". A path given overrides the module's.
	alpha.cardinality = 1;
	component = new FPluginComponent(module, alpha, u"/elsewhere/Other.bundle", 2, u"/snap/x.png");
	EXPECT_EQ(component->getCardinality(), 1);
	where = component->getModulePath();
	EXPECT_EQ(where->getText8(), "/elsewhere/Other.bundle");
	where->release();
	// The module name follows the given path and not the module that makes the instances.
	EXPECT_EQ(component->getModuleName(), u"Other.bundle");
	FNPath* snapshot = component->getSnapshotPath();
	ASSERT_NE(snapshot, nullptr);
	snapshot->release();
	component->release();
	// Neither 1 nor "any number" already, so the value must be replaced.
	alpha.cardinality = 5;
	component = new FPluginComponent(module, alpha, nullptr, 2, nullptr);
	EXPECT_EQ(component->getCardinality(), FComponentDescription::kManyInstances);
	component->release();

	// Without any vendor, URL and e-mail stay empty even when the factory has them.
	PFactoryInfo noVendor = info;
	// Empties the vendor alone; URL and e-mail are still in the record, which is what the checks
	// below depend on.
	noVendor.vendor[0] = 0;
	module->setFactoryInfo(noVendor);
	component = new FPluginComponent(module, alpha, nullptr, 2, nullptr);
	EXPECT_TRUE(component->getVendor().empty());
	EXPECT_TRUE(component->getUrl().empty());
	EXPECT_TRUE(component->getEmail().empty());
	component->release();
	module->release();
}

TEST(PluginComponent, InstancesHoldAUseOfTheirModule)
{
	PluginTest::Folder folder;
	FModule* module = moduleOf(folder.addBundle("WidePlugin"));
	// Makes the last use unload at once, so isLoaded can be checked right after a release.
	setModuleUnloadDeferred(false);
	auto* component = new FPluginComponent(module, wideRecord(module, 0), nullptr, 2, nullptr);
	// wideRecord left the module loaded. Unloading it here makes createInstance load it again by
	// itself.
	module->unload();
	// Starts as unavailable to show that making an instance successfully sets the component back
	// to available.
	component->setAvailable(false);

	FUnknown* wrapped = component->createInstance(nullptr);
	ASSERT_NE(wrapped, nullptr);
	EXPECT_TRUE(component->isAvailable());
	EXPECT_EQ(module->getUseCount(), 1);
	void* base = nullptr;
	// The object returned is a wrapper, and this query is passed on to the plug-in's object
	// inside.
	ASSERT_EQ(wrapped->queryInterface(IPluginBase::iid, &base), ResultOk) << "queries reach the plug-in object";
	static_cast<IPluginBase*>(base)->release();
	wrapped->release();
	EXPECT_EQ(module->getUseCount(), 0);
	EXPECT_FALSE(module->isLoaded());

	// An unwrapped object keeps its use until the registry takes it back.
	auto* registry = new FComponentRegistry;
	// One reference goes to the registry and one stays with the test, which still uses the
	// component after this and releases it at the end.
	component->addRef();
	registry->addComponent(component);
	FUnknown* raw = component->createObject(false);
	ASSERT_NE(raw, nullptr);
	EXPECT_EQ(component->countInstances(), 1);
	EXPECT_EQ(module->getUseCount(), 1);
	// A raw object knows nothing of its module, so the registry has to find the component that
	// made it; instance count and use both drop to 0.
	registry->releaseComponent(raw);
	EXPECT_EQ(component->countInstances(), 0);
	EXPECT_EQ(module->getUseCount(), 0);
	EXPECT_FALSE(module->isLoaded());

	// createObject (true): the wrapper gives the use back when it ends.
	FUnknown* wrapper = component->createObject(true);
	ASSERT_NE(wrapper, nullptr);
	registry->releaseComponent(wrapper);
	EXPECT_EQ(module->getUseCount(), 0);

	// A class the factory does not know makes nothing and gives the use back.
	PClassInfoW unknown = wideRecord(module, 0);
	// The record keeps its texts, and only the id is one that the factory cannot make.
	unknown.setClassId(FUID(1, 2, 3, 4));
	auto* stranger = new FPluginComponent(module, unknown, nullptr, 2, nullptr);
	EXPECT_EQ(stranger->createInstance(nullptr), nullptr);
	// The attempt takes a use to reach the factory, and it must be given back on failure too, or
	// the module would stay loaded for good.
	EXPECT_EQ(module->getUseCount(), 0);
	stranger->release();

	registry->release();
	component->release();
	setModuleUnloadDeferred(true);
	module->release();
}

namespace {

int gWrapperCalls = 0;

// Returns nothing and does not release the object passed in; that remains with the caller.
FUnknown* refuse(FUnknown* wrapperObject, FPluginComponent* component, FUnknown* context)
{
	gWrapperCalls++;
	return nullptr;
}

// Hands the same object back, so the caller's reference becomes the result.
FUnknown* adopt(FUnknown* wrapperObject, FPluginComponent* component, FUnknown* context)
{
	gWrapperCalls++;
	return wrapperObject;
}

// Interface wrappers get a temporary wrapper object and build an object of their own.
FUnknown* makeFresh(FUnknown* wrapperObject, FPluginComponent* component, FUnknown* context)
{
	gWrapperCalls++;
	// An interface wrapper is found through an object and not through a component, so there is
	// none to pass.
	EXPECT_EQ(component, nullptr);
	return static_cast<IDependent*>(new CmObject);
}

const FUID kWrappedInterface(0x5A5A5A5A, 1, 2, 3);

} // namespace

// Wrappers are found by category when a component makes an instance, and by interface id when
// wrapObject is given an object. The shared counter goes 1, 2, 3 as each of the three functions is
// called once.
TEST(PluginComponent, WrappersAdaptOrRefuseInstances)
{
	PluginTest::Folder folder;
	FModule* module = moduleOf(folder.addBundle("WidePlugin"));
	setModuleUnloadDeferred(false);
	PClassInfoW record = wideRecord(module, 0);
	PClassInfoW::copyText(record.category, 32, "Test Wrapped");
	auto* refused = new FPluginComponent(module, record, nullptr, 2, nullptr);
	// The record can be used again because the first component has taken its own copy of the
	// category.
	PClassInfoW::copyText(record.category, 32, "Test Adopted");
	auto* adopted = new FPluginComponent(module, record, nullptr, 2, nullptr);
	PluginWrappers::registerWrapper("Test Wrapped", refuse);
	PluginWrappers::registerWrapper("Test Adopted", adopt);
	PluginWrappers::registerWrapper(kWrappedInterface, makeFresh);

	gWrapperCalls = 0;
	refused->setAvailable(false);
	EXPECT_EQ(refused->createInstance(nullptr), nullptr);
	EXPECT_EQ(gWrapperCalls, 1);
	// Unlike a successful instance, a refused one leaves the component unavailable.
	EXPECT_FALSE(refused->isAvailable());
	EXPECT_EQ(module->getUseCount(), 0) << "the released wrapper object gives the use back";

	FUnknown* made = adopted->createInstance(nullptr);
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(gWrapperCalls, 2);
	made->release();
	EXPECT_EQ(module->getUseCount(), 0);

	// wrapObject asks interface wrappers only.
	EXPECT_EQ(PluginWrappers::wrapObject(static_cast<IDependent*>(module)), nullptr);
	InterfaceProvider provider;
	provider.addInterface(kWrappedInterface, [&](const FUID&, void** obj) {
		*obj = &provider;
		return ResultOk;
	});
	FUnknown* wrappedObject = PluginWrappers::wrapObject(&provider);
	EXPECT_NE(wrappedObject, nullptr);
	EXPECT_EQ(gWrapperCalls, 3);
	if(wrappedObject)
		wrappedObject->release();

	refused->release();
	adopted->release();
	setModuleUnloadDeferred(true);
	module->release();
}

TEST(StandardPluginContext, AsksHostObjectsInTurn)
{
	StandardPluginContext::InterfaceContainer container;
	// Starts as non-null, so the null afterwards shows that the container clears it on failure.
	void* obj = &container;
	EXPECT_EQ(container.queryInterface(IPluginBase::iid, &obj), ResultNoInterface);
	EXPECT_EQ(obj, nullptr);

	InterfaceProvider first, second;
	int asked = 0;
	first.addInterface(IPluginBase::iid, [&](const FUID&, void** out) {
		asked++;
		*out = &first;
		return ResultOk;
	});
	EXPECT_FALSE(first.addInterface(IPluginBase::iid, [](const FUID&, void**) { return ResultFalse; }))
	    << "the first getter stays";
	// The fallback answers any id for which there is no getter.
	second.setFallback([&](const FUID&, void** out) {
		*out = &second;
		return ResultOk;
	});
	// 100 after a single call: the value is fixed and does not count references.
	EXPECT_EQ(first.addRef(), 100u);

	container.addInterface(&first);
	container.addInterface(&second);
	// Both objects could answer this id; the one added first is asked first.
	ASSERT_EQ(container.queryInterface(IPluginBase::iid, &obj), ResultOk);
	EXPECT_EQ(obj, &first);
	ASSERT_EQ(container.queryInterface(IComponentFactory::iid, &obj), ResultOk);
	EXPECT_EQ(obj, &second) << "the second object answers what the first does not";

	container.removeInterface(&first);
	// Removing an object that is no longer in the container has no effect.
	container.removeInterface(&first);
	ASSERT_EQ(container.queryInterface(IPluginBase::iid, &obj), ResultOk);
	EXPECT_EQ(obj, &second);
	// Still 1 from the query before the removal: the first object was not asked again.
	EXPECT_EQ(asked, 1);

	EXPECT_TRUE(first.removeInterface(IPluginBase::iid));
	EXPECT_FALSE(first.removeInterface(IPluginBase::iid));
	obj = &container;
	EXPECT_EQ(first.queryInterface(IPluginBase::iid, &obj), ResultNoInterface);
	EXPECT_EQ(obj, &container) << "without a fallback the out object is left alone";
	EXPECT_EQ(StandardPluginContext::getInterfaceContainer(), StandardPluginContext::getInterfaceContainer());
}

// The child reports through its exit status, as its checks would not reach this process otherwise.
// Status 0 needs four things: the module loaded, it reports itself unloaded, its exit point ran
// once, and the library is still in the process.
TEST(PluginModule, AfterTerminationUnloadingLeavesTheLibraryInTheProcess)
{
	PluginTest::Folder folder;
	path bundle = folder.addBundle("WidePlugin");
	// The switch is final: it is tried in a child process.
	EXPECT_EXIT(
	    {
		    FModule* module = moduleOf(bundle);
		    bool loaded = module->load();
		    setModulesTerminating();
		    module->unload();
		    bool stays = isInProcess(bundle, "WidePlugin");
		    std::exit(loaded && stays && !module->isLoaded() && folder.exits("WidePlugin") == 1 ? 0 : 1);
	    },
	    ::testing::ExitedWithCode(0), "");
}
