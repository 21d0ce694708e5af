#pragma once
// One folder listing, step by step. A new listing stands before its first entry.

#include "files/fs/DirectoryEntry.h"
#include "files/fs/Result.h"

namespace Quillmark::FS {

class IIteratorImpl
{
public:
	virtual ~IIteratorImpl() = default;
	// Moves to the next entry; the first call moves to the first entry.
	virtual void increment() = 0;
	// The current entry, the end marker (empty path, kind none) or the error that stopped the
	// listing.
	virtual const Result<DirectoryEntry>& current() const = 0;
};

} // namespace Quillmark::FS
