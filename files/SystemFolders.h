#pragma once
// Where the maker's shared content lives: the Application Support folders of the user, local and
// network domains, the maker's folders inside them, the content folders below those and the
// application bundle's own folder. Found once and kept for the rest of the run.

#include "base/FString.h"

namespace Quillmark {

class FNPath;

namespace SystemFolders {

// Domains of findFolder.
constexpr int16 kUserDomain = -32763;
constexpr int16 kNetworkDomain = -32764;
constexpr int16 kLocalDomain = -32765;
// Folder type of the Application Support folders.
constexpr uint32 kApplicationSupportFolderType = 0x61737570; // 'asup'

// The stored vendor name; filled from the application's maker name, else "Quillmark".
const String& getVendorName();
void setVendorName(const ConstString& name);

// A new path of that folder (created when missing); null when the domain has none.
FNPath* findFolder(int16 domain, uint32 folderType);

// The cached folders below are kept by the caches: callers do not release them.
const FNPath* getUserApplicationSupport();
const FNPath* getLocalApplicationSupport();
const FNPath* getNetworkApplicationSupport();
// 0 and 1 user, 2 local, 3 network Application Support; 4 the bundle folder.
const FNPath* getDomainFolder(int32 domain);
const FNPath* getApplicationResourcesFolder();
// Types 0 to 3: Application Support of the domain (0 and 1 user, 2 local, 3 network) + vendor +
// "Rodarid" [+ sub-path] + "KPX Sound"; type 4: the bundle folder + "KPX Sound". Null results are
// cached too.
const FNPath* getVendorFolder(int32 type, bool create, const char16* subPath = nullptr);
const FNPath* getUserToneCaseFolder();
const FNPath* getLocalToneCaseFolder();
// Domain 0 user, 2 local; with create a missing folder is made (null when that fails).
const FNPath* getToneCaseFolder(int32 domain, bool create);
const FNPath* getComponentsFolder(int32 domain);
const FNPath* getMusicFolder();
const FNPath* getMusicFolderOf(int32 domain);

// Descending a path into the content folders.
void descendVendor(FNPath& path);
void descendVendorRodarid(FNPath& path);
void descendVendorRodaridKpxSound(FNPath& path);
void descendVendorRodaridKpxSound(FNPath& path, const char16* between);
void descendVendorToneCase(FNPath& path);
void descendKpxSound(FNPath& path);
void descendToneCase(FNPath& path);

// Forgets every cached folder (for tests that change the roots).
void resetCaches();
// Counts the resets, so that whoever keeps texts derived from the folders knows when to
// derive them again.
uint32 getCacheGeneration();

} // namespace SystemFolders

} // namespace Quillmark
