#pragma once
// The filter of a sound container being built from a folder: leaves out the files of version
// control and desktop tools and the folder's own archive information, asks the owner's filter
// about the rest, and remembers what it accepted.

#include "archive/FResourceArchive.h"

#include <string>
#include <vector>

namespace Quillmark::QuMedia {

class ArchiveXMLPathFilter : public IResourceArchivePathFilter
{
public:
	// The inner filter stays the caller's and may be null.
	explicit ArchiveXMLPathFilter(IResourceArchivePathFilter* inner) : inner(inner) {}

	// Refuses a path that holds, anywhere and with case, ".svn", "CVS", ".DS_Store", ".ignore",
	// "._", "Thumbs.db" or the archive-information entries' paths.
	bool accept(const std::string& path) override;
	void willWriteEntry(FResourceArchive* archive, FResourceEntry* entry) override;
	void entryNotReadable(FResourceArchive* archive, FResourceEntry* entry, int32& flags) override;

	const std::vector<std::string>& getAcceptedItems() const { return accepted; }

private:
	IResourceArchivePathFilter* inner;
	std::vector<std::string> accepted;
};

} // namespace Quillmark::QuMedia
