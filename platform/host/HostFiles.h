#pragma once
// The few file-system facts the path layer needs before the native file system exists: kinds of
// items, folder creation, the leading bytes of a file, Finder type and creator codes and the
// per-user folders. Paths are byte strings exactly as they lie on disk.

#include <cstdint>
#include <string>

namespace Quillmark::Host {

enum class ItemKind
{
	kNone,   // missing, or the path could not be examined
	kFile,
	kFolder,
	kLink,   // only when links are not followed
	kOther   // devices, pipes, sockets
};

// A reference to an existing item, in place of the platform's file references: the item's
// path bytes.
struct FileRef
{
	std::string path;
};
// False when the item does not exist.
bool makeFileRef(const char* path, FileRef& ref);

// stat, or lstat when followLinks is false.
ItemKind itemKind(const char* path, bool followLinks);
// The classic "file exists" test: the item can be opened for reading (readable folders too).
bool canOpenForReading(const char* path);
bool isDirectory(const char* path);
// mkdir of one folder; true when it exists as a folder afterwards.
bool makeFolder(const char* path, uint32_t mode = 0777);
// Creates every missing folder of the path; true when it is a folder afterwards.
bool makeFolders(const std::string& path, uint32_t mode = 0777);
// Reads up to size leading bytes; -1 when the file cannot be opened or read.
int64_t readFileHead(const char* path, void* buffer, int64_t size);
// Size in bytes, -1 when the item cannot be examined.
int64_t fileSize(const char* path);

// Finder type and creator codes kept in the extended attribute kFinderInfoAttribute: 8 bytes,
// type then creator, each a big-endian four-character code. False (both 0) without it.
constexpr const char* kFinderInfoAttribute = "user.shelfwright.finderinfo";
bool readTypeAndCreator(const char* path, uint32_t& type, uint32_t& creator);
bool writeTypeAndCreator(const char* path, uint32_t type, uint32_t creator);

// A folder with one of these extensions is a package, shown as one item.
bool isPackageExtension(const char* extension);
// Names beginning with '.' are invisible.
bool isInvisibleName(const char* name);

// True when only root can change what the path leads to: every folder on the way from "/",
// every link on the way and what it leads to, the item itself and everything below it belong to
// root, and neither group nor others may write any of them. Links met anywhere are checked the
// same way. A program that must not run another user's code loads code only from such places.
bool isProtectedFromUsers(const std::string& path);

// The user's temporary folder: $TMPDIR when set, else a folder of the user's own below the
// system's temporary folder (created with mode 0700 and checked to belong to the user). Empty
// when no such folder can be had.
std::string temporaryFolder();
// A standard folder of the user's home ("Music", "Documents", ...); created when missing and
// create is set. Empty when it is not there and cannot be made.
std::string userFolder(const char* name, bool create);

} // namespace Quillmark::Host
