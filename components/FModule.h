#pragma once
// Plug-in modules: a bundle whose executable is loaded on demand, whose uses are counted, and
// which is unloaded, deferred to the main run loop, once the last use has ended.

#include "base/CmObject.h"
#include "base/FLock.h"
#include "components/PluginFactory.h"

#include <atomic>

namespace Quillmark {

class FPath;
class PluginBundle;
class String;

// Architecture flags (of FComponentDescription) from the CPU type numbers of an executable.
uint32 architectureFlagsOf(int32 cpuType);

// While on (the initial state) an unload caused by the end of the last use is deferred; module
// scans switch it off for their duration.
void setModuleUnloadDeferred(bool state);
bool isModuleUnloadDeferred();
// The application's teardown: from then on unloading leaves executables loaded.
void setModulesTerminating();
bool areModulesTerminating();

class FModuleBase : public CmObject
{
public:
	SW_OBJECT_CLASS(FModuleBase, CmObject)
	SW_CLASS_RECORD

	// Keeps its own copy of the path.
	explicit FModuleBase(const FPath* path = nullptr);
	~FModuleBase() override;

	// Modules are equal when their paths are; a module without a path equals no other.
	bool isEqual(const CmObject* other) const override;
	// "Unload" unloads a module that is no longer in use.
	int32 notify(FMessage* message) override;

	// The new use count.
	virtual int32 acquireUse();
	// The new use count; at the end of the last use the module is unloaded (deferred while
	// deferral is on and a messenger exists), unless it is kept loaded.
	virtual int32 releaseUse();
	virtual void getName(String& text) const;
	virtual bool load();
	virtual void unload();
	virtual bool afterLoad() { return true; }
	virtual void beforeUnload() {}

	// ORs the flags of the executable's architectures in; false when they cannot be read.
	bool getArchitectures(uint32& flags) const;
	// Only x86-64 executables are loaded.
	bool isLoadable() const;
	void setKeepLoaded(bool state);
	bool isKeepLoaded() const;
	bool isLoaded() const;
	int32 getUseCount() const;
	FPath* getPath() const { return path; }
	// The bundle folder as POSIX text; empty for a module without a native path.
	std::string getBundlePath() const;

protected:
	static constexpr uint8 kKeepLoaded = 1;

	FPath* path = nullptr;
	PluginBundle* bundle = nullptr;
	mutable Base::Thread::FLock lock{"FLock"};
	int32 useCount = 0;
	uint8 flags = 0;
	int16 resourceMap = 0;
};

class FModule : public FModuleBase
{
public:
	SW_OBJECT_CLASS(FModule, FModuleBase)
	SW_CLASS_RECORD

	explicit FModule(const FPath* path = nullptr);
	~FModule() override;

	bool afterLoad() override;
	void beforeUnload() override;

	// The held factory (no reference added); loads the module first when asked and needed.
	IPluginFactory* getFactory(bool load);
	// Flag 8 of the record keeps the module loaded.
	void setFactoryInfo(const PFactoryInfo& info);
	const PFactoryInfo& getFactoryInfo() const { return factoryInfo; }

private:
	PFactoryInfo factoryInfo{};
	IPluginFactory* factory = nullptr;
};

} // namespace Quillmark
