#include "library/MissingDependencyReport.h"

#include "archive/ArchiveFileStream.h"
#include "archive/FResourceArchive.h"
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

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pthread.h>

namespace Quillmark::WQD {

namespace {

std::string guidText(const FUID& guid)
{
	String text;
	CmUID(guid).toString(text);
	return toUtf8String(text);
}

// The archives one declarer is asked to describe, by their GUIDs' texts, each with the
// description it gives (empty where it gives none).
struct DeclarerRequest
{
	std::vector<FUID> guids;
	std::vector<std::string> names;
	std::vector<std::optional<QuMedia::ArchiveInfo>> described;
};

// The declarer's descriptions read the lean way, as the scan reads its containers: from the
// blocks that opening reads, with no archive object or entry tree, and without the sweep for
// leftovers that only a writer needs. The directory is read and walked once for all the
// archives asked for. `undecided` gets the requests the full opening must decide (a layout or
// an entry the look cannot read); the others are decided here.
void describeLean(const std::string& path, DeclarerRequest& request, std::vector<size_t>& undecided)
{
	undecided.clear();
	ArchiveFileStream* file = ArchiveFileStream::open(path, ArchiveFileStream::kRead);
	ResourceEntryFinder finder;
	if(!file || !finder.read(*file))
	{
		for(size_t i = 0; i < request.names.size(); i++)
			undecided.push_back(i);
		if(file)
			file->release();
		return;
	}
	std::vector<std::string_view> names(request.names.begin(), request.names.end());
	std::vector<const ResourceEntryFinder::Record*> records;
	finder.findAll({".quillmark", "kpxsounddependencies"}, names, records);
	std::string_view bytes;
	std::string spill;
	for(size_t i = 0; i < records.size(); i++)
	{
		const ResourceEntryFinder::Record* record = records[i];
		if(!record)
			continue;
		if(record->isFolder() || record->uncompressed > QuMedia::RodaridPack::kMaxInfoEntrySize ||
		   !finder.storedBytes(*file, *record, bytes, spill))
		{
			undecided.push_back(i);
			continue;
		}
		QuMedia::ArchiveInfo description;
		if(description.loadFromDocument(reinterpret_cast<const uint8*>(bytes.data()), bytes.size()))
			request.described[i] = description;
	}
	file->release();
}

// The requests the lean look left open, read through the full opening: the container is opened
// once and its folder of descriptions walked once for all of them.
void describeFull(const std::string& path, DeclarerRequest& request, const std::vector<size_t>& undecided)
{
	auto* pack = new QuMedia::RodaridPack(path);
	if(pack->open())
	{
		FResourceEntry* folder = pack->findNode("/.quillmark/kpxsounddependencies");
		std::vector<String> names;
		for(size_t i : undecided)
		{
			String name(request.names[i].c_str());
			name.toWideString();
			names.push_back(name);
		}
		std::vector<FFileArchiveNode*> entries;
		FFileArchive::findChildNodes(folder, names, entries);
		for(size_t k = 0; k < undecided.size(); k++)
		{
			FStream* entry = entries[k] ? pack->openRead(static_cast<FResourceEntry*>(entries[k])) : nullptr;
			if(!entry)
				continue;
			auto* description = new QuMedia::ArchiveInfo;
			if(description->loadFromStream(entry))
				request.described[undecided[k]] = *description;
			description->release();
			entry->release();
		}
		pack->close();
	}
	pack->release();
}

// Fewer declarers than this are read sooner than a helper thread starts.
constexpr size_t kDeclarersPerHelper = 64;

// Reads the declarers' requests on the caller's thread and on helpers, as many as a scan runs
// on: each declarer is a file of its own, and reading one is mostly waiting for the system, which
// many threads do at once. Each request is written by the one thread that claimed it, and the
// caller reads none before every helper has been joined.
class DeclarerReaders
{
public:
	using Declarer = std::pair<const std::string, DeclarerRequest>;

	explicit DeclarerReaders(std::vector<Declarer*>& declarers) : declarers(declarers) {}
	DeclarerReaders(const DeclarerReaders&) = delete;
	DeclarerReaders& operator=(const DeclarerReaders&) = delete;

	void readAll()
	{
		const size_t most = std::min(size_t(std::max(WQDState::scanThreads(), 1) - 1), declarers.size() / kDeclarersPerHelper);
		// A thread the system refuses is not there: the others read its share.
		std::vector<pthread_t> helpers;
		for(size_t i = 0; i < most; i++)
		{
			pthread_t thread;
			if(::pthread_create(&thread, nullptr, &DeclarerReaders::entry, this) != 0)
				break;
			helpers.push_back(thread);
		}
		readClaimed();
		for(pthread_t thread : helpers)
			::pthread_join(thread, nullptr);
	}

private:
	static void* entry(void* readers)
	{
		static_cast<DeclarerReaders*>(readers)->readClaimed();
		return nullptr;
	}

	void readClaimed()
	{
		std::vector<size_t> undecided;
		for(size_t index; (index = next.fetch_add(1)) < declarers.size();)
		{
			auto& [path, request] = *declarers[index];
			describeLean(path, request, undecided);
			if(!undecided.empty())
				describeFull(path, request, undecided);
		}
	}

	std::vector<Declarer*>& declarers;
	std::atomic<size_t> next{0};
};

// The missing archives as their declarers describe them, each asked of the declarer given with
// it: a declarer is read once however many archives it is asked about, so that the time grows
// with the archives named and not with their square. The window reads them before its first
// paint. Archives no declarer describes are not in the answer.
std::map<FUID, QuMedia::ArchiveInfo> describedArchives(const std::vector<std::pair<std::string, FUID>>& wanted)
{
	std::map<std::string, DeclarerRequest> byDeclarer;
	for(const auto& [path, guid] : wanted)
	{
		DeclarerRequest& request = byDeclarer[path];
		request.guids.push_back(guid);
		request.names.push_back(guidText(guid));
		request.described.emplace_back();
	}
	std::vector<DeclarerReaders::Declarer*> declarers;
	declarers.reserve(byDeclarer.size());
	for(auto& declarer : byDeclarer)
		declarers.push_back(&declarer);
	DeclarerReaders(declarers).readAll();
	// Taken in the declarers' order, as one thread would have read them.
	std::map<FUID, QuMedia::ArchiveInfo> described;
	for(auto& [path, request] : byDeclarer)
	{
		for(size_t i = 0; i < request.guids.size(); i++)
			if(request.described[i])
				described.emplace(request.guids[i], std::move(*request.described[i]));
	}
	return described;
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

// Named by its GUID where no declarer describes it, so that its lines still say something.
void nameWhereUnnamed(QuMedia::ArchiveInfo& entry, const FUID& guid)
{
	if(!entry.get(QuMedia::ArchiveInfo::kLongName).isEmpty())
		return;
	String text;
	CmUID(guid).toString(text);
	entry.set(QuMedia::ArchiveInfo::kLongName, text);
}

} // namespace

int getMissingDependencies(const WQDState& state, std::map<FUID, MissingDependency>& missing)
{
	int added = 0;
	// The first declarer of each new GUID describes it; the files are read after the walk,
	// outside the model's lock.
	std::vector<std::pair<std::string, FUID>> wanted;
	forEachMissingDependency(state, [&](const std::string& key, const WQDKPXSound& container, const FUID& guid) {
		auto found = missing.find(guid);
		if(found != missing.end())
		{
			found->second.dependentLibraries.insert(key);
			return;
		}
		added++;
		MissingDependency entry;
		entry.dependentLibraries.insert(key);
		missing.emplace(guid, std::move(entry));
		wanted.emplace_back(std::string(container.getFileLocation().getFilePath()), guid);
	});
	for(auto& [guid, described] : describedArchives(wanted))
		missing[guid].name = toUtf8String(described.get(QuMedia::ArchiveInfo::kLongName));
	return added;
}

void updateMissingArchives(WQDState& state)
{
	updateMissingArchives(state, nullptr);
}

void updateMissingArchives(WQDState& state, WaitingArchives* waiting)
{
	// Archives missing already keep their description: the issues are judged again after every
	// move and repair, and opening each declarer again would hold up the window each time. An
	// archive that waited to be described has no GUID in its record, and is described now.
	std::map<FUID, QuMedia::ArchiveInfo> known;
	{
		WQDState::ModelGuard guard = state.lockModel();
		known = state.getMissingArchives();
	}
	std::map<FUID, QuMedia::ArchiveInfo> table;
	// The first declarer of each GUID not known yet describes it; the files are read after the
	// walk, outside the model's lock.
	std::vector<std::pair<std::string, FUID>> wanted;
	if(waiting)
		waiting->clear();
	forEachMissingDependency(state, [&](const std::string&, const WQDKPXSound& container, const FUID& guid) {
		if(table.count(guid))
			return;
		QuMedia::ArchiveInfo& entry = table[guid];
		if(auto found = known.find(guid); found != known.end() && FUID(found->second.getGUID()) == guid)
		{
			entry = found->second;
			return;
		}
		if(waiting)
			waiting->emplace_back(&container, guid);
		else
			wanted.emplace_back(std::string(container.getFileLocation().getFilePath()), guid);
	});
	std::map<FUID, QuMedia::ArchiveInfo> described = describedArchives(wanted);
	auto settle = [&](const FUID& guid, bool describedNow) {
		QuMedia::ArchiveInfo& entry = table[guid];
		if(auto found = described.find(guid); found != described.end())
			entry = std::move(found->second);
		nameWhereUnnamed(entry, guid);
		if(describedNow)
			entry.setGUID(guid);
	};
	for(const auto& [path, guid] : wanted)
		settle(guid, true);
	if(waiting)
		for(const auto& [container, guid] : *waiting)
			settle(guid, false);
	WQDState::ModelGuard guard = state.lockModel();
	state.getMissingArchives().swap(table);
}

void describeWaitingArchives(WQDState& state, const WaitingArchives& archives)
{
	std::vector<std::pair<std::string, FUID>> wanted;
	{
		WQDState::ModelGuard guard = state.lockModel();
		const auto& table = state.getMissingArchives();
		for(const auto& [container, guid] : archives)
			if(auto entry = table.find(guid); entry != table.end() && !(FUID(entry->second.getGUID()) == guid))
				wanted.emplace_back(std::string(container->getFileLocation().getFilePath()), guid);
	}
	std::map<FUID, QuMedia::ArchiveInfo> described = describedArchives(wanted);
	WQDState::ModelGuard guard = state.lockModel();
	auto& table = state.getMissingArchives();
	for(const auto& [path, guid] : wanted)
	{
		auto entry = table.find(guid);
		if(entry == table.end())
			continue;
		if(auto found = described.find(guid); found != described.end())
			entry->second = std::move(found->second);
		nameWhereUnnamed(entry->second, guid);
		entry->second.setGUID(guid);
	}
}

void describeWaitingMissingArchives(WQDState& state)
{
	bool waits = false;
	{
		WQDState::ModelGuard guard = state.lockModel();
		for(const auto& [guid, entry] : state.getMissingArchives())
			waits = waits || !(FUID(entry.getGUID()) == guid);
	}
	if(waits)
		updateMissingArchives(state);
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
