/*
 * Presents an archive as a file system whose entries are nodes of one tree, found by path ignoring
 * case. An entry held in the archive is read as a window over the archive's stream; one flagged
 * kLocal is read from disk instead, either at a path set on its node or below a private cache
 * folder. Opening an archived entry for writing first copies it to disk and then flags it, so the
 * archive's own bytes stay as they are. For an archive made from a path, open() must come before
 * entries can be opened, and close() drops both stream and tree. Nodes, paths and streams are
 * reference counted, and most helpers either take over a reference or hand one to the caller.
 */
#include "archive/FFileArchive.h"

#include "archive/ArchiveFileStream.h"
#include "archive/Leftovers.h"
#include "core/ProgressHook.h"
#include "files/FBufferedStream.h"
#include "files/FConsole.h"
#include "files/FFileStream.h"
#include "files/FNFileSystem.h"
#include "files/FNFolderWalker.h"
#include "files/FNPath.h"
#include "files/UniqueFilename.h"
#include "platform/host/HostText.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <unistd.h>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(FFileArchiveNode, CmILink)
SW_DEFINE_ABSTRACT_CLASS(FFileArchive, FFileSystem)

namespace {

// Tested by openFile: an archived entry opened with this bit is copied to disk first.
constexpr int32 kModeWrite = 0x02;
// Added by openFile when the node carries its own local path, as opposed to a file in the cache
// folder.
constexpr int32 kModeOwnLocalFile = 0x04;

// The local disk as the archive uses it: the native file system, for as long as it exists.
class LocalDisk : public FFileSystem
{
public:
	// The one instance lives as long as the process, so counting references to it would serve
	// nothing.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	CmObject* clone() const override { return nullptr; }

	// May be null, which is why the calls below test it and answer with null, false or zero.
	static FNFileSystem* native() { return FNFileSystem::instance(); }

	FStream* createFile(FPath* path, int32 mode, int32* error) override
	{
		return native() ? native()->createFile(path, mode, error) : nullptr;
	}
	FStream* openFile(FPath* path, int32 mode, int32* error) override
	{
		return native() ? native()->openFile(path, mode, error) : nullptr;
	}
	// A null stream counts as closed. Without the native file system the stream is released
	// directly, so its reference is not lost.
	bool closeFile(FStream* stream) override
	{
		if(!stream)
			return true;
		if(native())
			return native()->closeFile(stream);
		stream->release();
		return true;
	}
	bool deleteFile(FPath* path) override { return native() && native()->deleteFile(path); }
	bool fileExists(FPath* path) override { return native() && native()->fileExists(path); }
	bool createFolder(FPath* path) override { return native() && native()->createFolder(path); }
	bool getFileTimes(FPath* path, CmTime* modified, CmTime* created) override
	{
		return native() && native()->getFileTimes(path, modified, created);
	}
	int64 getFileSize(FPath* path) override { return native() ? native()->getFileSize(path) : 0; }
	int64 getStreamSize(FStream* stream) override
	{
		// An ArchiveFileStream knows its own size, so this works even when the native file system
		// is gone.
		if(auto* file = objectCast<ArchiveFileStream>(static_cast<IBStream*>(stream)))
			return file->getSize();
		return native() ? native()->getStreamSize(stream) : 0;
	}
};

// Never destroyed: archives may still close their files while the process ends.
LocalDisk& localDisk()
{
	static LocalDisk* disk = new LocalDisk;
	return *disk;
}

// An entry window over the archive's shared stream; it keeps that stream alive.
class SharedWindow : public FStreamProxy
{
public:
	SW_OBJECT_CLASS(SharedWindow, FStreamProxy)

	SharedWindow(FStream* source, int64 start, int64 length) : FStreamProxy(source, start, length) { source->addRef(); }
	~SharedWindow() override { getSource()->release(); }

	// The copy takes its own reference to the source through the constructor and starts at the
	// same position, but moves independently from then on.
	CmObject* clone() const override
	{
		auto* copy = new SharedWindow(getSource(), getStart(), getLength());
		copy->copyPositionFrom(*this);
		return copy;
	}
};

// Passes one copy's progress on to the export's hook, added to where the hook stood.
class LocalCopyHook : public ProgressHook
{
public:
	// The base is the total reached before this copy began. With a base of 300, a copy that
	// reports 50 shows as 350 on the export's hook.
	LocalCopyHook(ProgressHook* target, int32 base) : target(target), base(base) {}

	bool isAborted() override { return target->isAborted(); }
	char8* getAbortFlag() override { return target->getAbortFlag(); }
	// The setters from here to setMaximum do nothing: one file's copy must not reset the range,
	// text or abort flag that exportFolder set up for the whole export.
	void setAbortFlag(char8*) override {}
	void begin() override {}
	void end() override {}
	void setInfoText(const char16*) override {}
	void setMinimum(int32) override {}
	void setMaximum(int32) override {}
	void setProgress(int32 progress) override { target->setProgress(base + progress); }
	// Undoes the shift of setProgress, so the copy reads back its own count.
	int32 getProgress() override { return target->getProgress() - base; }
	// Passed through so that the copy counts in the same units as the export's total.
	int32 getDivisor() override { return target->getDivisor(); }

private:
	ProgressHook* target;
	int32 base;
};

bool isSlash(char16 c)
{
	return c == u'/';
}

// The non-empty components of a path text.
std::vector<String> splitComponents(const String& text)
{
	std::vector<String> parts;
	int32 length = text.length();
	int32 start = 0;
	// The loop runs one step past the text so that its end closes the last component like a slash
	// would. For "/a//b/" the parts are "a" and "b"; the empty stretches fail the i > start test.
	for(int32 i = 0; i <= length; i++)
		if(i == length || isSlash(text.getChar16(static_cast<uint32>(i))))
		{
			if(i > start)
			{
				String part;
				text.extract(part, static_cast<uint32>(start), i - start);
				part.toWideString();
				parts.push_back(part);
			}
			start = i + 1;
		}
	return parts;
}

std::string utf8Of(const ConstString& text)
{
	// Works on a copy because the conversion changes the string in place.
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	// A std::string must not be built from a null pointer, so missing text becomes an empty
	// string.
	return copy.text8() ? std::string(copy.text8()) : std::string();
}

// A null path gives an empty text, which openArchiveFile takes as failure.
std::string posixOf(FPath* path)
{
	if(!path)
		return {};
	if(auto* native = dynamic_cast<FNPath*>(path))
		return native->getPosixText();
	return path->getText8();
}

// A folder we may keep private files in: a real folder (no link) owned by us, readable by
// nobody else; a folder of ours with wider rights is narrowed.
bool isPrivateFolder(const std::string& path, bool narrow)
{
	struct stat info;
	// lstat does not follow links, so a link to a folder fails the S_ISDIR test.
	if(::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
		return false;
	// The mask 077 covers the rights of group and others: 0700 passes, while 0750 leaves 050 and
	// is either narrowed to 0700 or refused.
	if((info.st_mode & 077) == 0)
		return true;
	return narrow && ::chmod(path.c_str(), 0700) == 0;
}

// Removes one item and all below it, with each name resolved against an open folder rather than by
// a full path. An item that is already missing counts as removed.
bool removeAt(int parent, const char* name, int32 depth)
{
	struct stat info;
	if(::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
		return errno == ENOENT;
	// Links are unlinked themselves, since the fstatat above did not follow them; what they point
	// at stays.
	if(!S_ISDIR(info.st_mode))
		return ::unlinkat(parent, name, 0) == 0;
	// Bounds both the recursion and the number of folders held open. A deeper folder stays, and
	// the failure is passed up.
	if(depth > FFileArchive::kMaxDepth)
		return false;
	// With O_NOFOLLOW the open fails if a link has taken the folder's place since fstatat.
	int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
	if(folder < 0)
		return false;
	// On success the listing owns the descriptor and closedir closes it; only on failure must it
	// be closed by hand.
	DIR* listing = ::fdopendir(folder);
	if(!listing)
	{
		::close(folder);
		return false;
	}
	bool ok = true;
	// Names are gathered first, because what readdir returns after entries were removed is not
	// fixed by POSIX.
	std::vector<std::string> names;
	while(dirent* item = ::readdir(listing))
	{
		std::string itemName = item->d_name;
		if(itemName != "." && itemName != "..")
			names.push_back(itemName);
	}
	// The removal stands before "&& ok" so that one failure does not keep the remaining items from
	// being tried.
	for(const std::string& itemName : names)
		ok = removeAt(::dirfd(listing), itemName.c_str(), depth + 1) && ok;
	::closedir(listing);
	// Tried only when everything inside went, as rmdir semantics need an empty folder.
	return ok && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

} // namespace

// FFileArchiveNode ---------------------------------------------------------------------------

FFileArchiveNode::FFileArchiveNode(const FFileArchiveNode& other) : CmILink(other), nodeFlags(other.nodeFlags)
{
	// Takes a separate reference to the same path object, which the destructor gives back.
	setLocalPath(other.localPath);
	// Children are cloned rather than shared, because a node has one parent and addChild sets it
	// to this copy.
	for(FFileArchiveNode* child : other.children)
		if(auto* copy = static_cast<FFileArchiveNode*>(child->clone()))
			addChild(copy);
}

FFileArchiveNode::~FFileArchiveNode()
{
	// Deep trees are taken apart without recursion.
	std::vector<FFileArchiveNode*> pending;
	// Emptying the member first leaves the loop in sole charge of the children's references.
	pending.swap(children);
	while(!pending.empty())
	{
		FFileArchiveNode* child = pending.back();
		pending.pop_back();
		child->parent = nullptr;
		// A count of 1 means the release below destroys the child, so its children move to the
		// list first. A child held elsewhere keeps its subtree and merely loses its parent.
		if(child->getRefCount() == 1)
		{
			for(FFileArchiveNode* grandChild : child->children)
				pending.push_back(grandChild);
			// The references now belong to the list; left here, the child's destructor would
			// release them a second time.
			child->children.clear();
		}
		child->release();
	}
	if(localPath)
		localPath->release();
}

bool FFileArchiveNode::isEqual(const CmObject* other) const
{
	auto* node = dynamic_cast<const FFileArchiveNode*>(other);
	return node && node->isFolder() == isFolder() && getName().compare(node->getName(), kCaseInsensitive) == 0;
}

// Orders folders before files, then by name ignoring case. The result is brought to -1, 0 or 1,
// and zero agrees with isEqual.
int32 FFileArchiveNode::compare(const CmObject* other) const
{
	auto* node = dynamic_cast<const FFileArchiveNode*>(other);
	if(!node)
		return CmObject::compare(other);
	if(isFolder() != node->isFolder())
		return isFolder() ? -1 : 1;
	int32 result = getName().compare(node->getName(), kCaseInsensitive);
	return result < 0 ? -1 : result > 0 ? 1 : 0;
}

void FFileArchiveNode::describe(String& out) const
{
	std::string name = utf8Of(getName());
	out.printf("\"%s\" size = %lld Bytes, offset = %lld", name.c_str(), static_cast<long long>(getSize()),
	           static_cast<long long>(getOffset()));
}

// A 64-bit FNV-1a hash over the UTF-16 units, low byte before high byte whatever the machine's
// byte order. Case is not folded, so "A" and "a" differ and a hash match serves the exact lookup
// alone.
uint64 FFileArchiveNode::hashName(const char16* units, int32 length)
{
	uint64 hash = 0xcbf29ce484222325ull;
	for(int32 i = 0; i < length; i++)
	{
		uint16 unit = static_cast<uint16>(units[i]);
		hash = (hash ^ (unit & 0xFF)) * 0x100000001b3ull;
		hash = (hash ^ (unit >> 8)) * 0x100000001b3ull;
	}
	return hash;
}

// Takes over the caller's reference instead of adding one; removeChild or the destructor releases
// it. Names are not compared with those already present.
void FFileArchiveNode::addChild(FFileArchiveNode* child)
{
	if(!child)
		return;
	child->parent = this;
	children.push_back(child);
}

bool FFileArchiveNode::removeChild(FFileArchiveNode* child)
{
	for(auto it = children.begin(); it != children.end(); ++it)
		if(*it == child)
		{
			// The node leaves the list and loses its parent before the release, which may destroy
			// it.
			children.erase(it);
			child->parent = nullptr;
			child->release();
			return true;
		}
	return false;
}

FFileArchiveNode* FFileArchiveNode::findChild(const String& childName, uint64 hash) const
{
	// The hash is compared first, so names are compared just for likely matches. The name check is
	// still needed because different names can share a hash.
	for(FFileArchiveNode* child : children)
		if(child->getNameHash() == hash && child->getName().compare(childName) == 0)
			return child;
	return nullptr;
}

// Ignores case and passes over files, so a file named like the wanted folder does not stop
// createNode from making that folder.
FFileArchiveNode* FFileArchiveNode::findChildFolder(const String& childName) const
{
	for(FFileArchiveNode* child : children)
		if(child->isFolder() && child->getName().compare(childName, kCaseInsensitive) == 0)
			return child;
	return nullptr;
}

void FFileArchiveNode::setLocalPath(FNPath* path)
{
	if(path == localPath)
		return;
	// The new path is referenced before the old one is released. A null path simply clears the
	// setting.
	if(path)
		path->addRef();
	if(localPath)
		localPath->release();
	localPath = path;
}

// FFileArchiveIterator -----------------------------------------------------------------------

FFileArchiveIterator::FFileArchiveIterator(FFileArchive* archive, FPath* folder)
: FFileIterator(folder), archive(archive), item(new FPath)
{
	// The archive and the node are both held, so the iterator stays usable if the archive's tree
	// is dropped by close().
	archive->addRef();
	node = archive->findNode(folder);
	if(node)
		node->addRef();
}

FFileArchiveIterator::~FFileArchiveIterator()
{
	if(node)
		node->release();
	item->release();
	archive->release();
}

FPath* FFileArchiveIterator::current()
{
	// After reset() the index is -1, so there is no current item until next() is called. A folder
	// that was not found has none at all.
	if(!node || index < 0 || index >= node->countChildren())
		return nullptr;
	// One path object is refilled for each item: a caller that wants to keep an item must copy it
	// before moving on.
	archive->buildPath(node->getChildNode(index), *item);
	return item;
}

FPath* FFileArchiveIterator::next()
{
	if(!node)
		return nullptr;
	// The index stops at the child count. With 3 children it runs 0, 1, 2, 3 and stays at 3, so
	// further calls keep returning null.
	if(index < node->countChildren())
		index++;
	return current();
}

void FFileArchiveIterator::reset()
{
	index = -1;
}

// FFileArchiveSubStream ----------------------------------------------------------------------

FFileArchiveSubStream::FFileArchiveSubStream(FFileArchive* archive, FStream* file, int64 start, int64 length)
: FStreamProxy(file, start, length), archive(archive)
{
	// Counts the windows that have a file of their own. The destructor lowers the count through
	// the archive, which must therefore still exist at that point.
	archive->openSubStreams++;
}

FFileArchiveSubStream::~FFileArchiveSubStream()
{
	// The window took over the file from openSubStream and closes it here, while the base part
	// still knows its source.
	FFileArchive::closeStream(getSource());
	archive->openSubStreams--;
}

// FFileArchive -------------------------------------------------------------------------------

FFileArchive::FFileArchive(FPath* path) : flags(kBuffered)
{
	// The archive owns this clone. Its presence also marks the stream as one the archive opens and
	// closes itself.
	if(path)
		archivePath = static_cast<FPath*>(path->clone());
}

// Without a path the stream belongs to the caller: it is referenced, but open() and close() leave
// it as it is.
FFileArchive::FFileArchive(FStream* callerStream) : stream(callerStream)
{
	if(stream)
		stream->addRef();
}

FFileArchive::~FFileArchive()
{
	lendFile(nullptr);
	// A stream the archive opened is closed; a caller's stream just loses the reference taken in
	// the constructor.
	if(archivePath && stream)
		closeStream(stream);
	else if(stream)
		stream->release();
	stream = nullptr;
	if(root)
		root->release();
	root = nullptr;
	if(archivePath)
		archivePath->release();
	if(cacheFolder)
	{
		// Unless the cache is persistent, the folder goes with all its contents, and that holds
		// for one given through setCacheFolder too.
		if(!(flags & kPersistentCache))
			removeTree(cacheFolder->getPosixText());
		cacheFolder->release();
	}
}

// Accepts a name that can stand for exactly one item in a folder. Empty names, ".", ".." and names
// with a zero unit or a slash are refused, while "..a" and "..." pass.
bool FFileArchive::isSafeEntryName(const ConstString& name)
{
	int32 length = name.length();
	if(length == 0)
		return false;
	if(name.testChar16(0, u'.') && (length == 1 || (length == 2 && name.testChar16(1, u'.'))))
		return false;
	for(int32 i = 0; i < length; i++)
	{
		char16 c = name.getChar16(static_cast<uint32>(i));
		if(c == 0 || c == u'/')
			return false;
	}
	return true;
}

namespace {

// Where the private cache root lies, whether it exists or not.
std::string cacheRootPath()
{
	// The per-user runtime folder is private already; the shared temporary folder gets a
	// folder of the user's own, which must really be ours before anything goes into it.
	std::string base;
	std::string name;
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	// The folder must be an absolute path and private as it stands: passing false means its rights
	// are not changed here.
	if(runtime && runtime[0] == '/' && isPrivateFolder(runtime, false))
	{
		base = runtime;
		name = "~Cache";
	}
	else
	{
		const char* temporary = std::getenv("TMPDIR");
		// An unset or relative TMPDIR falls back to "/tmp".
		base = temporary && temporary[0] == '/' ? temporary : "/tmp";
		// The user id in the name keeps users of one temporary folder apart.
		name = "~Cache-" + std::to_string(::geteuid());
	}
	// Drops trailing slashes so the join below adds just one: "/var/tmp//" becomes "/var/tmp".
	while(base.size() > 1 && base.back() == '/')
		base.pop_back();
	return base + "/" + name;
}

// An archive's own cache folder is named after the archive and the process that made it.
String cacheFolderPrefix(const FPath* archivePath)
{
	// The fallback for an archive without a path or with a name that cannot be a folder name. An
	// archive "Song.arc" gives "Song.arc." instead.
	String name(u"File Archive");
	if(archivePath && FFileArchive::isSafeEntryName(archivePath->getName()))
		name = archivePath->getName();
	name.toWideString();
	name.append(u".");
	return name;
}

// A persistent cache folder: "(XXXX)" (four upper-case hexadecimal digits) before the archive's
// name. It outlives its process on purpose, whatever its name ends in.
bool isPersistentCacheName(const std::string& name)
{
	// The size test comes first and keeps the indexes 0 to 5 in range.
	if(name.size() < 6 || name[0] != '(' || name[5] != ')')
		return false;
	for(size_t i = 1; i < 5; i++)
		if(!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'A' && name[i] <= 'F')))
			return false;
	return true;
}

// The cache folders of processes that were killed are swept the first time this process uses
// a cache root: otherwise a killed save's copy of a large entry would stay until that same
// archive is opened again, which may be never.
void sweepEndedCaches(const std::string& root)
{
	static std::mutex lock;
	// Left allocated on purpose, so it is still usable while the process ends.
	static auto* swept = new std::set<std::string>;
	{
		std::lock_guard<std::mutex> guard(lock);
		// The insert reports false for a root already in the set, so each root is swept at most
		// once per process. The lock ends with this block, so other threads do not wait for the
		// disk work below.
		if(!swept->insert(root).second)
			return;
	}
	Leftovers::removeEndedOwners(root, "", isPersistentCacheName);
}

} // namespace

std::string FFileArchive::getPrivateCacheRoot()
{
	std::string path = cacheRootPath();
	// An existing item is accepted at this point; the check that follows decides whether it is a
	// folder of ours. An empty result means there is no usable cache root.
	if(::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
		return {};
	if(!isPrivateFolder(path, true))
		return {};
	// Comes after the check so that nothing is removed from a folder that is not ours.
	sweepEndedCaches(path);
	return path;
}

bool FFileArchive::removeTree(const std::string& path)
{
	// A relative path would be resolved against the working directory and could remove the wrong
	// tree, so only absolute ones are taken.
	if(path.empty() || path[0] != '/')
		return false;
	return removeAt(AT_FDCWD, path.c_str(), 0);
}

void FFileArchive::lendFile(FStream* file)
{
	// Referencing the new file before releasing the old one keeps it alive when both are the same.
	// Passing null ends the loan.
	if(file)
		file->addRef();
	if(lentFile)
		lentFile->release();
	lentFile = file;
}

// The caller owns one reference to the result in either case. While a file is lent, that very
// stream is handed out and the path is not opened.
FStream* FFileArchive::openArchiveFile()
{
	if(lentFile)
	{
		lentFile->addRef();
		return lentFile;
	}
	std::string posix = posixOf(archivePath);
	if(posix.empty())
		return nullptr;
	return ArchiveFileStream::open(posix, ArchiveFileStream::kRead);
}

void FFileArchive::closeStream(FStream* stream)
{
	localDisk().closeFile(stream);
}

void FFileArchive::removeStaleCaches() const
{
	if(flags & kPersistentCache)
		return;
	// Uses the bare path rather than getPrivateCacheRoot, so opening an archive does not create a
	// cache folder or change its rights.
	std::string rootText = cacheRootPath();
	if(!isPrivateFolder(rootText, false))
		return;
	Leftovers::removeStale(rootText, utf8Of(cacheFolderPrefix(archivePath)), "");
}

// Sets up the stream only; no entries are read here. An archive on a caller's stream has nothing
// to open and succeeds when that stream exists.
bool FFileArchive::open()
{
	if(!archivePath)
		return stream != nullptr;
	// Reopening drops the old stream and also the tree, so node pointers from before do not
	// survive unless they are referenced.
	if(stream)
		close();
	if(!(flags & kNoSweep))
		removeStaleCaches();
	FStream* file = openArchiveFile();
	if(!file)
		return false;
	if(flags & kBuffered)
	{
		stream = new FBufferedStream(file, kBufferSize, false);
		// Gives up the reference from openArchiveFile, as the file is now reached through the
		// buffer. In the unbuffered case stream itself keeps that reference.
		file->release();
	}
	else
		stream = file;
	return true;
}

// Drops the tree in either case, but closes the stream only if the archive opened it. The cache
// folder remains until the destructor.
bool FFileArchive::close()
{
	if(archivePath && stream)
	{
		closeStream(stream);
		stream = nullptr;
	}
	if(root)
		root->release();
	root = nullptr;
	return true;
}

void FFileArchive::getArchiveName(String& out) const
{
	if(archivePath)
		out = archivePath->getName();
	else
		out.assign(u"");
}

// Tries three matches in falling order of strictness: exact, ignoring case, then ignoring case
// with the component trimmed. Within one step the first child in order wins, so "Data" prefers a
// child "Data" over an earlier "data".
FFileArchiveNode* FFileArchive::findChildNode(FFileArchiveNode* node, const String& component, uint64 hash)
{
	FFileArchiveNode* found = node->findChild(component, hash);
	for(int32 i = 0; !found && i < node->countChildren(); i++)
		if(node->getChildNode(i)->getName().compare(component, kCaseInsensitive) == 0)
			found = node->getChildNode(i);
	if(!found)
	{
		String trimmed(component);
		trimmed.trim();
		if(trimmed.compare(component) != 0)
			for(int32 i = 0; !found && i < node->countChildren(); i++)
				if(node->getChildNode(i)->getName().compare(trimmed, kCaseInsensitive) == 0)
					found = node->getChildNode(i);
	}
	return found;
}

// Looks up many names with a single pass over the children, giving each the node findChildNode
// would give. The result has one slot per name, null where nothing matched.
void FFileArchive::findChildNodes(FFileArchiveNode* folder, const std::vector<String>& names,
                                  std::vector<FFileArchiveNode*>& found)
{
	found.assign(names.size(), nullptr);
	if(!folder)
		return;
	auto unitsOf = [](const String& text) {
		String wide(text);
		wide.toWideString();
		return std::u16string(wide.text16(), wide.length());
	};
	auto folding = [](const std::u16string& units) { return Host::foldCase(units.data(), units.size()); };
	// Two names are equal ignoring case exactly when their case foldings are.
	std::unordered_map<std::u16string, FFileArchiveNode*> exact, folded;
	std::vector<std::u16string> wanted;
	wanted.reserve(names.size());
	for(const String& name : names)
	{
		wanted.push_back(unitsOf(name));
		// The tables are keyed by the wanted names alone, so a large folder does not fill them. A
		// name asked for twice shares one key and gets the same node.
		exact.emplace(wanted.back(), nullptr);
		folded.emplace(folding(wanted.back()), nullptr);
	}
	auto take = [](std::unordered_map<std::u16string, FFileArchiveNode*>& table, const std::u16string& key,
	               FFileArchiveNode* child) {
		auto entry = table.find(key);
		// The first child to match keeps the slot, as in the ordered scan of findChildNode.
		if(entry != table.end() && !entry->second)
			entry->second = child;
	};
	for(int32 i = 0; i < folder->countChildren(); i++)
	{
		FFileArchiveNode* child = folder->getChildNode(i);
		std::u16string units = unitsOf(child->getName());
		take(exact, units, child);
		take(folded, folding(units), child);
	}
	for(size_t k = 0; k < names.size(); k++)
	{
		// Every wanted name was entered above, so this finds its key and adds none. The exact
		// match must be tried before the folded one.
		FFileArchiveNode* node = exact[wanted[k]];
		if(!node)
			node = folded[folding(wanted[k])];
		// The trimmed match is left to the single lookup, at the cost of a scan per name, for
		// names that trimming changes and that are still unmatched.
		if(!node)
		{
			String trimmed(names[k]);
			trimmed.trim();
			if(trimmed.compare(names[k]) != 0)
				node = findChildNode(folder, names[k], FFileArchiveNode::hashName(wanted[k].data(), int32(wanted[k].size())));
		}
		found[k] = node;
	}
}

FFileArchive::NamePath::NamePath(std::initializer_list<const char16*> list)
{
	for(const char16* name : list)
	{
		String wide(name);
		wide.toWideString();
		// The hash must be taken before the string is moved into the list. Storing it here spares
		// findNode from computing it on each lookup.
		uint64 hash = FFileArchiveNode::hashName(wide.text16(), wide.length());
		names.emplace_back(std::move(wide), hash);
	}
}

FFileArchiveNode* FFileArchive::findNode(const NamePath& path) const
{
	// An empty list yields the root, and a missing root or component yields null.
	FFileArchiveNode* node = root;
	for(const auto& [name, hash] : path.names)
	{
		if(!node)
			break;
		node = findChildNode(node, name, hash);
	}
	return node;
}

// Nodes flagged deleted are found as well, so callers that care must test isDeleted themselves.
FFileArchiveNode* FFileArchive::findNode(FPath* path) const
{
	if(!root || !path)
		return nullptr;
	if(path->isRoot())
		return root;
	String text;
	path->getPlatformPath(text);
	text.toWideString();
	FFileArchiveNode* node = root;
	for(const String& component : splitComponents(text))
	{
		FFileArchiveNode* found =
		    findChildNode(node, component, FFileArchiveNode::hashName(component.text16(), component.length()));
		if(!found)
			return nullptr;
		node = found;
	}
	return node;
}

// Makes the missing folders on the way and, for a file path, a new file node each time; callers
// use findNode first to avoid a second entry of one name. The result is borrowed from the tree.
FFileArchiveNode* FFileArchive::createNode(FPath* path)
{
	if(!path)
		return nullptr;
	String folderText;
	if(path->isFolder())
		path->getPlatformPath(folderText);
	else
		folderText = path->getFolder();
	folderText.toWideString();
	// Every name must stand for one entry: a record named ".." would end its folder for every
	// reader, and a name holding "/" could not be found by path.
	std::vector<String> components = splitComponents(folderText);
	// The folder names and the file name are checked before any node is made, so a refused path
	// leaves the tree unchanged.
	for(const String& component : components)
		if(!isSafeEntryName(component))
			return nullptr;
	String name(path->getName());
	name.toWideString();
	if(path->isPlainFile() && !isSafeEntryName(name))
		return nullptr;
	if(!root)
	{
		root = createEntry(true);
		if(!root)
			return nullptr;
	}
	FFileArchiveNode* node = root;
	for(const String& component : components)
	{
		// Case is ignored, so a file put in "Data" lands in an existing "data".
		FFileArchiveNode* folder = node->findChildFolder(component);
		if(!folder)
		{
			folder = createEntry(true);
			if(!folder)
				return nullptr;
			folder->setName(component.text16());
			node->addChild(folder);
		}
		node = folder;
	}
	if(!path->isPlainFile())
		return node;
	FFileArchiveNode* file = createEntry(false);
	if(!file)
		return nullptr;
	file->setName(name.text16());
	node->addChild(file);
	return file;
}

void FFileArchive::buildPath(const FFileArchiveNode* node, FPath& out) const
{
	if(!node)
		return;
	// The ancestors below the root, innermost last.
	std::vector<const FFileArchiveNode*> chain;
	// The root is the node without a parent and is left out. For "c" in "/a/b" the chain is b, a;
	// read backwards it gives the folder "/a/b/".
	for(const FFileArchiveNode* up = node->getParent(); up && up->getParent(); up = up->getParent())
		chain.push_back(up);
	String folder(u"/");
	for(auto it = chain.rbegin(); it != chain.rend(); ++it)
		folder.append((*it)->getName()).append(u"/");
	String name(node->getName());
	name.toWideString();
	out.setPathType(node->isFolder() ? FPath::kFolder : FPath::kFile);
	out.setFolder(folder.text16());
	out.setName(name.text16());
}

// Returns a borrowed path that the archive keeps for later calls, or null when no private root or
// folder can be had.
FNPath* FFileArchive::getCacheFolder()
{
	if(cacheFolder)
		return cacheFolder;
	std::string rootText = getPrivateCacheRoot();
	if(rootText.empty())
		return nullptr;
	if(flags & kPersistentCache)
	{
		String name(u"File Archive");
		if(archivePath && isSafeEntryName(archivePath->getName()))
		{
			name = archivePath->getName();
			name.toWideString();
			String full = archivePath->getFullText();
			full.toWideString();
			String prefix;
			// Hashing the full path leads the same archive to the same folder in a later run and
			// tends to separate equal names from different places. The bracketed form is the one
			// isPersistentCacheName recognises, so the sweep is told to keep the folder.
			prefix.printf("(%04X)", ConstString::hashString16(full.text16(), 65535));
			prefix.toWideString();
			name.insertAt(0, prefix);
		}
		// Here the folder is only named, not created on disk.
		auto* folder = new FNPath(rootText + "/", FPath::kFolder);
		folder->descend(name.text16(), FPath::kFolder);
		folder->makeValid(0);
		cacheFolder = folder;
		return cacheFolder;
	}
	// The folder is made at once: two archives of one name must never be given the same
	// folder, since each removes its folder when it goes. Its name holds this process's id, so
	// that the folder of a process that was killed can be told and removed later.
	std::string prefix = utf8Of(cacheFolderPrefix(archivePath));
	for(int32 attempt = 0; attempt < 100; attempt++)
	{
		// mkdir tests and creates in one step, so EEXIST means the name is taken and the next
		// attempt number is tried. Any other error would repeat, so it ends the loop.
		std::string posix = rootText + "/" + Leftovers::nameFor(prefix, "", attempt);
		if(::mkdir(posix.c_str(), 0700) == 0)
		{
			String made(Leftovers::nameFor(prefix, "", attempt).c_str(), kCP_UTF8, -1, true);
			made.toWideString();
			cacheFolder = new FNPath(rootText + "/", FPath::kFolder);
			cacheFolder->descend(made.text16(), FPath::kFolder);
			return cacheFolder;
		}
		if(errno != EEXIST)
			break;
	}
	return nullptr;
}

// Takes a reference to the new folder and lets go of the old one without removing its contents
// from disk.
void FFileArchive::setCacheFolder(FNPath* folder)
{
	if(folder == cacheFolder)
		return;
	if(folder)
		folder->addRef();
	if(cacheFolder)
		cacheFolder->release();
	cacheFolder = folder;
}

// Finds where an entry lives on disk: the node's own path if it has one, else the matching place
// in the cache folder. The caller must release the result, and nothing is created for the entry
// itself.
FNPath* FFileArchive::getLocalPath(FPath* path, FFileArchiveNode* node)
{
	if(node && node->getLocalPath())
	{
		node->getLocalPath()->addRef();
		return node->getLocalPath();
	}
	if(!path)
		return nullptr;
	String inner;
	path->getPlatformPath(inner);
	inner.toWideString();
	// Entry names come from archive files: each must name exactly one item below the cache
	// folder.
	std::vector<String> components = splitComponents(inner);
	if(components.empty())
		return nullptr;
	for(const String& component : components)
		if(!isSafeEntryName(component))
			return nullptr;
	FNPath* folder = getCacheFolder();
	if(!folder)
		return nullptr;
	String base = folder->getFullText();
	base.toWideString();
	String joined(base);
	bool baseSlash = base.length() > 0 && base.getChar16(static_cast<uint32>(base.length() - 1)) == u'/';
	bool innerSlash = inner.length() > 0 && inner.getChar16(0) == u'/';
	// Joins with exactly one slash: a base ending in "/" and "/a/b" drop one, and a base without
	// it takes the slash of "/a/b".
	if(baseSlash && innerSlash)
		joined.append(inner.text16() + 1);
	else
	{
		if(!baseSlash && !innerSlash)
			joined.append(u"/");
		joined.append(inner);
	}
	if(joined.length() > kMaxLocalPathLength)
		return nullptr;
	auto* local = new FNPath(joined.text16(), FPath::kFile);
	String check = local->getFullText();
	// With the closing slash, a sibling such as "/cache/X2/a" does not pass as lying inside
	// "/cache/X".
	if(!baseSlash)
		base.append(u"/");
	// Tests the text as the FNPath holds it, since that is what the disk calls get: it must still
	// lie below the base and name something there.
	if(!check.startsWith(base) || check.length() <= base.length())
	{
		local->release();
		return nullptr;
	}
	return local;
}

// With kSeparateStreams the entry gets a file of its own; if that cannot be opened, it falls back
// to a window on the shared stream. A negative offset or size gives null.
FStream* FFileArchive::openSubStream(FFileArchiveNode* node)
{
	if(!node || node->getOffset() < 0 || node->getSize() < 0)
		return nullptr;
	if((flags & kSeparateStreams) && archivePath)
		if(FStream* file = openArchiveFile())
			return new FFileArchiveSubStream(this, file, node->getOffset(), node->getSize());
	if(!stream)
		return nullptr;
	return new SharedWindow(stream, node->getOffset(), node->getSize());
}

FStream* FFileArchive::openFile(FPath* path, int32 mode, int32* error)
{
	// The stream is required even for entries on disk, so nothing can be opened before open().
	if(!path || !path->isPlainFile() || !stream)
		return nullptr;
	FFileArchiveNode* node = findNode(path);
	if(!node)
	{
		// A persistent cache may hold files the archive lacks.
		if(!(flags & kPersistentCache))
			return nullptr;
		FNPath* local = getLocalPath(path, nullptr);
		FStream* result = nullptr;
		// The node is made only after the file is seen on disk, so a failed lookup leaves no empty
		// entry in the tree.
		if(local && localDisk().fileExists(local))
			if(FFileArchiveNode* made = createNode(path))
			{
				made->setNodeFlags(made->getNodeFlags() | FFileArchiveNode::kLocal);
				result = localDisk().openFile(local, mode, error);
			}
		if(local)
			local->release();
		return result;
	}
	if(node->isDeleted())
		return nullptr;
	if((mode & kModeWrite) && !node->isLocal())
	{
		FNPath* local = getLocalPath(path, node);
		if(!local)
			return nullptr;
		// The source path is rebuilt from the node, because the lookup ignores case and the
		// caller's spelling may differ from the entry's.
		FPath inner;
		buildPath(node, inner);
		FStream* result = nullptr;
		bool copied = copyFile(this, &inner, &localDisk(), local, nullptr, true, error) != nullptr;
		if(copied)
		{
			// Set only after the copy has succeeded: with the flag already on, reading the source
			// would lead to the local file instead of the archive.
			node->setNodeFlags(node->getNodeFlags() | FFileArchiveNode::kLocal);
			result = localDisk().openFile(local, mode, error);
		}
		local->release();
		// If the copy failed the entry is not local, and control goes on to the archive window
		// below.
		if(copied)
			return result;
	}
	if(!node->isLocal())
	{
		if(node->isFolder() || node->getOffset() < 0)
			return nullptr;
		return openSubStream(node);
	}
	FNPath* local = getLocalPath(path, node);
	if(!local)
		return nullptr;
	// The extra bit tells the disk call that the file comes from a path set on the node, not from
	// the cache.
	FStream* result = localDisk().openFile(local, mode | (node->getLocalPath() ? kModeOwnLocalFile : 0), error);
	local->release();
	return result;
}

// Needs no open stream: createNode makes the root if there is none. An existing entry is reused,
// and a node with its own local path is written there rather than in the cache.
FStream* FFileArchive::createFile(FPath* path, int32 mode, int32* error)
{
	if(!path || !path->isPlainFile())
		return nullptr;
	FFileArchiveNode* node = findNode(path);
	if(!node)
		node = createNode(path);
	if(!node)
		return nullptr;
	// From here on reads, sizes and times of this entry come from disk, not from the archive's
	// data.
	node->setNodeFlags(node->getNodeFlags() | FFileArchiveNode::kLocal);
	FNPath* local = getLocalPath(path, node);
	if(!local)
		return nullptr;
	FStream* result = localDisk().createFile(local, mode, error);
	local->release();
	return result;
}

bool FFileArchive::closeFile(FStream* fileStream)
{
	return localDisk().closeFile(fileStream);
}

// The node stays in the tree with a flag, which fileExists and openFile test. For a local entry
// the disk file is removed too, even one set through setLocalFile; whether that worked does not
// change the result.
bool FFileArchive::deleteFile(FPath* path)
{
	FFileArchiveNode* node = findNode(path);
	if(!node)
		return false;
	if(node->isLocal())
	{
		FNPath* local = getLocalPath(path, node);
		if(!local)
			return false;
		localDisk().deleteFile(local);
		local->release();
	}
	node->setNodeFlags(node->getNodeFlags() | FFileArchiveNode::kDeleted);
	return true;
}

bool FFileArchive::fileExists(FPath* path)
{
	FFileArchiveNode* node = findNode(path);
	return node && !node->isDeleted();
}

bool FFileArchive::rename(FPath* path, const char16* newName)
{
	FFileArchiveNode* node = findNode(path);
	// The root has no name to change, and the new name must pass the same test as in createNode,
	// or paths could not reach the entry.
	if(!node || node == root || node->isDeleted() || !newName || !isSafeEntryName(ConstString(newName)))
		return false;
	node->setName(newName);
	return true;
}

bool FFileArchive::getFileTimes(FPath* path, CmTime* modified, CmTime* created)
{
	FFileArchiveNode* node = findNode(path);
	if(!node)
		return false;
	if(node->isLocal())
	{
		FNPath* local = getLocalPath(path, node);
		if(!local)
			return false;
		bool ok = localDisk().getFileTimes(local, modified, created);
		local->release();
		return ok;
	}
	// An entry inside the archive reports the times of the archive file itself; an archive on a
	// caller's stream has none to give.
	return archivePath && localDisk().getFileTimes(archivePath, modified, created);
}

// Zero stands for a missing entry, a folder and an empty file alike, so use fileExists to tell
// them apart.
int64 FFileArchive::getFileSize(FPath* path)
{
	FFileArchiveNode* node = findNode(path);
	if(!node)
		return 0;
	if(node->isLocal())
	{
		FNPath* local = getLocalPath(path, node);
		if(!local)
			return 0;
		int64 size = localDisk().getFileSize(local);
		local->release();
		return size;
	}
	if(node->isFolder())
		return 0;
	return node->getSize();
}

int64 FFileArchive::getStreamSize(FStream* fileStream)
{
	if(!fileStream)
		return 0;
	// Covers both kinds of window this class hands out, as each derives from FStreamProxy.
	if(auto* window = objectCast<FStreamProxy>(static_cast<IBStream*>(fileStream)))
	{
		int64 size = 0;
		return window->getStreamSize(&size) == ResultOk ? size : 0;
	}
	if(objectCast<FFileStream>(static_cast<IBStream*>(fileStream)) ||
	   objectCast<ArchiveFileStream>(static_cast<IBStream*>(fileStream)))
		return localDisk().getStreamSize(fileStream);
	return 0;
}

FFileIterator* FFileArchive::createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes)
{
	// Fails for a missing or deleted folder. The caller owns the iterator returned.
	if(!fileExists(folder))
		return nullptr;
	return new FFileArchiveIterator(this, folder);
}

// Local files and export ---------------------------------------------------------------------

bool FFileArchive::setLocalFile(FPath* path, FNPath* localFile)
{
	if(!path || !path->isPlainFile())
		return false;
	FFileArchiveNode* node = findNode(path);
	if(!node)
		node = createNode(path);
	if(!node)
		return false;
	// The flag is set even when localFile is null; getLocalPath then leads to the cache folder.
	node->setNodeFlags(node->getNodeFlags() | FFileArchiveNode::kLocal);
	node->setLocalPath(localFile);
	return true;
}

// Redirects entries to files of an unpacked folder beside the archive: "/x/Song.arc" looks for
// "/x/Song". Files without an entry are skipped unless createMissing is set.
bool FFileArchive::attachFolder(bool createMissing)
{
	FNFileSystem* native = LocalDisk::native();
	if(!archivePath || !native)
		return false;
	// The unpacked folder lies beside the archive, named like it without the extension.
	FNPath folder(*archivePath);
	String baseName;
	archivePath->getNameWithoutExtension(baseName, false);
	baseName.toWideString();
	folder.ascend();
	folder.descend(baseName.text16(), FPath::kFolder);
	if(!native->folderExists(&folder))
		return false;
	String folderText = folder.getFullText();
	folderText.toWideString();
	if(!folderText.endsWith(ConstString(u"/")))
		folderText.append(u"/");
	FNFolderWalker walker(&folder);
	while(FPath* item = walker.next())
	{
		if(item->getPathType() != FPath::kFile)
			continue;
		String full = item->getFullText();
		full.toWideString();
		if(!full.startsWith(folderText))
			continue;
		String inside;
		// Starts at the folder's closing slash so the result is a path from the root: with
		// "/x/Song/" of length 8, "/x/Song/a/b" is cut at 7 and gives "/a/b".
		full.extract(inside, static_cast<uint32>(folderText.length() - 1));
		inside.toWideString();
		FPath innerPath(inside.text16(), FPath::kFile);
		FFileArchiveNode* node = findNode(&innerPath);
		if(!node && createMissing)
			node = createNode(&innerPath);
		if(!node)
			continue;
		node->setNodeFlags(node->getNodeFlags() | FFileArchiveNode::kLocal);
		FNPath* local = FNPath::cast(item);
		if(!local)
			local = new FNPath(*item);
		// The node takes its own reference, so the one held here is released next, whichever way
		// local was obtained.
		node->setLocalPath(local);
		local->release();
	}
	return true;
}

bool FFileArchive::exportFile(FPath* path, FPath* destination, ProgressHook* hook)
{
	// The destination must be a native path, since the copy goes to the local disk.
	if(!destination || !destination->isTypeOf("FNPath") || !path || !path->isPlainFile())
		return false;
	// The name comes from the archive: it must stay one item inside the destination.
	if(!isSafeEntryName(path->getName()))
		return false;
	String name(path->getName());
	name.toWideString();
	auto* target = new FNPath(name.text16(), *destination, FPath::kFile);
	bool ok = copyFile(this, path, &localDisk(), target, hook, true, nullptr) != nullptr;
	target->release();
	return ok;
}

bool FFileArchive::exportFolder(FPath* path, FPath* destination, ProgressHook* hook)
{
	if(!destination || !destination->isTypeOf("FNPath") || !path || !path->isFolder())
		return false;
	FFileArchiveNode* node = findNode(path);
	if(!node)
		return false;
	FNPath* target;
	// An empty name means the root: its contents go straight into the destination, with no folder
	// made around them.
	if(path->getName().isEmpty())
	{
		target = static_cast<FNPath*>(destination);
		// The added reference lets the single release at the end serve both branches.
		target->addRef();
	}
	else
	{
		if(!isSafeEntryName(path->getName()))
			return false;
		String name(path->getName());
		name.toWideString();
		target = new FNPath(name.text16(), *destination, FPath::kFolder);
		if(!localDisk().createFolder(target))
		{
			target->release();
			return false;
		}
	}
	char8 cancel = 0;
	bool result;
	if(hook)
	{
		int64 total = 0;
		// Run before the copying starts, because the hook needs the total size for its range.
		countChildren(node, false, true, &total);
		int32 divisor = ProgressHook::divisorForTotal(total);
		hook->setDivisor(divisor);
		hook->setAbortFlag(&cancel);
		hook->setInfoText(u"");
		hook->setMinimum(0);
		int64 maximum = total / hook->getDivisor();
		// The hook counts in 32 bits: with a divisor of 1, a total of 3,000,000,000 would be held
		// at 2147483647.
		hook->setMaximum(maximum > 2147483647 ? 2147483647 : static_cast<int32>(maximum));
		hook->setProgress(0);
		hook->begin();
		result = exportChildren(node, target, hook, &cancel, 0);
		// The flag is a local variable, so the hook must let go of it before this method returns.
		hook->setAbortFlag(nullptr);
		hook->end();
	}
	else
		result = exportChildren(node, target, nullptr, &cancel, 0);
	target->release();
	return result;
}

bool FFileArchive::exportAll(FPath* destination, ProgressHook* hook)
{
	FPath rootPath(u"", u"/", FPath::kFolder);
	return exportFolder(&rootPath, destination, hook);
}

bool FFileArchive::exportChildren(FFileArchiveNode* node, FNPath* target, ProgressHook* hook, char8* cancel,
                                  int32 depth)
{
	// Bounds the recursion, since each folder level is one more call; a deeper tree fails.
	if(depth > kMaxDepth)
		return false;
	for(int32 i = 0; i < node->countChildren(); i++)
	{
		// A cancelled export counts as success, so the caller must ask the hook whether it ran to
		// the end. What was written stays on disk.
		if(*cancel)
			return true;
		FFileArchiveNode* child = node->getChildNode(i);
		String name(child->getName());
		name.toWideString();
		if(child->isFolder())
		{
			if(!isSafeEntryName(name))
				return false;
			auto* folder = new FNPath(name.text16(), *target, FPath::kFolder);
			bool ok = localDisk().createFolder(folder) && exportChildren(child, folder, hook, cancel, depth + 1);
			folder->release();
			if(!ok)
				return false;
			continue;
		}
		if(hook)
			hook->setInfoText(name.text16());
		FPath childPath;
		buildPath(child, childPath);
		bool ok;
		if(hook)
		{
			// Starts from where the hook stands now, so the progress of successive files adds up.
			LocalCopyHook proxy(hook, hook->getProgress());
			ok = exportFile(&childPath, target, &proxy);
		}
		else
			ok = exportFile(&childPath, target, nullptr);
		// A copy that stopped because of the cancel flag is no failure; any other failed copy ends
		// the whole export.
		if(!ok)
			return *cancel != 0;
	}
	return true;
}

// Counts files, and folders too if asked. For a folder with two files and a subfolder holding one,
// a recursive count gives 3, or 4 with folders. Sizes are added to totalSize, so the caller must
// set it to zero first.
int32 FFileArchive::countChildren(FFileArchiveNode* node, bool countFolders, bool recursive, int64* totalSize)
{
	if(!node)
		return 0;
	// Walked with a list of its own: the tree may be as deep as a damaged file makes it.
	int32 count = 0;
	std::vector<FFileArchiveNode*> pending{node};
	while(!pending.empty())
	{
		FFileArchiveNode* current = pending.back();
		pending.pop_back();
		for(int32 i = 0; i < current->countChildren(); i++)
		{
			FFileArchiveNode* child = current->getChildNode(i);
			if(child->isFolder())
			{
				count += countFolders ? 1 : 0;
				if(recursive)
					pending.push_back(child);
			}
			else
			{
				count++;
				if(totalSize)
					*totalSize += child->getDataSize();
			}
		}
	}
	return count;
}

void FFileArchive::dumpTree(FConsole* console)
{
	if(!console || !root)
		return;
	struct Step
	{
		FFileArchiveNode* node;
		int32 depth;
	};
	// A list of its own replaces recursion, so the depth of the tree does not use up the stack.
	std::vector<Step> pending{{root, 0}};
	while(!pending.empty())
	{
		Step step = pending.back();
		pending.pop_back();
		String indent;
		indent.assign(u'\t', step.depth);
		if(step.depth > 0)
			console->writeText(indent.text16());
		if(step.node->isFolder())
		{
			String line(u"<");
			if(step.node->getName().isEmpty())
				line.append(u"root");
			else
				line.append(step.node->getName());
			line.append(u">\n");
			console->writeText(line.text16());
			// Pushed last to first, so the first child is taken next and each folder's contents
			// are printed before its next sibling.
			for(int32 i = step.node->countChildren() - 1; i >= 0; i--)
				pending.push_back({step.node->getChildNode(i), step.depth + 1});
		}
		else
		{
			String text;
			step.node->describe(text);
			text.append(u"\n");
			console->writeText(text.text16());
		}
	}
}

} // namespace Quillmark
