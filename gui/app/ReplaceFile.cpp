#include "gui/app/ReplaceFile.h"

#include "archive/Leftovers.h"
#include "platform/host/HostFolderHandle.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::ReplaceFile {

namespace ReplaceFileDetail {

// Short and of its own, so that a target whose name is as long as a name may be still gets a
// temporary beside it.
constexpr const char* kPrefix = ".saving.";
constexpr const char* kSuffix = ".tmp";
// A name of that form that someone made first is passed over this often before the save gives up.
constexpr int kNameAttempts = 16;

void setReason(std::string* reason, const std::string& text)
{
	if(reason)
		*reason = text;
}

// A leftover-form number nobody can guess ahead: a planted link under the name is useless.
int32 unpredictableAttempt()
{
	uint32 value = 0;
	if(::getrandom(&value, sizeof(value), 0) != ssize_t(sizeof(value)))
		value = uint32(::getpid()) ^ uint32(::time(nullptr));
	return int32(value & 0x7fffffff) | 1;
}

bool writeAll(int handle, const void* data, size_t size)
{
	const auto* bytes = static_cast<const char*>(data);
	size_t left = size;
	while(left > 0)
	{
		const ssize_t count = ::write(handle, bytes, left);
		if(count < 0 && errno == EINTR)
			continue;
		if(count <= 0)
			return false;
		bytes += count;
		left -= size_t(count);
	}
	return true;
}

// The target's folder and name, or false with the reason.
bool openTargetFolder(const std::string& target, Host::FolderHandle& folder, std::string& name, std::string* reason)
{
	std::string folderPath;
	if(!Host::splitItemPath(target, folderPath, name))
	{
		setReason(reason, "'" + target + "' names no file");
		return false;
	}
	return folder.open(folderPath, reason);
}

// What stands under the name now must be a file or a link (which the rename replaces, never
// follows), or nothing.
bool mayReplace(int folder, const std::string& name, const std::string& target, std::string* reason)
{
	struct stat item;
	if(::fstatat(folder, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0)
	{
		if(errno == ENOENT)
			return true;
		setReason(reason, "'" + target + "': " + std::strerror(errno));
		return false;
	}
	if(S_ISREG(item.st_mode) || S_ISLNK(item.st_mode))
		return true;
	setReason(reason, "'" + target + "' is " + (S_ISDIR(item.st_mode) ? "a folder" : "a device, pipe or socket") +
	                      ", not a file: it is not replaced");
	return false;
}

} // namespace ReplaceFileDetail

bool write(const std::string& target, const void* data, size_t size, std::string* reason, uint32 mode)
{
	using namespace ReplaceFileDetail;
	if(target.empty() || (size && !data))
	{
		setReason(reason, "no file was named");
		return false;
	}
	Host::FolderHandle folder;
	std::string name;
	if(!openTargetFolder(target, folder, name, reason) || !mayReplace(folder.descriptor(), name, target, reason))
		return false;
	// A temporary that a killed process left behind goes with the next save of the same file.
	Leftovers::removeStaleIn(folder.descriptor(), kPrefix, kSuffix);
	std::string temporary;
	int handle = -1;
	for(int attempt = 0; attempt < kNameAttempts && handle < 0; attempt++)
	{
		temporary = Leftovers::nameFor(kPrefix, kSuffix, unpredictableAttempt());
		handle = ::openat(folder.descriptor(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
		                  mode_t(mode));
		if(handle < 0 && errno != EEXIST)
			break;
	}
	if(handle < 0)
	{
		setReason(reason, "'" + target + "': no file can be made beside it: " + std::strerror(errno));
		return false;
	}
	bool ok = writeAll(handle, data, size) && ::fsync(handle) == 0;
	const int writeError = errno;
	ok = ::close(handle) == 0 && ok;
	if(ok && ::renameat(folder.descriptor(), temporary.c_str(), folder.descriptor(), name.c_str()) == 0)
		return true;
	setReason(reason, "'" + target + "' could not be written: " + std::strerror(ok ? errno : writeError));
	::unlinkat(folder.descriptor(), temporary.c_str(), 0);
	return false;
}

bool removeFileOrLink(const std::string& target, std::string* reason)
{
	using namespace ReplaceFileDetail;
	Host::FolderHandle folder;
	std::string name;
	if(!openTargetFolder(target, folder, name, reason))
		return false;
	struct stat item;
	if(::fstatat(folder.descriptor(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0)
		return errno == ENOENT;
	if(!S_ISREG(item.st_mode) && !S_ISLNK(item.st_mode))
		return true;
	if(::unlinkat(folder.descriptor(), name.c_str(), 0) == 0 || errno == ENOENT)
		return true;
	setReason(reason, "'" + target + "' could not be removed: " + std::strerror(errno));
	return false;
}

} // namespace Quillmark::ReplaceFile
