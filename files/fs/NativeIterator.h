#pragma once
// The native folder listing: flat or the whole tree, optionally going on into folders reached
// through symbolic links, stopping at the first error or passing errors over. Entries come in
// the order the system lists them; in a tree a folder comes before its contents.

#include "core/NonCopyable.h"
#include "files/fs/IIteratorImpl.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::FS::Detail {

class Iterator : public IIteratorImpl, Core::NonCopyable
{
public:
	// An empty path gives a listing that ends at once.
	Iterator(const Core::String& path, IterationOption options);
	~Iterator() override;

	void increment() override;
	const Result<DirectoryEntry>& current() const override;

	// How deep links may lead: listings opened for link targets at one time.
	static constexpr size_t kMaxLinkDepth = 32;

	struct Folder;
	struct Enumerator;

private:
	// Lists the folder (its tree when recursive) next, unless it is already being listed
	// further up: that bounds link cycles.
	void push(const std::string& path);
	// One step of the active enumerator; false when it is exhausted.
	bool next(Enumerator& enumerator, DirectoryEntry& entry);
	void fail(int error);
	void followLink();
	bool isBeingListed(const std::string& resolved) const;

	bool recursive = false;
	bool followSymlinks = false;
	bool skipErrors = false;
	Result<DirectoryEntry> entry;
	std::deque<std::unique_ptr<Enumerator>> enumerators;
};

} // namespace Quillmark::FS::Detail
