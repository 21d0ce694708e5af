#pragma once
// One run at a time moves or copies a library, root's and every user's runs alike: a run holds
// an advisory lock named after the library (its manufacturer and content set, or its name) for
// as long as its mover works, in "<root>/tmp/Shelfwright-library-<16 hex digits>.lock". A run
// that finds the lock held by another run it must respect does not touch the library and says
// why. Runs of root and of the caller are respected, and by root also those of a user who owns
// one of the library's containers, whose own library it is; a lock held by anybody else (any
// user may lock a file they can read) is passed over, and so is a lock file that cannot be used:
// the run then goes on without the lock.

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
