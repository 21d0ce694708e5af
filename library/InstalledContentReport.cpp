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

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <pthread.h>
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

// The levels open around an archive's record: the root object, "vendors", a vendor, its
// "libraries", a library and its "archives".
constexpr size_t kArchivesDepth = 6;
// A thread that helps to write the archives takes this many libraries' worth at least: for fewer,
// starting it costs more than it brings.
constexpr size_t kLibrariesPerHelper = 32;

// What the missing vendor is made of, gathered as the archives are written.
struct MissingArchives
{
	std::set<FUID> installed;
	std::set<FUID> needed;
	std::set<FUID> replaced;
};

// The library's archives as entries of its "archives" array; empty when it has none.
std::string libraryArchives(const WQDLibrary& library, int64 flags, MissingArchives* missing)
{
	JSonStreamWriter writer(JSonStreamWriter::EntriesAt{kArchivesDepth});
	std::string scratch;
	library.forEachKPXSoundWithNext([&](const WQDKPXSound* container, const WQDKPXSound* next) {
		if(next)
			prefetchArchive(*next);
		if(missing)
		{
			missing->installed.insert(container->getArchiveInfo().getGUID());
			if(!container->getDenyRemove() && !container->isHidden())
				missing->needed.insert(container->getDependencies().begin(), container->getDependencies().end());
			missing->replaced.insert(container->getReplacements().begin(), container->getReplacements().end());
		}
		writeArchive(writer, *container, flags, scratch);
		return false;
	});
	return writer.takeEntries();
}

// The archives of the list's libraries, each library's written by the helper that claims it (in
// list order, by a counter), while the document's thread takes them library after library and
// writes the text around them: that copying goes on beside the helpers' work, which a share of
// the archives of its own would hold up. Without helpers the document's thread writes every
// library itself, in order. Walking a model the scan built is mostly waiting for its scattered
// memory, which many threads do at once.
class ArchiveWriters
{
public:
	struct Part
	{
		const WQDLibrary* library = nullptr;
		std::string archives;
		std::atomic<bool> written{false};
	};

	// The parts outlive the writers. Gathering the missing archives takes every library on the
	// document's thread: then no helper starts.
	ArchiveWriters(std::vector<Part>& parts, int64 flags, MissingArchives* missing)
	: parts(parts), flags(flags), missing(missing)
	{
		const size_t most = std::min(size_t(std::max(WQDState::scanThreads(), 1) - 1), parts.size() / kLibrariesPerHelper);
		helpers = missing ? 0 : most;
		// The first helper starts the others, so that the first libraries are written while they
		// start. A thread the system refuses is not there.
		pthread_t thread;
		if(helpers > 0 && ::pthread_create(&thread, nullptr, &ArchiveWriters::entry, this) == 0)
			first = thread;
	}
	~ArchiveWriters()
	{
		next.store(parts.size());
		if(first)
			::pthread_join(*first, nullptr);
	}
	ArchiveWriters(const ArchiveWriters&) = delete;
	ArchiveWriters& operator=(const ArchiveWriters&) = delete;

	// The part's archives, once written: by a helper, or here when none was started.
	std::string& archivesOf(Part& part)
	{
		while(!part.written.load(std::memory_order_acquire))
			if(first || !writeNext())
			{
				// Told under a lock: the atomic's own wait missed a notification now and then,
				// and the list then waited for good.
				std::unique_lock<std::mutex> guard(writing);
				wrote.wait(guard, [&] { return part.written.load(std::memory_order_acquire); });
			}
		return part.archives;
	}

private:
	// Claims the next library and writes its archives; false once every library is claimed.
	bool writeNext()
	{
		const size_t index = next.fetch_add(1);
		if(index >= parts.size())
			return false;
		Part& part = parts[index];
		part.archives = libraryArchives(*part.library, flags, missing);
		{
			std::lock_guard<std::mutex> guard(writing);
			part.written.store(true, std::memory_order_release);
		}
		wrote.notify_all();
		return true;
	}

	static void* entry(void* writers)
	{
		static_cast<ArchiveWriters*>(writers)->help();
		return nullptr;
	}

	void help()
	{
		std::vector<pthread_t> others;
		for(size_t other = 1; other < helpers && next.load() < parts.size(); other++)
		{
			pthread_t thread;
			if(::pthread_create(&thread, nullptr, &ArchiveWriters::helpOthers, this) != 0)
				break;
			others.push_back(thread);
		}
		while(writeNext())
			;
		for(pthread_t thread : others)
			::pthread_join(thread, nullptr);
	}

	static void* helpOthers(void* writers)
	{
		auto* self = static_cast<ArchiveWriters*>(writers);
		while(self->writeNext())
			;
		return nullptr;
	}

	std::vector<Part>& parts;
	const int64 flags;
	MissingArchives* const missing;
	size_t helpers = 0;
	std::atomic<size_t> next{0};
	// Only the document's thread reads it.
	std::optional<pthread_t> first;
	// A part written while the document's thread waits for it.
	std::mutex writing;
	std::condition_variable wrote;
};

} // namespace

void logInstalledRodarid(FStream* stream, const WQDState& state, int64 flags)
{
	if(!stream)
		return;
	const bool listMissing = (flags & kListMissing) != 0;
	MissingArchives missing;

	// Entries are written as they are visited. A vendor whose libraries turn out to hold no
	// archives is taken back; a library without archives is left out. Once an archive is
	// written, every part around it is certain, and the text may go out while the walk goes on.
	JSonStreamWriter writer(stream);
	const JSonStreamWriter::Mark document = writer.mark();
	writer.beginObject();
	writer.beginArray("vendors");
	bool anyVendor = false;
	{
		// The model lock first, then each library's: the scan must not change the maps meanwhile.
		WQDState::ModelGuard guard = state.lockModel();
		size_t libraryCount = 0;
		for(const auto& [manufacturerName, manufacturer] : state.getManufacturers())
			libraryCount += manufacturer->getLibraries().size();
		std::vector<ArchiveWriters::Part> parts(libraryCount);
		size_t index = 0;
		for(const auto& [manufacturerName, manufacturer] : state.getManufacturers())
			for(const auto& [key, library] : manufacturer->getLibraries())
				parts[index++].library = library.get();
		ArchiveWriters archiveWriters(parts, flags, listMissing ? &missing : nullptr);

		index = 0;
		for(const auto& [manufacturerName, manufacturer] : state.getManufacturers())
		{
			const JSonStreamWriter::Mark vendor = writer.mark();
			writer.beginObject();
			writer.addString("name", manufacturer->getName());
			writer.beginArray("libraries");
			bool anyLibrary = false;
			for(const auto& [key, library] : manufacturer->getLibraries())
			{
				std::string& archives = archiveWriters.archivesOf(parts[index++]);
				if(archives.empty())
					continue;
				writer.keepAll();
				writer.beginObject();
				writer.addString("name", library->getName());
				writer.addString("id", HexText(library->getRodaridSetID()).digits);
				writer.beginArray("archives");
				writer.addEntries(archives);
				writer.endArray();
				writer.endObject();
				std::string().swap(archives);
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
		std::vector<FUID> missingArchives;
		for(const FUID& guid : missing.needed)
			if(!missing.installed.count(guid) && !missing.replaced.count(guid))
				missingArchives.push_back(guid);
		if(!missingArchives.empty())
		{
			writer.keepAll();
			writer.beginObject();
			writer.addString("name", "missing kpxsounds");
			writer.beginArray("libraries");
			writer.beginObject();
			writer.addString("name", "Install Missing KPX Sounds");
			writer.beginArray("archives");
			for(const FUID& guid : missingArchives)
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
