#include "library/RodaridPack.h"

#include "archive/ArchiveFileStream.h"
#include "archive/FAttributes.h"
#include "archive/ResourceEntryFinder.h"
#include "base/OneTimeProcedure.h"
#include "base/values/ValueTexts.h"
#include "components/FEncryptionKey.h"
#include "core/ProgressHook.h"
#include "files/FBufferedStream.h"
#include "files/FFileType.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "files/FVfsHandler.h"
#include "library/ApplicationLog.h"
#include "library/ArchiveXMLPathFilter.h"
#include "library/FilePrimitives.h"
#include "library/IMetadataBuilder.h"
#include "library/QZBArchive.h"
#include "library/RodaridPackIterator.h"
#include "library/UFileArchiveLocalHook.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::QuMedia {

SW_DEFINE_CLASS(RodaridPack, FResourceArchive)

namespace {

namespace fs = std::filesystem;

// An inner path of the archive, from UTF-8 text.
FPath packInnerPath(const std::string& text, uint16 type = FPath::kFile)
{
	String wide(text.c_str(), kCP_UTF8, -1, true);
	wide.toWideString();
	return FPath(wide.text16(), type);
}

std::string packUtf8(const ConstString& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? std::string(copy.text8()) : std::string();
}

std::string innerPathText(FFileArchive& archive, FFileArchiveNode* node)
{
	FPath path;
	archive.buildPath(node, path);
	String full = path.getFullText();
	return packUtf8(full);
}

// The folder's items, in name order, as (name, path) pairs.
std::vector<fs::directory_entry> sourceFolderItems(const std::string& folder, bool& ok)
{
	std::vector<fs::directory_entry> items;
	std::error_code error;
	for(fs::directory_iterator it(fs::path(folder), error), end; !error && it != end; it.increment(error))
		items.push_back(*it);
	ok = !error;
	std::sort(items.begin(), items.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
		return a.path().filename() < b.path().filename();
	});
	return items;
}

// The bytes of the plain files below the folder; folder links are not followed.
int64 totalFileBytes(const std::string& folder, int32 depth)
{
	bool ok = false;
	int64 total = 0;
	for(const fs::directory_entry& item : sourceFolderItems(folder, ok))
	{
		std::error_code error;
		fs::file_status own = item.symlink_status(error);
		if(fs::is_directory(own))
		{
			if(depth < RodaridPack::kMaxFolderDepth)
				total += totalFileBytes(item.path().string(), depth + 1);
		}
		else if(fs::is_regular_file(item.status(error)))
		{
			uintmax_t size = item.file_size(error);
			if(!error)
				total += static_cast<int64>(size);
		}
	}
	return total;
}

void syncFolderOf(const std::string& path)
{
	std::string folder = fs::path(path).parent_path().string();
	int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(handle < 0)
		return;
	::fsync(handle);
	::close(handle);
}

String packProgressText(const char8* prefix, const std::string& name)
{
	String text(prefix);
	text.toWideString();
	String wideName(name.c_str(), kCP_UTF8, -1, true);
	wideName.toWideString();
	text.append(wideName);
	return text;
}

// Registration ---------------------------------------------------------------------------------

FFileType& kpxsoundFileType()
{
	static FFileType type(u"Quillmark KPX Sound Archive", 0, u"kpxsound", u"kpxsound", nullptr,
	                      u"com.quillmark.kpxsound");
	return type;
}

FFileType& tonecaseFileType()
{
	static FFileType type(u"Quillmark ToneCase Archive", 0, u"tonecase", u"tonecase");
	return type;
}

bool hasResourceArchiveHeader(const void* bytes, int32 count)
{
	static const char8 header[] = "Quillmark Resource File\r\n";
	return count >= FResourceArchive::kHeaderSize && std::memcmp(bytes, header, FResourceArchive::kHeaderSize) == 0;
}

FFileType* resolveKpxsound(const void* bytes, int32 count)
{
	return hasResourceArchiveHeader(bytes, count) ? &kpxsoundFileType() : nullptr;
}

FFileType* resolveTonecase(const void* bytes, int32 count)
{
	return hasResourceArchiveHeader(bytes, count) ? &tonecaseFileType() : nullptr;
}

FFileType* resolveBankFile(const void* bytes, int32 count)
{
	return hasResourceArchiveHeader(bytes, count) ? &QZBArchive::getFileType() : nullptr;
}

FFileSystem* openRodaridPack(FPath* container)
{
	if(!container)
		return nullptr;
	auto* pack = new RodaridPack(container);
	if(pack->open())
		return pack;
	pack->release();
	return nullptr;
}

bool registerRodaridPackTypesAtStart()
{
	RodaridPack::registerTypes();
	return true;
}

OneTimeProcedure rodaridPackProcedure(registerRodaridPackTypesAtStart, "RodaridPack", 1);

} // namespace

// Construction ---------------------------------------------------------------------------------

RodaridPack::RodaridPack()
{
	setFlags(getFlags() | kSeparateStreams);
}

RodaridPack::RodaridPack(const std::string& path) : FResourceArchive(path)
{
	setFlags(getFlags() | kSeparateStreams);
}

RodaridPack::RodaridPack(FPath* path) : FResourceArchive(path)
{
	setFlags(getFlags() | kSeparateStreams);
}

RodaridPack::RodaridPack(FStream* stream) : FResourceArchive(stream)
{
	setFlags(getFlags() | kSeparateStreams);
}

RodaridPack::~RodaridPack()
{
	FResourceArchive::setPathFilter(nullptr);
	xmlFilter.reset();
	if(metadataContext)
		metadataContext->release();
	builders.clear();
	close();
}

// Objects --------------------------------------------------------------------------------------

bool RodaridPack::isEqual(const CmObject* other) const
{
	if(auto* pack = dynamic_cast<const RodaridPack*>(other))
		return archiveInfo.compare(&pack->archiveInfo) == 0;
	if(auto* info = dynamic_cast<const ArchiveInfo*>(other))
		return archiveInfo.compare(info) == 0;
	return false;
}

int32 RodaridPack::compare(const CmObject* other) const
{
	return isEqual(other) ? 0 : -1;
}

int32 RodaridPack::compareVersion(const CmObject* other) const
{
	if(auto* pack = dynamic_cast<const RodaridPack*>(other))
		return archiveInfo.compareVersion(&pack->archiveInfo);
	if(auto* info = dynamic_cast<const ArchiveInfo*>(other))
		return archiveInfo.compareVersion(info);
	return -1;
}

bool RodaridPack::writeAttributes(FAttributes& tree)
{
	if(archivePath)
		tree.saveObject("Path", archivePath);
	tree.saveObject("ArchiveInfo", &archiveInfo);
	return true;
}

bool RodaridPack::readAttributes(FAttributes& tree)
{
	if(tree.getAttributes("Path"))
	{
		auto* file = new FNPath;
		if(tree.loadObject("Path", file))
			setArchiveFile(file);
		file->release();
	}
	tree.loadObject("ArchiveInfo", &archiveInfo);
	return true;
}

CmObject* RodaridPack::clone() const
{
	// Over a caller's stream a second pack would share the stream and its position.
	if(!archivePath)
		return nullptr;
	auto* copy = new RodaridPack(archivePath);
	if(cloneInto(copy))
		return copy;
	copy->release();
	return nullptr;
}

bool RodaridPack::cloneInto(RodaridPack* copy) const
{
	copy->setFlags(getFlags());
	copy->archiveInfo = archiveInfo;
	copy->builders = builders;
	return !isOpen() || copy->open();
}

FFileIterator* RodaridPack::createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes)
{
	if(!fileExists(folder))
		return nullptr;
	return new RodaridPackIterator(this, folder);
}

void RodaridPack::setPathFilter(IResourceArchivePathFilter* inner)
{
	FResourceArchive::setPathFilter(nullptr);
	xmlFilter = std::make_unique<ArchiveXMLPathFilter>(inner);
	FResourceArchive::setPathFilter(xmlFilter.get());
}

void RodaridPack::setMetadataContext(FUnknown* context)
{
	if(context)
		context->addRef();
	if(metadataContext)
		metadataContext->release();
	metadataContext = context;
}

bool RodaridPack::setMetadataBuilders(const std::vector<IMetadataBuilder*>& newBuilders)
{
	std::vector<IPtr<IMetadataBuilder>> taken;
	for(IMetadataBuilder* builder : newBuilders)
		taken.emplace_back(builder);
	builders.swap(taken);
	return true;
}

// Opening --------------------------------------------------------------------------------------

bool RodaridPack::open()
{
	if(!readDirectory() || !readArchiveInfo())
	{
		close();
		return false;
	}
	handKeyToEngine(true);
	if(!(getFlags() & kKeepOpeningBlocks))
		dropOpeningBlocks();
	if((getFlags() & kSeparateStreams) && hasArchivePath())
		closeArchiveHandle();
	return true;
}

bool RodaridPack::close()
{
	FResourceArchive::close();
	return !isOpen();
}

bool RodaridPack::findCompressionEngine(const FUID* classId)
{
	if(!FResourceArchive::findCompressionEngine(classId))
		return false;
	handKeyToEngine(false);
	return true;
}

void RodaridPack::handKeyToEngine(bool whenOpened)
{
	ResourceCompressionEngine* engine = getEngine();
	const String& keyText = archiveInfo.get(ArchiveInfo::kEncryptionKey);
	if(!engine || keyText.isEmpty())
		return;
	String wide(keyText);
	wide.toWideString();
	auto* key = new FEncryptionKey;
	key->setHex(wide.text16());
	// Only a whole 16-byte key is a key; the engine of a container with any other text has none.
	if(key->getLength() == 16)
	{
		if(whenOpened)
			engine->setArchiveKey(key);
		else
			engine->setSelectionKey(key);
	}
	key->release();
}

void RodaridPack::closeArchiveHandle()
{
	if(auto* buffered = dynamic_cast<FBufferedStream*>(stream))
	{
		FStream* inner = buffered->getSource();
		if(!inner)
			return;
		inner->addRef();
		buffered->release();
		stream = inner;
	}
	// A lent handle is the lender's to close.
	if(auto* file = dynamic_cast<ArchiveFileStream*>(stream); file && file != lentFile)
		file->closeHandle();
}

FResourceEntry* RodaridPack::usableInfoEntry(const NamePath& entryPath)
{
	auto* entry = static_cast<FResourceEntry*>(findNode(entryPath));
	if(!entry || entry->isFolder() || entry->isDeleted() || entry->getDataSize() > kMaxInfoEntrySize)
		return nullptr;
	return entry;
}

bool RodaridPack::readArchiveInfo()
{
	// kInfoEntry and kOldInfoEntry, looked up without parsing their texts each time.
	static const NamePath infoEntry{u".quillmark", u"archive_info.xml"};
	static const NamePath oldInfoEntry{u".quillmark", u"archive.xml"};
	FResourceEntry* entry = usableInfoEntry(infoEntry);
	if(!entry)
		entry = usableInfoEntry(oldInfoEntry);
	// A document that opening kept in memory is read where it lies.
	if(const uint8* kept = entry ? keptStoredBytes(entry) : nullptr)
		return archiveInfo.loadFromDocument(kept, static_cast<size_t>(entry->getStoredSize()));
	FStream* stream = entry ? openRead(entry) : nullptr;
	if(!stream)
		return false;
	// A local file may be of any size and is read as it streams in. The entry in the archive file
	// is small (see usableInfoEntry): it is read whole, so that the document can be read again
	// when it is not one of the plain ones.
	if(entry->isLocal())
	{
		bool ok = archiveInfo.loadFromStream(stream);
		stream->release();
		return ok;
	}
	// An entry read from memory already is the whole document.
	if(auto* whole = dynamic_cast<FMemoryStream*>(stream); whole && whole->isValid() && whole->tell() == 0)
	{
		bool ok = archiveInfo.loadFromDocument(whole);
		stream->release();
		return ok;
	}
	auto* document = new FMemoryStream;
	char8 chunk[4096];
	for(int64 count; (count = stream->readRaw(chunk, sizeof chunk)) > 0;)
		if(document->writeRaw(chunk, count) != count)
			break;
	stream->release();
	document->rewind();
	bool ok = document->isValid() && archiveInfo.loadFromDocument(document);
	document->release();
	return ok;
}

bool RodaridPack::readFoundArchiveInfo(const ResourceEntryFinder& finder, FStream& file, ArchiveInfo& info)
{
	// As usableInfoEntry and readArchiveInfo, for the entries' stored bytes in the archive file.
	const int32 folder = finder.findChildOf(-1, ".quillmark");
	auto usable = [&finder, folder](std::string_view name) {
		const ResourceEntryFinder::Record* record = finder.findIn(folder, name);
		return record && !record->isFolder() && record->uncompressed <= kMaxInfoEntrySize ? record : nullptr;
	};
	const ResourceEntryFinder::Record* record = usable("archive_info.xml");
	if(!record)
		record = usable("archive.xml");
	std::string_view bytes;
	std::string spill;
	return record && finder.storedBytes(file, *record, bytes, spill) &&
	       info.takeDocument(reinterpret_cast<const uint8*>(bytes.data()), bytes.size());
}

// Information ----------------------------------------------------------------------------------

int32 RodaridPack::getArchiveInfoVersion()
{
	return archiveInfo.getArchiveInfoVersion();
}

const char8* RodaridPack::getArchiveTypeName()
{
	return getArchiveInfoVersion() < 2 ? "tonecase" : "kpxsound";
}

bool RodaridPack::setArchiveInfo(CmObject* source)
{
	if(!source)
		return false;
	auto* tree = new FAttributes;
	source->writeAttributes(*tree);
	bool ok = archiveInfo.readAttributes(*tree);
	tree->release();
	return ok;
}

bool RodaridPack::getArchiveInfo(CmObject* target)
{
	return archiveInfo.copyTo(target);
}

// Writing --------------------------------------------------------------------------------------

bool RodaridPack::writeText(const ConstString& text, FStream* target)
{
	if(!target)
		return false;
	String utf8(text);
	if(!utf8.toMultiByte(kCP_UTF8))
		return false;
	int64 length = utf8.length();
	return length == 0 || target->writeRaw(utf8.text8(), length) == length;
}

bool RodaridPack::writeEntryRaw(FStream* source, FResourceEntry* entry)
{
	FStream* target = getStream();
	if(!target || !source || !entry)
		return false;
	source->rewind();
	entry->setOffset(target->tell());
	std::vector<uint8> chunk(kCopyBlockSize);
	int64 total = 0;
	bool ok = true;
	for(;;)
	{
		int64 count = source->readRaw(chunk.data(), kCopyBlockSize);
		if(count <= 0)
		{
			ok = count == 0;
			break;
		}
		int64 written = target->writeRaw(chunk.data(), count);
		if(written > 0)
			total += written;
		if(written != count)
		{
			ok = false;
			break;
		}
	}
	entry->setFlags(entry->getFlags() & ~FResourceEntry::kCompressed);
	entry->setSizes(total, total);
	return ok;
}

bool RodaridPack::writeArchiveInfo(bool discardLocalCopy)
{
	FPath entryPath = packInnerPath(getArchiveInfoVersion() < 4 ? kOldInfoEntry : kInfoEntry);
	FStream* local = createFile(&entryPath, 3, nullptr);
	if(!local)
		return false;
	bool ok = archiveInfo.saveToStream(local);
	if(ok)
	{
		auto* entry = dynamic_cast<FResourceEntry*>(findNode(&entryPath));
		ok = entry && writeEntryRaw(local, entry) && entry->getStoredSize() > 0;
		if(ok)
			entry->setNodeFlags(entry->getNodeFlags() | FResourceEntry::kStoreUncompressed);
	}
	closeFile(local);
	// The entry stays listed: the directory keeps every node, deleted ones among them.
	if(discardLocalCopy)
		deleteFile(&entryPath);
	return ok;
}

bool RodaridPack::writeMetadata()
{
	if(builders.empty())
		return true;
	if(!metadataContext)
		return false;
	static const std::vector<std::string> noItems;
	const std::vector<std::string>& items = xmlFilter ? xmlFilter->getAcceptedItems() : noItems;
	for(const IPtr<IMetadataBuilder>& builder : builders)
	{
		String text, entryPathText;
		bool storeUncompressed = false;
		if(!builder->build(archiveInfo, items, metadataContext, text, entryPathText, storeUncompressed))
			continue;
		if(text.isEmpty())
			return true;
		FPath entryPath = packInnerPath(packUtf8(entryPathText));
		FStream* local = createFile(&entryPath, 3, nullptr);
		if(!local)
			return false;
		bool ok = writeText(text, local);
		auto* entry = dynamic_cast<FResourceEntry*>(findNode(&entryPath));
		ok = ok && entry;
		if(ok)
		{
			int32 flags = entry->getNodeFlags() & ~FResourceEntry::kStoreUncompressed;
			entry->setNodeFlags(storeUncompressed ? flags | FResourceEntry::kStoreUncompressed : flags);
			ok = writeEntryData(local, entry, nullptr);
		}
		closeFile(local);
		deleteFile(&entryPath);
		if(!ok)
			return false;
	}
	return true;
}

bool RodaridPack::writeTrailer()
{
	return writeMetadata() && writeArchiveInfo(true) && FResourceArchive::writeTrailer();
}

int64 RodaridPack::copyStoredBytes(const char8* entryPath, FStream* target, ProgressHook* hook)
{
	if(!entryPath || !target)
		return 0;
	FPath path = packInnerPath(entryPath);
	// The stored bytes, as they lie in the file: the file archive's reading decompresses nothing.
	FStream* source = FFileArchive::openFile(&path, kModeRead, nullptr);
	if(!source)
		return 0;
	std::vector<uint8> chunk(kCopyBlockSize);
	int64 copied = 0;
	for(;;)
	{
		int64 count = source->readRaw(chunk.data(), kCopyBlockSize);
		if(count <= 0)
			break;
		int64 written = target->writeRaw(chunk.data(), count);
		if(written > 0)
			copied += written;
		if(hook)
		{
			int32 scale = hook->getDivisor() > 0 ? hook->getDivisor() : 1;
			hook->setProgress(static_cast<int32>(copied / scale));
		}
		if(written != count)
			break;
	}
	source->release();
	return copied;
}

bool RodaridPack::copyRawEntry(const char8* entryPath, RodaridPack* target, FResourceEntry* newEntry,
                               ProgressHook* hook)
{
	FResourceEntry* old = entryPath ? findNode(entryPath) : nullptr;
	if(!old || !target || !target->getStream() || !newEntry)
		return false;
	newEntry->setOffset(target->getStream()->tell());
	int64 copied = copyStoredBytes(entryPath, target->getStream(), hook);
	// A copy that stops short would leave the entry pointing at bytes of another one.
	if(copied <= 0 || copied != old->getStoredSize())
		return false;
	newEntry->setFlags((newEntry->getFlags() & ~FResourceEntry::kCompressed) |
	                   (old->getFlags() & FResourceEntry::kCompressed));
	newEntry->setSizes(copied, old->getUncompressedSize());
	return true;
}

bool RodaridPack::addFolderEntries(FResourceEntry* parent, const std::string& sourceFolder, RodaridPack* target,
                                   ProgressHook* hook, int32 depth)
{
	if(!parent || !target)
		return false;
	bool listed = false;
	std::vector<fs::directory_entry> items = sourceFolderItems(sourceFolder, listed);
	if(!listed)
		return true;
	for(const fs::directory_entry& item : items)
	{
		std::string itemPath = item.path().string();
		std::string name = item.path().filename().string();
		// An item left out would be missing from the new version without a word: the build fails.
		if(const std::string why = WQD::pathLengthProblem(itemPath.size()); !why.empty())
		{
			WQD::log("buildNewVersion FAILED: the path of " + WQD::logText(itemPath) + " has " + why + ".", 0);
			return false;
		}
		if(xmlFilter && !xmlFilter->accept(itemPath))
			continue;
		std::error_code error;
		fs::file_status own = item.symlink_status(error);
		if(fs::is_directory(own))
		{
			// Linked folders are not followed, so no link loop runs on for ever.
			if(depth + 1 >= kMaxFolderDepth)
				return false;
			auto* folder = static_cast<FResourceEntry*>(target->createEntry(true));
			folder->setName(String(name.c_str(), kCP_UTF8, -1, true));
			parent->addChild(folder);
			if(!addFolderEntries(folder, itemPath, target, hook, depth + 1))
				return false;
			continue;
		}
		if(!fs::is_regular_file(item.status(error)))
			continue;
		uintmax_t size = item.file_size(error);
		if(error || size == 0)
			continue;
		ArchiveFileStream* file = ArchiveFileStream::open(itemPath, ArchiveFileStream::kRead);
		if(!file)
			return false;
		auto* entry = static_cast<FResourceEntry*>(target->createEntry(false));
		entry->setName(String(name.c_str(), kCP_UTF8, -1, true));
		parent->addChild(entry);
		std::string entryPath = innerPathText(*target, entry);

		// An entry of this pack with the same bytes is copied as it is stored.
		bool same = false;
		FResourceEntry* old = findNode(entryPath.c_str());
		if(old && !old->isFolder() && !old->isDeleted() && !old->isLocal() &&
		   old->getDataSize() == static_cast<int64>(size))
		{
			if(FStream* oldData = openRead(old))
			{
				same = file->isRodaridEqual(oldData);
				oldData->release();
			}
		}
		bool ok;
		int32 base = hook ? hook->getProgress() : 0;
		UFileArchiveLocalHook local(hook, base);
		if(same)
		{
			if(hook)
				hook->setInfoText(packProgressText("Raw copy of ", name).text16());
			ok = copyRawEntry(entryPath.c_str(), target, entry, hook ? &local : nullptr);
		}
		else
		{
			if(hook)
				hook->setInfoText(packProgressText("Inserting new or changed ", name).text16());
			entry->setNodeFlags(entry->getNodeFlags() & ~FResourceEntry::kStoreUncompressed);
			ok = target->writeEntryData(file, entry, hook ? &local : nullptr);
		}
		file->release();
		if(!ok)
			return false;
	}
	return true;
}

bool RodaridPack::buildNewVersion(const std::string& sourceFolder, const std::string& targetFile, ProgressHook* hook)
{
	if(sourceFolder.empty() || targetFile.empty())
		return false;
	std::string infoFile = sourceFolder + "/.quillmark/archive_info.xml";
	struct stat info;
	if(::stat(infoFile.c_str(), &info) != 0)
		infoFile = sourceFolder + "/.quillmark/archive.xml";
	auto* loaded = new ArchiveInfo;
	FNPath infoPath(infoFile, FPath::kFile);
	bool ok = loaded->loadFromFile(&infoPath) && loaded->isValid();
	int32 major = 0, minor = 0, patch = 0;
	ok = ok && parseVersion(archiveInfo.get(ArchiveInfo::kVersion), major, minor, patch) > 0 && major >= 0 &&
	     major < INT32_MAX;
	std::string building = ok ? newTemporaryPath(targetFile) : std::string();
	if(!ok || building.empty())
	{
		loaded->release();
		return false;
	}
	String version;
	version.printf("%d", major + 1);
	loaded->set(ArchiveInfo::kVersion, version);

	auto* pack = new RodaridPack(building);
	ok = pack->writeHeader(0, nullptr) && pack->setArchiveInfo(loaded);
	loaded->release();
	// Without an engine of this pack the new version names none: new entries stay raw.
	if(ok && getEngine())
	{
		FUID engineId = getEngine()->getClassID();
		ok = pack->findCompressionEngine(&engineId);
	}
	FResourceEntry* root = ok ? dynamic_cast<FResourceEntry*>(pack->getRootNode()) : nullptr;
	ok = root != nullptr;
	if(ok && hook)
	{
		int64 total = totalFileBytes(sourceFolder, 0);
		int32 scale = ProgressHook::divisorForTotal(total);
		hook->setDivisor(scale);
		hook->setInfoText(u"");
		hook->setMinimum(0);
		int64 maximum = total / scale;
		hook->setMaximum(maximum > INT32_MAX ? INT32_MAX : static_cast<int32>(maximum));
		hook->setProgress(0);
		hook->begin();
	}
	ok = ok && addFolderEntries(root, sourceFolder, pack, hook) && pack->writeTrailer();
	if(ok)
		if(auto* file = dynamic_cast<ArchiveFileStream*>(pack->getStream()))
			ok = file->sync();
	if(root && hook)
		hook->end();
	pack->close();
	pack->release();
	// The new version takes the old one's place in one step once it is complete on the disk.
	ok = ok && ::rename(building.c_str(), targetFile.c_str()) == 0;
	if(ok)
		syncFolderOf(targetFile);
	else
		::unlink(building.c_str());
	return ok;
}

// Registration ---------------------------------------------------------------------------------

void RodaridPack::registerTypes()
{
	static std::once_flag registered;
	std::call_once(registered, [] {
		FFileType::registerType(&kpxsoundFileType());
		FFileType::addTypeResolver(resolveKpxsound);
		FVfsHandler::registerHandler(&kpxsoundFileType(), openRodaridPack);
		FFileType::registerType(&tonecaseFileType());
		FFileType::addTypeResolver(resolveTonecase);
		FVfsHandler::registerHandler(&tonecaseFileType(), openRodaridPack);
		QZBArchive::registerQZBType();
		FFileType::addTypeResolver(resolveBankFile);
	});
}

} // namespace Quillmark::QuMedia
