#pragma once
// A library model built by hand for the duplicate and list tests: containers with chosen GUIDs,
// versions, creation stamps, flags, dependencies and replacements, filed under their manufacturer
// and library, and (when asked) written as real container files with description entries.

#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark::ReportModel {

using QuMedia::ArchiveInfo;

// A GUID of 16 equal bytes.
inline FUID reportGuid(uint8 byte)
{
	FUID id;
	for(int i = 0; i < 16; i++)
		id.bytes()[i] = byte;
	return id;
}

inline std::string reportHex(const FUID& id)
{
	char8 buffer[33];
	id.toString(buffer);
	return buffer;
}

struct Spec
{
	std::string manufacturer = "Acme";
	std::string library = "Strings";
	FUID setId;
	// The file's path; with `write` a real container is written there.
	std::string path;
	bool write = false;
	FUID guid = reportGuid(1);
	std::string version = "1";
	std::string created;
	std::string shortName = "Short";
	std::string contentSet;
	std::string key;
	std::string browseable = "1";
	int64 size = 100;
	bool hidden = false;
	bool denyMove = false;
	bool denyRemove = false;
	std::set<FUID> dependencies;
	std::set<FUID> replacements;
	// Descriptions of needed archives inside the file: GUID and "LongName".
	std::vector<std::pair<FUID, std::string>> descriptions;
	// The descriptions stored compressed, which only the full opening reads.
	bool compressedDescriptions = false;
};

// A record's text as a container's information document gives it: wide, from UTF-8.
inline String reportText(const std::string& utf8)
{
	String text(utf8.c_str(), kCP_UTF8, -1, true);
	text.toWideString(kCP_UTF8);
	return text;
}

inline ArchiveInfo infoOf(const Spec& spec)
{
	ArchiveInfo info;
	info.setGUID(spec.guid);
	info.set(ArchiveInfo::kArchiveInfoVersion, String("4"));
	info.set(ArchiveInfo::kVersion, String(spec.version.c_str()));
	info.set(ArchiveInfo::kShortName, reportText(spec.shortName));
	info.set(ArchiveInfo::kLongName, reportText(spec.shortName + " Long"));
	info.set(ArchiveInfo::kManufacturer, reportText(spec.manufacturer));
	info.set(ArchiveInfo::kCreationDateTime, reportText(spec.created));
	info.set(ArchiveInfo::kRodaridSetGUID, String(spec.contentSet.c_str()));
	info.set(ArchiveInfo::kEncryptionKey, String(spec.key.c_str()));
	info.set(ArchiveInfo::kBrowseable, String(spec.browseable.c_str()));
	return info;
}

// Files the container (making its manufacturer and library when needed) and answers it.
inline WQDKPXSound* addContainer(WQDState& state, const Spec& spec)
{
	ArchiveInfo info = infoOf(spec);
	if(spec.write)
	{
		LibraryFixtures::ContainerFixture fixture;
		fixture.info = info;
		for(const auto& [guid, longName] : spec.descriptions)
		{
			ArchiveInfo description;
			description.setGUID(guid);
			description.set(ArchiveInfo::kArchiveInfoVersion, String("4"));
			description.set(ArchiveInfo::kVersion, String("1"));
			description.set(ArchiveInfo::kShortName, String("Needed"));
			description.set(ArchiveInfo::kLongName, reportText(longName));
			fixture.add(".quillmark/kpxsounddependencies/" + reportHex(guid), LibraryFixtures::infoDocument(description),
			            spec.compressedDescriptions);
		}
		EXPECT_TRUE(LibraryFixtures::writeContainer(spec.path, fixture)) << spec.path;
	}
	WQDManufacturer* manufacturer = state.findOrAddManufacturer(spec.manufacturer);
	std::string key = WQDManufacturer::libraryKey(CmUID(spec.setId), spec.library);
	auto& library = manufacturer->getLibraries()[key];
	if(!library)
		library = std::make_unique<WQDLibrary>(manufacturer, spec.library, "", CmUID(spec.setId), 2, "");
	auto container = std::make_unique<WQDKPXSound>();
	WQDKPXSound* result = container.get();
	container->setFileLocation(Core::URI::fromPath(spec.path));
	container->setArchiveInfo(info);
	container->setFileSize(spec.size);
	container->setHidden(spec.hidden);
	container->setDenyMove(spec.denyMove);
	container->setDenyRemove(spec.denyRemove);
	container->setDependencies(spec.dependencies);
	container->setReplacements(spec.replacements);
	EXPECT_EQ(library->addKPXSound(std::move(container)), nullptr) << "two containers with the path " << spec.path;
	return result;
}

} // namespace Quillmark::ReportModel
