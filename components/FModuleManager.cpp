/*
 * Finds plug-in bundles in a folder tree and keeps a list of the usable ones, with a cache that
 * spares unchanged bundles a new examination. A scan walks the folder, picks the module files and
 * hands each path to addModulePath, which creates a module, drops duplicates and then either
 * restores it from its cache group or examines it and fills the group anew. Groups are keyed by
 * the module's place below the root folder and count as current while modification time and
 * version agree. The list owns one reference to each module, and the cache is written after a scan
 * and before the list is emptied.
 */
#include "components/FModuleManager.h"

#include "components/FGlobalDefaultPool.h"
#include "components/FModule.h"
#include "components/PluginBundle.h"
#include "core/System.h"
#include "files/FFileType.h"
#include "files/FNPath.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostInfo.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace Quillmark {

namespace {

constexpr const char8* kCacheRoot = "ModuleManager";

std::string utf8Of(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

// The bundle's content-modification time in seconds; 0 when it cannot be read.
int32 modificationTime(const std::string& path)
{
	struct stat info{};
	if(path.empty() || stat(path.c_str(), &info) != 0)
		return 0;
	return int32(info.st_mtime);
}

// Gives "gz" for "a.tar.gz", and an empty text for a name without a dot or with its only dot in
// front, such as ".hidden".
std::string extensionOf(const std::string& name)
{
	size_t dot = name.rfind('.');
	return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// Every entry below the folder, in name order; packages and their links are entries of their
// own and are not entered. Links are resolved to the items they lead to.
void walk(const std::string& folder, std::vector<std::string>& entries, int depth)
{
	// Bounds the recursion: the start folder has depth 0, and folders deeper than 64 are left out
	// without a message.
	if(depth > 64)
		return;
	DIR* dir = opendir(folder.c_str());
	if(!dir)
		return;
	std::vector<std::string> names;
	while(dirent* entry = readdir(dir))
	{
		std::string name = entry->d_name;
		if(name != "." && name != "..")
			names.push_back(name);
	}
	closedir(dir);
	// readdir gives no fixed order; sorting makes the order of the entries, and with it that of
	// the module list, repeatable.
	std::sort(names.begin(), names.end());
	for(const std::string& name : names)
	{
		std::string path = folder + "/" + name;
		struct stat linkInfo{};
		// lstat looks at the link itself, where stat would report its target and the link branch
		// below would never be taken.
		if(lstat(path.c_str(), &linkInfo) != 0)
			continue;
		if(S_ISLNK(linkInfo.st_mode))
		{
			char resolved[PATH_MAX];
			if(realpath(path.c_str(), resolved))
				path = resolved;
			// A link is listed but not walked, so links that form a circle cannot trap the scan.
			// If it cannot be resolved, its own path is listed.
			entries.push_back(path);
			continue;
		}
		entries.push_back(path);
		if(S_ISDIR(linkInfo.st_mode) && !Host::isPackageExtension(extensionOf(name).c_str()))
			walk(path, entries, depth + 1);
	}
}

} // namespace

FModuleManager::FModuleManager(const char8* folderName)
: folderName(folderName ? folderName : ""), onlyProtectedModules(Host::isSecureExecution())
{
}

FModuleManager::FModuleManager(const FModuleManager& other)
: CmObject(other), modules(other.modules), folderName(other.folderName), loadedOnce(other.loadedOnce),
  onlyProtectedModules(other.onlyProtectedModules), passedOver(other.passedOver)
{
	// The vector copies bare pointers, so the copy needs a reference of its own to each module.
	// The cache pool is not shared, as both destructors would release it.
	for(FModuleBase* module : modules)
		module->addRef();
}

// Does not write the cache; releaseModules does that, so entries added since the last scan are
// kept only if it is called first.
FModuleManager::~FModuleManager()
{
	if(cachePool)
		cachePool->release();
	cachePool = nullptr;
	while(!modules.empty())
	{
		modules.back()->release();
		modules.pop_back();
	}
}

FFileType& FModuleManager::getModuleFileType()
{
	static FFileType* type = new FFileType(u"Module", 0x424E444C, u"bundle", u"bundle", nullptr, u"com.apple.bundle");
	return *type;
}

bool FModuleManager::isModuleFile(FPath* path)
{
	if(!path)
		return false;
	// A package is accepted whatever its extension; other paths have to match the module file
	// type.
	if(path->isTypeOf(FNPath::kClassName, true) && (path->getPathType() & 0xFF) == FPath::kPackage)
		return true;
	return path->getFileType().matches(getModuleFileType());
}

void FModuleManager::releaseModules()
{
	// Must come before the list is emptied, because saveCache writes nothing for an empty list.
	saveCache();
	while(!modules.empty())
	{
		FModuleBase* module = modules.back();
		// The module leaves the list before its release, so the list never holds a pointer to a
		// module that may be gone.
		modules.pop_back();
		module->release();
	}
}

FNPath* FModuleManager::makeRootFolder() const
{
	String name(folderName);
	return new FNPath(name.text16(), FNPath::kResourcesFolder, FPath::kFolder, nullptr, true);
}

int32 FModuleManager::loadModules()
{
	if(loadedOnce)
		return 0;
	// Set before the checks below, so even a call that scans nothing counts as the one load; only
	// reloadModules allows another.
	loadedOnce = true;
	// A program that does not run from an application bundle has no root folder to scan.
	if(System::getAppName().contentsFolder.empty())
		return 0;
	FNPath* root = makeRootFolder();
	int32 count = scanFolder(root, nullptr);
	root->release();
	return count;
}

int32 FModuleManager::reloadModules()
{
	loadedOnce = false;
	return loadModules();
}

int32 FModuleManager::scanFolder(FPath* folder, const FFileType* fileType)
{
	auto* native = dynamic_cast<FNPath*>(folder);
	std::string base = native ? native->getPosixText() : std::string();
	if(base.empty() || !Host::isDirectory(base.c_str()))
		return 0;
	while(base.size() > 1 && base.back() == '/')
		base.pop_back();
	// During the scan, a module whose last use ends is unloaded at once instead of piling up as
	// pending unloads. The scan ends with deferral switched on, whatever the state was before.
	setModuleUnloadDeferred(false);
	// getRelativeFolder measures against this folder and fails outside a scan. It is a plain
	// pointer without a reference, so it is reset before returning.
	scanning = folder;
	std::vector<std::string> entries;
	walk(base, entries, 0);
	int32 count = 0;
	for(const std::string& entry : entries)
	{
		FNPath* path = new FNPath(entry, FPath::kFile, FNPath::AskDisk());
		// The system presents a folder with a package extension as one item.
		if(path->getPathType() == FPath::kFolder && Host::isPackageExtension(extensionOf(entry).c_str()))
			path->setPathType(FPath::kPackage);
		bool wanted = fileType ? path->getFileType().matches(*fileType) : isModuleFile(path);
		// Only newly listed modules count; duplicates, refused bundles and those that fail
		// examination do not.
		if(wanted && addModulePath(path))
			count++;
		path->release();
	}
	scanning = nullptr;
	saveCache();
	setModuleUnloadDeferred(true);
	return count;
}

bool FModuleManager::addModule(FPath* path)
{
	return addModulePath(path);
}

bool FModuleManager::addModulePath(FPath* path)
{
	// This check comes before createModule, so that in secure mode no module object is made for a
	// refused bundle.
	if(onlyProtectedModules)
	{
		auto* native = dynamic_cast<FNPath*>(path);
		std::string bundle = native ? native->getPosixText() : std::string();
		if(bundle.empty() || !Host::isProtectedFromUsers(bundle))
		{
			// The set remembers each refused path, so repeated scans report a bundle only once.
			if(passedOver.insert(bundle).second)
				std::fprintf(stderr, "The bundle \"%s\" is passed over: users other than root can change it, and the "
				                     "program runs in secure mode.\n",
				             bundle.c_str());
			return false;
		}
	}
	FModuleBase* module = createModule(path);
	if(!module)
		return false;
	// A linear search using isEqual, which for FModuleBase compares paths; a bundle reached both
	// directly and through a link is therefore listed once.
	for(FModuleBase* listed : modules)
		if(listed->isEqual(module))
		{
			module->release();
			return false;
		}
	// The cache is tried first. A failed try has removed the stale group, so cacheModule starts
	// afresh. On success the list takes over the reference from createModule; otherwise it is
	// released below.
	if(verifyCachedModule(module) || cacheModule(module))
		return true;
	module->release();
	return false;
}

std::string FModuleManager::makeCacheKey(FPath* path) const
{
	FNPath* rootFolder = makeRootFolder();
	String root;
	rootFolder->getPlatformPath(root);
	rootFolder->release();
	String folder(path->getFolder());
	String name;
	path->getNameWithoutExtension(name, false);
	std::string rootText = utf8Of(root);
	std::string folderText = utf8Of(folder);
	// With folderName "Plug", root "/R/Plug" and folder "/R/Plug/Sub/", the middle is "/Sub/" and
	// a module "Echo" gets the key "Plug/Sub/Echo". Outside the root the middle stays "/", giving
	// "Plug/Echo".
	std::string middle = "/";
	if(!rootText.empty() && folderText.compare(0, rootText.size(), rootText) == 0)
		middle = folderText.substr(rootText.size());
	return utf8Of(folderName) + middle + utf8Of(name);
}

FDefaultPool* FModuleManager::getCachePool()
{
	if(cachePool)
		return cachePool;
	if(FUnknown* made = ClassFactory::instance()->createByCID(IPlugDefaults::iid))
	{
		void* plug = nullptr;
		if(made->queryInterface(IPlugDefaults::iid, &plug) == ResultOk && plug)
		{
			// The result of the load is not checked: if it fails, the pool is used as it is and
			// the modules are examined again.
			static_cast<IPlugDefaults*>(plug)->load(cacheName.text16(), kCacheRoot);
			static_cast<IPlugDefaults*>(plug)->release();
		}
		auto* pool = objectCast<FDefaultPool>(made);
		if(pool)
		{
			// The reference from createByCID is kept in cachePool and released in the destructor.
			cachePool = pool;
			return cachePool;
		}
		made->release();
	}
	// Without a pool of its own the cache lives in the global settings and is not saved.
	return &FGlobalDefaultPool::instance();
}

void FModuleManager::saveCache()
{
	// With no modules listed nothing is written, so an empty scan does not overwrite the stored
	// cache.
	if(!cachePool || modules.empty())
		return;
	void* plug = nullptr;
	if(cachePool->queryInterface(IPlugDefaults::iid, &plug) == ResultOk && plug)
	{
		static_cast<IPlugDefaults*>(plug)->save(cacheName.text16(), kCacheRoot);
		static_cast<IPlugDefaults*>(plug)->release();
	}
}

std::pair<FDefaults*, String> FModuleManager::getCacheDefaults(FPath* path)
{
	std::string key = makeCacheKey(path);
	FDefaults* group = getCachePool()->getDefaults(key.c_str(), kCacheVersion, true);
	return {group, String(key.c_str())};
}

bool FModuleManager::verifyCachedModule(FModuleBase* module)
{
	// Tested before the pool is touched, so a bundle without an x86-64 executable leaves no group
	// behind.
	if(!module->isLoadable())
		return false;
	std::string key = makeCacheKey(module->getPath());
	FDefaultPool* pool = getCachePool();
	FDefaults* group = pool->getDefaults(key.c_str(), kCacheVersion, true);
	if(!group)
		return false;
	int32 stored = group->getIntValue("LastModified");
	std::string bundle = module->getBundlePath();
	int32 modified = modificationTime(bundle);
	PluginBundleInfo info;
	if(PluginBundle::readInfo(bundle, info) && info.hasVersion)
	{
		const char8* version = group->getString8("BundleVersion");
		// Zeroing the stored time forces a mismatch: with 1000 stored and 1000 on disk, but
		// version "1.0" against "1.1", 0 is compared with 1000 and the group is dropped.
		if(!version || info.version != version)
			stored = 0;
	}
	if(stored == modified && restoreModule(group, module))
	{
		modules.push_back(module);
		return true;
	}
	pool->removeDefaults(key.c_str());
	return false;
}

bool FModuleManager::cacheModule(FModuleBase* module)
{
	if(!module->isLoadable())
		return false;
	std::string key = makeCacheKey(module->getPath());
	FDefaultPool* pool = getCachePool();
	FDefaults* group = pool->getDefaults(key.c_str(), kCacheVersion, true);
	if(storeModule(group, module))
	{
		std::string bundle = module->getBundlePath();
		if(group)
		{
			// Time and version are written only after storeModule succeeds; verifyCachedModule
			// compares exactly these two on the next run.
			group->setInt("LastModified", modificationTime(bundle));
			PluginBundleInfo info;
			if(PluginBundle::readInfo(bundle, info) && info.hasVersion)
				group->setString8("BundleVersion", info.version.c_str());
		}
		modules.push_back(module);
		return true;
	}
	pool->removeDefaults(key.c_str());
	return false;
}

bool FModuleManager::getRelativeFolder(FPath* path, String& text) const
{
	text.assign(u"");
	if(!path || !scanning)
		return false;
	String base;
	scanning->getPlatformPath(base);
	String t;
	uint16 type = path->getPathType() & 0xFF;
	if(type == FPath::kFile || type == FPath::kPackage)
	{
		t = path->getFolder();
		// Cuts off the closing separator, so that the folder compares with the base in the same
		// form.
		if(t.length() > 0)
			t.remove(t.length() - 1, 1);
	}
	else
		path->getPlatformPath(t);
	if(t.compareAt(0, base, int32(base.length()), kCaseInsensitive) != 0)
		return false;
	// The extra 1 skips the separator: base "/R" and folder "/R/Sub" cut 3 characters and leave
	// "Sub". For an item directly in "/R" the cut is limited to 2, leaving an empty text and still
	// returning true.
	int32 cut = int32(base.length()) + 1;
	if(cut > int32(t.length()))
		cut = int32(t.length());
	t.remove(0, cut);
	text = t;
	return true;
}

FModuleBase* FModuleManager::getModule(int32 index) const
{
	if(index < 0 || size_t(index) >= modules.size())
		return nullptr;
	return modules[size_t(index)];
}

// The first match in list order wins, since modules in different folders may have the same name.
int32 FModuleManager::indexOfModule(const String& name) const
{
	for(size_t i = 0; i < modules.size(); i++)
	{
		String moduleName;
		modules[i]->getName(moduleName);
		if(moduleName.compare(name, kCaseSensitive) == 0)
			return int32(i);
	}
	return -1;
}

FModuleBase* FModuleManager::findModule(const String& name) const
{
	// A name that is not found gives index -1, which getModule turns into null.
	return getModule(indexOfModule(name));
}

// The list's reference passes to the caller, who has to release the module. Later modules move
// down by one index.
FModuleBase* FModuleManager::removeModule(int32 index)
{
	if(index < 0 || size_t(index) >= modules.size())
		return nullptr;
	FModuleBase* module = modules[size_t(index)];
	modules.erase(modules.begin() + index);
	return module;
}

} // namespace Quillmark
