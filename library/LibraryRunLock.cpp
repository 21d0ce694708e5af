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

// The owners of the library's containers, as the files are now: where another run moved a
// container meanwhile, its place holds the registration link to it, which leads to the file (only
// looked at: the owner of a link is whoever made it, which for a moment may be root).
std::set<long> ownersOf(const WQDLibrary& library)
{
	std::set<long> owners;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		struct stat info;
		const std::string path = container->getFileLocation().getFilePath();
		if(::stat(path.c_str(), &info) == 0)
			owners.insert(static_cast<long>(info.st_uid));
		return false;
	});
	return owners;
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
	const std::set<long> owners = self == 0 ? ownersOf(library) : std::set<long>{self};
	const long owner = owners.size() == 1 ? *owners.begin() : -1;
	const auto respected = [&](long user) { return user == 0 || user == self || (self == 0 && user == owner); };
	// The file is its owner's alone (root makes it in the name of the user whose library it is):
	// no third user can open it, so none can hold it against these runs or keep them from it. A
	// file of an owner of one of the containers stays, whoever's run is respected: that owner's
	// run may hold it, and another file in its place would let both runs move the library.
	struct stat info{};
	fd = LockFile::openPrivate(path, static_cast<uid_t>(owner > 0 ? owner : self),
	                           [&](uid_t user) { return respected(static_cast<long>(user)) || owners.count(static_cast<long>(user)) > 0; },
	                           info);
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
