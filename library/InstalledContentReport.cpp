#include "library/InstalledContentReport.h"

#include "base/CmUID.h"
#include "base/ToUtf8String.h"
#include "library/ArchiveInfo.h"
#include "library/JSonWriter.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <cstdlib>
#include <set>

namespace Quillmark::WQD {

namespace {

using QuMedia::ArchiveInfo;

// The record's text in UTF-8, as every other text of the list; the writer ends it at its first
// zero byte.
std::string text8Of(const String& text)
{
	return toUtf8String(text);
}

// The path's last segment; empty for a root ("/", "C:/", "//host/"), which ends with "/".
std::string lastSegment(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

JSonObject* archiveObject(const WQDKPXSound& container, int64 flags)
{
	const ArchiveInfo& info = container.getArchiveInfo();
	auto* archive = new JSonObject;
	JSonEntries& members = archive->members;
	members.adopt(new JSonString("name", text8Of(info.get(ArchiveInfo::kShortName))));
	members.adopt(new JSonString("guid", text8Of(info.getGUIDText())));
	members.adopt(new JSonString("path", container.getFileLocation().toString()));
	if(info.isBrowseable())
		members.adopt(new JSonBool("browseable", true));
	members.adopt(new JSonString("contentset", text8Of(info.get(ArchiveInfo::kRodaridSetGUID))));
	float version = float(std::atof(text8Of(info.get(ArchiveInfo::kVersion)).c_str()));
	members.adopt(new JSonNum("version", 0, version));
	members.adopt(new JSonString("creationDate", text8Of(info.get(ArchiveInfo::kCreationDateTime))));
	if(flags & kListFileNames)
		members.adopt(new JSonString("filename", lastSegment(container.getFileLocation().path())));
	if(flags & kListEncryptionKeys)
		members.adopt(new JSonString("encryptionkey", text8Of(info.get(ArchiveInfo::kEncryptionKey))));
	return archive;
}

std::string hexText(const FUID& guid)
{
	char8 buffer[33];
	guid.toString(buffer);
	return buffer;
}

} // namespace

void logInstalledRodarid(FStream* stream, const WQDState& state, int64 flags)
{
	const bool listMissing = (flags & kListMissing) != 0;
	std::set<FUID> installed;
	std::set<FUID> needed;
	std::set<FUID> replaced;

	JSonWriter writer(stream);
	auto* vendors = new JSonArray("vendors");
	{
		// The model lock first, then each library's: the scan must not change the maps meanwhile.
		WQDState::ModelGuard guard = state.lockModel();
		for(const auto& [manufacturerName, manufacturer] : state.getManufacturers())
		{
			auto* libraries = new JSonArray("libraries");
			for(const auto& [key, library] : manufacturer->getLibraries())
			{
				auto* archives = new JSonArray("archives");
				library->forEachKPXSound([&](const WQDKPXSound* container) {
					if(listMissing)
					{
						installed.insert(container->getArchiveInfo().getGUID());
						if(!container->getDenyRemove() && !container->isHidden())
							needed.insert(container->getDependencies().begin(), container->getDependencies().end());
						replaced.insert(container->getReplacements().begin(), container->getReplacements().end());
					}
					archives->elements.adopt(archiveObject(*container, flags));
					return false;
				});
				if(archives->elements.empty())
				{
					archives->release();
					continue;
				}
				String id;
				library->getRodaridSetID().toString(id);
				auto* object = new JSonObject;
				object->members.adopt(new JSonString("name", library->getName()));
				object->members.adopt(new JSonString("id", toUtf8String(id)));
				object->members.adopt(archives);
				libraries->elements.adopt(object);
			}
			if(libraries->elements.empty())
			{
				libraries->release();
				continue;
			}
			auto* vendor = new JSonObject;
			vendor->members.adopt(new JSonString("name", manufacturer->getName()));
			vendor->members.adopt(libraries);
			vendors->elements.adopt(vendor);
		}
	}

	if(listMissing)
	{
		auto* archives = new JSonArray("archives");
		for(const FUID& guid : needed)
		{
			if(installed.count(guid) || replaced.count(guid))
				continue;
			auto* archive = new JSonObject;
			archive->members.adopt(new JSonString("guid", hexText(guid)));
			archive->members.adopt(new JSonNum("version", 0, 0.0f));
			archives->elements.adopt(archive);
		}
		if(archives->elements.empty())
			archives->release();
		else
		{
			auto* library = new JSonObject;
			library->members.adopt(new JSonString("name", "Install Missing KPX Sounds"));
			library->members.adopt(archives);
			auto* libraries = new JSonArray("libraries");
			libraries->elements.adopt(library);
			auto* vendor = new JSonObject;
			vendor->members.adopt(new JSonString("name", "missing kpxsounds"));
			vendor->members.adopt(libraries);
			vendors->elements.adopt(vendor);
		}
	}

	if(vendors->elements.empty())
		vendors->release();
	else
		writer.getRoot().members.adopt(vendors);
	writer.write();
}

} // namespace Quillmark::WQD
