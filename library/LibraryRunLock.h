#pragma once
// One run at a time moves or copies a library, root's and every user's runs alike: a run holds
// an advisory lock named after the library (its manufacturer and content set, or its name) for
// as long as its mover works, in "<root>/tmp/Shelfwright-library-<16 hex digits>.lock". The file
// is its owner's alone (mode 0600): the caller's, or for root the user whose every container of
// the library is theirs, in whose name root makes it; so no third user can open it, to hold it
// against these runs or keep them from it. A run that finds the lock held by another run it must
// respect does not touch the library and says why. Runs of root and of the caller are respected,
// and by root also those of the user whose own library it is. Root takes the path back from a
// plant (a link, a second name, a file of anybody else's); a user's run that finds one, or a lock
// held by a process it need not respect, goes on without the lock.

#include <string>

namespace Quillmark {

class WQDLibrary;

namespace WQD {

class LibraryRunLock
{
public:
	explicit LibraryRunLock(const WQDLibrary& library);
	// Lets the lock go.
	~LibraryRunLock();
	LibraryRunLock(const LibraryRunLock&) = delete;
	LibraryRunLock& operator=(const LibraryRunLock&) = delete;

	// Why this run may not move or copy the library now (another run holds it); empty when it may.
	const std::string& refusal() const { return heldElsewhere; }

	// The lock file of the library.
	static std::string pathOf(const WQDLibrary& library);

private:
	int fd = -1;
	std::string heldElsewhere;
};

} // namespace WQD
} // namespace Quillmark
