#pragma once
// Finds plug-in bundles below a folder, keeps one module object per bundle and a cache of what
// each offers, trusted while the bundle's modification time and version stay the same.
//
// A program in the kernel's secure mode (the application, installed set-group-id for the
// privileged helper) takes only bundles that no user but root can change; the others are passed
// over and logged once each.

#include "base/CmObject.h"
#include "base/String.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class FDefaultPool;
class FDefaults;
class FFileType;
class FModuleBase;
class FNPath;
class FPath;

class FModuleManager : public CmObject
{
public:
	SW_OBJECT_CLASS(FModuleManager, CmObject)

	static constexpr int32 kCacheVersion = 1;

	explicit FModuleManager(const char8* folderName);
	FModuleManager(const FModuleManager& other);
	~FModuleManager() override;

	// The static type "Module": "bundle" folders.
	virtual FFileType& getModuleFileType();
	virtual bool isModuleFile(FPath* path);
	// Saves the cache, then releases the modules, last first.
	virtual void releaseModules();
	// A new module object for the path, or null (the base makes none).
	virtual FModuleBase* createModule(FPath* path) { return nullptr; }
	// True when the module could be set up from its cache group (the base trusts nothing).
	virtual bool restoreModule(FDefaults* group, FModuleBase* module) { return false; }
	// True when what the module offers went into its cache group.
	virtual bool storeModule(FDefaults* group, FModuleBase* module) { return true; }

	// Scans the root folder on the first call only; the number of modules added.
	int32 loadModules();
	int32 reloadModules();
	// Every module below the folder (packages are not entered); fileType may be null.
	int32 scanFolder(FPath* folder, const FFileType* fileType);
	bool addModule(FPath* path);
	// The module's cache group (created when missing; null when the pool refuses) and its key.
	std::pair<FDefaults*, String> getCacheDefaults(FPath* path);
	// The module's folder relative to the folder being scanned; false outside a scan.
	bool getRelativeFolder(FPath* path, String& text) const;
	// The folder loadModules scans: folder name inside the application's "Rodarids" folder.
	FNPath* makeRootFolder() const;
	// The pool that holds the module cache, made on first use (the global settings pool, not
	// kept, when none can be made).
	FDefaultPool* getCachePool();
	void saveCache();

	int32 countModules() const { return int32(modules.size()); }
	FModuleBase* getModule(int32 index) const;
	int32 indexOfModule(const String& name) const;
	FModuleBase* findModule(const String& name) const;
	// The module with one reference for the caller.
	FModuleBase* removeModule(int32 index);

	// Whether only bundles protected from users are taken (Host::isProtectedFromUsers); on from
	// the start in secure mode, off otherwise.
	void setOnlyProtectedModules(bool state) { onlyProtectedModules = state; }
	bool takesOnlyProtectedModules() const { return onlyProtectedModules; }

protected:
	std::string makeCacheKey(FPath* path) const;
	bool verifyCachedModule(FModuleBase* module);
	bool cacheModule(FModuleBase* module);
	// Steps of a scan for one path: the module is listed when it could be verified or cached.
	bool addModulePath(FPath* path);

	std::vector<FModuleBase*> modules;
	String folderName;
	String cacheName{"Module Cache"};
	// Owned when it came from ClassFactory; otherwise null and the global pool serves.
	FDefaultPool* cachePool = nullptr;
	bool loadedOnce = false;
	FPath* scanning = nullptr;
	bool onlyProtectedModules;
	std::set<std::string> passedOver; // bundles already logged as passed over
};

} // namespace Quillmark
