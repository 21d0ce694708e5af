#include "library/MissingDependencyReport.h"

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

namespace Quillmark::WQD {

namespace {

std::string guidText(const FUID& guid)
{
	String text;
	CmUID(guid).toString(text);
	return toUtf8String(text);
}

// The long name of the missing archive as the declaring container (at the path) describes it,
// or "".
std::string describedName(const std::string& declarerPath, const FUID& guid)
{
	std::string name;
	auto* pack = new QuMedia::RodaridPack(declarerPath);
	if(pack->open())
	{
		std::string entryPath = "/.quillmark/kpxsounddependencies/" + guidText(guid);
		if(pack->findNode(entryPath.c_str()))
			if(FStream* entry = pack->openRead(entryPath.c_str()))
			{
				auto* description = new QuMedia::ArchiveInfo;
				if(description->loadFromStream(entry))
					name = toUtf8String(description->get(QuMedia::ArchiveInfo::kLongName));
				description->release();
				entry->release();
			}
		pack->close();
	}
	pack->release();
	return name;
}

} // namespace

int getMissingDependencies(const WQDState& state, std::map<FUID, MissingDependency>& missing)
{
	int added = 0;
	// The model lock first, so that the scan does not change the maps meanwhile. A library's
	// lock is held only while its dependencies are gathered: the look-up of each takes the other
	// libraries' locks, and holding two libraries' locks at once could deadlock against a
	// thread that takes them the other way round; the declarer's path is taken along under it.
	WQDState::ModelGuard guard = state.lockModel();
	std::vector<std::pair<std::string, FUID>> dependencies;
	for(const auto& [manufacturerName, manufacturer] : state.getManufacturers())
		for(const auto& [libraryKey, library] : manufacturer->getLibraries())
		{
			dependencies.clear();
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				if(!container->isHidden() && !container->getDenyMove())
					for(const FUID& guid : container->getDependencies())
						dependencies.emplace_back(std::string(container->getFileLocation().getFilePath()), guid);
				return false;
			});
			for(const auto& [declarerPath, guid] : dependencies)
			{
				if(state.findKPXSoundByGUID(guid))
					continue;
				auto found = missing.find(guid);
				if(found != missing.end())
				{
					found->second.dependentLibraries.insert(libraryKey);
					continue;
				}
				added++;
				MissingDependency entry;
				entry.name = describedName(declarerPath, guid);
				entry.dependentLibraries.insert(libraryKey);
				missing.emplace(guid, std::move(entry));
			}
		}
	return added;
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
