#include "library/LibraryRunLock.h"

#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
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
// every container of the library is theirs, root's own otherwise.
uid_t lockOwner(const std::set<long>& owners)
{
	const long self = static_cast<long>(::getuid());
	if(self != 0)
		return static_cast<uid_t>(self);
	return owners.size() == 1 && *owners.begin() > 0 ? static_cast<uid_t>(*owners.begin()) : 0;
}

} // namespace

std::string LibraryRunLock::pathOf(const WQDLibrary& library)
{
	return LockFile::folderOf(lockOwner(::getuid() == 0 ? ownersOf(library) : std::set<long>())) + "/" + lockName(library);
}

LibraryRunLock::LibraryRunLock(const WQDLibrary& library)
{
	const long self = static_cast<long>(::getuid());
	if(self == 0)
		owningUsers = ownersOf(library);
	// The lock lies in its owner's folder, which only that user and root can reach: every holder
	// is a run of the caller's, of root's or, for root, of the user whose library it is.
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
