// The way a name takes from the disk to the act: a container file made under outside bytes (its
// folders and its name), and a maker word, a location word and a destination folder from them.
// Each must come out as the same bytes wherever the program acts on it: in the folder listing,
// in the scan's entry and its message, in the registration folder and the URI and path the
// folder is made through, as the mover's source and destination, and in the free name beside a
// file of the same name at the destination (cut before its number where the number would make
// it too long), and in the content list, whose texts read back (a byte that is no UTF-8 from its
// escape) as those bytes. Nothing is decoded on the way. The input is up to four lines: the
// container's path below the given folder (its pieces separated by '/'), the maker word, the
// location word and the destination folder's name.
#include "LibraryFuzzSetup.h"

#include "base/String.h"
#include "base/ToUtf8String.h"
#include "core/URI.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "files/fs/DirectoryEntry.h"
#include "files/fs/IFilesystem.h"
#include "files/fs/Resolver.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/InstalledContentReport.h"
#include "library/LibraryMover.h"
#include "library/RegistrationLayout.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDScanEntry.h"
#include "library/WQDState.h"
#include "library/tests/support/ListJson.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

// The system root of every input, with the maker's folders below it; removed at the exit,
// after the program's static objects are gone (so it is never destroyed itself).
const std::string& scratchRoot()
{
	static const std::string* folder = new std::string([] {
		const char* base = std::getenv("TMPDIR");
		std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-fuzz-names-XXXXXX";
		if(!::mkdtemp(pattern.data()))
			std::abort();
		::mkdir((pattern + "/tmp").c_str(), 0755);
		::setenv("SHELFWRIGHT_ROOT", pattern.c_str(), 1);
		SystemFolders::resetCaches();
		std::atexit([] {
			std::error_code error;
			std::filesystem::remove_all(scratchRoot(), error);
		});
		return pattern;
	}());
	return *folder;
}

std::vector<std::string> splitLines(const std::string& text, size_t most)
{
	std::vector<std::string> lines;
	size_t start = 0;
	while(lines.size() + 1 < most)
	{
		size_t end = text.find('\n', start);
		if(end == std::string::npos)
			break;
		lines.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	lines.push_back(text.substr(start));
	lines.resize(most);
	return lines;
}

// A name the file system takes: no slash or NUL, not "." or "..", at most 255 bytes.
bool isName(const std::string& name)
{
	return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
	       name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The bytes as the program has a word it read as text: what the container information gives.
std::string asText(const std::string& bytes)
{
	return toUtf8String(String(bytes.c_str(), kCP_UTF8, -1, true));
}

// Whether every lead byte of a UTF-8 sequence has its continuation bytes: where a name's bytes
// are such characters, a cut keeps them whole.
bool hasWholeCharacters(std::string_view bytes)
{
	for(size_t at = 0; at < bytes.size();)
	{
		const unsigned char lead = static_cast<unsigned char>(bytes[at]);
		const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
		if(length == 0 || at + length > bytes.size())
			return false;
		for(size_t next = at + 1; next < at + length; next++)
			if((static_cast<unsigned char>(bytes[next]) & 0xC0) != 0x80)
				return false;
		at += length;
	}
	return true;
}

void require(bool holds)
{
	if(!holds)
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	LibraryFuzzing::setUp();
	const std::string& root = scratchRoot();
	const std::vector<std::string> lines = splitLines(std::string(reinterpret_cast<const char*>(data), size), 4);

	// The container's folders and name; a name that is no container's gets the extension.
	std::vector<std::string> pieces;
	for(size_t start = 0;;)
	{
		size_t slash = lines[0].find('/', start);
		pieces.push_back(lines[0].substr(start, slash == std::string::npos ? std::string::npos : slash - start));
		if(slash == std::string::npos)
			break;
		start = slash + 1;
	}
	if(pieces.size() > 8)
		return 0;
	const std::string extension = ".kpxsound";
	std::string& last = pieces.back();
	if(last.size() < extension.size() || last.compare(last.size() - extension.size(), extension.size(), extension) != 0)
		last += extension;
	const std::string destinationName = lines[3].empty() ? std::string("Destination") : lines[3];
	if(!isName(destinationName))
		return 0;
	const std::string given = root + "/given";
	std::string path = given;
	for(const std::string& piece : pieces)
	{
		if(!isName(piece))
			return 0;
		path += "/" + piece;
	}
	// Within what a path object holds as bytes.
	if(path.size() > 900 || root.size() + destinationName.size() + last.size() > 900)
		return 0;
	std::error_code error;
	std::filesystem::remove_all(given, error);
	std::filesystem::remove_all(root + "/dest", error);
	::mkdir(given.c_str(), 0755);
	for(size_t cut = path.find('/', given.size() + 1); cut != std::string::npos; cut = path.find('/', cut + 1))
		::mkdir(path.substr(0, cut).c_str(), 0755);
	::mkdir((root + "/dest").c_str(), 0755);
	const std::string destination = root + "/dest/" + destinationName;
	if(::mkdir(destination.c_str(), 0755) != 0)
		return 0;
	{
		int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
		if(fd < 0)
			return 0;
		require(::write(fd, "not a container", 15) == 15);
		::close(fd);
	}

	// The listing names the file by its bytes.
	std::vector<std::string> listed;
	FS::getFilesystem()->iterate(Core::URI::fromPath(given), FS::IterationOption::recursive,
	                             [&](const FS::FilesystemBase&, const FS::DirectoryEntry& entry) {
		                             if(entry.type == FS::FileType::regular)
			                             listed.push_back(entry.path.text());
		                             return true;
	                             });
	require(listed == std::vector<std::string>{path});

	// The scan opens it there and says so under that name; what lies in a trash it passes over.
	WQDState state;
	Core::String errors;
	state.scanPathLocked(Core::URI::fromPath(given), false, nullptr, &errors);
	if(!WQD::liesInTrash(path.substr(given.size())))
		require(errors == "'" + path + "' is propably damaged.\nPlease get a new copy.\n");

	// Filed as the scan files what it opened, with the words as the container would give them.
	const std::string maker = asText(lines[1]);
	const std::string word = asText(lines[2]);
	WQDScanEntry entry(Core::URI::fromPath(path), false);
	require(entry.location.getFilePath() == path);
	FUID guid;
	require(guid.fromString("4E414D45504154484E414D4550415448"));
	entry.archiveInfo.setGUID(guid);
	entry.archiveInfo.set(QuMedia::ArchiveInfo::kManufacturer, String(maker.c_str(), kCP_UTF8, -1, true));
	entry.manufacturer = maker;
	entry.libraryName = String("Names");
	entry.locationWord = String(word.c_str(), kCP_UTF8, -1, true);
	state._addKPXSound(entry, nullptr, false, nullptr);
	WQDKPXSound* container = state.findKPXSoundByGUID(guid);
	require(container && container->getFileLocation().getFilePath() == path);
	const std::string name = path.substr(path.rfind('/') + 1);

	// The content list names it by its path and its file name, each read back as these bytes.
	{
		FMemoryStream stream;
		WQD::logInstalledRodarid(&stream, state, WQD::kListFileNames);
		const std::string list(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
		ListJson::Value document;
		require(ListJson::Reader(list).read(document));
		const std::vector<const ListJson::Value*> archives = ListJson::listedArchives(document);
		require(archives.size() == 1);
		const ListJson::Value* listedPath = (*archives[0])["path"];
		const ListJson::Value* listedName = (*archives[0])["filename"];
		require(listedPath && listedPath->text == path && listedName && listedName->text == name);
	}

	// The registration folder is made of the words as they are, or refused.
	std::string made;
	IPtr<FNPath> folder = WQD::getRegistrationFolder(&container->getLocationWord(), container->getLibrary()->getManufacturer()->getName(),
	                                                 nullptr, false, false, &made);
	if(folder)
	{
		const std::string rodarid = root + "/Library/Application Support/Quillmark/Rodarid";
		const std::string sub = WQD::makeRegistrationFolderName(container->getLibrary()->getManufacturer()->getName());
		const std::string wordPart = container->getLocationWord().empty() ? std::string() : "/" + container->getLocationWord();
		require(made == rodarid + wordPart + "/KPX Sound" + (sub.empty() ? std::string() : "/" + sub));
		require(Core::URI::fromPath(made).getFilePath() == made);
		require(FNPath(made, FPath::kFolder).getPosixText() == made);
		IPtr<FNPath> byDefault = WQD::getDestinationPath(*container, nullptr, true, nullptr);
		require(byDefault && WQD::pathBytes(*byDefault) == made + "/" + name);
	}

	// The mover takes it from where it lies to the destination under its own name.
	const FNPath destinationFolder(destination, FPath::kFolder);
	IPtr<FNPath> target = WQD::getDestinationPath(*container, &destinationFolder, false, nullptr);
	require(target && WQD::pathBytes(*target) == destination + "/" + name);
	require(WQD::nativePathText(*target) == destination + "/" + name);
	require(WQD::nativePathText(FNPath(container->getFileLocation().getFilePath(), FPath::kFile)) == path);

	// A file of that name at the destination: the free name beside it is the name's own bytes
	// with a number, any number it carried taken off first, or none where none would fit.
	const std::string taken = destination + "/" + name;
	{
		int fd = ::open(taken.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
		require(fd >= 0);
		::close(fd);
	}
	const size_t dot = name.rfind('.');
	const bool split = dot != std::string::npos && dot != 0;
	std::string stem = split ? name.substr(0, dot) : name;
	const std::string ending = split ? name.substr(dot) : std::string();
	size_t digits = stem.size();
	while(digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9')
		digits--;
	if(digits < stem.size() && digits > 0 && stem[digits - 1] == '-')
		stem.erase(digits - 1);
	std::string expected = stem + "-01" + ending;
	if(expected == name)
		expected = stem + "-02" + ending;
	const std::string free = WQD::uniqueFreePath(taken);
	if(destination.size() + 1 + std::min<size_t>(expected.size(), 255) >= size_t(FNPath::kPosixBufferSize))
		require(free.empty());
	else if(expected.size() <= 255)
		require(free == destination + "/" + expected);
	else
	{
		// Too long with its number, the name is cut before the number: at most 255 bytes, as
		// little cut as the last character allows (whole characters where the bytes are UTF-8),
		// and a name nothing lies under yet, not the taken one.
		const std::string tail = "-01" + ending;
		require(free.size() > destination.size() + 1 + tail.size() && free.compare(0, destination.size() + 1, destination + "/") == 0);
		const std::string freeName = free.substr(destination.size() + 1);
		const std::string kept = freeName.substr(0, freeName.size() - tail.size());
		require(freeName.size() <= 255 && freeName.compare(kept.size(), tail.size(), tail) == 0);
		require(stem.compare(0, kept.size(), kept) == 0 && kept.size() + tail.size() + 3 >= 255);
		require(!hasWholeCharacters(stem) || hasWholeCharacters(kept));
		struct stat info;
		require(freeName != name && ::lstat(free.c_str(), &info) != 0);
	}
	return 0;
}
