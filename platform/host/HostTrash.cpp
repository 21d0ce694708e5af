#include "platform/host/HostTrash.h"

#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>
#include <utility>
#include <vector>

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

// Whose trash takes the item: the caller's, but when root trashes what another user owns, that
// user's, so that the owner can take it back; root's own trash is out of every user's reach.
struct TrashOwner
{
	uid_t uid;
	gid_t gid;
	bool own() const { return uid == ::getuid(); }
};

TrashOwner ownerOf(const struct stat& item)
{
	if(::geteuid() == 0 && item.st_uid != ::getuid())
		return {item.st_uid, item.st_gid};
	return {::getuid(), ::getgid()};
}

// A descriptor that closes itself.
struct Folder
{
	int fd = -1;
	Folder() = default;
	explicit Folder(int fd) : fd(fd) {}
	Folder(Folder&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
	Folder& operator=(Folder&& other) noexcept
	{
		std::swap(fd, other.fd);
		return *this;
	}
	~Folder()
	{
		if(fd >= 0)
			::close(fd);
	}
	explicit operator bool() const { return fd >= 0; }
};

// The folder name inside the open folder at, which must be a folder of the owner's and no link;
// with create it is made (mode 0700, given to the owner) when missing. Everything goes through
// descriptors: a folder swapped for a link after a check, in a place its user may change, is
// never followed, so root never trashes into a folder a user chose.
Folder ownFolderAt(int at, const char* name, const TrashOwner& owner, bool create)
{
	const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
	Folder folder(::openat(at, name, flags));
	bool made = false;
	if(!folder && errno == ENOENT && create)
	{
		made = ::mkdirat(at, name, 0700) == 0;
		if(!made && errno != EEXIST)
			return {};
		folder = Folder(::openat(at, name, flags));
	}
	if(!folder)
		return {};
	if(made && !owner.own() && ::fchown(folder.fd, owner.uid, owner.gid) != 0)
		return {};
	struct stat info;
	if(::fstat(folder.fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != owner.uid)
	{
		errno = EACCES;
		return {};
	}
	return folder;
}

// The trash folder that takes the item, open, with its path; for a per-volume trash also the
// volume's top folder (empty for the home trash).
struct TrashPlace
{
	Folder folder;
	std::string path;
	std::string top;
};

// The owner's home trash, when it lies on the item's volume. The caller's own is the one its
// environment names; another user's lies in that user's home.
enum class HomeTrash
{
	kOpened,
	kElsewhere, // no home trash on the item's volume: the volume's own trash takes it
	kFailed     // it takes the item, but cannot be made or used
};

HomeTrash openHomeTrash(const struct stat& item, const TrashOwner& owner, bool create, TrashPlace& place)
{
	if(owner.own())
	{
		std::string home = homeTrashFolder();
		dev_t homeDevice;
		if(home.empty() || !deviceOf(home, homeDevice) || homeDevice != item.st_dev)
			return HomeTrash::kElsewhere;
		if(create && !makeFolders(home, 0700))
			return HomeTrash::kFailed;
		place.folder = Folder(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
		place.path = home;
		return place.folder ? HomeTrash::kOpened : HomeTrash::kFailed;
	}
	std::vector<char> buffer(16384);
	passwd entry{};
	passwd* found = nullptr;
	if(::getpwuid_r(owner.uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
	   found->pw_dir[0] != '/')
		return HomeTrash::kElsewhere;
	Folder home(::open(found->pw_dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	struct stat info;
	if(!home || ::fstat(home.fd, &info) != 0 || info.st_dev != item.st_dev)
		return HomeTrash::kElsewhere;
	if(info.st_uid != owner.uid)
		return HomeTrash::kFailed;
	Folder folder = std::move(home);
	for(const char* name : {".local", "share", "Trash"})
		if(!(folder = ownFolderAt(folder.fd, name, owner, create)))
			return HomeTrash::kFailed;
	place.folder = std::move(folder);
	place.path = join(found->pw_dir, ".local/share/Trash");
	return HomeTrash::kOpened;
}

// The owner's trash for the item that lies under the given name in the open folder parent: the
// home trash on the home volume, else the volume's ($top/.Trash/$uid when the administrator
// made a shared, sticky $top/.Trash, else $top/.Trash-$uid).
bool openTrash(const ItemPlace& place, const struct stat& item, const TrashOwner& owner, bool create, TrashPlace& trash)
{
	trash.top.clear();
	switch(openHomeTrash(item, owner, create, trash))
	{
		case HomeTrash::kOpened:
			return true;
		case HomeTrash::kFailed:
			return false;
		case HomeTrash::kElsewhere:
			break;
	}
	std::string top = volumeTop(place.parent, item.st_dev);
	Folder topFolder(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	if(!topFolder)
		return false;
	const std::string uid = std::to_string(owner.uid);
	// A shared trash is used only when it is the sticky folder the administrator made, never a
	// link somebody put there.
	Folder shared(::openat(topFolder.fd, ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
	struct stat sharedInfo;
	if(shared && ::fstat(shared.fd, &sharedInfo) == 0 && (sharedInfo.st_mode & S_ISVTX))
		if(Folder own = ownFolderAt(shared.fd, uid.c_str(), owner, create))
		{
			trash = {std::move(own), join(top, ".Trash/" + uid), top};
			return true;
		}
	const std::string name = ".Trash-" + uid;
	if(Folder own = ownFolderAt(topFolder.fd, name.c_str(), owner, create))
	{
		trash = {std::move(own), join(top, name), top};
		return true;
	}
	return false;
}

// The item's folder, open, and the item's status as it lies there (a link is not followed).
bool openItem(const ItemPlace& place, Folder& parent, struct stat& item)
{
	parent = Folder(::open(place.parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	return parent && ::fstatat(parent.fd, place.name.c_str(), &item, AT_SYMLINK_NOFOLLOW) == 0;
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

// The longest name an item may have in a trash: its info file adds ".trashinfo" to it, and that
// name must fit the file system's limit too.
constexpr size_t kLongestTrashName = NAME_MAX - (sizeof(".trashinfo") - 1);

// The item's name in the trash: its own, "base 2.ext", "base 3.ext", ... on a clash, with the
// base cut short where the name would not fit (the info file keeps the whole original name).
// The cut moves back to the start of a UTF-8 character rather than leave half of one.
std::string numberedName(const std::string& name, int number)
{
	size_t dot = name.rfind('.');
	// An extension that leaves no room for the rest is cut with the rest.
	if(dot == std::string::npos || dot == 0 || name.size() - dot > kLongestTrashName / 2)
		dot = name.size();
	std::string base = name.substr(0, dot);
	const std::string extension = name.substr(dot);
	const std::string count = number <= 1 ? std::string() : " " + std::to_string(number);
	const size_t room = kLongestTrashName - count.size() - extension.size();
	if(base.size() > room)
		base.resize(utf8CutPoint(base, room));
	return base + count + extension;
}

// No-replace rename between open folders; falls back to a checked rename where the file system
// lacks the flag.
int renameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to)
{
	if(::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
		return 0;
	if(errno != EINVAL && errno != ENOSYS)
		return errno;
	struct stat info;
	if(::fstatat(toFolder, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
		return EEXIST;
	return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0 ? 0 : errno;
}

// Whether the path lies in the files of a home trash of any user: a ".local/share/Trash" that
// is the one in the home of the user it belongs to, where root trashes what that user owns.
bool inAUsersHomeTrash(const std::string& full)
{
	constexpr std::string_view marker = "/.local/share/Trash/files/";
	for(size_t at = full.find(marker); at != std::string::npos; at = full.find(marker, at + 1))
	{
		if(full.size() == at + marker.size())
			continue;
		const std::string trash = full.substr(0, at) + "/.local/share/Trash";
		struct stat info;
		std::vector<char> buffer(16384);
		passwd entry{};
		passwd* found = nullptr;
		if(::lstat(trash.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
		   ::getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
		   canonical(join(found->pw_dir, ".local/share/Trash")) == trash)
			return true;
	}
	return false;
}

// The .trashinfo text of the item in the trash.
std::string infoContent(const ItemPlace& place, const TrashPlace& trash)
{
	std::string original = place.full();
	// A per-volume trash names the item relative to the volume's top, so that the entry stays
	// right when the volume is mounted elsewhere.
	std::string recorded = original;
	if(!trash.top.empty())
		recorded = trash.top == "/" ? original.substr(1) : original.substr(trash.top.size() + 1);
	return "[Trash Info]\nPath=" + escapePath(recorded) + "\nDeletionDate=" + deletionDate() + "\n";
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
	Folder parent;
	struct stat item;
	TrashPlace trash;
	if(!locate(path, place) || !openItem(place, parent, item) || !openTrash(place, item, ownerOf(item), create, trash))
		return {};
	return trash.path;
}

std::string trashFilesFolderFor(const char* path, bool create)
{
	ItemPlace place;
	Folder parent;
	struct stat item;
	TrashPlace trash;
	if(!locate(path, place) || !openItem(place, parent, item))
		return {};
	const TrashOwner owner = ownerOf(item);
	if(!openTrash(place, item, owner, create, trash) || !ownFolderAt(trash.folder.fd, "files", owner, create))
		return {};
	return trash.path + "/files";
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
	// Any user's trash, not only the caller's: what root deleted for another user lies in that
	// user's trash, and is no content either.
	if(inAUsersHomeTrash(full))
		return true;
	for(const char* marker : {"/.Trash-", "/.Trash/"})
		for(size_t at = full.find(marker); at != std::string::npos; at = full.find(marker, at + 1))
		{
			const size_t digits = at + std::strlen(marker);
			size_t end = digits;
			while(end < full.size() && full[end] >= '0' && full[end] <= '9')
				end++;
			constexpr std::string_view files = "/files/";
			if(end > digits && full.compare(end, files.size(), files) == 0 && full.size() > end + files.size())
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
	if(!locate(path, place))
		return fail(ENOENT);
	Folder parent;
	struct stat item;
	if(!openItem(place, parent, item))
		return fail(errno ? errno : ENOENT);
	// The owner is taken from the very entry that is renamed below, through the same folder.
	const TrashOwner owner = ownerOf(item);
	TrashPlace trash;
	errno = 0;
	if(!openTrash(place, item, owner, true, trash))
		return fail(errno ? errno : EACCES);
	Folder files = ownFolderAt(trash.folder.fd, "files", owner, true);
	Folder info = files ? ownFolderAt(trash.folder.fd, "info", owner, true) : Folder();
	if(!files || !info)
		return fail(errno ? errno : EACCES);

	const std::string content = infoContent(place, trash);

	for(int number = 1; number < 100000; number++)
	{
		std::string name = numberedName(place.name, number);
		// The info file is made first and exclusively: it reserves the name in the trash.
		std::string infoName = name + ".trashinfo";
		int fd = ::openat(info.fd, infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
		if(fd < 0)
		{
			if(errno != EEXIST)
				return fail(errno);
			if(!renameOnClash)
				return TrashResult::kNameClash;
			continue;
		}
		bool written = (owner.own() || ::fchown(fd, owner.uid, owner.gid) == 0) && writeAll(fd, content);
		bool closed = ::close(fd) == 0;
		if(!written || !closed)
		{
			int code = errno ? errno : EIO;
			::unlinkat(info.fd, infoName.c_str(), 0);
			return fail(code);
		}
		int result = renameNoReplace(parent.fd, place.name, files.fd, name);
		if(result == 0)
		{
			if(trashedPath)
				*trashedPath = trash.path + "/files/" + name;
			return TrashResult::kMoved;
		}
		::unlinkat(info.fd, infoName.c_str(), 0);
		if(result != EEXIST)
			return fail(result);
		if(!renameOnClash)
			return TrashResult::kNameClash;
	}
	return fail(EEXIST);
}

bool reserveInTrash(const char* path, TrashReservation& reservation, int* error)
{
	auto fail = [error](int code) {
		if(error)
			*error = code;
		return false;
	};
	ItemPlace place;
	if(!locate(path, place))
		return fail(ENOENT);
	Folder parent;
	struct stat item;
	if(!openItem(place, parent, item))
		return fail(errno ? errno : ENOENT);
	const TrashOwner owner = ownerOf(item);
	if(!owner.own())
		return fail(EPERM);
	TrashPlace trash;
	errno = 0;
	if(!openTrash(place, item, owner, true, trash))
	{
		// No trash of the item's volume takes it: the home trash does, by a copy.
		const std::string home = homeTrashFolder();
		reservation.trash = home;
		if(home.empty())
			return fail(ENOENT);
		if(!makeFolders(home, 0700))
			return fail(errno ? errno : EACCES);
		trash.folder = Folder(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
		trash.path = home;
		trash.top.clear();
		if(!trash.folder)
			return fail(errno ? errno : EACCES);
	}
	reservation.trash = trash.path;
	Folder files = ownFolderAt(trash.folder.fd, "files", owner, true);
	Folder info = files ? ownFolderAt(trash.folder.fd, "info", owner, true) : Folder();
	if(!files || !info)
		return fail(errno ? errno : EACCES);
	const std::string content = infoContent(place, trash);
	for(int number = 1; number < 100000; number++)
	{
		const std::string name = numberedName(place.name, number);
		struct stat taken;
		if(::fstatat(files.fd, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
			continue;
		const std::string infoName = name + ".trashinfo";
		int fd = ::openat(info.fd, infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
		if(fd < 0)
		{
			if(errno != EEXIST)
				return fail(errno);
			continue;
		}
		bool written = writeAll(fd, content);
		bool closed = ::close(fd) == 0;
		if(!written || !closed)
		{
			int code = errno ? errno : EIO;
			::unlinkat(info.fd, infoName.c_str(), 0);
			return fail(code);
		}
		reservation = {trash.path + "/files/" + name, trash.path + "/info/" + infoName, trash.path};
		return true;
	}
	return fail(EEXIST);
}

void releaseTrashReservation(const TrashReservation& reservation)
{
	if(!reservation.info.empty())
		::unlink(reservation.info.c_str());
}

} // namespace Quillmark::Host
