#pragma once
// Forward iteration over a folder listing: stands on the first entry once made, ends at the
// listing's end marker or at its first error (kept in `status`).

#include "files/fs/IIteratorImpl.h"

#include <memory>

namespace Quillmark::FS {

class Iterator
{
public:
	// The end iterator.
	Iterator() = default;
	// Takes the listing over and moves to its first entry.
	explicit Iterator(std::shared_ptr<IIteratorImpl> impl);

	Iterator& increment();
	Iterator& operator++() { return increment(); }

	// The current entry (only while the iterator has not ended).
	const DirectoryEntry& operator*() const;
	const DirectoryEntry* operator->() const { return &**this; }
	// Success until the listing reported an error.
	const Result<void>& status() const { return state; }
	bool atEnd() const { return impl == nullptr; }

	// Two ended iterators are equal; otherwise both stand on entries of equal path and kind.
	bool operator==(const Iterator& other) const;
	bool operator!=(const Iterator& other) const { return !(*this == other); }

private:
	std::shared_ptr<IIteratorImpl> impl;
	Result<void> state;
};

} // namespace Quillmark::FS
