#include "archive/FResourceArchive.h"

#include "archive/ArchiveFileStream.h"
#include "archive/FStreamProxy.h"
#include "archive/ResourceRecordReader.h"
#include "base/OneTimeProcedure.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "files/FBufferedStream.h"
#include "files/FCompressionStream.h"
#include "files/FFileType.h"
#include "files/FVfsHandler.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(FResourceArchive, FFileArchive)

const char16* FResourceArchive::resourceText(const TranslatedString& text)
{
	const char16* translated = text.text();
	return translated && translated[0] ? translated : text.getDefaultText();
}

const TranslatedString& FResourceArchive::addingFileText()
{
	static const TranslatedString text(u"Adding File: %s", "FResourceArchive");
	return text;
}

namespace {

bool readRecord(ResourceRecordReader& reader, FResourceEntry& entry, int32 version)
{
	ResourceRecordReader::Fields record;
	if(!reader.next(record, version))
		return false;
	std::u16string units;
	ResourceRecordReader::decodeName(record.name, record.nameLength, units);
	entry.setFlags(record.flags);
	entry.setOffset(record.offset);
	entry.setSizes(record.stored, record.uncompressed);
	entry.setName(units.c_str(), static_cast<int32>(units.size()));
	return true;
}

const TranslatedString& compressionNotSupportedText()
{
	static const TranslatedString text(u"Resource File Error: Compression not supported!", "FResourceArchive");
	return text;
}

bool isTerminatorName(const String& name)
{
	return name.length() == 2 && name.getChar16(0) == u'.' && name.getChar16(1) == u'.';
}

// A compressed entry read piece by piece through its engine's decompressor. It ends at the size
// the directory declares, whatever the data would inflate to, and data that ends before that
// size is a failed read rather than a short entry.
class EntryDecompressionStream : public FCompressionStream
{
public:
	EntryDecompressionStream(FStream* stored, FCompressionEngine* engine)
	: FCompressionStream(static_cast<IBStream*>(stored), engine)
	{
	}

	int64 readRaw(void* buffer, int64 n) override
	{
		if(failed)
			return -1;
		int64 left = getUncompressedSize() - tell();
		if(n > left)
			n = left;
		int64 total = 0;
		while(total < n)
		{
			int64 count = FCompressionStream::readRaw(static_cast<uint8*>(buffer) + total, n - total);
			if(count <= 0)
			{
				failed = true;
				return -1;
			}
			total += count;
		}
		return total;
	}
	void rewind() override
	{
		FCompressionStream::rewind();
		failed = false;
	}

private:
	bool failed = false;
};

} // namespace

FResourceArchive::FResourceArchive(const std::string& filePath) : path(filePath)
{
	auto* native = new FNPath(filePath, FPath::kFile);
	archivePath = native;
	flags = kBuffered;
}

FResourceArchive::FResourceArchive(FPath* filePath) : FFileArchive(filePath)
{
	if(archivePath)
		path = archivePath->getText8();
}

FResourceArchive::FResourceArchive(FStream* callerStream) : FFileArchive(callerStream)
{
}

bool FResourceArchive::setArchiveFile(FPath* file)
{
	if(isOpen())
		return false;
	if(archivePath)
		archivePath->release();
	archivePath = file ? static_cast<FPath*>(file->clone()) : nullptr;
	path = archivePath ? archivePath->getText8() : std::string();
	return true;
}

FResourceArchive::~FResourceArchive()
{
	close();
}

bool FResourceArchive::close()
{
	dropOpeningBlocks();
	if(engine)
		engine->release();
	engine = nullptr;
	FFileArchive::close();
	version = 0;
	fileSize = 0;
	return true;
}

bool FResourceArchive::checkHeaderLine(const uint8* bytes, int64 count)
{
	// The first line, read up to LF, a zero byte or 2045 bytes; LF alone also ends it.
	if(count > 2045)
		count = 2045;
	if(count <= 0)
		return false;
	const auto* line = reinterpret_cast<const char8*>(bytes);
	int64 length = 0;
	while(length < count && line[length] != '\n' && line[length] != 0)
		length++;
	if(length < count && line[length] == '\n' && length > 0 && line[length - 1] == '\r')
		length--;
	return length == static_cast<int64>(std::strlen(kHeaderLine)) && std::memcmp(line, kHeaderLine, length) == 0;
}

int64 FResourceArchive::readFully(FStream& file, void* out, int64 count)
{
	// The archive's streams give all that is there in one read.
	int64 done = file.readRaw(out, count);
	return done > 0 ? done : 0;
}

int64 FResourceArchive::readOpeningBytes(FStream& file, int64 offset, void* out, int64 count)
{
	if(offset >= 0 && count >= 0)
	{
		if(count <= static_cast<int64>(headBytes.size()) && offset <= static_cast<int64>(headBytes.size()) - count)
		{
			std::memcpy(out, headBytes.data() + offset, static_cast<size_t>(count));
			return count;
		}
		int64 tailEnd = tailStart + static_cast<int64>(tailBytes.size());
		if(!tailBytes.empty() && offset >= tailStart && count <= tailEnd - offset)
		{
			std::memcpy(out, tailBytes.data() + (offset - tailStart), static_cast<size_t>(count));
			return count;
		}
	}
	if(file.seek(offset, IBStream::kSeekSet) != offset)
		return 0;
	return readFully(file, out, count);
}

void FResourceArchive::dropOpeningBlocks()
{
	std::vector<uint8>().swap(headBytes);
	std::vector<uint8>().swap(tailBytes);
	tailStart = 0;
}

namespace {

int32 littleEndianInt32(const char8* bytes)
{
	const auto* b = reinterpret_cast<const uint8*>(bytes);
	return static_cast<int32>(uint32(b[0]) | uint32(b[1]) << 8 | uint32(b[2]) << 16 | uint32(b[3]) << 24);
}

} // namespace

void FResourceArchive::sweepLeftovers() const
{
	if(!path.empty())
		removeStaleTemporaries(path, (getFlags() & kSweepFolderOncePerRun) != 0);
	if(hasArchivePath())
		removeStaleCaches();
}

bool FResourceArchive::readDirectory()
{
	if(!path.empty() && !(getFlags() & kNoSweep))
		removeStaleTemporaries(path, (getFlags() & kSweepFolderOncePerRun) != 0);
	dropOpeningBlocks();
	if(!FFileArchive::open())
		return false;
	if(root)
	{
		root->release();
		root = nullptr;
	}
	stream->setByteOrder(FStreamer::kLittleEndian);
	// Opening reads straight from the file, past any buffer: the start, the end and, when the
	// directory lies in neither, the directory; each once.
	auto* buffered = dynamic_cast<FBufferedStream*>(stream);
	FStream& file = buffered && buffered->getSource() ? *buffered->getSource() : *stream;
	headBytes.resize(kOpeningBlockSize);
	int64 headCount = file.seek(0, IBStream::kSeekSet) == 0 ? readFully(file, headBytes.data(), kOpeningBlockSize) : 0;
	headBytes.resize(static_cast<size_t>(headCount > 0 ? headCount : 0));
	if(!checkHeaderLine(headBytes.data(), headCount))
	{
		close();
		return false;
	}
	fileSize = stream->seek(0, IBStream::kSeekEnd);
	if(fileSize > headCount)
	{
		tailStart = fileSize - kOpeningBlockSize > headCount ? fileSize - kOpeningBlockSize : headCount;
		tailBytes.resize(static_cast<size_t>(fileSize - tailStart));
		int64 tailCount = file.seek(tailStart, IBStream::kSeekSet) == tailStart
		                      ? readFully(file, tailBytes.data(), static_cast<int64>(tailBytes.size()))
		                      : 0;
		tailBytes.resize(static_cast<size_t>(tailCount));
	}
	char8 code[4];
	if(fileSize < kHeaderSize + kTrailerSize1 || readOpeningBytes(file, fileSize - 4, code, 4) != 4)
	{
		close();
		return false;
	}
	if(std::memcmp(code, "VQAF", 4) == 0)
		version = 1;
	else if(std::memcmp(code, "VQA2", 4) == 0)
		version = 2;
	else if(std::memcmp(code, "VQA3", 4) == 0)
		version = 3;
	else
	{
		close();
		return false;
	}
	int32 loadedVersion = version;
	if(version >= 2)
	{
		char8 idText[33] = {};
		if(fileSize < kHeaderSize + kTrailerSize || readOpeningBytes(file, fileSize - kTrailerSize, idText, 32) != 32)
		{
			close();
			return false;
		}
		FUID classId;
		if(classId.fromString(idText) && classId.isValid() && !findCompressionEngine(&classId))
		{
			close();
			if(FCompressionStream::getCompressionAlerts())
				Alert::showError(resourceText(compressionNotSupportedText()));
			return false;
		}
	}
	char8 sizes[12];
	if(readOpeningBytes(file, fileSize - 16, sizes, 12) != 12)
	{
		close();
		return false;
	}
	int32 directorySize = littleEndianInt32(sizes);
	int32 recordCount = littleEndianInt32(sizes + 4);
	int32 trailerSize = littleEndianInt32(sizes + 8);
	int64 start = fileSize - static_cast<int64>(trailerSize) - static_cast<int64>(directorySize);
	root = new FResourceEntry(true);
	version = loadedVersion;
	// A directory that does not lie inside the file reads as an empty one.
	if(directorySize <= 0 || trailerSize < 0 || start < 0 || start + directorySize > fileSize)
		return true;
	std::vector<uint8> directory(static_cast<size_t>(directorySize));
	int64 count = readOpeningBytes(file, start, directory.data(), directorySize);
	if(count > 0)
		readEntries(directory.data(), count, recordCount);
	return true;
}

void FResourceArchive::readEntries(const uint8* data, int64 size, int32 count)
{
	// Each record takes at least its fixed fields and a zero byte, so the directory's size bounds
	// how many it can hold; folders nest no deeper than kMaxNesting.
	int64 smallest = version >= 3 ? 21 : 13;
	int64 left = count;
	if(left > size / smallest)
		left = size / smallest;
	ResourceRecordReader reader(data, size);
	std::vector<FResourceEntry*> folders{getRoot()};
	// Every entry must have a path of its own. A record without a name, named ".", holding a
	// "/" or a 0, or named exactly as an earlier sibling (which its path would find) is left
	// out, a folder with everything in it: its path would name its parent, another entry or
	// nothing, and a walk of the folders would meet one folder again and again. skipped counts
	// the folders open inside one left out.
	std::vector<std::unordered_set<std::u16string>> names(1);
	int64 skipped = 0;
	while(left > 0 && !reader.atEnd())
	{
		auto* entry = new FResourceEntry(false);
		if(!readRecord(reader, *entry, version))
		{
			entry->release();
			break;
		}
		left--;
		if(entry->isFolder() && isTerminatorName(entry->getName()))
		{
			entry->release();
			if(skipped > 0)
			{
				skipped--;
				continue;
			}
			if(folders.size() == 1)
				break;
			folders.pop_back();
			names.pop_back();
			continue;
		}
		const String& name = entry->getName();
		if(skipped > 0 || !isSafeEntryName(name) ||
		   !names.back().emplace(name.text16(), size_t(name.length())).second)
		{
			const bool folder = entry->isFolder();
			entry->release();
			if(!folder)
				continue;
			if(folders.size() + skipped > kMaxNesting)
				break;
			skipped++;
			continue;
		}
		folders.back()->addChild(entry);
		if(!entry->isFolder())
			continue;
		if(folders.size() > kMaxNesting)
			break;
		folders.push_back(entry);
		names.emplace_back();
	}
}

bool FResourceArchive::findCompressionEngine(const FUID* classId)
{
	if(engine)
		engine->release();
	engine = ResourceCompression::create(classId, static_cast<IDependent*>(this));
	if(engine && !engine->isTypeOf("FCompressionEngine"))
	{
		engine->release();
		engine = nullptr;
	}
	return engine != nullptr;
}

FResourceEntry* FResourceArchive::findNode(const char8* nodePath) const
{
	if(!root || !nodePath)
		return nullptr;
	String text(nodePath, kCP_UTF8, -1, true);
	text.toWideString();
	FPath nodePathObject(text.text16(), FPath::kFile);
	return static_cast<FResourceEntry*>(FFileArchive::findNode(&nodePathObject));
}

bool FResourceArchive::dataLiesInFile(const FResourceEntry* entry) const
{
	int64 offset = entry->getOffset();
	int64 size = entry->getStoredSize();
	return offset >= 0 && size >= 0 && offset <= fileSize && size <= fileSize - offset;
}

FStream* FResourceArchive::openFile(FPath* entryPath, int32 mode, int32* error)
{
	if(entryPath && entryPath->isPlainFile() && !(mode & kModeReadWrite) && stream)
	{
		auto* entry = static_cast<FResourceEntry*>(FFileArchive::findNode(entryPath));
		if(entry && !entry->isDeleted() && !entry->isLocal() && !entry->isFolder())
			return openRead(entry);
	}
	return FFileArchive::openFile(entryPath, mode, error);
}

FStream* FResourceArchive::openRead(const char8* nodePath)
{
	if(!nodePath)
		return nullptr;
	String text(nodePath, kCP_UTF8, -1, true);
	text.toWideString();
	FPath entryPath(text.text16(), FPath::kFile);
	return openFile(&entryPath, kModeRead, nullptr);
}

FStream* FResourceArchive::openRead(FResourceEntry* entry)
{
	if(!stream || !entry || entry->isFolder() || entry->isDeleted())
		return nullptr;
	if(entry->isLocal())
	{
		FPath entryPath;
		buildPath(entry, entryPath);
		return FFileArchive::openFile(&entryPath, kModeRead, nullptr);
	}
	if(!dataLiesInFile(entry))
		return nullptr;
	if(FStream* fromMemory = openFromOpeningBlocks(entry))
		return fromMemory;
	// Over a caller's stream the entry is read into memory; compressed data is decompressed as
	// it is read.
	bool compressed = (entry->getFlags() & FResourceEntry::kCompressed) && entry->getStoredSize() > 0;
	if(!hasArchivePath())
		return readEntryToMemory(entry);
	if(!compressed)
		return openSubStream(entry);
	ResourceCompressionEngine* decoder = entryDecoder();
	if(!decoder)
		return nullptr;
	FStream* result = nullptr;
	if(FCompressionEngine* streaming = decoder->getStreamEngine())
	{
		if(FStream* stored = openSubStream(entry))
		{
			result = openDecompression(stored, streaming, entry);
			stored->release();
		}
	}
	else
		result = readEntryToMemory(entry);
	decoder->release();
	return result;
}

const uint8* FResourceArchive::openingBytesOf(const FResourceEntry* entry) const
{
	if((entry->getFlags() & FResourceEntry::kCompressed) && entry->getStoredSize() > 0)
		return nullptr;
	int64 offset = entry->getOffset();
	int64 size = entry->getStoredSize();
	if(size <= static_cast<int64>(headBytes.size()) && offset <= static_cast<int64>(headBytes.size()) - size)
		return headBytes.data() + offset;
	if(!tailBytes.empty() && offset >= tailStart && size <= tailStart + static_cast<int64>(tailBytes.size()) - offset)
		return tailBytes.data() + (offset - tailStart);
	return nullptr;
}

const uint8* FResourceArchive::keptStoredBytes(const FResourceEntry* entry) const
{
	if(!stream || !entry || entry->isFolder() || entry->isDeleted() || entry->isLocal() || !dataLiesInFile(entry))
		return nullptr;
	return openingBytesOf(entry);
}

FStream* FResourceArchive::openFromOpeningBlocks(const FResourceEntry* entry) const
{
	const uint8* bytes = openingBytesOf(entry);
	if(!bytes)
		return nullptr;
	int64 size = entry->getStoredSize();
	auto* memory = new FMemoryStream;
	memory->setSize(size);
	if(!memory->isValid())
	{
		memory->release();
		return nullptr;
	}
	if(size > 0)
		std::memcpy(memory->getData(), bytes, static_cast<size_t>(size));
	memory->rewind();
	return memory;
}

ResourceCompressionEngine* FResourceArchive::entryDecoder()
{
	if(engine)
	{
		engine->addRef();
		return engine;
	}
	return ResourceCompression::createDefault(static_cast<IDependent*>(this));
}

FStream* FResourceArchive::openDecompression(FStream* stored, FCompressionEngine* streaming, FResourceEntry* entry)
{
	if(entry->getUncompressedSize() < 0)
		return nullptr;
	auto* decompressing = new EntryDecompressionStream(stored, streaming);
	if(!decompressing->openForReading(entry->getUncompressedSize()))
	{
		decompressing->release();
		return nullptr;
	}
	return decompressing;
}

FStream* FResourceArchive::readEntryToMemory(FResourceEntry* entry)
{
	if(!stream || !entry || entry->isFolder() || !dataLiesInFile(entry))
		return nullptr;
	auto* memory = new FMemoryStream;
	{
		std::lock_guard<std::recursive_mutex> guard(lock);
		int64 size = entry->getStoredSize();
		memory->setSize(size);
		if(!memory->isValid() || stream->seek(entry->getOffset(), IBStream::kSeekSet) != entry->getOffset() ||
		   (size > 0 && stream->readRaw(memory->getData(), size) != size))
		{
			memory->release();
			return nullptr;
		}
	}
	if((entry->getFlags() & FResourceEntry::kCompressed) && entry->getStoredSize() > 0)
	{
		ResourceCompressionEngine* decoder = entryDecoder();
		// The stored bytes stay in memory and are decompressed as they are read, so that memory
		// is bounded by what the file holds.
		if(FCompressionEngine* streaming = decoder ? decoder->getStreamEngine() : nullptr)
		{
			memory->rewind();
			FStream* result = openDecompression(memory, streaming, entry);
			memory->release();
			decoder->release();
			return result;
		}
		std::vector<uint8> plain;
		bool ok = decoder && entry->getUncompressedSize() >= 0 &&
		          decoder->decompress(memory->getData(), memory->getSize(), entry->getUncompressedSize(), plain) &&
		          static_cast<int64>(plain.size()) == entry->getUncompressedSize();
		if(decoder)
			decoder->release();
		memory->release();
		if(!ok)
			return nullptr;
		memory = new FMemoryStream;
		if(!plain.empty() && memory->writeRaw(plain.data(), static_cast<int64>(plain.size())) !=
		                         static_cast<int64>(plain.size()))
		{
			memory->release();
			return nullptr;
		}
	}
	memory->rewind();
	return memory;
}

int64 FResourceArchive::getStreamSize(FStream* entryStream)
{
	if(!entryStream)
		return 0;
	if(auto* memory = objectCast<FMemoryStream>(static_cast<IBStream*>(entryStream)))
		return memory->getSize();
	if(dynamic_cast<EntryDecompressionStream*>(entryStream))
		return static_cast<FCompressionStream*>(entryStream)->getUncompressedSize();
	if(objectCast<FCompressionStream>(static_cast<IBStream*>(entryStream)))
		return 0;
	return FFileArchive::getStreamSize(entryStream);
}

namespace {

FFileType& resourceFileType()
{
	static FFileType type(u"Quillmark Resource File", ('V' << 24) | ('Q' << 16) | ('A' << 8) | 'F', u"vqa", u"vqa");
	return type;
}

FFileType* resolveResourceFile(const void* bytes, int32 count)
{
	static const char8 header[] = "Quillmark Resource File\r\n";
	if(count < FResourceArchive::kHeaderSize || std::memcmp(bytes, header, FResourceArchive::kHeaderSize) != 0)
		return nullptr;
	return &resourceFileType();
}

FFileSystem* openResourceArchive(FPath* container)
{
	if(!container)
		return nullptr;
	auto* archive = new FResourceArchive(container);
	if(archive->readDirectory())
		return archive;
	archive->release();
	return nullptr;
}

bool startUp()
{
	FResourceArchive::registerType();
	return true;
}

OneTimeProcedure startUpProcedure(startUp, "FResourceArchive", 0);

} // namespace

void FResourceArchive::registerType()
{
	// The start-up procedure and the application's pre-initialisation both call this.
	static std::once_flag registered;
	std::call_once(registered, [] {
		FFileType::registerType(&resourceFileType());
		FFileType::addTypeResolver(resolveResourceFile);
		FVfsHandler::registerHandler(&resourceFileType(), openResourceArchive);
	});
}

} // namespace Quillmark
