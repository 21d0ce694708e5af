#pragma once
// Paths of a given length for the tests of what the system's path limits allow: a path of
// exactly so many bytes, through folders made on the way. Shared by the tests of every layer
// that takes paths whole.

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::Testing {

// A path of exactly the given bytes below the folder and ending in the name, through folders
// of up to 200 bytes each ("ddd…"); empty when no such path can be had (one byte too few
// for a folder between them). With make, its folders are made (the given one too, when it lies
// in a folder that is there).
inline std::string pathOfLength(const std::string& folder, size_t bytes, const std::string& name, bool make = true)
{
	if(bytes < folder.size() + 1 + name.size())
		return std::string();
	std::string path = folder;
	if(make)
		::mkdir(folder.c_str(), 0755);
	for(size_t left = bytes - folder.size() - 1 - name.size(); left > 0;)
	{
		// Each folder takes its slash and at least one byte: no byte is left over alone.
		size_t take = left < 201 ? left : 201;
		if(left - take == 1)
			take--;
		if(take < 2)
			return std::string();
		path += "/" + std::string(take - 1, 'd');
		left -= take;
		if(make)
			::mkdir(path.c_str(), 0755);
	}
	return path + "/" + name;
}

// The folder of a path of any length, past the system's limit too, reached one component after
// the other from "/" through the descriptor of the folder above it (no path past the limit can be
// named): with make, each missing folder is made on the way (mode 0755) and given to the owner
// (unless it is -1). The descriptor answered is the caller's to close; -1 when a folder could not
// be reached or made.
inline int openFolderOf(const std::string& path, bool make = false, uid_t owner = uid_t(-1), gid_t group = gid_t(-1))
{
	int at = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	size_t begin = 1;
	for(size_t end; at >= 0 && (end = path.find('/', begin)) != std::string::npos; begin = end + 1)
	{
		const std::string step = path.substr(begin, end - begin);
		if(make && ::mkdirat(at, step.c_str(), 0755) == 0 && owner != uid_t(-1))
			(void)::fchownat(at, step.c_str(), owner, group, AT_SYMLINK_NOFOLLOW);
		const int inner = ::openat(at, step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		::close(at);
		at = inner;
	}
	return at;
}

// Puts the file at `from` (a path the system takes, on the volume of the place) at the path of
// any length, its folders made as openFolderOf makes them; false when it could not.
inline bool renameToPathOfAnyLength(const std::string& from, const std::string& path, uid_t owner = uid_t(-1),
                                    gid_t group = gid_t(-1))
{
	const int folder = openFolderOf(path, true, owner, group);
	const bool moved = folder >= 0 && ::renameat(AT_FDCWD, from.c_str(), folder, path.substr(path.rfind('/') + 1).c_str()) == 0;
	if(folder >= 0)
		::close(folder);
	return moved;
}

// The bytes of the file at a path of any length; empty when it cannot be read.
inline std::string textAtPathOfAnyLength(const std::string& path)
{
	const int folder = openFolderOf(path);
	const int fd = folder >= 0 ? ::openat(folder, path.substr(path.rfind('/') + 1).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
	std::string text;
	char buffer[65536];
	for(ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
		text.append(buffer, size_t(got));
	if(fd >= 0)
		::close(fd);
	if(folder >= 0)
		::close(folder);
	return text;
}

} // namespace Quillmark::Testing
