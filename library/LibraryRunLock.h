#pragma once
// One run at a time moves or copies a library, root's and every user's runs alike: a run holds
// an exclusive lock named after the library (its manufacturer and content set, or its name) for
// as long as its mover works, "library-<16 hex digits>.lock" in the own folder of the locks of the
// owner of the containers it moves (LockFile): the caller's, or for root the user whose every
// container it moves is theirs, in whose name root makes it (root's own otherwise). No other user
// can put anything at its name, open it or hold it, and it goes again when the run lets it go. A
// run that finds the lock held does not touch the library and says by whom; one that cannot take
// it says why, and does not touch the library either.

#include "library/LockFile.h"

#include <set>
#include <string>
#include <vector>

namespace Quillmark {

class WQDKPXSound;
class WQDLibrary;

namespace WQD {

class LibraryRunLock
{
public:
	// For the move of the given containers of the library (all of them when none are given).
	explicit LibraryRunLock(const WQDLibrary& library, const std::vector<const WQDKPXSound*>* moving = nullptr);
	// The same, for a move whose caller has just looked at the owners of the containers it moves
	// (ownerOf, the places without a file left out): root's run takes them as they are rather than
	// looking at every file again; a user's run ignores them.
	LibraryRunLock(const WQDLibrary& library, std::set<long> movingOwners);
	// Lets the lock go.
	~LibraryRunLock();
	LibraryRunLock(const LibraryRunLock&) = delete;
	LibraryRunLock& operator=(const LibraryRunLock&) = delete;

	// Why this run may not move or copy the library now (another run holds it); empty when it may.
	const std::string& refusal() const { return heldElsewhere; }

	// The users whose containers the run moves, as the files are now; empty for a user's run,
	// which moves its own alone.
	const std::set<long>& owners() const { return owningUsers; }

	// The owner of the file the container's place leads to now (-1 when there is none): where
	// another run moved it meanwhile, its place holds the registration link to it.
	static long ownerOf(const WQDKPXSound& container);

	// The lock file of the library, as this run takes it.
	static std::string pathOf(const WQDLibrary& library);

private:
	LockFile::Exclusive lock;
	std::string heldElsewhere;
	std::set<long> owningUsers;
};

} // namespace WQD
} // namespace Quillmark
