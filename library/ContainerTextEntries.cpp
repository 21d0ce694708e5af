#include "library/ContainerTextEntries.h"

#include "archive/FFileArchive.h"
#include "archive/FResourceArchive.h"
#include "archive/FResourceEntry.h"
#include "archive/ResourceEntryFinder.h"
#include "base/HexDigit.h"
#include "files/FNFileSystem.h"
#include "files/FPath.h"
#include "library/RelativeName.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace Quillmark::WQD {

namespace {

constexpr int64 kTextEntryChunk = 4096;

bool isLineEnd(char8 c)
{
	return c == '\r' || c == '\n';
}

// Cuts the bytes into lines as FStream::readLine does with blanks trimmed: a line ends at CR or
// LF, the run of line ends after it goes with it, blanks and tabs around its text are dropped;
// blanks after the text of a last line that has no line end make one more, empty, line. Calls
// line(first, end) for each line, its text being the bytes from first to end (equal for a line
// without text); the readers end the text at a zero byte in it.
template <class Line>
void forEachLine(const char8* bytes, size_t size, Line&& line)
{
	size_t at = 0;
	while(at < size)
	{
		size_t first = size;
		size_t last = size;
		size_t end = at;
		for(; end < size && !isLineEnd(bytes[end]); end++)
			if(bytes[end] != ' ' && bytes[end] != '\t')
			{
				if(first == size)
					first = end;
				last = end;
			}
		size_t next = end;
		if(end < size)
			while(next < size && isLineEnd(bytes[next]))
				next++;
		else if(first != size)
			next = last + 1; // a last line without a line end: its trailing blanks come as one more line

		if(first == size)
			line(size, size);
		else
			line(first, last + 1);
		at = next;
	}
}

// Each line is appended, after a "\n" when the text is not empty. The byte behind the bytes must
// be writable: it is lent to end each line's text.
void appendLines(char8* bytes, size_t size, String& text)
{
	forEachLine(bytes, size, [&](size_t first, size_t end) {
		if(!text.isEmpty())
			text.append("\n");
		if(first == end)
			text.append("");
		else
		{
			char8 behind = bytes[end];
			bytes[end] = 0;
			text.append(bytes + first);
			bytes[end] = behind;
		}
	});
}

// A line of exactly 32 characters: 16 pairs of hex digits, a pair that is not hex giving 0.
bool parseGUIDLine(std::string_view line, FUID& guid)
{
	// Every container's lines come here: the digits are looked up, not tested.
	static constexpr std::array<int8, 256> kDigits = [] {
		std::array<int8, 256> digits{};
		for(int32 c = 0; c < 256; c++)
			digits[size_t(c)] = static_cast<int8>(hexDigitValue(static_cast<char8>(c)));
		return digits;
	}();
	if(line.size() != 32)
		return false;
	for(size_t i = 0; i < 16; i++)
	{
		int32 high = kDigits[static_cast<uint8>(line[2 * i])];
		int32 low = kDigits[static_cast<uint8>(line[2 * i + 1])];
		guid.bytes()[i] = high < 0 || low < 0 ? 0 : static_cast<uint8>(high * 16 + low);
	}
	return true;
}

// The entries every container may have, looked up without parsing their paths each time; null
// for another path.
const FFileArchive::NamePath* knownEntryPath(const char8* innerPath)
{
	static const FFileArchive::NamePath dependencies{u".quillmark", u"kpxsounddependencies.txt"};
	static const FFileArchive::NamePath replacements{u".quillmark", u"replacements.txt"};
	static const FFileArchive::NamePath location{u".quillmark", u"kpxsoundlocation.txt"};
	static const FFileArchive::NamePath permissions{u".quillmark", u"permissions.txt"};
	if(std::strcmp(innerPath, kDependenciesEntry) == 0)
		return &dependencies;
	if(std::strcmp(innerPath, kReplacementsEntry) == 0)
		return &replacements;
	if(std::strcmp(innerPath, kLocationEntry) == 0)
		return &location;
	if(std::strcmp(innerPath, kPermissionsEntry) == 0)
		return &permissions;
	return nullptr;
}

// The GUIDs of the text's lines, bar the ignored ones.
void addGUIDLines(String& text, GUIDSet& guids)
{
	if(text.isWideString())
		text.toMultiByte(kCP_UTF8);
	std::string_view all(text.text8() ? text.text8() : "");
	size_t start = 0;
	for(;;)
	{
		size_t end = all.find('\n', start);
		FUID guid;
		if(parseGUIDLine(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), guid) &&
		   !isIgnoredDependency(guid))
			guids.insert(guid);
		if(end == std::string_view::npos)
			break;
		start = end + 1;
	}
}

// The GUIDs of an entry's stored bytes as addGUIDLines finds them in the text appendLines makes
// of the bytes, without that text.
void addGUIDLinesOf(std::string_view stored, GUIDSet& guids)
{
	forEachLine(stored.data(), stored.size(), [&](size_t first, size_t end) {
		std::string_view line = stored.substr(first, end - first);
		FUID guid;
		if(parseGUIDLine(line.substr(0, line.find('\0')), guid) && !isIgnoredDependency(guid))
			guids.insert(guid);
	});
}

void readGUIDEntry(FFileArchive* archive, const char8* innerPath, GUIDSet& guids)
{
	String text;
	text.assign("");
	if(readArchiveTextEntry(archive, innerPath, text))
		addGUIDLines(text, guids);
}

// What readLocationText hands on of the entry's word.
void takeLocationWord(const String& word, String& text, bool* refused)
{
	if(word.isEmpty())
		return;
	// The word becomes one folder of the registration layout, made with root rights. Another
	// word is held back, but the entry is there all the same: the container keeps what the
	// entry's presence means.
	if(!RelativeName::isSafeComponent(word))
	{
		if(refused)
			*refused = true;
		return;
	}
	if(!text.isEmpty())
		text.append("\n");
	text.append(word);
}

// The lines of an entry's stored bytes, as readArchiveTextEntry cuts them, through a copy in
// `bytes` (the caller's, so that the entries of one container share it).
void appendLinesOf(std::string_view stored, String& text, std::string& bytes)
{
	bytes.assign(stored);
	bytes.push_back('\0');
	appendLines(bytes.data(), bytes.size() - 1, text);
}

} // namespace

bool readArchiveTextEntry(FFileArchive* archive, const char8* innerPath, String& text)
{
	if(!archive || !innerPath || (!archive->isOpen() && !archive->open()))
		return false;
	auto pathOf = [innerPath] {
		String pathText(innerPath, kCP_UTF8, -1, true);
		pathText.toWideString();
		return FPath(pathText.text16(), FPath::kFile);
	};
	FFileArchiveNode* node;
	if(const FFileArchive::NamePath* known = knownEntryPath(innerPath))
		node = archive->findNode(*known);
	else
	{
		FPath path = pathOf();
		node = archive->findNode(&path);
	}
	auto* entry = dynamic_cast<FResourceEntry*>(node);
	if(!entry || entry->isFolder() || (entry->getFlags() & FResourceEntry::kCompressed) ||
	   entry->getDataSize() > kMaxTextEntrySize)
		return false;
	// A resource archive opens a stored entry of its own file as openRead does; the node is not
	// looked up a second time for that.
	auto* resource = dynamic_cast<FResourceArchive*>(archive);
	// Bytes that opening kept in memory are cut into lines where they lie, without a stream.
	if(const uint8* kept = resource ? resource->keptStoredBytes(entry) : nullptr)
	{
		std::string bytes;
		appendLinesOf(std::string_view(reinterpret_cast<const char8*>(kept), static_cast<size_t>(entry->getStoredSize())),
		              text, bytes);
		return true;
	}
	FStream* stream = nullptr;
	if(resource && resource->getStream() && !entry->isDeleted() && !entry->isLocal())
		stream = resource->openRead(entry);
	else
	{
		FPath path = pathOf();
		stream = archive->openFile(&path, FFileSystem::kModeRead, nullptr);
	}
	if(!stream)
		return true;
	// The entry is small: it is read whole and cut into lines here, in one pass and without a
	// buffered stream for each entry.
	std::string bytes(static_cast<size_t>(entry->getDataSize() > 0 ? entry->getDataSize() : 0) + 1, '\0');
	size_t fill = 0;
	for(;;)
	{
		// The last byte stays free for appendLines.
		if(fill + 1 < bytes.size())
		{
			int64 count = stream->readRaw(bytes.data() + fill, static_cast<int64>(bytes.size() - fill - 1));
			if(count <= 0)
				break;
			fill += static_cast<size_t>(count);
			continue;
		}
		// More than the directory said (an entry replaced by a local file): read on in chunks.
		char8 more[kTextEntryChunk];
		int64 count = stream->readRaw(more, kTextEntryChunk);
		if(count <= 0)
			break;
		bytes.insert(fill, more, static_cast<size_t>(count));
		fill += static_cast<size_t>(count);
	}
	if(FNFileSystem* files = FNFileSystem::instance())
		files->closeFile(stream);
	else
		stream->release();
	appendLines(bytes.data(), fill, text);
	return true;
}

void readDependencies(FFileArchive* archive, GUIDSet& guids)
{
	readGUIDEntry(archive, kDependenciesEntry, guids);
}

void readReplacements(FFileArchive* archive, GUIDSet& guids)
{
	readGUIDEntry(archive, kReplacementsEntry, guids);
}

bool readLocationText(FFileArchive* archive, String& text, bool* refused)
{
	if(refused)
		*refused = false;
	String word;
	word.assign("");
	if(!readArchiveTextEntry(archive, kLocationEntry, word))
		return false;
	takeLocationWord(word, text, refused);
	return true;
}

bool readPermissionsText(FFileArchive* archive, String& text)
{
	return readArchiveTextEntry(archive, kPermissionsEntry, text);
}

void readContainerTexts(FFileArchive* archive, ContainerTexts& texts)
{
	readReplacements(archive, texts.replacements);
	texts.hasLocation = readLocationText(archive, texts.location, &texts.locationRefused);
	if(!texts.hasLocation)
		return;
	texts.hasPermissions = readPermissionsText(archive, texts.permissions);
	readDependencies(archive, texts.dependencies);
}

bool readContainerTexts(const ResourceEntryFinder& finder, FStream& file, ContainerTexts& texts)
{
	// As readArchiveTextEntry: the stored bytes of an entry it would read that way, false where it
	// would read the entry in another way; `found` tells whether there is such an entry at all.
	// The bytes lie in the finder's blocks or in a spill of their own, so that all four stay
	// readable together.
	std::string spills[4];
	const int32 folder = finder.findChildOf(-1, ".quillmark");
	auto storedOf = [&](const char8* innerPath, std::string& spill, bool& found, std::string_view& bytes) {
		std::string_view path(innerPath);
		const ResourceEntryFinder::Record* record = folder < 0 ? nullptr : finder.findIn(folder, path.substr(path.find('/') + 1));
		found = record && !record->isFolder() && !record->isCompressed() && record->uncompressed <= kMaxTextEntrySize;
		return !found || finder.storedBytes(file, *record, bytes, spill);
	};
	bool hasReplacements, hasLocation, hasPermissions = false, hasDependencies = false;
	std::string_view replacements, word, permissions, dependencies;
	if(!storedOf(kReplacementsEntry, spills[0], hasReplacements, replacements) ||
	   !storedOf(kLocationEntry, spills[1], hasLocation, word) ||
	   (hasLocation && (!storedOf(kPermissionsEntry, spills[2], hasPermissions, permissions) ||
	                    !storedOf(kDependenciesEntry, spills[3], hasDependencies, dependencies))))
		return false;
	if(hasReplacements)
		addGUIDLinesOf(replacements, texts.replacements);
	texts.hasLocation = hasLocation;
	if(!hasLocation)
		return true;
	std::string lines;
	String text;
	text.assign("");
	appendLinesOf(word, text, lines);
	takeLocationWord(text, texts.location, &texts.locationRefused);
	texts.hasPermissions = hasPermissions;
	if(hasPermissions)
		appendLinesOf(permissions, texts.permissions, lines);
	if(hasDependencies)
		addGUIDLinesOf(dependencies, texts.dependencies);
	return true;
}

bool isIgnoredDependency(const FUID& guid)
{
	// PLACEHOLDER: the two GUIDs of the maker's own content are product data that was not
	// handed over; these made-up values keep the set's shape and no real archive carries them.
	static const GUIDSet ignored = {FUID(), FUID(0x5A1E0000, 0x00001C0E, 0xD0000000, 0x00000001),
	                                FUID(0x5A1E0000, 0x00001C0E, 0xD0000000, 0x00000002)};
	return ignored.count(guid) != 0;
}

} // namespace Quillmark::WQD
