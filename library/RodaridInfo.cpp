#include "library/RodaridInfo.h"

#include <utility>

namespace Quillmark::WQD {

RodaridInfo::RodaridInfo(FPath* path, const QuMedia::ArchiveInfo& archiveInfo, bool useFamilyFolder,
                         const std::string& locationWord, bool hasLocationWord, WQDKPXSound* existing,
                         bool isLegacyBankFile, bool denyRemove, const std::string& installTimesKey)
: path(path)
, archiveInfo(archiveInfo)
, useFamilyFolder(useFamilyFolder)
, locationWord(locationWord)
, hasLocationWord(hasLocationWord)
, existing(existing)
, isLegacyBankFile(isLegacyBankFile)
, denyRemove(denyRemove)
, installTimesKey(installTimesKey)
{
	if(path)
		path->addRef();
}

RodaridInfo::RodaridInfo(const RodaridInfo& other)
: path(other.path)
, archiveInfo(other.archiveInfo)
, useFamilyFolder(other.useFamilyFolder)
, locationWord(other.locationWord)
, hasLocationWord(other.hasLocationWord)
, existing(other.existing)
, isLegacyBankFile(other.isLegacyBankFile)
, denyRemove(other.denyRemove)
, installTimesKey(other.installTimesKey)
, replacedLocation(other.replacedLocation)
{
	if(path)
		path->addRef();
}

RodaridInfo::RodaridInfo(RodaridInfo&& other) noexcept
: path(std::exchange(other.path, nullptr))
, useFamilyFolder(other.useFamilyFolder)
, locationWord(std::move(other.locationWord))
, hasLocationWord(other.hasLocationWord)
, existing(other.existing)
, isLegacyBankFile(other.isLegacyBankFile)
, denyRemove(other.denyRemove)
, installTimesKey(std::move(other.installTimesKey))
, replacedLocation(std::move(other.replacedLocation))
{
	// Taken, not copied: a list of records that grows moves every record it holds.
	archiveInfo = std::move(other.archiveInfo);
}

RodaridInfo& RodaridInfo::operator=(const RodaridInfo& other)
{
	if(this != &other)
	{
		RodaridInfo copy(other);
		*this = std::move(copy);
	}
	return *this;
}

RodaridInfo& RodaridInfo::operator=(RodaridInfo&& other) noexcept
{
	if(this != &other)
	{
		if(path)
			path->release();
		path = std::exchange(other.path, nullptr);
		archiveInfo = std::move(other.archiveInfo);
		useFamilyFolder = other.useFamilyFolder;
		locationWord = std::move(other.locationWord);
		hasLocationWord = other.hasLocationWord;
		existing = other.existing;
		isLegacyBankFile = other.isLegacyBankFile;
		denyRemove = other.denyRemove;
		installTimesKey = std::move(other.installTimesKey);
		replacedLocation = std::move(other.replacedLocation);
	}
	return *this;
}

RodaridInfo::~RodaridInfo()
{
	if(path)
		path->release();
}

} // namespace Quillmark::WQD
