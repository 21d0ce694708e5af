#include "library/ArchiveXMLPathFilter.h"

namespace Quillmark::QuMedia {

bool ArchiveXMLPathFilter::accept(const std::string& path)
{
	static const char* const refused[] = {".svn", "CVS", ".DS_Store", ".ignore", "._", "Thumbs.db",
	                                      "/.quillmark/archive.xml", "/.quillmark/archive_info.xml"};
	if(path.empty())
		return false;
	for(const char* part : refused)
		if(path.find(part) != std::string::npos)
			return false;
	if(inner && !inner->accept(path))
		return false;
	accepted.push_back(path);
	return true;
}

void ArchiveXMLPathFilter::willWriteEntry(FResourceArchive* archive, FResourceEntry* entry)
{
	if(inner)
		inner->willWriteEntry(archive, entry);
}

void ArchiveXMLPathFilter::entryNotReadable(FResourceArchive* archive, FResourceEntry* entry, int32& flags)
{
	if(inner)
		inner->entryNotReadable(archive, entry, flags);
}

} // namespace Quillmark::QuMedia
