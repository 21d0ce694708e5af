#pragma once
// Fixtures of sound containers and bank files for the library tests: files written with the
// program's own resource-archive and archive-information writers, and damaged ones written from
// the format by hand. Grows into the content-tree generator of the model's tests.

#include "archive/tests/support/ResourceArchiveBytes.h"
#include "library/ArchiveInfo.h"
#include "library/ZLibEngine.h"

#include <sys/resource.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {
class FResourceArchive;
}

namespace Quillmark::LibraryFixtures {

// The text in UTF-8, whatever its width.
std::string utf8Text(const String& text);
std::string readBytes(const std::string& path);
bool writeBytes(const std::string& path, const std::string& bytes);

// The entry's bytes as the archive reads them, or "<none>" when it cannot be opened.
std::string entryText(FResourceArchive& archive, const char8* path);

// A temporary folder that serves as root, $HOME and $TMPDIR while it lives, removed afterwards.
class ScratchRoot
{
public:
	ScratchRoot();
	~ScratchRoot();
	ScratchRoot(const ScratchRoot&) = delete;
	ScratchRoot& operator=(const ScratchRoot&) = delete;

	const std::string& path() const { return folder; }
	std::string operator/(const std::string& name) const { return folder + "/" + name; }

private:
	std::string folder;
	std::map<std::string, std::optional<std::string>> saved;
};

// Writes past the limit fail as on a full disk; the signal such writes raise is ignored meanwhile.
class FileSizeLimit
{
public:
	explicit FileSizeLimit(rlim_t bytes);
	~FileSizeLimit();
	FileSizeLimit(const FileSizeLimit&) = delete;
	FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
	rlimit saved{};
	void (*previous)(int) = nullptr;
};

// zlib-format data as the system zlib makes it.
std::string zlibPacked(const std::string& plain, int level = 6);
// zlib-format data that asks for a preset dictionary.
std::string dictionaryPacked(const std::string& plain);
// Text that packs well, and bytes that do not pack at all.
std::string sampleText(size_t size, uint32 seed = 7);
std::string randomBytes(size_t size, uint32 seed = 11);

// A valid record: GUID from the seed byte repeated, version, names, maker and a key.
QuMedia::ArchiveInfo sampleInfo(uint8 seed = 1, const char8* layoutVersion = "4");
// The record's XML document as the program writes it.
std::string infoDocument(QuMedia::ArchiveInfo& info);

enum class InfoEntries
{
	kNone,
	kInfoXml,    // "/.quillmark/archive_info.xml"
	kArchiveXml, // "/.quillmark/archive.xml"
	kBoth
};

struct Entry
{
	std::string path; // names separated by "/", no leading "/"
	std::string data;
	bool compressed = false;
};

struct ContainerFixture
{
	QuMedia::ArchiveInfo info = sampleInfo();
	InfoEntries infoEntries = InfoEntries::kInfoXml;
	// Written as they are, besides the information entries.
	std::vector<Entry> entries;
	// Name an engine in the trailer (needed for compressed entries): zlib unless told otherwise.
	bool withEngine = true;
	FUID engineId = ZLib::ZLibEngine::kClassID;

	// The hidden text entries, stored raw unless asked otherwise.
	ContainerFixture& textEntry(const std::string& name, const std::string& text, bool compressed = false);
	ContainerFixture& add(const std::string& path, const std::string& data, bool compressed = false);
};

// Writes the container through FResourceArchive; false when a write failed or an entry asked to
// be compressed could not be.
bool writeContainer(const std::string& path, const ContainerFixture& fixture);

// A sound container of the library model's tests: what the model files it by, what it replaces
// and needs, and a payload of the given size. GUIDs are made from seed bytes (the byte repeated).
struct SoundContainer
{
	uint8 guid = 1;
	uint32 serial = 0;                    // when set, the GUID's last four bytes (for many GUIDs)
	std::string version = "1.0";
	std::string created = "2024-01-01 10:00:00";
	std::string manufacturer = "Acme Audio";
	std::string library = "Strings";      // the "LongFamilyName" the model names the library by
	std::string locationWord;             // the location entry is always written, maybe empty
	std::vector<uint8> replaces;
	std::vector<uint8> dependsOn;
	std::string permissions;              // e.g. "DenyRemove\nDenyMove"
	size_t payload = 4096;                // bytes of incompressible content
	bool zeroPayload = false;             // zeros instead, quick to make for large containers
};
FUID seedGUID(uint8 seed);
// The 32 hexadecimal digits of a seed GUID, as the text entries list them.
std::string seedGUIDLine(uint8 seed);
bool writeSoundContainer(const std::string& path, const SoundContainer& container);

// The bank file's description entry: info elements of name and value inside "ArchiveInfo".
std::string bankDescription(const std::vector<std::pair<std::string, std::string>>& infos);
// A bank file with its description, "all.fxb" and "patchcategories.bin".
bool writeBankFile(const std::string& path, const std::string& description);

// What a generated content tree holds. Libraries alternate between the local domain (below
// $SHELFWRIGHT_ROOT) and the user domain (below $HOME); each library is one manufacturer's
// content set with a valid id and a location entry in each container.
struct ContentTreeOptions
{
	int libraries = 4;
	int containersPerLibrary = 2;
	// Containers stored outside the content folders, each reached through a link in the local
	// "Rodarid" folder: absolute and relative targets.
	int absoluteLinks = 0;
	int relativeLinks = 0;
	// Links to files that do not exist.
	int danglingLinks = 0;
	int bankFiles = 0;
	// Second files with the archive GUID of the first library's containers, in the user domain.
	int duplicates = 0;
	// Carvel containers without a location entry.
	int legacy = 0;
	// Files with the container extension that are no archive.
	int malformed = 0;
	// Library containers also carry the permissions ("DenyRemove"), dependency and replacement
	// entries (see generatedDependency and generatedReplacement).
	bool allTextEntries = false;
};

struct GeneratedContainer
{
	std::string path;  // the real file
	std::string link;  // the link it is reached through, if any
	FUID guid;
	std::string manufacturer;
	std::string library;
	FUID rodaridSetId; // all zero for legacy containers
};

struct ContentTree
{
	std::string localRodarid; // the scan roots
	std::string userRodarid;
	std::string outside;      // where linked containers lie
	std::vector<GeneratedContainer> containers; // one per distinct file, duplicates and banks apart
	std::vector<std::string> duplicates;
	std::vector<std::string> bankFiles;
	std::vector<std::string> danglingLinks;
	std::vector<std::string> malformed;
};

// The archive GUID of container j of library i, and the content set of library i.
FUID generatedGUID(int library, int container);
FUID generatedSetId(int library);
// What container j of library i depends on and replaces when all text entries are written.
FUID generatedDependency(int library, int container);
FUID generatedReplacement(int library, int container);
// Writes the tree below the current roots; false when a file could not be written.
bool generateContentTree(const ContentTreeOptions& options, ContentTree& tree);

// A resource archive written from the format, its compressed items packed by the system zlib.
ResourceArchiveBytes::Bytes archiveBytes(int version, const std::vector<ResourceArchiveBytes::Item>& items,
                                         bool nameZlib = true);

} // namespace Quillmark::LibraryFixtures
