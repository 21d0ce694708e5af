/*
 * Loads the executable of a bundle on demand, counts its uses and unloads it after the last one.
 * Loading opens the bundle, calls its bundleEntry and then the afterLoad hook, where FModule
 * fetches the plug-in factory; unloading runs the hook beforeUnload, then bundleExit, then deletes
 * the bundle object. A deferred unload travels from releaseUse through a main run-loop timer and a
 * posted message to notify, which checks the count once more. Methods that hold the module's lock
 * call others that take it again, so the lock has to be recursive.
 */
#include "components/FModule.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "components/FComponentDescription.h"
#include "components/PluginBundle.h"
#include "components/StandardPluginContext.h"
#include "files/FNPath.h"
#include "platform/host/HostExecutable.h"
#include "platform/host/RunLoop.h"

#include <chrono>
#include <cstdio>

namespace Quillmark {

SW_DEFINE_CLASS(FModuleBase, CmObject)
SW_DEFINE_CLASS(FModule, FModuleBase)

namespace {

// Both switches hold for the whole process, while each module locks only itself; they are atomic
// because no common lock covers them. The second one is never set back to false.
std::atomic<bool> gUnloadDeferred{true};
std::atomic<bool> gTerminating{false};

constexpr const char8* kUnloadMessage = "Unload";
// Messenger delivery passes an unload waits after the run-loop pass.
constexpr int32 kUnloadDelay = 100;

using BundleEntry = bool (*)(void* bundle);
using BundleExit = bool (*)();
using GetPluginFactory = FUnknown* (*)();

void removeUnloadMessages(FModuleBase* module)
{
	FMessenger* messenger = FMessenger::instance();
	if(!messenger)
		return;
	// The message is only a pattern to search by and is not posted, so it is released right after
	// the call.
	auto* like = new FMessage(kUnloadMessage);
	messenger->removeMessages(static_cast<IDependent*>(module), like);
	like->release();
}

} // namespace

// An unknown CPU type gives 0, which adds nothing when getArchitectures ORs the flags together.
uint32 architectureFlagsOf(int32 cpuType)
{
	switch(cpuType)
	{
	case Host::kCpuTypeI386: return Architecture::kI386;
	case Host::kCpuTypeX86_64: return Architecture::kX86_64;
	case Host::kCpuTypePowerPC: return Architecture::kPowerPC;
	case Host::kCpuTypePowerPC64: return Architecture::kPowerPC64;
	case Host::kCpuTypeArm64: return Architecture::kArm64;
	default: return 0;
	}
}

void setModuleUnloadDeferred(bool state)
{
	gUnloadDeferred.store(state);
}

bool isModuleUnloadDeferred()
{
	return gUnloadDeferred.load();
}

void setModulesTerminating()
{
	gTerminating.store(true);
}

bool areModulesTerminating()
{
	return gTerminating.load();
}

// FModuleBase

FModuleBase::FModuleBase(const FPath* path)
{
	if(path)
		this->path = static_cast<FPath*>(path->clone());
}

FModuleBase::~FModuleBase()
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<IDependent*>(this), static_cast<FMessage*>(nullptr));
	delete bundle;
	bundle = nullptr;
	if(path)
		path->release();
}

bool FModuleBase::isEqual(const CmObject* other) const
{
	if(other && other->isTypeOf(FModuleBase::kClassName, true))
	{
		const FPath* otherPath = static_cast<const FModuleBase*>(other)->path;
		return path && otherPath && path->isEqual(otherPath);
	}
	return CmObject::isEqual(other);
}

int32 FModuleBase::notify(FMessage* message)
{
	if(message && message->nameEquals(kUnloadMessage))
	{
		// The count is read again under the lock, since a new use may have begun after the unload
		// was scheduled; with a count of 1 or more the message has no effect.
		Base::Thread::FGuard guard(lock);
		if(useCount < 1)
			unload();
	}
	return CmObject::notify(message);
}

int32 FModuleBase::acquireUse()
{
	// Withdraws an unload message that is already posted. One still waiting in the run-loop timer
	// is not reached here; the count check in notify stops that one.
	removeUnloadMessages(this);
	Base::Thread::FGuard guard(lock);
	return ++useCount;
}

int32 FModuleBase::releaseUse()
{
	Base::Thread::FGuard guard(lock);
	// The value before the decrement decides: 2 leaves 1 and returns at once, while 1 was the last
	// use and goes on to the unload below.
	int32 before = useCount--;
	if(before > 1)
		return useCount;
	if(flags & kKeepLoaded)
	{
	}
	else if(gUnloadDeferred.load() && FMessenger::instance())
	{
		// One pass of the main run loop, then 100 delivery passes of the messenger. The block
		// keeps the module alive until it is run or discarded.
		IPtr<FModuleBase> keep(this);
		Host::RunLoop& loop = Host::RunLoop::main();
		loop.addTimer(std::chrono::nanoseconds(0), std::chrono::nanoseconds(0), [keep] {
			if(FMessenger* messenger = FMessenger::instance())
				messenger->postMessage(static_cast<IDependent*>(keep.get()), new FMessage(kUnloadMessage), true,
				                       kUnloadDelay);
		});
		loop.wake();
	}
	else
		unload();
	// Brings the count back to 0 on every path, also when it fell to -1 because a release had no
	// matching acquire.
	useCount = 0;
	return 0;
}

void FModuleBase::getName(String& text) const
{
	text.assign(u"");
	if(path)
		path->getNameWithoutExtension(text, false);
}

std::string FModuleBase::getBundlePath() const
{
	auto* native = dynamic_cast<FNPath*>(path);
	if(!native)
		return std::string();
	std::string text = native->getPosixText();
	// Drops trailing slashes, so "/A/B.bundle/" becomes "/A/B.bundle"; the size check keeps a lone
	// "/" whole.
	while(text.size() > 1 && text.back() == '/')
		text.pop_back();
	return text;
}

bool FModuleBase::load()
{
	Base::Thread::FGuard guard(lock);
	if(!path || !path->isTypeOf(FNPath::kClassName, true))
	{
		unload();
		return false;
	}
	// With a bundle already present, opening and bundleEntry are skipped and only afterLoad runs
	// again.
	if(!bundle)
	{
		if(PluginBundle* made = PluginBundle::create(getBundlePath()))
		{
			std::string error;
			if(!made->loadExecutable(error))
			{
				delete made;
				std::fprintf(stderr, "The bundle \"%s\" could not be loaded: %s\n", getBundlePath().c_str(),
				             error.c_str());
			}
			else
			{
				bundle = made;
				// A bundle without a bundleEntry function is treated like one whose entry returns
				// false.
				auto entry = reinterpret_cast<BundleEntry>(bundle->functionPointer("bundleEntry"));
				// The platform's bundles have no resource maps: resourceMap stays 0.
				if(!entry || !entry(bundle))
				{
					// A refused bundle keeps its executable loaded.
					bundle->abandonExecutable();
					delete bundle;
					bundle = nullptr;
				}
			}
		}
	}
	// When afterLoad fails, the bundle has already been entered, so it goes through the full
	// unload, including bundleExit.
	if(bundle && afterLoad())
		return true;
	unload();
	return false;
}

void FModuleBase::unload()
{
	Base::Thread::FGuard guard(lock);
	if(!bundle)
		return;
	// The hook must run while the executable is still loaded, because FModule releases its factory
	// there and that calls into the bundle's code.
	beforeUnload();
	if(auto exit = reinterpret_cast<BundleExit>(bundle->functionPointer("bundleExit")))
		exit();
	if(gTerminating.load() || !bundle->isExecutableLoaded())
		bundle->abandonExecutable();
	delete bundle;
	bundle = nullptr;
	useCount = 0;
}

bool FModuleBase::getArchitectures(uint32& result) const
{
	std::string folder = getBundlePath();
	if(folder.empty())
		return false;
	std::vector<int32> types;
	if(!PluginBundle::executableArchitectures(folder, types))
		return false;
	// Flags are added to what the caller passed in, so the caller has to start from 0, as
	// isLoadable does.
	for(int32 type : types)
		result |= architectureFlagsOf(type);
	return true;
}

bool FModuleBase::isLoadable() const
{
	uint32 result = 0;
	return getArchitectures(result) && (result & Architecture::kX86_64);
}

void FModuleBase::setKeepLoaded(bool state)
{
	Base::Thread::FGuard guard(lock);
	if(state)
		flags |= kKeepLoaded;
	else
		flags &= uint8(~kKeepLoaded);
}

bool FModuleBase::isKeepLoaded() const
{
	Base::Thread::FGuard guard(lock);
	return (flags & kKeepLoaded) != 0;
}

bool FModuleBase::isLoaded() const
{
	Base::Thread::FGuard guard(lock);
	return bundle != nullptr;
}

int32 FModuleBase::getUseCount() const
{
	Base::Thread::FGuard guard(lock);
	return useCount;
}

// FModule

FModule::FModule(const FPath* path) : FModuleBase(path)
{
}

// Unloading has to happen here: in the base destructor a virtual call would no longer reach
// FModule::beforeUnload, and that destructor deletes the bundle without releasing the factory or
// calling bundleExit.
FModule::~FModule()
{
	unload();
}

bool FModule::afterLoad()
{
	Base::Thread::FGuard guard(lock);
	// A bundle that is loaded again keeps the factory it gave.
	if(bundle && !factory)
		if(auto get = reinterpret_cast<GetPluginFactory>(bundle->functionPointer("GetPluginFactory")))
			factory = static_cast<IPluginFactory*>(get());
	if(!factory)
		return false;
	void* wide = nullptr;
	if(factory->queryInterface(IPluginFactory3::iid, &wide) == ResultOk && wide)
	{
		static_cast<IPluginFactory3*>(wide)->setHostContext(StandardPluginContext::getInterfaceContainer());
		// Gives back the reference that queryInterface added; the module goes on holding its own
		// one in factory.
		static_cast<IPluginFactory3*>(wide)->release();
	}
	return true;
}

void FModule::beforeUnload()
{
	Base::Thread::FGuard guard(lock);
	if(factory)
		factory->release();
	factory = nullptr;
}

IPluginFactory* FModule::getFactory(bool loadIt)
{
	Base::Thread::FGuard guard(lock);
	if(!factory && loadIt)
		load();
	return factory;
}

void FModule::setFactoryInfo(const PFactoryInfo& info)
{
	factoryInfo = info;
	// The flag only switches keeping on; a later record without it does not switch it off.
	if(info.flags & PFactoryInfo::kComponentNonDiscardable)
		setKeepLoaded(true);
}

} // namespace Quillmark
