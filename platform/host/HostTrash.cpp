#include "platform/host/HostTrash.h"

#include "platform/host/HostFiles.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::Host {

namespace {

struct ItemPlace
{
	std::string parent;   // canonical, absolute
	std::string name;     // as it lies on disk
	std::string full() const { return parent == "/" ? "/" + name : parent + "/" + name; }
};

std::string parentOf(const std::string& path)
{
	size_t slash = path.rfind('/');
	if(slash == std::string::npos)
		return ".";
	if(slash == 0)
		return "/";
	return path.substr(0, slash);
}

std::string canonical(const std::string& path)
{
	char buffer[PATH_MAX];
	if(!::realpath(path.c_str(), buffer))
		return {};
	return buffer;
}

// The item's canonical folder and its own name (a link is not followed: the link is trashed).
bool locate(const char* path, ItemPlace& place)
{
	if(!path || !*path)
		return false;
	std::string text(path);
	while(text.size() > 1 && text.back() == '/')
		text.pop_back();
	size_t slash = text.rfind('/');
	place.name = slash == std::string::npos ? text : text.substr(slash + 1);
	if(place.name.empty() || place.name == "." || place.name == ".." || text == "/")
		return false;
	place.parent = canonical(parentOf(text));
	return !place.parent.empty();
}

bool isOwnFolder(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

bool makeOwnFolder(const std::string& path)
{
	if(::mkdir(path.c_str(), 0700) == 0)
		return true;
	return errno == EEXIST && isOwnFolder(path);
}

// The device of the nearest existing folder on the way to path.
bool deviceOf(std::string path, dev_t& device)
{
	for(;;)
	{
		struct stat info;
		if(::stat(path.c_str(), &info) == 0)
		{
			device = info.st_dev;
			return true;
		}
		std::string parent = parentOf(path);
		if(parent == path || parent == ".")
			return false;
		path = parent;
	}
}

// The top folder of the volume that holds the canonical folder.
std::string volumeTop(const std::string& folder, dev_t device)
{
	std::string current = folder;
	while(current != "/")
	{
		std::string parent = parentOf(current);
		struct stat info;
		if(::stat(parent.c_str(), &info) != 0 || info.st_dev != device)
			break;
		current = parent;
	}
	return current;
}

std::string join(const std::string& folder, const std::string& name)
{
	return folder == "/" ? "/" + name : folder + "/" + name;
}

// The trash for the item and, for a per-volume trash, the volume's top folder (empty for the
// home trash).
std::string chooseTrash(const ItemPlace& place, bool create, std::string& top)
{
	struct stat item;
	if(::lstat(place.full().c_str(), &item) != 0)
		return {};
	top.clear();
	std::string home = homeTrashFolder();
	dev_t homeDevice;
	if(!home.empty() && deviceOf(home, homeDevice) && homeDevice == item.st_dev)
	{
		if(create && !makeFolders(home, 0700))
			return {};
		return home;
	}
	top = volumeTop(place.parent, item.st_dev);
	std::string uid = std::to_string(::getuid());
	// A shared trash is used only when it is the sticky folder the administrator made, never a
	// link somebody put there.
	std::string shared = join(top, ".Trash");
	struct stat sharedInfo;
	if(::lstat(shared.c_str(), &sharedInfo) == 0 && S_ISDIR(sharedInfo.st_mode) && (sharedInfo.st_mode & S_ISVTX))
	{
		std::string own = shared + "/" + uid;
		if(isOwnFolder(own) || (create && makeOwnFolder(own)))
			return own;
	}
	std::string own = join(top, ".Trash-" + uid);
	if(isOwnFolder(own) || (create && makeOwnFolder(own)))
		return own;
	return {};
}

std::string escapePath(const std::string& path)
{
	static const char* hex = "0123456789ABCDEF";
	std::string out;
	for(unsigned char c : path)
	{
		bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
		             c == '-' || c == '_' || c == '.' || c == '~';
		if(plain)
			out += char(c);
		else
		{
			out += '%';
			out += hex[c >> 4];
			out += hex[c & 15];
		}
	}
	return out;
}

std::string deletionDate()
{
	std::time_t now = std::time(nullptr);
	std::tm local {};
	::localtime_r(&now, &local);
	char text[32];
	std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
	return text;
}

bool writeAll(int fd, const std::string& data)
{
	size_t done = 0;
	while(done < data.size())
	{
		ssize_t n = ::write(fd, data.data() + done, data.size() - done);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			return false;
		done += size_t(n);
	}
	return true;
}

std::string numberedName(const std::string& name, int number)
{
	if(number <= 1)
		return name;
	size_t dot = name.rfind('.');
	if(dot == std::string::npos || dot == 0)
		return name + " " + std::to_string(number);
	return name.substr(0, dot) + " " + std::to_string(number) + name.substr(dot);
}

// No-replace rename; falls back to a checked rename where the file system lacks the flag.
int renameNoReplace(const std::string& from, const std::string& to)
{
	if(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
		return 0;
	if(errno != EINVAL && errno != ENOSYS)
		return errno;
	struct stat info;
	if(::lstat(to.c_str(), &info) == 0)
		return EEXIST;
	return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

std::string homeTrashFolder()
{
	const char* data = std::getenv("XDG_DATA_HOME");
	if(data && *data == '/')
		return std::string(data) + "/Trash";
	const char* home = std::getenv("HOME");
	if(home && *home)
		return std::string(home) + "/.local/share/Trash";
	return {};
}

std::string trashFolderFor(const char* path, bool create)
{
	ItemPlace place;
	std::string top;
	if(!locate(path, place))
		return {};
	return chooseTrash(place, create, top);
}

std::string trashFilesFolderFor(const char* path, bool create)
{
	std::string trash = trashFolderFor(path, create);
	if(trash.empty())
		return {};
	std::string files = trash + "/files";
	if(create && !makeOwnFolder(files))
		return {};
	return files;
}

bool isInTrash(const char* path)
{
	ItemPlace place;
	if(!locate(path, place))
		return false;
	std::string full = place.full() + "/";
	std::string home = homeTrashFolder();
	if(!home.empty())
	{
		std::string real = canonical(home);
		for(const std::string& trash : {home, real})
		{
			if(trash.empty())
				continue;
			std::string files = trash + "/files/";
			if(full.size() > files.size() && full.compare(0, files.size(), files) == 0)
				return true;
		}
	}
	std::string uid = std::to_string(::getuid());
	for(const std::string& marker : {"/.Trash-" + uid + "/files/", "/.Trash/" + uid + "/files/"})
	{
		size_t at = full.find(marker);
		if(at != std::string::npos && full.size() > at + marker.size())
			return true;
	}
	return false;
}

TrashResult moveToTrash(const char* path, bool renameOnClash, std::string* trashedPath, int* error)
{
	auto fail = [error](int code) {
		if(error)
			*error = code;
		return TrashResult::kFailed;
	};
	ItemPlace place;
	std::string top;
	if(!locate(path, place))
		return fail(ENOENT);
	std::string trash = chooseTrash(place, true, top);
	if(trash.empty())
		return fail(errno ? errno : EACCES);
	std::string files = trash + "/files";
	std::string info = trash + "/info";
	if(!makeOwnFolder(files) || !makeOwnFolder(info))
		return fail(errno ? errno : EACCES);

	std::string original = place.full();
	// A per-volume trash names the item relative to the volume's top, so that the entry stays
	// right when the volume is mounted elsewhere.
	std::string recorded = original;
	if(!top.empty())
		recorded = top == "/" ? original.substr(1) : original.substr(top.size() + 1);
	std::string content = "[Trash Info]\nPath=" + escapePath(recorded) + "\nDeletionDate=" + deletionDate() + "\n";

	for(int number = 1; number < 100000; number++)
	{
		std::string name = numberedName(place.name, number);
		// The info file is made first and exclusively: it reserves the name in the trash.
		std::string infoPath = info + "/" + name + ".trashinfo";
		int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
		if(fd < 0)
		{
			if(errno != EEXIST)
				return fail(errno);
			if(!renameOnClash)
				return TrashResult::kNameClash;
			continue;
		}
		bool written = writeAll(fd, content);
		bool closed = ::close(fd) == 0;
		if(!written || !closed)
		{
			int code = errno ? errno : EIO;
			::unlink(infoPath.c_str());
			return fail(code);
		}
		std::string target = files + "/" + name;
		int result = renameNoReplace(original, target);
		if(result == 0)
		{
			if(trashedPath)
				*trashedPath = target;
			return TrashResult::kMoved;
		}
		::unlink(infoPath.c_str());
		if(result != EEXIST)
			return fail(result);
		if(!renameOnClash)
			return TrashResult::kNameClash;
	}
	return fail(EEXIST);
}

} // namespace Quillmark::Host
