#include "library/InstalledContentReport.h"

#include "base/CmUID.h"
#include "base/ToUtf8String.h"
#include "library/ArchiveInfo.h"
#include "library/JSonStreamWriter.h"
#include "library/MemoryPrefetch.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark::WQD {

namespace {

using QuMedia::ArchiveInfo;

// A record's text in UTF-8, as toUtf8String gives it: an 8-bit text as it is stored, a wide
// one converted into the scratch text (which the answer then points into).
std::string_view utf8TextOf(const String& text, std::string& scratch)
{
	if(text.isWideString())
	{
		scratch.clear();
		appendUtf16AsUtf8(scratch, text.text16(), size_t(text.length()));
		return scratch;
	}
	const char8* bytes = text.text8();
	return bytes ? std::string_view(bytes, size_t(text.length())) : std::string_view();
}

// The path's last segment; empty for a root ("/", "C:/", "//host/"), which ends with "/".
std::string_view lastSegment(std::string_view path)
{
	size_t slash = path.rfind('/');
	return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The scratch text is reused from archive to archive, so that the record's texts take no
// allocation of their own.
void writeArchive(JSonStreamWriter& writer, const WQDKPXSound& container, int64 flags, std::string& scratch)
{
	const ArchiveInfo& info = container.getArchiveInfo();
	writer.beginObject();
	writer.addString("name", utf8TextOf(info.get(ArchiveInfo::kShortName), scratch));
	writer.addString("guid", utf8TextOf(info.getGUIDText(), scratch));
	writer.addString("path", container.getFileLocation().toString());
	if(info.isBrowseable())
		writer.addBool("browseable", true);
	writer.addString("contentset", utf8TextOf(info.get(ArchiveInfo::kRodaridSetGUID), scratch));
	// atof reads a terminated text: an 8-bit one is copied into the scratch first.
	const String& versionText = info.get(ArchiveInfo::kVersion);
	std::string_view version = utf8TextOf(versionText, scratch);
	if(!versionText.isWideString())
		scratch.assign(version);
	writer.addNumber("version", false, float(std::atof(scratch.c_str())));
	writer.addString("creationDate", utf8TextOf(info.get(ArchiveInfo::kCreationDateTime), scratch));
	if(flags & kListFileNames)
		writer.addString("filename", lastSegment(container.getFileLocation().path()));
	if(flags & kListEncryptionKeys)
		writer.addString("encryptionkey", utf8TextOf(info.get(ArchiveInfo::kEncryptionKey), scratch));
	writer.endObject();
}

// A scanned model's texts lie apart from each other and from their container: asking for the
// next archive's texts while this one is written lets their loads overlap with the work,
// instead of each waiting for the one before.
void prefetchArchive(const WQDKPXSound& container)
{
	const ArchiveInfo& info = container.getArchiveInfo();
	for(ArchiveInfo::Field field : {ArchiveInfo::kShortName, ArchiveInfo::kRodaridSetGUID, ArchiveInfo::kVersion,
	                                ArchiveInfo::kCreationDateTime, ArchiveInfo::kBrowseable, ArchiveInfo::kEncryptionKey})
		prefetchLine(info.get(field).rawData());
	prefetchLine(info.getGUIDText().rawData());
	prefetchLine(container.getFileLocation().path().data());
}

// 32 upper-case hexadecimal digits and the terminator.
struct HexText
{
	explicit HexText(const FUID& guid) { guid.toString(digits); }
	char8 digits[33];
};

} // namespace

void logInstalledRodarid(FStream* stream, const WQDState& state, int64 flags)
{
	if(!stream)
		return;
	const bool listMissing = (flags & kListMissing) != 0;
	std::set<FUID> installed;
	std::set<FUID> needed;
	std::set<FUID> replaced;

	// Entries are written as they are visited. A vendor or library whose archives turn out to be
	// none is taken back. Once an archive is
	// written, every part around it is certain, and the text may go out while the walk goes on.
	JSonStreamWriter writer(stream);
	const JSonStreamWriter::Mark document = writer.mark();
	writer.beginObject();
	writer.beginArray("vendors");
	bool anyVendor = false;
	std::string scratch;
	{
		// The model lock first, then each library's: the scan must not change the maps meanwhile.
		WQDState::ModelGuard guard = state.lockModel();
		for(const auto& [manufacturerName, manufacturer] : state.getManufacturers())
		{
			const JSonStreamWriter::Mark vendor = writer.mark();
			writer.beginObject();
			writer.addString("name", manufacturer->getName());
			writer.beginArray("libraries");
			bool anyLibrary = false;
			for(const auto& [key, library] : manufacturer->getLibraries())
			{
				const JSonStreamWriter::Mark entry = writer.mark();
				writer.beginObject();
				writer.addString("name", library->getName());
				writer.addString("id", HexText(library->getRodaridSetID()).digits);
				writer.beginArray("archives");
				bool anyArchive = false;
				library->forEachKPXSoundWithNext([&](const WQDKPXSound* container, const WQDKPXSound* next) {
					if(next)
						prefetchArchive(*next);
					if(listMissing)
					{
						installed.insert(container->getArchiveInfo().getGUID());
						if(!container->getDenyRemove() && !container->isHidden())
							needed.insert(container->getDependencies().begin(), container->getDependencies().end());
						replaced.insert(container->getReplacements().begin(), container->getReplacements().end());
					}
					if(!anyArchive)
						writer.keepAll();
					writeArchive(writer, *container, flags, scratch);
					anyArchive = true;
					return false;
				});
				if(!anyArchive)
				{
					writer.takeBack(entry);
					continue;
				}
				writer.endArray();
				writer.endObject();
				anyLibrary = true;
			}
			if(!anyLibrary)
			{
				writer.takeBack(vendor);
				continue;
			}
			writer.endArray();
			writer.endObject();
			anyVendor = true;
		}
	}

	if(listMissing)
	{
		std::vector<FUID> missing;
		for(const FUID& guid : needed)
			if(!installed.count(guid) && !replaced.count(guid))
				missing.push_back(guid);
		if(!missing.empty())
		{
			writer.keepAll();
			writer.beginObject();
			writer.addString("name", "missing kpxsounds");
			writer.beginArray("libraries");
			writer.beginObject();
			writer.addString("name", "Install Missing KPX Sounds");
			writer.beginArray("archives");
			for(const FUID& guid : missing)
			{
				writer.beginObject();
				writer.addString("guid", HexText(guid).digits);
				writer.addNumber("version", false, 0.0f);
				writer.endObject();
			}
			writer.endArray();
			writer.endObject();
			writer.endArray();
			writer.endObject();
			anyVendor = true;
		}
	}

	// With no content the list is still a document, its "vendors" empty, as a reader of the
	// list expects a list.
	if(!anyVendor)
		writer.keep(document);
	writer.endArray();
	writer.endObject();
	writer.flush();
}

} // namespace Quillmark::WQD
