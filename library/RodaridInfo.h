#pragma once
// One container file to be installed, registered or moved: where it is, what it holds, where it
// is to be registered and which installed container it replaces.

#include "core/URI.h"
#include "files/FPath.h"
#include "library/ArchiveInfo.h"

#include <string>

namespace Quillmark {

class WQDKPXSound;

namespace WQD {

struct RodaridInfo
{
	RodaridInfo(FPath* path, const QuMedia::ArchiveInfo& archiveInfo, bool useFamilyFolder,
	            const std::string& locationWord, bool hasLocationWord, WQDKPXSound* existing,
	            bool isLegacyBankFile, bool denyRemove, const std::string& installTimesKey);
	RodaridInfo(const RodaridInfo& other);
	RodaridInfo(RodaridInfo&& other) noexcept;
	RodaridInfo& operator=(const RodaridInfo& other);
	RodaridInfo& operator=(RodaridInfo&& other) noexcept;
	~RodaridInfo();

	// Shared: each record holds one reference.
	FPath* path = nullptr;
	QuMedia::ArchiveInfo archiveInfo;
	bool useFamilyFolder = false;
	// The container's location word (UTF-8), used for its registration folder when
	// hasLocationWord is set.
	std::string locationWord;
	bool hasLocationWord = false;
	// The installed container this file replaces (not owned); null for new content.
	WQDKPXSound* existing = nullptr;
	bool isLegacyBankFile = false;
	bool denyRemove = false;
	std::string installTimesKey;
	// Set by the registration: where the replaced container lay.
	Core::URI replacedLocation;
};

} // namespace WQD
} // namespace Quillmark
