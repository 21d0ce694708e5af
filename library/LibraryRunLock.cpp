#include "library/LibraryRunLock.h"

#include "library/ApplicationLog.h"
#include "library/LockFile.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "platform/host/HostInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::WQD {

namespace {

// FNV-1a: the same name in every run of every version, whatever the platform's own hash.
uint64_t nameHash(const std::string& text)
{
	uint64_t hash = 0xcbf29ce484222325ULL;
	for(unsigned char c : text)
	{
		hash ^= c;
		hash *= 0x100000001b3ULL;
	}
	return hash;
}

// The user whose every container of the library is theirs (the library is that user's own), or -1
// when there is none: a library of root's, of several users or without a container on disk.
long ownerOf(const WQDLibrary& library)
{
	long owner = -1;
	bool mixed = false;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		struct stat info;
		const std::string path = container->getFileLocation().getFilePath();
		if(::lstat(path.c_str(), &info) != 0)
			return false;
		if(owner >= 0 && owner != static_cast<long>(info.st_uid))
			mixed = true;
		owner = static_cast<long>(info.st_uid);
		return mixed;
	});
	return mixed ? -1 : owner;
}

} // namespace

std::string LibraryRunLock::pathOf(const WQDLibrary& library)
{
	std::string key = library.getManufacturer() ? library.getManufacturer()->getName() : std::string();
	key += '\n';
	if(library.getRodaridSetID().isValid())
	{
		char id[40] = {};
		library.getRodaridSetID().toString(id);
		key += id;
	}
	else
		key += "name\n" + library.getName();
	char name[64];
	std::snprintf(name, sizeof name, "/tmp/Shelfwright-library-%016llx.lock", static_cast<unsigned long long>(nameHash(key)));
	return Host::systemPath(name);
}

LibraryRunLock::LibraryRunLock(const WQDLibrary& library)
{
	const std::string path = pathOf(library);
	const long self = static_cast<long>(::getuid());
	// Root respects the run of a user whose own library it is, and of nobody else: a user who
	// owns one container of a library of root's must not hold root's move of it back.
	const long owner = self == 0 ? ownerOf(library) : self;
	const auto respected = [&](long user) { return user == 0 || user == self || (self == 0 && user == owner); };
	// The file is its owner's alone (root makes it in the name of the user whose library it is):
	// no third user can open it, so none can hold it against these runs or keep them from it.
	struct stat info{};
	fd = LockFile::openPrivate(path, static_cast<uid_t>(owner > 0 ? owner : self),
	                           [&](uid_t user) { return respected(static_cast<long>(user)); }, info);
	if(fd < 0)
	{
		log("the lock of the library " + logText(library.getName()) + " (" + path + ") cannot be used (" + std::strerror(errno) +
		        "): this run moves it without.",
		    0);
		return;
	}
	if(::flock(fd, LOCK_EX | LOCK_NB) == 0)
		return;
	for(pid_t holder : LockFile::holders(info.st_dev, info.st_ino))
	{
		const long user = LockFile::realUserOf(holder);
		if(user < 0 || holder == ::getpid())
			continue;
		if(respected(user))
		{
			heldElsewhere = "Another run (process " + std::to_string(holder) + " of " + LockFile::userText(user) +
			                ") is moving or copying the library " + library.getName() + " now: this run leaves it as it is.";
			::close(fd);
			fd = -1;
			return;
		}
	}
	log("the lock of the library " + logText(library.getName()) +
	        " is held by a process of another user's: this run moves the library without it.",
	    0);
	::close(fd);
	fd = -1;
}

LibraryRunLock::~LibraryRunLock()
{
	if(fd >= 0)
		::close(fd);
}

} // namespace Quillmark::WQD
