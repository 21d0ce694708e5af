// Opening a found file for the model: the container or bank file, its archive information, its
// hidden text entries and the family rules give the entry its names, family, location word and
// permissions.

#include "library/WQDState.h"

#include "archive/ResourceEntryFinder.h"
#include "base/ToUtf8String.h"
#include "library/ApplicationLog.h"
#include "library/ContainerTextEntries.h"
#include "library/ProductFamilies.h"
#include "library/QZBArchive.h"
#include "library/RodaridPack.h"
#include "library/RodaridSets.h"
#include "library/RunSwitches.h"
#include "library/WQDLibrary.h"
#include "library/WQDScanEntry.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Quillmark {

namespace {

using AI = QuMedia::ArchiveInfo;

// PLACEHOLDER: the maker's product names and brand words of the legacy naming rules, and the
// two host-content archives with a fixed product name, were not handed over; the rules keep
// their shape (the second brand word has eight characters).
constexpr FUID kHostProductArchives[] = {{0x5A1E0000, 0x00000057, 0x10000000, 0x00000001},
                                         {0x5A1E0000, 0x00000057, 0x10000000, 0x00000002}};
constexpr const char8* kHostProductName = "Placeholder Host Suite";
constexpr std::string_view kHiddenFamily3ShortName = "BRD Core";
constexpr std::string_view kFirstBrandWord = "Ashlar";
constexpr const char8* kFirstBrandCloseName = "Ashlar Close Edition";
constexpr const char8* kFirstBrandOtherName = "Ashlar Edition";
constexpr std::string_view kSecondBrandWord = "Halyards";
static_assert(kSecondBrandWord.size() == 8);

void appendMessage(Core::String* errorText, const Core::URI& location, const char* message)
{
	if(errorText)
		*errorText += "'" + location.path() + message;
}

// 0 when the file system lets the user open the file for reading at all, else why it does
// not; never blocks.
int openingError(const std::string& path)
{
	int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if(fd < 0)
		return errno;
	::close(fd);
	return 0;
}

bool readPackInfo(QuMedia::RodaridPack& pack, WQDScanEntry& entry)
{
	return pack.getArchiveInfo(&entry.archiveInfo);
}

std::string text8(const String& text)
{
	return toUtf8String(text);
}

// A container the walk has open, read the lean way: its information and text entries straight
// from the blocks that opening reads, with no archive object, entry tree or path. The entry is as
// the walk made it, its information empty, which is read straight into it. False, with the entry
// and the texts as they were, where the full opening must decide (and say what is wrong).
bool readContainerLean(WQDScanEntry& entry, WQD::ContainerTexts& texts)
{
	if(!entry.openedFile)
		return false;
	// Each walking thread reads its containers with one finder, which keeps its room.
	thread_local ResourceEntryFinder finder;
	if(!finder.read(*entry.openedFile) || !WQD::readContainerTexts(finder, *entry.openedFile, texts) ||
	   !QuMedia::RodaridPack::readFoundArchiveInfo(finder, *entry.openedFile, entry.archiveInfo))
	{
		texts = WQD::ContainerTexts();
		return false;
	}
	// The picture search looks no further in a container without these folders.
	static const std::vector<std::string_view> kAppDataFolder{".AppData"}, kPicturesFolder{".pictures"};
	entry.noPictureFolders = !finder.findPath(kAppDataFolder) && !finder.findPath(kPicturesFolder);
	return true;
}

// The family, the replacements and what the location entry or, without one, the family rules
// say, from the container's information and texts, which move into the entry.
bool takeContainerTexts(WQDScanEntry& entry, WQD::ContainerTexts& texts, Core::String* errorText)
{
	entry.familyIndex = WQD::getFamilyIndex(entry.archiveInfo);
	entry.replacements = std::move(texts.replacements);
	if(texts.hasLocation)
	{
		entry.locationWord = std::move(texts.location);
		if(texts.locationRefused)
		{
			std::string line = "  location word refused (not a folder name) in '" + WQD::logText(entry.resolvedLocation.path()) + "'";
			if(entry.logLines)
				entry.logLines->push_back(std::move(line));
			else
				WQD::log(line, 0);
		}
		if(texts.hasPermissions)
		{
			std::string scratch;
			const std::string_view words = toUtf8View(texts.permissions, scratch);
			entry.denyRemove = containsWordIgnoringCase(words, "DenyRemove");
			entry.denyMove = containsWordIgnoringCase(words, "DenyMove");
			entry.hidden = containsWordIgnoringCase(words, "Hide");
		}
		entry.dependencies = std::move(texts.dependencies);
		return true;
	}
	if(entry.familyIndex == WQD::kNoFamily && !WQD::getSupportAnyFamily())
	{
		appendMessage(errorText, entry.resolvedLocation, "' is of an unsupported product family.\n");
		return false;
	}
	entry.locationWord.assign("");
	if(entry.familyIndex != WQD::kNoFamily && WQD::usesFamilyLocationWord(entry.archiveInfo))
		if(const char8* word = WQDLibrary::getLegacyLocationWord(entry.familyIndex))
			entry.locationWord.assign(word);
	entry.legacy = true;
	entry.hidden = WQD::isProtectedFactoryArchive(entry.archiveInfo);
	entry.denyRemove = entry.denyMove = WQD::isProtectedFactoryArchiveTwin(entry.archiveInfo);
	return true;
}

} // namespace

bool WQDState::_openKPXSound(WQDScanEntry& entry, Core::String* errorText)
{
	// The path is made only where a full opening needs it: the lean reading has the file open.
	bool ok = false;
	if(entry.isBankFile)
	{
		auto* bank = new QZBArchive(entry.resolvedLocation.getFilePath());
		if(!bank->open())
			appendMessage(errorText, entry.resolvedLocation, "' ould not be opened.\n");
		else if(!readPackInfo(*bank, entry))
			appendMessage(errorText, entry.resolvedLocation, "' could access archive info.\n");
		else
		{
			entry.denyMove = true;
			entry.denyRemove = true;
			entry.legacy = true;
			entry.locationWord.assign("Carvel");
			ok = true;
		}
		if(bank->isOpen())
			bank->close();
		bank->release();
	}
	else if(WQD::ContainerTexts texts; readContainerLean(entry, texts))
		ok = takeContainerTexts(entry, texts, errorText);
	else
	{
		const std::string path = entry.resolvedLocation.getFilePath();
		auto* pack = new QuMedia::RodaridPack(path);
		// The scan only reads: the sweep for leftovers beside each container is not its work.
		// Opening reads the start and the end of the file whole, past any buffer; the small
		// entries read below mostly lie in one of the two.
		pack->setFlags((pack->getFlags() & ~FFileArchive::kBuffered) | FFileArchive::kNoSweep |
		               FFileArchive::kKeepOpeningBlocks);
		pack->lendFile(entry.openedFile);
		if(!pack->isOpen() && !pack->open())
		{
			const int error = openingError(path);
			if(error == 0)
				appendMessage(errorText, entry.resolvedLocation, "' is propably damaged.\nPlease get a new copy.\n");
			else if(error == EACCES || error == EPERM)
				appendMessage(errorText, entry.resolvedLocation,
				              "' could not be opened.\nPlease check file permissions and retry.\n");
			// Any other cause (the file went, a name too long) is no matter of permissions.
			else
				appendMessage(errorText, entry.resolvedLocation,
				              (std::string("' could not be opened: ") + std::strerror(error) + "\n").c_str());
		}
		else if(!readPackInfo(*pack, entry))
			appendMessage(errorText, entry.resolvedLocation,
			              "' could access archive info.\nIt is propably corrupted. Please get a new copy.\n");
		else
		{
			WQD::readContainerTexts(pack, texts);
			ok = takeContainerTexts(entry, texts, errorText);
		}
		pack->lendFile(nullptr);
		if(pack->isOpen())
			pack->close();
		pack->release();
	}
	if(!ok)
		return false;

	std::string manufacturer = text8(entry.archiveInfo.get(AI::kManufacturer));
	if(containsWordIgnoringCase(manufacturer, "quillmark media"))
	{
		manufacturer = "Quillmark";
		entry.archiveInfo.set(AI::kManufacturer, String("Quillmark"));
	}
	if(WQD::getShowAll())
		entry.hidden = false;
	if(entry.legacy && entry.isBankFile)
		entry.libraryName.assign("Carvel 3 Rodarid");
	else if(entry.legacy)
	{
		if(!WQD::lookupRodaridSetID(entry.archiveInfo.getGUID(), entry.libraryName))
			entry.libraryName = entry.archiveInfo.get(AI::kLongFamilyName);
	}
	else
		entry.libraryName = entry.archiveInfo.get(AI::kLongFamilyName);
	entry.manufacturer = entry.isBankFile ? std::string("Various Manufacturers") : std::move(manufacturer);
	return _applyLibraryNameRules(entry);
}

bool WQDState::_applyLibraryNameRules(WQDScanEntry& entry)
{
	if(!entry.legacy)
		return true;
	if(entry.familyIndex == 2)
	{
		for(const FUID& id : kHostProductArchives)
			if(entry.archiveInfo.getGUID() == id)
				entry.libraryName.assign(kHostProductName);
		return true;
	}
	if(entry.familyIndex != 3)
		return true;
	std::string longName = text8(entry.archiveInfo.get(AI::kLongName));
	size_t bracket = longName.find(" (");
	std::string name = bracket == std::string::npos ? longName : longName.substr(0, bracket);
	entry.libraryName.assign(String(name.c_str(), kCP_UTF8, -1, true));
	if(bracket == std::string::npos && text8(entry.archiveInfo.get(AI::kShortName)) == kHiddenFamily3ShortName)
	{
		entry.hidden = entry.denyMove = entry.denyRemove = true;
		return true;
	}
	auto startsWith = [](const std::string& text, std::string_view word) { return text.compare(0, word.size(), word) == 0; };
	if(startsWith(name, kFirstBrandWord))
	{
		bool close = name.size() >= 5 && name.compare(name.size() - 5, 5, "Close") == 0;
		entry.libraryName.assign(close ? kFirstBrandCloseName : kFirstBrandOtherName);
	}
	else if(startsWith(name, kSecondBrandWord))
	{
		name.replace(0, kSecondBrandWord.size(), "Model");
		entry.libraryName.assign(String(name.c_str(), kCP_UTF8, -1, true));
		longName.replace(0, kSecondBrandWord.size(), "Model");
		entry.archiveInfo.set(AI::kLongName, String(longName.c_str(), kCP_UTF8, -1, true));
	}
	return true;
}

} // namespace Quillmark
