#include "archive/ResourceEntryFinder.h"

#include "archive/ResourceCompression.h"
#include "archive/ResourceRecordReader.h"
#include "base/String.h"
#include "files/FStream.h"
#include "platform/host/HostText.h"

#include <atomic>
#include <cstring>
#include <string>
#include <unordered_map>

namespace Quillmark {

namespace {

int32 littleEndianInt32(const uint8* b)
{
	return static_cast<int32>(uint32(b[0]) | uint32(b[1]) << 8 | uint32(b[2]) << 16 | uint32(b[3]) << 24);
}

// Reads as much of count as the stream gives at its position, as the archive's opening does.
int64 readFully(FStream& file, void* out, int64 count)
{
	int64 done = file.readRaw(out, count);
	return done > 0 ? done : 0;
}

// ASCII without the two signs that Shift-JIS reads otherwise: such a name is its bytes widened
// in every code page (see StringConvert::toUtf16).
bool isPlainName(const uint8* bytes, int64 length)
{
	// Eight bytes at a time: a byte with its high bit set, or one equal to either sign, marks
	// its word (the sum of a byte's difference from a sign sets the high bit of a zero byte).
	constexpr uint64 kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
	auto hasByte = [](uint64 word, uint8 value) {
		const uint64 diff = word ^ (kOnes * value);
		return ((diff - kOnes) & ~diff & kHighs) != 0;
	};
	int64 i = 0;
	for(; i + 8 <= length; i += 8)
	{
		uint64 word;
		std::memcpy(&word, bytes + i, 8);
		if((word & kHighs) || hasByte(word, '\\') || hasByte(word, '~'))
			return false;
	}
	for(; i < length; i++)
		if(bytes[i] >= 0x80 || bytes[i] == '\\' || bytes[i] == '~')
			return false;
	return true;
}

// A byte order mark before the name only says that the name is UTF-8.
bool hasMark(const uint8* bytes, int64 length)
{
	return length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

bool equalsAscii(const uint8* bytes, size_t length, std::string_view text, bool ignoreCase)
{
	if(length != text.size())
		return false;
	for(size_t i = 0; i < length; i++)
	{
		char8 a = static_cast<char8>(bytes[i]);
		char8 b = text[i];
		if(ignoreCase ? ConstString::toLower8(a) != ConstString::toLower8(b) : a != b)
			return false;
	}
	return true;
}

std::atomic<uint64> gFinderDirectoriesRead{0};

constexpr int64 kFinderReservedItems = 32;
constexpr size_t kFinderKeptDirectory = size_t(64) << 10;

std::string finderLower(std::string_view text)
{
	std::string lower(text);
	for(char8& c : lower)
		c = ConstString::toLower8(c);
	return lower;
}

// The units as bytes when every one is ASCII (only such a name can equal an ASCII one).
bool finderAsciiOnly(std::u16string_view units, std::string& out)
{
	out.clear();
	for(char16 unit : units)
	{
		if(unit >= 0x80)
			return false;
		out.push_back(static_cast<char8>(unit));
	}
	return true;
}

} // namespace

uint64 ResourceEntryFinder::directoriesRead()
{
	return gFinderDirectoriesRead.load();
}

bool ResourceEntryFinder::read(FStream& file)
{
	gFinderDirectoriesRead++;
	items.clear();
	// A large directory's room is not kept for the next archive.
	if(directory.capacity() > kFinderKeptDirectory)
		std::vector<uint8>().swap(directory);
	directory.clear();
	headCount = tailCount = tailStart = 0;
	version = 0;
	headCount = file.seek(0, IBStream::kSeekSet) == 0 ? readFully(file, head.data(), static_cast<int64>(head.size())) : 0;
	if(!FResourceArchive::checkHeaderLine(head.data(), headCount))
		return false;
	fileSize = file.seek(0, IBStream::kSeekEnd);
	if(fileSize > headCount)
	{
		const int64 block = static_cast<int64>(tail.size());
		tailStart = fileSize - block > headCount ? fileSize - block : headCount;
		tailCount = file.seek(tailStart, IBStream::kSeekSet) == tailStart ? readFully(file, tail.data(), fileSize - tailStart) : 0;
	}
	uint8 code[4];
	if(fileSize < FResourceArchive::kHeaderSize + FResourceArchive::kTrailerSize ||
	   readOpeningBytes(file, fileSize - 4, code, 4) != 4)
		return false;
	if(std::memcmp(code, "VQA2", 4) == 0)
		version = 2;
	else if(std::memcmp(code, "VQA3", 4) == 0)
		version = 3;
	else
		return false;
	char8 idText[33] = {};
	if(readOpeningBytes(file, fileSize - FResourceArchive::kTrailerSize, idText, 32) != 32)
		return false;
	FUID classId;
	if(classId.fromString(idText) && classId.isValid())
	{
		// Opening fails without the engine the archive names; nothing here is decompressed.
		ResourceCompressionEngine* engine = ResourceCompression::create(&classId, nullptr);
		bool usable = engine && engine->isTypeOf("FCompressionEngine");
		if(engine)
			engine->release();
		if(!usable)
			return false;
	}
	uint8 sizes[12];
	if(readOpeningBytes(file, fileSize - 16, sizes, 12) != 12)
		return false;
	int32 directorySize = littleEndianInt32(sizes);
	int32 recordCount = littleEndianInt32(sizes + 4);
	int32 trailerSize = littleEndianInt32(sizes + 8);
	int64 start = fileSize - static_cast<int64>(trailerSize) - static_cast<int64>(directorySize);
	// A directory that does not lie inside the file reads as an empty one.
	if(directorySize <= 0 || trailerSize < 0 || start < 0 || start + directorySize > fileSize)
		return true;
	if(const uint8* kept = inBlocks(start, directorySize))
	{
		readEntries(kept, directorySize, recordCount);
		return true;
	}
	directory.resize(static_cast<size_t>(directorySize));
	int64 count = readOpeningBytes(file, start, directory.data(), directorySize);
	if(count > 0)
		readEntries(directory.data(), count, recordCount);
	return true;
}

const uint8* ResourceEntryFinder::inBlocks(int64 offset, int64 count) const
{
	if(offset < 0 || count < 0)
		return nullptr;
	if(count <= headCount && offset <= headCount - count)
		return head.data() + offset;
	if(tailCount > 0 && offset >= tailStart && count <= tailStart + tailCount - offset)
		return tail.data() + (offset - tailStart);
	return nullptr;
}

int64 ResourceEntryFinder::readOpeningBytes(FStream& file, int64 offset, void* out, int64 count) const
{
	if(const uint8* kept = inBlocks(offset, count))
	{
		std::memcpy(out, kept, static_cast<size_t>(count));
		return count;
	}
	if(file.seek(offset, IBStream::kSeekSet) != offset)
		return 0;
	return readFully(file, out, count);
}

void ResourceEntryFinder::readEntries(const uint8* data, int64 size, int32 count)
{
	// As FResourceArchive::readEntries: the same bound on the records, the same end at a
	// terminator of the root and the same depth.
	int64 smallest = version >= 3 ? 21 : 13;
	int64 left = count;
	if(left > size / smallest)
		left = size / smallest;
	ResourceRecordReader reader(data, size);
	// Room for a common container's entries at once, not grown record by record; a count the
	// directory only claims reserves no more than that.
	items.reserve(static_cast<size_t>(left < kFinderReservedItems ? (left > 0 ? left : 0) : kFinderReservedItems));
	std::vector<int32>& folders = openFolders;
	folders.assign(1, -1);
	std::u16string units;
	while(left > 0 && !reader.atEnd())
	{
		ResourceRecordReader::Fields fields;
		if(!reader.next(fields, version))
			break;
		left--;
		const uint32 mark = hasMark(fields.name, fields.nameLength) ? 3 : 0;
		Item item{{fields.flags, fields.offset, fields.stored, fields.uncompressed},
		          folders.back(),
		          fields.name,
		          static_cast<uint32>(fields.nameLength),
		          mark,
		          isPlainName(fields.name + mark, fields.nameLength - mark)};
		if(!item.record.isFolder())
		{
			items.push_back(item);
			continue;
		}
		bool terminator;
		if(item.plain)
			terminator = equalsAscii(item.name + mark, item.nameLength - mark, "..", false);
		else
		{
			ResourceRecordReader::decodeName(fields.name, fields.nameLength, units);
			terminator = units == u"..";
		}
		if(terminator)
		{
			if(folders.size() == 1)
				break;
			folders.pop_back();
			continue;
		}
		items.push_back(item);
		if(folders.size() > FResourceArchive::kMaxNesting)
			break;
		folders.push_back(static_cast<int32>(items.size() - 1));
	}
}

int32 ResourceEntryFinder::findChild(int32 parent, std::string_view name) const
{
	// One pass finds the first child of the exact name, which is the answer, and meanwhile the
	// first equal to it ignoring case, the answer when there is none of the exact name. Names
	// that are not plain are compared as the archive compares its entries' names.
	String wide;
	std::u16string units;
	int32 folded = -1;
	for(size_t i = 0; i < items.size(); i++)
	{
		const Item& item = items[i];
		if(item.parent != parent)
			continue;
		bool same, sameIgnoringCase;
		if(item.plain)
		{
			const uint8* text = item.name + item.markLength;
			const size_t length = item.nameLength - item.markLength;
			same = equalsAscii(text, length, name, false);
			sameIgnoringCase = !same && folded < 0 && equalsAscii(text, length, name, true);
		}
		else
		{
			if(wide.isEmpty())
			{
				wide.assign(std::string(name).c_str());
				wide.toWideString();
			}
			ResourceRecordReader::decodeName(item.name, item.nameLength, units);
			String other(units.c_str());
			same = other.compare(wide, kCaseSensitive) == 0;
			sameIgnoringCase = !same && folded < 0 && other.compare(wide, kCaseInsensitive) == 0;
		}
		if(same)
			return static_cast<int32>(i);
		if(sameIgnoringCase)
			folded = static_cast<int32>(i);
	}
	return folded;
}

const ResourceEntryFinder::Record* ResourceEntryFinder::find(std::string_view folder, std::string_view name) const
{
	return findIn(findChild(-1, folder), name);
}

const ResourceEntryFinder::Record* ResourceEntryFinder::findIn(int32 folder, std::string_view name) const
{
	int32 found = folder < 0 ? -1 : findChild(folder, name);
	return found < 0 ? nullptr : &items[static_cast<size_t>(found)].record;
}

const ResourceEntryFinder::Record* ResourceEntryFinder::findPath(const std::vector<std::string_view>& names) const
{
	int32 found = -1;
	for(std::string_view name : names)
		if((found = findChild(found, name)) < 0)
			return nullptr;
	return found < 0 ? nullptr : &items[static_cast<size_t>(found)].record;
}

void ResourceEntryFinder::findAll(const std::vector<std::string_view>& folder, const std::vector<std::string_view>& names,
                                  std::vector<const Record*>& found) const
{
	found.assign(names.size(), nullptr);
	int32 parent = -1;
	for(std::string_view name : folder)
		if((parent = findChild(parent, name)) < 0)
			return;
	// For every name the first child of exactly that name and the first equal to it ignoring
	// case, as findChild's two passes find them. An ASCII name equals ignoring case exactly the
	// names whose case folding is its lower case.
	std::unordered_map<std::string_view, int32> exact;
	std::unordered_map<std::string, int32> folded;
	for(std::string_view name : names)
	{
		exact.emplace(name, -1);
		folded.emplace(finderLower(name), -1);
	}
	auto take = [](auto& table, const auto& key, size_t index) {
		auto entry = table.find(key);
		if(entry != table.end() && entry->second < 0)
			entry->second = static_cast<int32>(index);
	};
	std::u16string units;
	std::string text;
	for(size_t i = 0; i < items.size(); i++)
	{
		const Item& item = items[i];
		if(item.parent != parent)
			continue;
		if(item.plain)
		{
			std::string_view name(reinterpret_cast<const char8*>(item.name + item.markLength), item.nameLength - item.markLength);
			take(exact, name, i);
			take(folded, finderLower(name), i);
			continue;
		}
		// Compared as findChild compares such a name: decoded, up to its first zero unit.
		ResourceRecordReader::decodeName(item.name, item.nameLength, units);
		std::u16string_view decoded(units.c_str());
		if(finderAsciiOnly(decoded, text))
			take(exact, std::string_view(text), i);
		std::u16string folding = Host::foldCase(decoded.data(), decoded.size());
		if(finderAsciiOnly(folding, text))
			take(folded, text, i);
	}
	for(size_t k = 0; k < names.size(); k++)
	{
		int32 index = exact[names[k]];
		if(index < 0)
			index = folded[finderLower(names[k])];
		if(index >= 0)
			found[k] = &items[static_cast<size_t>(index)].record;
	}
}

bool ResourceEntryFinder::storedBytes(FStream& file, const Record& record, std::string_view& bytes, std::string& spill) const
{
	if(record.isFolder() || (record.isCompressed() && record.stored > 0))
		return false;
	if(record.offset < 0 || record.stored < 0 || record.offset > fileSize || record.stored > fileSize - record.offset)
		return false;
	if(const uint8* kept = inBlocks(record.offset, record.stored))
	{
		bytes = std::string_view(reinterpret_cast<const char8*>(kept), static_cast<size_t>(record.stored));
		return true;
	}
	spill.resize(static_cast<size_t>(record.stored));
	if(file.seek(record.offset, IBStream::kSeekSet) != record.offset ||
	   readFully(file, spill.data(), record.stored) != record.stored)
		return false;
	bytes = spill;
	return true;
}

} // namespace Quillmark
