#include "library/LibraryRunLock.h"

#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

// The owners of the containers, as the files are now.
std::set<long> ownersOf(const std::vector<const WQDKPXSound*>& containers)
{
	std::set<long> owners;
	for(const WQDKPXSound* container : containers)
		if(const long owner = LibraryRunLock::ownerOf(*container); owner >= 0)
			owners.insert(owner);
	return owners;
}

std::vector<const WQDKPXSound*> containersOf(const WQDLibrary& library)
{
	std::vector<const WQDKPXSound*> containers;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		containers.push_back(container);
		return false;
	});
	return containers;
}

// The name of the library's lock in its owner's folder of the locks.
std::string lockName(const WQDLibrary& library)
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
	std::snprintf(name, sizeof name, "library-%016llx.lock", static_cast<unsigned long long>(nameHash(key)));
	return name;
}

// Whose folder of the locks holds the library's lock: the caller's; for root the one user whose
// every container it moves is theirs, root's own otherwise. Root never waits for the lock of a
// user whose container lies among others' (put into root's library, say): that user could hold
// it for as long as they liked. A run of that user's that moves the container at the same time
// finds it gone, or this run does, and says so; nothing is moved twice.
uid_t lockOwner(const std::set<long>& owners)
{
	const long self = static_cast<long>(::getuid());
	if(self != 0)
		return static_cast<uid_t>(self);
	return owners.size() == 1 && *owners.begin() > 0 ? static_cast<uid_t>(*owners.begin()) : 0;
}

} // namespace

long LibraryRunLock::ownerOf(const WQDKPXSound& container)
{
	struct stat info;
	const std::string path = container.getFileLocation().getFilePath();
	return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_uid) : -1;
}

std::string LibraryRunLock::pathOf(const WQDLibrary& library)
{
	return LockFile::folderOf(lockOwner(::getuid() == 0 ? ownersOf(containersOf(library)) : std::set<long>())) + "/" +
	       lockName(library);
}

LibraryRunLock::LibraryRunLock(const WQDLibrary& library, const std::vector<const WQDKPXSound*>* moving)
    : LibraryRunLock(library, ::getuid() == 0 ? ownersOf(moving ? *moving : containersOf(library)) : std::set<long>())
{
}

LibraryRunLock::LibraryRunLock(const WQDLibrary& library, std::set<long> movingOwners)
{
	if(::getuid() == 0)
		owningUsers = std::move(movingOwners);
	// The lock lies in its owner's folder, which only that user and root can reach: every holder
	// is a run of the caller's, of root's or, for root, of the user whose containers it moves.
	switch(lock.take(lockOwner(owningUsers), lockName(library)))
	{
		case LockFile::Exclusive::Outcome::kTaken:
			return;
		case LockFile::Exclusive::Outcome::kFailed:
			heldElsewhere = "The lock of the library " + library.getName() + " cannot be used: " + lock.why() +
			                ". This run leaves the library as it is.";
			return;
		case LockFile::Exclusive::Outcome::kHeld:
			break;
	}
	const pid_t holder = lock.holders().front();
	const long user = LockFile::realUserOf(holder);
	heldElsewhere = holder == ::getpid()
	                    ? "This run moves or copies the library " + library.getName() + " already: it leaves it as it is."
	                    : "Another run (process " + std::to_string(holder) + " of " + LockFile::userText(user) +
	                          ") is moving or copying the library " + library.getName() + " now: this run leaves it as it is.";
}

LibraryRunLock::~LibraryRunLock() = default;

} // namespace Quillmark::WQD
