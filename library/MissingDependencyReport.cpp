#include "library/MissingDependencyReport.h"

#include "archive/ArchiveFileStream.h"
#include "archive/ResourceEntryFinder.h"
#include "base/CmUID.h"
#include "base/ToUtf8String.h"
#include "files/FStream.h"
#include "library/ArchiveInfo.h"
#include "library/JSonWriter.h"
#include "library/RodaridPack.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmark::WQD {

namespace {

std::string guidText(const FUID& guid)
{
	String text;
	CmUID(guid).toString(text);
	return toUtf8String(text);
}

// The declarer's description read the lean way, as the scan reads its containers: from the
// blocks that opening reads, with no archive object or entry tree, and without the sweep for
// leftovers that only a writer needs. Empty where the full opening must decide (a layout or an
// entry the look cannot read); otherwise whether the container describes the archive.
std::optional<bool> describedArchiveLean(const std::string& path, const std::string& guid, QuMedia::ArchiveInfo& described)
{
	ArchiveFileStream* file = ArchiveFileStream::open(path, ArchiveFileStream::kRead);
	if(!file)
		return std::nullopt;
	std::optional<bool> found;
	ResourceEntryFinder finder;
	if(finder.read(*file))
	{
		const ResourceEntryFinder::Record* record = finder.findPath({".quillmark", "kpxsounddependencies", guid});
		std::string_view bytes;
		std::string spill;
		QuMedia::ArchiveInfo description;
		if(!record)
			found = false;
		else if(!record->isFolder() && record->uncompressed <= QuMedia::RodaridPack::kMaxInfoEntrySize &&
		        finder.storedBytes(*file, *record, bytes, spill))
		{
			found = description.loadFromDocument(reinterpret_cast<const uint8*>(bytes.data()), bytes.size());
			if(*found)
				described = description;
		}
	}
	file->release();
	return found;
}

// The missing archive as the declaring container describes it; false when it does not. The
// window reads it for every missing archive before its first paint.
bool describedArchive(const WQDKPXSound& declarer, const FUID& guid, QuMedia::ArchiveInfo& described)
{
	const std::string path(declarer.getFileLocation().getFilePath());
	const std::string name = guidText(guid);
	if(std::optional<bool> lean = describedArchiveLean(path, name, described))
		return *lean;
	bool found = false;
	auto* pack = new QuMedia::RodaridPack(path);
	if(pack->open())
	{
		std::string entryPath = "/.quillmark/kpxsounddependencies/" + name;
		if(pack->findNode(entryPath.c_str()))
			if(FStream* entry = pack->openRead(entryPath.c_str()))
			{
				auto* description = new QuMedia::ArchiveInfo;
				if(description->loadFromStream(entry))
				{
					described = *description;
					found = true;
				}
				description->release();
				entry->release();
			}
		pack->close();
	}
	pack->release();
	return found;
}

// Calls visit(library key, declaring container, GUID) for every dependency that no present
// container satisfies, in walk order, under the model's lock, so that the scan does not change
// the maps meanwhile. A library's lock is held only while its dependencies are gathered: the
// look-up of each takes the other libraries' locks, and holding two libraries' locks at once
// could deadlock against a thread that takes them the other way round. The gathered containers
// stay valid under the model lock (a library retires its containers, never destroys them).
template <typename Visitor>
void forEachMissingDependency(const WQDState& state, Visitor&& visit)
{
	WQDState::ModelGuard guard = state.lockModel();
	std::vector<std::pair<const WQDKPXSound*, FUID>> dependencies;
	for(const auto& [manufacturerName, manufacturer] : state.getManufacturers())
		for(const auto& [libraryKey, library] : manufacturer->getLibraries())
		{
			const std::string key = libraryKey;
			dependencies.clear();
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				if(!container->isHidden() && !container->getDenyMove())
					for(const FUID& guid : container->getDependencies())
						dependencies.emplace_back(container, guid);
				return false;
			});
			for(const auto& [container, guid] : dependencies)
				if(!state.findKPXSoundByGUID(guid))
					visit(key, *container, guid);
		}
}

} // namespace

int getMissingDependencies(const WQDState& state, std::map<FUID, MissingDependency>& missing)
{
	int added = 0;
	forEachMissingDependency(state, [&](const std::string& key, const WQDKPXSound& container, const FUID& guid) {
		auto found = missing.find(guid);
		if(found != missing.end())
		{
			found->second.dependentLibraries.insert(key);
			return;
		}
		added++;
		MissingDependency entry;
		QuMedia::ArchiveInfo described;
		if(describedArchive(container, guid, described))
			entry.name = toUtf8String(described.get(QuMedia::ArchiveInfo::kLongName));
		entry.dependentLibraries.insert(key);
		missing.emplace(guid, std::move(entry));
	});
	return added;
}

void updateMissingArchives(WQDState& state)
{
	// Archives missing already keep their description: the issues are judged again after every
	// move and repair, and opening each declarer again would hold up the window each time.
	std::map<FUID, QuMedia::ArchiveInfo> known;
	{
		WQDState::ModelGuard guard = state.lockModel();
		known = state.getMissingArchives();
	}
	std::map<FUID, QuMedia::ArchiveInfo> table;
	forEachMissingDependency(state, [&](const std::string&, const WQDKPXSound& container, const FUID& guid) {
		if(table.count(guid))
			return;
		QuMedia::ArchiveInfo& entry = table[guid];
		if(auto found = known.find(guid); found != known.end() && FUID(found->second.getGUID()) == guid)
		{
			entry = found->second;
			return;
		}
		if(!describedArchive(container, guid, entry) || entry.get(QuMedia::ArchiveInfo::kLongName).isEmpty())
		{
			// Named by its GUID where no declarer describes it, so that its lines still say something.
			String text;
			CmUID(guid).toString(text);
			entry.set(QuMedia::ArchiveInfo::kLongName, text);
		}
		entry.setGUID(guid);
	});
	WQDState::ModelGuard guard = state.lockModel();
	state.getMissingArchives().swap(table);
}

void logMissingDependencies(FStream* stream, const WQDState& state)
{
	JSonWriter writer(stream);
	auto* list = new JSonArray("missing kpxsounds");
	std::map<FUID, MissingDependency> missing;
	getMissingDependencies(state, missing);
	for(const auto& [guid, entry] : missing)
	{
		auto* object = new JSonObject;
		if(!entry.name.empty())
			object->members.adopt(new JSonString("name", entry.name));
		object->members.adopt(new JSonString("guid", guidText(guid)));
		if(!entry.dependentLibraries.empty())
		{
			auto* libraries = new JSonArray("dependent libraries");
			for(const std::string& key : entry.dependentLibraries)
				libraries->elements.adopt(new JSonString("name", key));
			object->members.adopt(libraries);
		}
		list->elements.adopt(object);
	}
	writer.getRoot().members.adopt(list);
	writer.write();
}

} // namespace Quillmark::WQD
