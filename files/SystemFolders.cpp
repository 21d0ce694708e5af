/*
 * Builds the content folder paths on first request and keeps them in one Caches object guarded by
 * one lock. The support folders come first; the vendor, ToneCase and component folders are copies
 * of them, descended further. Getters hand out the cached pointer itself, without an extra
 * reference, so it must not be used after resetCaches unless the holder took its own. Apart from
 * the support folders, which are made on disk when looked up, folders are created only where a
 * create argument asks for it.
 */
#include "files/SystemFolders.h"

#include "core/ApplicationIdentity.h"
#include "core/System.h"
#include "files/FNPath.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostInfo.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Quillmark::SystemFolders {

namespace {

constexpr const char16* kRodarid = u"Rodarid";
constexpr const char16* kKpxSound = u"KPX Sound";
constexpr const char16* kToneCase = u"ToneCase";
constexpr const char16* kComponents = u"Components";

void releasePath(FNPath*& path)
{
	if(path)
	{
		path->release();
		path = nullptr;
	}
}

// Owns one reference to each path. A null slot means not built or not available, and the next call
// tries again; in vendorFolders a null entry is itself a remembered answer.
struct Caches
{
	String vendorName;
	FNPath* userSupport = nullptr;
	FNPath* localSupport = nullptr;
	FNPath* networkSupport = nullptr;
	FNPath* bundle = nullptr;
	FNPath* userToneCase = nullptr;
	FNPath* localToneCase = nullptr;
	FNPath* userComponents = nullptr;
	FNPath* localComponents = nullptr;
	FNPath* music = nullptr;
	std::map<std::pair<int32, std::u16string>, FNPath*> vendorFolders;

	~Caches() { clear(); }
	void clear()
	{
		// The slots are visited by address, so that releasePath also nulls them and the next
		// request builds the path afresh.
		for(FNPath** path : {&userSupport, &localSupport, &networkSupport, &bundle, &userToneCase, &localToneCase,
		                     &userComponents, &localComponents, &music})
			releasePath(*path);
		for(auto& entry : vendorFolders)
			releasePath(entry.second);
		vendorFolders.clear();
		vendorName.assign(u"");
	}
};

Caches& caches()
{
	static Caches instance;
	return instance;
}

// Concurrent first uses make the folders once.
std::recursive_mutex& cacheLock()
{
	// Recursive because getVendorFolder holds the lock while it calls getDomainFolder and
	// getVendorName, which take it again; a plain mutex would deadlock.
	static std::recursive_mutex lock;
	return lock;
}

// Turns true when the object below is constructed, during static initialisation. Until then
// getVendorFolder answers null and caches nothing.
std::atomic<bool> initialised{false};

struct Initialiser
{
	Initialiser() { initialised = true; }
} initialiser;

std::string supportFolderOf(int16 domain)
{
	switch(domain)
	{
		case kUserDomain:
		{
			std::string home = Host::homeFolder();
			// Trailing slashes go first, so "/Users/x/" gives "/Users/x/Library/Application
			// Support". The root keeps its slash here and loses it below, which avoids a double
			// slash at the start.
			while(home.size() > 1 && home.back() == '/')
				home.pop_back();
			return (home == "/" ? "" : home) + "/Library/Application Support";
		}
		case kLocalDomain:
			return Host::systemPath("/Library/Application Support");
		default:
			// The network domain has no folder on this system.
			return std::string();
	}
}

bool folderExists(const FNPath& path)
{
	std::string posix = path.getPosixText();
	return !posix.empty() && Host::isDirectory(posix.c_str());
}

bool createFolder(const FNPath& path)
{
	std::string posix = path.getPosixText();
	return !posix.empty() && Host::makeFolders(posix);
}

// The slot must be a field of the Caches object, since clear is what later releases the path
// stored here.
const FNPath* cachedSupport(FNPath*& slot, int16 domain)
{
	std::lock_guard<std::recursive_mutex> guard(cacheLock());
	if(!slot)
		slot = findFolder(domain, kApplicationSupportFolderType);
	return slot;
}

// A copy of the base, descended into the vendor name and the word; kept once made.
const FNPath* cachedBelowVendor(FNPath*& slot, const FNPath* base, const char16* word)
{
	std::lock_guard<std::recursive_mutex> guard(cacheLock());
	if(!slot && base)
	{
		// Copying leaves the cached base unchanged. With the vendor "Quillmark" and the word
		// "ToneCase" the path ends in "Quillmark/ToneCase"; nothing is made on disk here.
		slot = new FNPath(*base);
		descendVendor(*slot);
		slot->descend(word, FPath::kFolder);
	}
	return slot;
}

} // namespace

const String& getVendorName()
{
	std::lock_guard<std::recursive_mutex> guard(cacheLock());
	String& name = caches().vendorName;
	// Empty means not filled yet, so setting an empty name brings back the application's maker
	// name on the next call.
	if(name.isEmpty())
	{
		const Core::String& maker = getApplicationIdentity().companyName;
		name.assign(maker.empty() ? "Quillmark" : maker.c_str());
		name.toWideString(kCP_UTF8);
	}
	return name;
}

void setVendorName(const ConstString& name)
{
	// Set the name before the folders below it are first requested: cached paths keep the name
	// they were built with, and resetCaches forgets the name along with them.
	std::lock_guard<std::recursive_mutex> guard(cacheLock());
	caches().vendorName = name;
}

FNPath* findFolder(int16 domain, uint32 folderType)
{
	if(folderType != kApplicationSupportFolderType)
		return nullptr;
	std::string folder = supportFolderOf(domain);
	if(folder.empty() || !Host::makeFolders(folder))
		return nullptr;
	return new FNPath(folder, FPath::kFolder);
}

const FNPath* getUserApplicationSupport()
{
	return cachedSupport(caches().userSupport, kUserDomain);
}

const FNPath* getLocalApplicationSupport()
{
	return cachedSupport(caches().localSupport, kLocalDomain);
}

const FNPath* getNetworkApplicationSupport()
{
	return cachedSupport(caches().networkSupport, kNetworkDomain);
}

const FNPath* getApplicationResourcesFolder()
{
	std::lock_guard<std::recursive_mutex> guard(cacheLock());
	FNPath*& slot = caches().bundle;
	if(!slot)
	{
		const Core::String& contents = System::getAppName().contentsFolder;
		if(!contents.empty())
			slot = new FNPath(contents, FPath::kFolder);
	}
	return slot;
}

const FNPath* getDomainFolder(int32 domain)
{
	switch(domain)
	{
		case 0:
		case 1:
			return getUserApplicationSupport();
		case 2:
			return getLocalApplicationSupport();
		case 3:
			return getNetworkApplicationSupport();
		case 4:
			return getApplicationResourcesFolder();
		default:
			return nullptr;
	}
}

const FNPath* getVendorFolder(int32 type, bool create, const char16* subPath)
{
	if(type < 0 || type > 4 || !initialised)
		return nullptr;
	std::lock_guard<std::recursive_mutex> guard(cacheLock());
	// A null and an empty sub-path share one key, as both add no level. The create argument is not
	// part of the key, so the first call settles the answer until a reset.
	std::pair<int32, std::u16string> key(type, subPath ? std::u16string(subPath) : std::u16string());
	auto& folders = caches().vendorFolders;
	if(auto found = folders.find(key); found != folders.end())
		return found->second;

	FNPath* result = nullptr;
	if(const FNPath* base = getDomainFolder(type))
	{
		// Type 2 with the sub-path "Presets" gives the local support folder, then vendor,
		// "Rodarid", "Presets" and "KPX Sound". For type 4 the sub-path and create have no effect
		// on the path.
		result = new FNPath(*base);
		if(type == 4)
			result->descend(kKpxSound, FPath::kFolder);
		else
		{
			descendVendorRodarid(*result);
			if(subPath && *subPath)
				result->descend(subPath, FPath::kFolder);
			result->descend(kKpxSound, FPath::kFolder);
			// If the folder cannot be made, the path is released and nulled; the null is stored
			// below, so later calls do not try again before a reset.
			if(create && !folderExists(*result) && !createFolder(*result))
				releasePath(result);
		}
	}
	folders.emplace(key, result);
	return result;
}

const FNPath* getUserToneCaseFolder()
{
	return cachedBelowVendor(caches().userToneCase, getUserApplicationSupport(), kToneCase);
}

const FNPath* getLocalToneCaseFolder()
{
	return cachedBelowVendor(caches().localToneCase, getLocalApplicationSupport(), kToneCase);
}

const FNPath* getToneCaseFolder(int32 domain, bool create)
{
	// Unlike in getDomainFolder, 1 does not stand for the user here: domains other than 0 and 2
	// give null.
	const FNPath* folder = domain == 0 ? getUserToneCaseFolder() : domain == 2 ? getLocalToneCaseFolder() : nullptr;
	// Tested on each call, so a folder deleted since is made again. On failure the caller gets
	// null, but the path stays cached.
	if(folder && create && !folderExists(*folder) && !createFolder(*folder))
		return nullptr;
	return folder;
}

const FNPath* getComponentsFolder(int32 domain)
{
	if(domain == 0)
		return cachedBelowVendor(caches().userComponents, getUserApplicationSupport(), kComponents);
	if(domain == 2)
		return cachedBelowVendor(caches().localComponents, getLocalApplicationSupport(), kComponents);
	return nullptr;
}

const FNPath* getMusicFolder()
{
	std::lock_guard<std::recursive_mutex> guard(cacheLock());
	FNPath*& slot = caches().music;
	// Its place in the home, whether or not the user has one: what looks there (the libraries'
	// pictures) must not make it.
	if(!slot)
	{
		std::string home = Host::homeFolder();
		while(home.size() > 1 && home.back() == '/')
			home.pop_back();
		// A home of "/" gives "/Music". Without a home the slot gets a path made from the type
		// alone, so callers still receive an object.
		slot = home.empty() ? new FNPath(FPath::kFolder) : new FNPath(home + (home == "/" ? "" : "/") + "Music", FPath::kFolder);
	}
	return slot;
}

const FNPath* getMusicFolderOf(int32 domain)
{
	return domain == 0 ? getMusicFolder() : nullptr;
}

void descendVendor(FNPath& path)
{
	String vendor(getVendorName());
	path.descend(vendor.text16(), FPath::kFolder);
}

void descendVendorRodarid(FNPath& path)
{
	descendVendor(path);
	path.descend(kRodarid, FPath::kFolder);
}

void descendVendorRodaridKpxSound(FNPath& path)
{
	descendVendorRodarid(path);
	path.descend(kKpxSound, FPath::kFolder);
}

void descendVendorRodaridKpxSound(FNPath& path, const char16* between)
{
	// Adds the same levels in the same order as getVendorFolder does for a sub-path, but touches
	// neither the folder cache nor the disk.
	descendVendorRodarid(path);
	path.descend(between, FPath::kFolder);
	path.descend(kKpxSound, FPath::kFolder);
}

void descendVendorToneCase(FNPath& path)
{
	descendVendor(path);
	path.descend(kToneCase, FPath::kFolder);
}

void descendKpxSound(FNPath& path)
{
	path.descend(kKpxSound, FPath::kFolder);
}

void descendToneCase(FNPath& path)
{
	path.descend(kToneCase, FPath::kFolder);
}

namespace {

std::atomic<uint32> systemFoldersGeneration{0};

} // namespace

void resetCaches()
{
	std::lock_guard<std::recursive_mutex> guard(cacheLock());
	caches().clear();
	// Counted after the clearing: whoever sees the new number, which is read without the lock, can
	// no longer be given the old folders.
	systemFoldersGeneration++;
}

uint32 getCacheGeneration()
{
	return systemFoldersGeneration.load();
}

} // namespace Quillmark::SystemFolders
