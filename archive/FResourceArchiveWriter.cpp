// The writing side of the resource archive.

#include "archive/ArchiveFileStream.h"
#include "archive/FResourceArchive.h"
#include "archive/Leftovers.h"
#include "archive/ResourceProgress.h"
#include "files/FCompressionStream.h"
#include "files/FMemoryStream.h"
#include "files/UniqueFilename.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace {

namespace fs = std::filesystem;

// Offsets, sizes and flags of every entry, so that a failed save can put them back.
struct EntryState
{
	FResourceEntry* entry;
	int64 offset;
	int64 stored;
	int64 uncompressed;
	int32 flags;
};

// Records the given folder and each node below it. It works through a list of pending nodes
// instead of recursing, so a deeply nested tree takes no extra call stack.
void snapshot(FResourceEntry* folder, std::vector<EntryState>& states)
{
	std::vector<FResourceEntry*> pending{folder};
	while(!pending.empty())
	{
		FResourceEntry* current = pending.back();
		pending.pop_back();
		states.push_back({current, current->getOffset(), current->getStoredSize(), current->getUncompressedSize(),
		                  current->getFlags()});
		for(int32 i = 0; i < current->countChildren(); i++)
			pending.push_back(current->getChild(i));
	}
}

void restore(const std::vector<EntryState>& states)
{
	for(const EntryState& state : states)
	{
		state.entry->setOffset(state.offset);
		state.entry->setSizes(state.stored, state.uncompressed);
		state.entry->setFlags(state.flags);
	}
}

// Calls f for every file entry of the tree.
template <class F>
void forEachFile(FResourceEntry* folder, F&& f)
{
	// Files of one folder reach f in directory order, but subfolders wait on the stack and the
	// last one pushed comes out first, so f cannot count on directory order across folders. Nodes
	// marked deleted are visited too.
	std::vector<FResourceEntry*> pending{folder};
	while(!pending.empty())
	{
		FResourceEntry* current = pending.back();
		pending.pop_back();
		for(int32 i = 0; i < current->countChildren(); i++)
		{
			FResourceEntry* child = current->getChild(i);
			if(child->isFolder())
				pending.push_back(child);
			else
				f(child);
		}
	}
}

// An entry stored without its data: it points at nothing rather than at bytes of another file.
void clearData(FResourceEntry* entry)
{
	entry->setOffset(0);
	entry->setSizes(0, 0);
	entry->setFlags(entry->getFlags() & ~FResourceEntry::kCompressed);
}

bool isTerminatorEntryName(const String& name)
{
	return name.length() == 2 && name.getChar16(0) == u'.' && name.getChar16(1) == u'.';
}

String entryNameOf(const std::string& nativeName)
{
	return String(nativeName.c_str(), kCP_UTF8, -1, true);
}

// Answers the questions of UniqueFilenameAlgorithm for one folder: whether a candidate name is
// taken there and whether it is short enough.
class TemporaryNameClient : public IUniqueFilenameClient
{
public:
	explicit TemporaryNameClient(const std::string& folder) : folder(folder) {}

	static std::string join(const String& base, const String& extension)
	{
		String name(base);
		if(!extension.isEmpty())
			name.append(".").append(extension);
		name.toMultiByte(kCP_UTF8);
		return name.text8() ? name.text8() : "";
	}
	bool exists(const String& candidate, const String& extension) override
	{
		struct stat info;
		// lstat looks at the name itself, so a link whose target is gone still counts as taken.
		return lstat((folder + "/" + join(candidate, extension)).c_str(), &info) == 0;
	}
	bool isLengthValid(const String& candidate, const String& extension) override
	{
		// Counted in UTF-8 bytes with the dot and the extension included, so 255 bytes pass and
		// 256 do not, however few characters they spell.
		return join(candidate, extension).size() < 256;
	}

	std::string folder;
};

// The temporaries of an archive lie beside it: its name with "~" in front and the id of the
// process writing it before the extension (~sounds.1234.vqa for sounds.vqa), so that one left by
// a process that was killed can be told and removed.
struct ArchiveTemporaryForm
{
	explicit ArchiveTemporaryForm(const std::string& archivePath)
	{
		fs::path original(archivePath);
		folder = original.parent_path().string();
		// Callers build paths as folder, slash, name; an empty folder would turn a relative
		// archive name into a path under the root directory.
		if(folder.empty())
			folder = ".";
		prefix = "~" + original.stem().string() + ".";
		suffix = original.extension().string();
	}

	std::string folder;
	std::string prefix;
	std::string suffix;
};

// A new temporary path for the archive, made unique; empty when none can be had.
std::string temporaryPathFor(const std::string& archivePath)
{
	ArchiveTemporaryForm form(archivePath);
	// For sounds.vqa and process 1234 the base is "~sounds.1234" and the extension "vqa". The
	// suffix gives up its dot here because join puts one back.
	std::string base = form.prefix + std::to_string(static_cast<long>(::getpid()));
	std::string extension = form.suffix.empty() ? std::string() : form.suffix.substr(1);
	TemporaryNameClient client(form.folder);
	String baseText(base.c_str(), kCP_UTF8, -1, true);
	String extensionText(extension.c_str(), kCP_UTF8, -1, true);
	// The plain name is tried first, and the algorithm is asked for another one just when that is
	// taken. No file is created here, so the name is not reserved.
	if(client.exists(baseText, extensionText))
	{
		String unique;
		UniqueFilenameAlgorithm algorithm(1);
		if(!algorithm.makeUnique(client, baseText, extensionText, unique))
			return std::string();
		baseText = unique;
	}
	return form.folder + "/" + TemporaryNameClient::join(baseText, extensionText);
}

// Flushes the folder that holds path, since a rename changes the folder's entries and not the
// file's data. O_DIRECTORY makes the open fail on anything but a folder.
bool syncFolderOf(const std::string& path)
{
	std::string folder = fs::path(path).parent_path().string();
	int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(handle < 0)
		return false;
	bool ok = ::fsync(handle) == 0;
	::close(handle);
	return ok;
}

bool hasFiles(FResourceEntry* folder)
{
	bool found = false;
	forEachFile(folder, [&](FResourceEntry*) { found = true; });
	return found;
}

int32 countFiles(FResourceEntry* folder)
{
	int32 count = 0;
	forEachFile(folder, [&](FResourceEntry*) { count++; });
	return count;
}

// Adds to files and bytes rather than setting them, so the caller starts both at zero. The depth
// limit matches the one in addFolderEntries, which keeps folders that will not be archived out of
// the total.
void measureFolder(const fs::path& folder, bool descend, int64& files, int64& bytes, int32 depth)
{
	std::error_code error;
	for(fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
	{
		// The status of the link itself is taken, so a linked folder is neither a directory nor a
		// regular file here and is not entered.
		fs::file_status status = it->symlink_status(error);
		if(fs::is_directory(status))
		{
			if(descend && depth < FResourceArchive::kMaxNesting)
				measureFolder(it->path(), true, files, bytes, depth + 1);
		}
		else if(fs::is_regular_file(status))
		{
			files++;
			bytes += static_cast<int64>(it->file_size(error));
		}
	}
}

// Passes compressed bytes on to the target and remembers a short write, which the compressor
// itself does not report.
class CheckedSink : public FStream
{
public:
	explicit CheckedSink(FStream* target) : target(target) {}

	bool hasFailed() const { return failed; }

	void rewind() override {}
	int64 readRaw(void*, int64) override { return -1; }
	int64 writeRaw(const void* buffer, int64 n) override
	{
		// The flag stays set once a write came up short, so compressData may test it after a block
		// or at the very end.
		int64 written = target->writeRaw(buffer, n);
		if(written != n)
			failed = true;
		return written;
	}
	using FStream::seek;
	using FStream::tell;
	int64 seek(int64, int32) override { return -1; }
	int64 tell() override { return target->tell(); }

private:
	FStream* target;
	bool failed = false;
};

// Whether two paths name one file.
bool isSameFile(const struct stat& a, const struct stat& b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::string FResourceArchive::newTemporaryPath(const std::string& archivePath)
{
	return temporaryPathFor(archivePath);
}

void FResourceArchive::removeStaleTemporaries(const std::string& archivePath, bool folderOncePerRun)
{
	ArchiveTemporaryForm form(archivePath);
	if(folderOncePerRun)
		Leftovers::removeStaleListedOnce(form.folder, form.prefix, form.suffix);
	else
		Leftovers::removeStale(form.folder, form.prefix, form.suffix);
}

bool FResourceArchive::writeHeader(int32 options, const FUID* classId)
{
	// Whatever was open before is closed first; the new stream and an empty root then replace it.
	// The class id matters just when kUseEngine is set.
	close();
	if(options & kUseEngine)
		findCompressionEngine(classId);
	if(path.empty())
		return false;
	ArchiveFileStream* file =
	    ArchiveFileStream::open(path, ArchiveFileStream::kRead | ArchiveFileStream::kWrite | ArchiveFileStream::kCreate);
	if(!file)
		return false;
	stream = file;
	stream->setByteOrder(FStreamer::kLittleEndian);
	// A short write closes the stream but leaves the file on disk; save removes its temporary
	// itself in that case.
	if(stream->writeRaw("Quillmark Resource File\r\n", kHeaderSize) != kHeaderSize)
	{
		close();
		return false;
	}
	root = new FResourceEntry(true);
	version = 3;
	return true;
}

// Writes the records below folder depth first and returns how many there were, or -1 on failure.
// The folder passed in gets no record of its own. A root with one file and one subfolder of two
// files gives 1 + 1 + 2 + 1 terminator = 5.
int32 FResourceArchive::writeEntries(const FResourceEntry* folder, FStream& target, int32 recordVersion)
{
	// Deleted children keep their records: the sound containers write some entries themselves and
	// mark them deleted afterwards.
	int32 count = 0;
	for(int32 i = 0; i < folder->countChildren(); i++)
	{
		const FResourceEntry* child = folder->getChild(i);
		// A folder named ".." would end its parent for every reader.
		if(child->isFolder() && isTerminatorEntryName(child->getName()))
			return -1;
		if(!child->write(target, recordVersion))
			return -1;
		count++;
		if(child->isFolder())
		{
			int32 inner = writeEntries(child, target, recordVersion);
			if(inner < 0)
				return -1;
			FResourceEntry terminator(true);
			terminator.setName(u"..");
			if(!terminator.write(target, recordVersion))
				return -1;
			count += inner + 1;
		}
	}
	return count;
}

// Appends the directory and the trailer at the stream's current position, so the entry data must
// be complete and the stream must stand at its end. Both are built in memory first and go out in
// one write.
bool FResourceArchive::writeTrailer()
{
	if(!stream || !root)
		return false;
	auto* directory = new FMemoryStream;
	directory->setByteOrder(FStreamer::kLittleEndian);
	int32 count = writeEntries(getRoot(), *directory, 3);
	// Taken before the trailer fields are added, so the stored size covers the records alone. The
	// field has 32 bits, hence the limit checked next.
	int64 directorySize = directory->getSize();
	bool ok = count >= 0 && directorySize <= std::numeric_limits<int32>::max();
	// Stays all zero when there is no engine or its id is not valid; the 32 bytes are written
	// either way, so the trailer keeps its length. The 33rd byte is room for the terminator.
	char8 idText[33] = {};
	if(engine)
	{
		FUID id = engine->getClassID();
		if(id.isValid())
			id.toString(idText);
	}
	ok = ok && directory->writeRaw(idText, 32) == 32 && directory->writeInt32(static_cast<int32>(directorySize)) &&
	     directory->writeInt32(count) && directory->writeInt32(kTrailerSize) && directory->writeRaw("VQA3", 4) == 4;
	ok = ok && directory->isValid() &&
	     stream->writeRaw(directory->getData(), directory->getSize()) == directory->getSize();
	directory->release();
	return ok;
}

bool FResourceArchive::writeEntryData(FStream* source, FResourceEntry* entry, ProgressHook* progress)
{
	return copyData(source, stream, entry, progress, 0);
}

bool FResourceArchive::copyEntryData(FStream* source, FStream* target, FResourceEntry* entry, ProgressHook* progress)
{
	return copyData(source, target, entry, progress, 0);
}

// Stores source at the target's current position and fills in the entry's offset, sizes and
// compressed flag. On failure, bytes already written stay in the target and the entry may be
// partly changed, so the caller has to discard or restore both. progressBase is the number of
// bytes done before this entry.
bool FResourceArchive::copyData(FStream* source, FStream* target, FResourceEntry* entry, ProgressHook* progress,
                                int64 progressBase)
{
	if(!source || !target || !entry)
		return false;
	// The filter hears of entries that go into this archive's own stream. replaceEntryData writes
	// to a separate result file, so this is skipped there.
	if(pathFilter && target == stream)
		pathFilter->willWriteEntry(this, entry);
	// Compression needs an engine, an entry not marked kStoreUncompressed and an estimate below
	// 1.0; at a ratio of 1.0 or more the data is stored as it is.
	bool compress = engine && !(entry->getNodeFlags() & FResourceEntry::kStoreUncompressed) &&
	                ResourceCompression::estimateRatio(source, engine, kCompressionLevel) < 1.0;
	// The estimate was handed the same source, so reading has to start over from the beginning.
	source->rewind();
	int64 start = target->tell();
	entry->setOffset(start);
	std::vector<uint8> chunk(kCopyChunk);
	if(compress && engine->getStreamEngine())
		return compressData(source, target, entry, progress, progressBase, chunk);
	if(compress)
	{
		// An engine without a stream engine takes its input in one piece, so the whole entry is
		// gathered in memory and the progress position moves once, after the packed bytes are
		// written.
		std::vector<uint8> plain;
		for(;;)
		{
			int64 count = source->readRaw(chunk.data(), kCopyChunk);
			if(count < 0)
				return false;
			if(count == 0)
				break;
			plain.insert(plain.end(), chunk.begin(), chunk.begin() + count);
			if(ResourceProgress::isCancelled(progress))
				return false;
		}
		std::vector<uint8> packed;
		if(!engine->compress(plain.data(), static_cast<int64>(plain.size()), kCompressionLevel, packed))
			return false;
		if(target->writeRaw(packed.data(), static_cast<int64>(packed.size())) != static_cast<int64>(packed.size()))
			return false;
		// The stored size is the distance the target moved, the uncompressed size what was read:
		// 1000 bytes packed into 400 give 400 and 1000.
		entry->setSizes(target->tell() - start, static_cast<int64>(plain.size()));
		entry->setFlags(entry->getFlags() | FResourceEntry::kCompressed);
		if(progress)
			ResourceProgress::setPosition(
			    progress, static_cast<int32>((progressBase + static_cast<int64>(plain.size())) /
			                                 ResourceProgress::getScale(progress)));
		return true;
	}
	int64 total = 0;
	bool ok = true;
	for(;;)
	{
		int64 count = source->readRaw(chunk.data(), kCopyChunk);
		// A failed read is not the end of the data: the entry would be stored cut short.
		if(count < 0)
		{
			ok = false;
			break;
		}
		if(count == 0)
			break;
		int64 written = target->writeRaw(chunk.data(), count);
		if(written > 0)
			total += written;
		if(progress)
		{
			ResourceProgress::setPosition(progress,
			                              static_cast<int32>((progressBase + total) / ResourceProgress::getScale(progress)));
			if(ResourceProgress::isCancelled(progress))
			{
				ok = false;
				break;
			}
		}
		if(written != count)
		{
			ok = false;
			break;
		}
	}
	// Set on failure too, with the bytes that did reach the target. The compressed flag is cleared
	// because the entry may carry it from an earlier save.
	entry->setSizes(total, total);
	entry->setFlags(entry->getFlags() & ~FResourceEntry::kCompressed);
	return ok;
}

// Packs block by block, so memory use does not grow with the entry. chunk is the caller's buffer
// of kCopyChunk bytes. The entry's sizes and flag change on success alone; its offset was set by
// copyData.
bool FResourceArchive::compressData(FStream* source, FStream* target, FResourceEntry* entry, ProgressHook* progress,
                                    int64 progressBase, std::vector<uint8>& chunk)
{
	int64 start = target->tell();
	auto* sink = new CheckedSink(target);
	auto* packer = new FCompressionStream(static_cast<IBStream*>(sink), engine->getStreamEngine());
	bool ok = packer->openForWriting(kCompressionLevel);
	int64 total = 0;
	while(ok)
	{
		int64 count = source->readRaw(chunk.data(), kCopyChunk);
		if(count < 0)
			ok = false;
		if(count <= 0)
			break;
		ok = packer->writeRaw(chunk.data(), count) == count && !sink->hasFailed();
		total += count;
		if(progress)
		{
			ResourceProgress::setPosition(progress,
			                              static_cast<int32>((progressBase + total) / ResourceProgress::getScale(progress)));
			if(ResourceProgress::isCancelled(progress))
				ok = false;
		}
	}
	// Releasing the compressing stream ends the compressed data.
	packer->release();
	// Ending the compressed data can still write to the sink, so its flag is read once more. For
	// the same reason the target's position is taken after this point, or the last bytes would be
	// missing from the stored size.
	ok = ok && !sink->hasFailed();
	sink->release();
	if(!ok)
		return false;
	entry->setSizes(target->tell() - start, total);
	entry->setFlags(entry->getFlags() | FResourceEntry::kCompressed);
	return true;
}

// Copies the data of this archive's entries into target and updates the entries in place: from
// here on their offsets refer to the new file. save relies on its snapshot to undo that.
bool FResourceArchive::copyEntries(FResourceArchive& target, FResourceEntry* folder, ProgressHook* progress)
{
	for(int32 i = 0; i < folder->countChildren(); i++)
	{
		FResourceEntry* child = folder->getChild(i);
		// A deleted child has no data copied, yet writeEntries still writes its record, so its old
		// position must not survive.
		if(child->getNodeFlags() & FResourceEntry::kDeleted)
		{
			clearData(child);
			continue;
		}
		if(ResourceProgress::isCancelled(progress))
			return false;
		if(child->isFolder())
		{
			if(!copyEntries(target, child, progress))
				return false;
			continue;
		}
		FStream* source = openRead(child);
		if(!source)
		{
			// Bit 1 set means that an unreadable entry fails the whole save. The filter may clear
			// it, and the entry is then stored without data; with no filter the save fails.
			int32 flags = 1;
			if(pathFilter)
				pathFilter->entryNotReadable(this, child, flags);
			if(!pathFilter || (flags & 1))
				return false;
			clearData(child);
			continue;
		}
		if(progress)
		{
			String text(resourceText(addingFileText()));
			String name(child->getName());
			name.toWideString();
			text.toWideString();
			text.replace(u"%s", name.text16());
			ResourceProgress::setText(progress, text);
		}
		// The progress range counts files here, not bytes, so copyData gets no progress and
		// advance moves the bar by one per file. Cancelling is therefore noticed between files.
		bool copied = target.copyData(source, target.stream, child, nullptr, 0);
		source->release();
		ResourceProgress::advance(progress, 1);
		if(!copied)
			return false;
	}
	return true;
}

// Rewrites the archive into a temporary beside it, renames that over the original and reads the
// directory again. The order is snapshot, copy, trailer, sync, rename.
bool FResourceArchive::save(int32 options, ProgressHook* progress)
{
	if(path.empty() || !stream || !root)
		return false;
	if((options & kUseEngine) && !engine)
		findCompressionEngine(nullptr);
	char8 cancelFlag = 0;
	if(progress)
	{
		ResourceProgress::attachCancelFlag(progress, &cancelFlag);
		ResourceProgress::setText(progress, String(""));
		ResourceProgress::setRange(progress, 0, countFiles(getRoot()));
		ResourceProgress::setPosition(progress, 0);
		ResourceProgress::begin(progress);
	}
	// Each return from here on goes through finish: cancelFlag lives in this call's frame, and the
	// progress hook must not keep a pointer to it afterwards.
	auto finish = [&](bool result) {
		if(progress)
		{
			ResourceProgress::end(progress);
			ResourceProgress::attachCancelFlag(progress, nullptr);
		}
		return result;
	};

	removeStaleTemporaries(path);
	removeStaleCaches();
	std::string temporary = temporaryPathFor(path);
	if(temporary.empty())
		return finish(false);
	auto* target = new FResourceArchive(temporary);
	FUID id;
	if(engine)
		id = engine->getClassID();
	// The new file gets the same engine class as this archive, so its trailer names the engine
	// that packed the data.
	if(!target->writeHeader(engine ? kUseEngine : 0, id.isValid() ? &id : nullptr))
	{
		target->release();
		::unlink(temporary.c_str());
		return finish(false);
	}
	std::vector<EntryState> states;
	snapshot(getRoot(), states);
	// copyData runs on the target archive and asks the target's own filter, so it is lent for the
	// copy and taken back before the target goes away.
	target->setPathFilter(pathFilter);
	bool ok = copyEntries(*target, getRoot(), progress);
	target->setPathFilter(nullptr);
	if(ok)
	{
		// The target's empty root gives way to this archive's tree, whose entries now hold the new
		// offsets. The extra reference is for the target, as both archives hold the tree for a
		// while.
		target->root->release();
		target->root = root;
		root->addRef();
		// The data is synced before the rename, so that the archive's name does not come to stand
		// for contents that have not reached the disk.
		ok = target->writeTrailer() && static_cast<ArchiveFileStream*>(target->stream)->sync();
	}
	target->close();
	target->release();
	if(!ok)
	{
		// The archive file was not touched; the tree gets back what it described before.
		restore(states);
		::unlink(temporary.c_str());
		return finish(false);
	}

	// The new file takes the old one's place in one step, so that no failure can lose both.
	close();
	if(::rename(temporary.c_str(), path.c_str()) != 0)
	{
		::unlink(temporary.c_str());
		restore(states);
		readDirectory();
		return finish(false);
	}
	syncFolderOf(path);
	return finish(readDirectory());
}

// Builds the archive at path from the files of a folder. A false result does not mean that nothing
// was written: files that could not be added are left out and the rest stays.
bool FResourceArchive::createFromFolder(const std::string& folder, int32 options, ProgressHook* progress,
                                        const FUID* classId)
{
	if(!path.empty())
		removeStaleTemporaries(path);
	if(!writeHeader(options, classId))
		return false;
	char8 cancelFlag = 0;
	if(!progress)
	{
		bool ok = addFolderEntries(getRoot(), folder, options, nullptr, &cancelFlag, 0);
		// writeTrailer stands first so that it runs even when adding entries failed; the entries
		// that were added then still have a directory.
		return writeTrailer() && ok;
	}
	int64 files = 0, bytes = 0;
	measureFolder(fs::path(folder), (options & kDescend) != 0, files, bytes, 0);
	int64 scale = 1;
	// The progress range has 32 bits. For 5,000,000,000 bytes the scale becomes 10 and the range
	// 500,000,000; copyData divides its byte counts by the same scale.
	while(bytes / scale > std::numeric_limits<int32>::max())
		scale *= 10;
	ResourceProgress::setScale(progress, static_cast<int32>(scale));
	ResourceProgress::attachCancelFlag(progress, &cancelFlag);
	ResourceProgress::setText(progress, String(""));
	ResourceProgress::setRange(progress, 0, static_cast<int32>(bytes / scale));
	ResourceProgress::setPosition(progress, 0);
	ResourceProgress::begin(progress);
	bool ok = addFolderEntries(getRoot(), folder, options, progress, &cancelFlag, 0);
	ok = writeTrailer() && ok;
	ResourceProgress::end(progress);
	ResourceProgress::attachCancelFlag(progress, nullptr);
	return ok;
}

bool FResourceArchive::isOwnFile(const std::string& itemPath) const
{
	// The archive being written, under any name, and the temporaries of its saves would
	// otherwise be added to it while they grow.
	struct stat item, own;
	if(::stat(itemPath.c_str(), &item) != 0)
		return false;
	// Device and inode are compared, not paths, so a link to the archive is recognised as well.
	auto* file = dynamic_cast<ArchiveFileStream*>(stream);
	if(file && ::stat(file->getPath().c_str(), &own) == 0 && isSameFile(item, own))
		return true;
	if(path.empty())
		return false;
	// A temporary is told by the form of its name together with its folder; a file of that form in
	// another folder is added like the rest.
	ArchiveTemporaryForm form(path);
	struct stat folderOfItem, folderOfArchive;
	return Leftovers::ownerOf(fs::path(itemPath).filename().string(), form.prefix, form.suffix) > 0 &&
	       ::stat(fs::path(itemPath).parent_path().c_str(), &folderOfItem) == 0 &&
	       ::stat(form.folder.c_str(), &folderOfArchive) == 0 && isSameFile(folderOfItem, folderOfArchive);
}

// Adds the contents of folder below parent. A file that cannot be read makes the result false but
// the loop goes on, whereas cancelling returns at once.
bool FResourceArchive::addFolderEntries(FResourceEntry* parent, const std::string& folder, int32 options,
                                        ProgressHook* progress, char8* cancel, int32 depth)
{
	std::vector<fs::directory_entry> items;
	std::error_code error;
	for(fs::directory_iterator it(fs::path(folder), error), end; !error && it != end; it.increment(error))
		items.push_back(*it);
	if(error)
		return false;
	// A directory iterator gives no particular order; sorting by name makes the order of the
	// entries repeatable.
	std::sort(items.begin(), items.end(),
	          [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path().filename() < b.path().filename(); });

	bool result = true;
	for(const fs::directory_entry& item : items)
	{
		if(*cancel || ResourceProgress::isCancelled(progress))
			return false;
		std::string itemPath = item.path().string();
		std::string itemName = item.path().filename().string();
		fs::file_status status = item.symlink_status(error);
		if(fs::is_directory(status))
		{
			// Linked folders are not followed, so that a link loop cannot run on forever.
			if(!(options & kDescend) || depth >= kMaxNesting)
				continue;
			if(pathFilter && !pathFilter->accept(itemPath))
				continue;
			auto* child = static_cast<FResourceEntry*>(createEntry(true));
			child->setName(entryNameOf(itemName));
			// False can mean a cancel or a failure further down. After a failure the child is
			// still added with what it did receive.
			if(!addFolderEntries(child, itemPath, options, progress, cancel, depth + 1))
			{
				if(*cancel || ResourceProgress::isCancelled(progress))
				{
					child->release();
					return false;
				}
				result = false;
			}
			// hasFiles looks at the whole subtree, so with kSkipEmptyFolders a folder that holds
			// nothing but empty folders is dropped too.
			if(!(options & kSkipEmptyFolders) || hasFiles(child))
				parent->addChild(child);
			else
				child->release();
			continue;
		}
		// Unlike the folder test above, this one follows links, so a link to a regular file is
		// stored with the contents of its target.
		if(!fs::is_regular_file(fs::status(item.path(), error)))
			continue;
		if(isOwnFile(itemPath))
			continue;
		if(pathFilter && !pathFilter->accept(itemPath))
			continue;
		ArchiveFileStream* file = ArchiveFileStream::open(itemPath, ArchiveFileStream::kRead);
		if(!file)
		{
			result = false;
			continue;
		}
		auto* child = static_cast<FResourceEntry*>(createEntry(false));
		child->setName(entryNameOf(itemName));
		int64 base = 0;
		if(progress)
		{
			ResourceProgress::setText(progress, entryNameOf(itemName));
			// Turns the bar's position back into bytes: position 5 at scale 10 gives a base of 50.
			// The remainder lost in the division is not carried over.
			base = static_cast<int64>(ResourceProgress::getPosition(progress)) * ResourceProgress::getScale(progress);
		}
		bool copied = copyData(file, stream, child, progress, base);
		int64 fileBytes = file->getSize();
		file->release();
		if(!copied)
		{
			child->release();
			if(*cancel || ResourceProgress::isCancelled(progress))
				return false;
			result = false;
			continue;
		}
		// Kept as the format's writers always did: an entry is dropped when exactly one of its
		// stored size and its file's size is below 1.
		if((child->getStoredSize() < 1) != (fileBytes < 1))
			child->release();
		else
			parent->addChild(child);
	}
	return result;
}

// Replaces the data of one file entry with the contents of sourcePath. The result is put together
// as old bytes before the entry, new data, old bytes behind it, and a new directory.
bool FResourceArchive::replaceEntryData(const std::string& archivePath, const char8* entryPath,
                                        const std::string& sourcePath)
{
	if(archivePath.empty() || !entryPath || !*entryPath || sourcePath.empty())
		return false;
	auto* archive = new FResourceArchive(archivePath);
	std::string temporary;
	ArchiveFileStream* source = nullptr;
	// The common way out on failure: it lets go of whatever is held so far and removes the
	// temporary once its name is set.
	auto fail = [&]() {
		if(source)
			source->release();
		archive->close();
		archive->release();
		if(!temporary.empty())
			::unlink(temporary.c_str());
		return false;
	};
	if(!archive->readDirectory())
		return fail();
	// Read through a handle of its own, unbuffered: the copies below seek back and forth.
	closeStream(archive->stream);
	archive->stream = ArchiveFileStream::open(archivePath, ArchiveFileStream::kRead);
	if(!archive->stream)
		return fail();
	FResourceEntry* entry = archive->findNode(entryPath);
	if(!entry || entry->isFolder() || !archive->dataLiesInFile(entry) || entry->getOffset() < kHeaderSize)
		return fail();
	// Kept as values because copyData overwrites the entry's sizes, while the range behind the old
	// data must still be found in the old file.
	const int64 offset = entry->getOffset();
	const int64 oldSize = entry->getStoredSize();
	const int64 oldEnd = offset + oldSize;
	const int64 size = archive->fileSize;

	// The end of the data once the entries behind the replaced one moved by delta; -1 when a sum
	// would overflow, the trailer would land inside the header, or a damaged record points past
	// the file and would make the trailer land far beyond it.
	auto dataEndAfter = [&](int64 delta) {
		// With an entry at 100 of 50 bytes, another at 200 of 30 and a delta of 10, the second
		// moves to 210 and the data ends at 240. The replaced entry is reckoned from the saved
		// values, so the answer is the same before and after copyData changed it.
		int64 dataEnd = 0;
		bool overflow = false;
		forEachFile(archive->getRoot(), [&](FResourceEntry* fileEntry) {
			int64 start = fileEntry == entry ? offset : fileEntry->getOffset();
			int64 stored = fileEntry == entry ? oldSize + delta : fileEntry->getStoredSize();
			if(fileEntry != entry && start >= oldEnd && __builtin_add_overflow(start, delta, &start))
				overflow = true;
			int64 end;
			if(__builtin_add_overflow(start, stored, &end))
				overflow = true;
			else if(end > dataEnd)
				dataEnd = end;
		});
		return overflow || dataEnd < kHeaderSize || dataEnd > size + delta ? int64(-1) : dataEnd;
	};
	// Refused before anything is written.
	if(dataEndAfter(0) < 0)
		return fail();
	source = ArchiveFileStream::open(sourcePath, ArchiveFileStream::kRead);
	if(!source)
		return fail();

	// The result is written beside the archive and put in its place in one step, whatever the
	// sizes: a process killed at any moment, or a full disk, leaves either the old archive or the
	// new one, never one that reads wrong bytes. The new data goes from its source straight into
	// the result in blocks, so that an entry of any size takes no more memory than a block.
	temporary = temporaryPathFor(archivePath);
	if(temporary.empty())
		return fail();
	ArchiveFileStream* result =
	    ArchiveFileStream::open(temporary, ArchiveFileStream::kRead | ArchiveFileStream::kWrite | ArchiveFileStream::kCreate);
	if(!result)
	{
		// Cleared so that fail does not remove a file this call did not open.
		temporary.clear();
		return fail();
	}
	struct stat info;
	// The result takes over the archive's permission bits, which the rename would otherwise
	// replace with those of the new file.
	if(::stat(archivePath.c_str(), &info) == 0)
		::chmod(temporary.c_str(), info.st_mode & 07777);

	FStream& original = *archive->stream;
	std::vector<uint8> chunk(kCopyChunk);
	auto copyRange = [&](FStream& target, int64 from, int64 count) {
		if(original.seek(from, IBStream::kSeekSet) != from)
			return false;
		while(count > 0)
		{
			int64 step = count < kCopyChunk ? count : kCopyChunk;
			if(original.readRaw(chunk.data(), step) != step || target.writeRaw(chunk.data(), step) != step)
				return false;
			count -= step;
		}
		return true;
	};

	// The new data has to begin exactly where the old data did; entries in front of it keep their
	// offsets.
	bool ok = copyRange(*result, 0, offset) && result->tell() == offset &&
	          archive->copyData(source, result, entry, nullptr, 0) && entry->getOffset() == offset;
	source->release();
	source = nullptr;
	const int64 newSize = entry->getStoredSize();
	const int64 delta = newSize - oldSize;
	const int64 dataEnd = ok ? dataEndAfter(delta) : -1;
	ok = ok && dataEnd >= 0 && result->tell() == offset + newSize;
	if(ok)
	{
		// Entries that start at or behind the old end move by delta. Those in front stay, and so
		// do entries without data at offset 0.
		forEachFile(archive->getRoot(), [&](FResourceEntry* fileEntry) {
			if(fileEntry != entry && fileEntry->getOffset() >= oldEnd)
				fileEntry->setOffset(fileEntry->getOffset() + delta);
		});
		// Copies what follows the old data. In the example above that is 240 - 100 - 60 = 80 bytes
		// from 150 on; the old directory behind them is left out.
		ok = copyRange(*result, oldEnd, dataEnd - offset - newSize);
	}
	// The old file is no longer needed for reading. From here the archive holds the result stream,
	// which is where writeTrailer writes and what close closes.
	closeStream(archive->stream);
	archive->stream = result;
	ok = ok && result->tell() == dataEnd && archive->writeTrailer() && result->sync();
	archive->close();
	if(!ok || ::rename(temporary.c_str(), archivePath.c_str()) != 0)
		return fail();
	syncFolderOf(archivePath);
	archive->release();
	return true;
}

} // namespace Quillmark
