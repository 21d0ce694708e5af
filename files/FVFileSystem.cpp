/*
 * Presents a folder, a container file or another file system as a file system of its own by
 * translating paths. Path operations turn their argument into one for the system underneath with
 * toInnerPath, forward the call and release the translated path; creating, changing and deleting
 * ask canWrite first. Listing goes the other way: the iterator wraps the one underneath and passes
 * its entries through toOuterPath. Without a root, as for containers, paths are only cloned. The
 * native file system is a shared instance that is borrowed, while another underlying system is
 * held by one reference.
 */
#include "files/FVFileSystem.h"

#include "core/ProgressHook.h"
#include "files/FFileStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FVfsHandler.h"

#include <vector>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(FVFileIterator, FFileIterator)
SW_DEFINE_ABSTRACT_CLASS(FVFileSystem, FFileSystem)

namespace {

// The '/'-separated components of a text, empty ones left out.
std::vector<String> componentsOf(const String& text)
{
	std::vector<String> components;
	String wide(text);
	wide.toWideString();
	int32 length = wide.length();
	// The loop runs one step past the end so that the last component is stored too. For "/a//b" it
	// stores "a" at index 2, nothing at index 3 where start equals i, and "b" at index 5, the
	// length.
	int32 start = 0;
	for(int32 i = 0; i <= length; i++)
	{
		if(i < length && wide.getChar16(uint32(i)) != u'/')
			continue;
		if(i > start)
		{
			String component;
			wide.extract(component, uint32(start), i - start);
			components.push_back(component);
		}
		start = i + 1;
	}
	return components;
}

bool leavesPlace(const String& component)
{
	// Whole components are compared, so names such as ".hidden" or "..." pass.
	return component.compare(ConstString(u"."), kCaseSensitive) == 0 ||
	       component.compare(ConstString(u".."), kCaseSensitive) == 0;
}

// The stream's path, for the extra reference a file stream keeps while it is open.
FPath* streamPath(FStream* stream)
{
	if(!stream || !stream->isTypeOf(FFileStream::kClassName, true))
		return nullptr;
	return static_cast<FFileStream*>(stream)->getPath();
}

} // namespace

// Iterator --------------------------------------------------------------------------------------

FVFileIterator::FVFileIterator(FVFileSystem* fileSystem, FFileIterator* inner, FPath* innerFolder, FPath* outerFolder)
: FFileIterator(outerFolder)
, fileSystem(fileSystem)
, inner(inner)
, innerFolder(innerFolder)
{
	// The file system outlives every iterator over it, however the caller orders the releases.
	if(fileSystem)
		fileSystem->addRef();
}

FVFileIterator::~FVFileIterator()
{
	// The inner iterator goes before the file system, whose reference may be the last one holding
	// the system it lists.
	if(inner)
		inner->release();
	if(entry)
		entry->release();
	if(innerFolder)
		innerFolder->release();
	if(fileSystem)
		fileSystem->release();
}

FPath* FVFileIterator::next()
{
	// The returned path belongs to the iterator and ends with the next call, so a caller that
	// keeps it needs its own reference.
	if(entry)
		entry->release();
	entry = nullptr;
	FPath* found = inner ? inner->next() : nullptr;
	if(found && fileSystem)
		entry = fileSystem->toOuterPath(found);
	return entry;
}

void FVFileIterator::reset()
{
	if(inner)
		inner->reset();
}

// File system -----------------------------------------------------------------------------------

FVFileSystem::FVFileSystem(FPath* path, bool readOnly) : flags(readOnly ? kFlagValid : kFlagValid | kFlagWritable)
{
	if(!path)
		return;
	original = static_cast<FPath*>(path->clone());
	// A path of another class stops here with no underlying system, so isValid() is false and
	// operations fail.
	if(!path->isTypeOf(FNPath::kClassName, true))
		return;
	if(path->isFolder())
	{
		// The root is what turns mapping on: paths given later are appended to this copy of the
		// folder.
		underlying = FNFileSystem::instance();
		borrowed = true;
		root = new FNPath(*path);
		return;
	}
	if(FVfsHandler* handler = FVfsHandler::findHandler(path->getFileType()))
	{
		// No root is set for a container, so paths reach its file system unprefixed. The handler's
		// reference is kept for the destructor, unless the handler returned the shared native
		// instance.
		underlying = handler->open(path);
		borrowed = underlying && underlying == FNFileSystem::instance();
	}
}

FVFileSystem::FVFileSystem(FFileSystem* fileSystem, bool readOnly)
: underlying(fileSystem)
, borrowed(fileSystem && fileSystem == FNFileSystem::instance())
, flags(readOnly ? kFlagValid : kFlagValid | kFlagWritable)
{
	if(underlying && !borrowed)
		underlying->addRef();
}

FVFileSystem::~FVFileSystem()
{
	if(original)
		original->release();
	if(underlying && !borrowed)
		underlying->release();
	if(root)
		root->release();
}

void FVFileSystem::setWritable(bool writable)
{
	if(writable)
		flags |= kFlagWritable;
	else
		flags &= uint8(~kFlagWritable);
}

FPath* FVFileSystem::toInnerPath(FPath* path)
{
	if(!path)
		return nullptr;
	// The component check comes before the root test, so rootless systems refuse these components
	// too. With root /data/set, "/a/b.txt" given as a file becomes folder a, then file b.txt,
	// under /data/set.
	String text;
	path->getPlatformPath(text);
	std::vector<String> components = componentsOf(text);
	for(const String& component : components)
		if(leavesPlace(component))
			return nullptr;
	if(!root)
		return static_cast<FPath*>(path->clone());
	text.toWideString();
	if(text.compare(ConstString(u"/"), kCaseSensitive) == 0)
	{
		// The top itself is answered with the shared root object, so the extra reference balances
		// the caller's release.
		root->addRef();
		return root;
	}
	FNPath* inner = new FNPath(*root);
	for(size_t i = 0; i < components.size(); i++)
	{
		bool last = i + 1 == components.size();
		// Only the last component can be a file; the ones before it must be folders.
		uint16 type = last && path->isPlainFile() ? FPath::kFile : FPath::kFolder;
		String component(components[i]);
		inner->descend(component.text16(), type);
	}
	return inner;
}

FPath* FVFileSystem::toOuterPath(FPath* path)
{
	if(!path)
		return nullptr;
	if(!root)
		return static_cast<FPath*>(path->clone());
	String folderText(path->getFolder());
	folderText.toWideString();
	// Cutting the root's text leaves the place below it: with a root text of /data/set, the folder
	// text /data/set/a becomes /a. A folder text that does not begin with it stays whole.
	String rootText;
	root->getPlatformPath(rootText);
	rootText.toWideString();
	if(!rootText.isEmpty() && folderText.startsWith(rootText, kCaseSensitive))
		folderText.remove(0, rootText.length());
	String name(path->getName());
	name.toWideString();
	return new FPath(name.text16(), folderText.text16(), path->isFolder() ? FPath::kFolder : FPath::kFile);
}

FStream* FVFileSystem::createFile(FPath* path, int32 mode, int32* error)
{
	if(!canWrite())
		return nullptr;
	FPath* inner = toInnerPath(path);
	if(!inner)
		return nullptr;
	FStream* stream = underlying->createFile(inner, mode, error);
	// The extra reference keeps the path alive for the open stream after inner is released below;
	// closeFile gives it back, so streams from here must be closed through this object.
	if(FPath* kept = streamPath(stream))
		kept->addRef();
	inner->release();
	return stream;
}

FStream* FVFileSystem::openFile(FPath* path, int32 mode, int32* error)
{
	if(!underlying)
		return nullptr;
	FPath* inner = toInnerPath(path);
	if(!inner)
		return nullptr;
	FStream* stream = underlying->openFile(inner, mode, error);
	if(FPath* kept = streamPath(stream))
		kept->addRef();
	inner->release();
	return stream;
}

bool FVFileSystem::closeFile(FStream* stream)
{
	if(!underlying)
		return false;
	FPath* kept = streamPath(stream);
	bool result = underlying->closeFile(stream);
	if(kept)
		kept->release();
	return result;
}

bool FVFileSystem::deleteFile(FPath* path)
{
	if(!canWrite())
		return false;
	FPath* inner = toInnerPath(path);
	bool result = inner && underlying->deleteFile(inner);
	if(inner)
		inner->release();
	return result;
}

bool FVFileSystem::fileExists(FPath* path)
{
	if(!underlying)
		return false;
	FPath* inner = toInnerPath(path);
	bool result = inner && underlying->fileExists(inner);
	if(inner)
		inner->release();
	return result;
}

bool FVFileSystem::rename(FPath* path, const char16* newName)
{
	if(!canWrite())
		return false;
	FPath* inner = toInnerPath(path);
	bool result = inner && underlying->rename(inner, newName);
	if(inner)
		inner->release();
	return result;
}

bool FVFileSystem::move(FPath* source, FPath* target, bool updateSource)
{
	if(!canWrite())
		return false;
	FPath* innerSource = toInnerPath(source);
	FPath* innerTarget = toInnerPath(target);
	bool result = innerSource && innerTarget && underlying->move(innerSource, innerTarget, updateSource);
	if(innerSource)
		innerSource->release();
	if(innerTarget)
		innerTarget->release();
	return result;
}

FPath* FVFileSystem::copy(FPath* source, FPath* target, ProgressHook* hook, int32* error)
{
	// A copy writes like every other write.
	if(!canWrite())
		return nullptr;
	FPath* innerSource = toInnerPath(source);
	FPath* innerTarget = toInnerPath(target);
	bool copied = innerSource && innerTarget && underlying->copy(innerSource, innerTarget, hook, error);
	if(innerSource)
		innerSource->release();
	if(innerTarget)
		innerTarget->release();
	// The caller gets its own target back, with no new reference, since the path used underneath
	// means nothing to it.
	return copied ? target : nullptr;
}

bool FVFileSystem::createFolder(FPath* path)
{
	if(!canWrite())
		return false;
	FPath* inner = toInnerPath(path);
	bool result = inner && underlying->createFolder(inner);
	if(inner)
		inner->release();
	return result;
}

bool FVFileSystem::setCurrentFolder(FPath* path)
{
	if(!underlying)
		return false;
	FPath* inner = toInnerPath(path);
	bool result = inner && underlying->setCurrentFolder(inner);
	if(inner)
		inner->release();
	return result;
}

bool FVFileSystem::getVolumeName(FPath* path, String& name)
{
	if(!underlying)
	{
		name.assign(u"");
		return false;
	}
	FPath* inner = toInnerPath(path);
	bool result = inner && underlying->getVolumeName(inner, name);
	if(inner)
		inner->release();
	return result;
}

bool FVFileSystem::removeFolder(FPath* path, bool recursive)
{
	if(!canWrite())
		return false;
	FPath* inner = toInnerPath(path);
	bool result = inner && underlying->removeFolder(inner, recursive);
	if(inner)
		inner->release();
	return result;
}

bool FVFileSystem::getFileTimes(FPath* path, CmTime* modified, CmTime* created)
{
	if(!underlying)
		return false;
	FPath* inner = toInnerPath(path);
	bool result = inner && underlying->getFileTimes(inner, modified, created);
	if(inner)
		inner->release();
	return result;
}

int64 FVFileSystem::getFileSize(FPath* path)
{
	if(!underlying)
		return 0;
	FPath* inner = toInnerPath(path);
	// Zero stands for a failure as well as for an empty file.
	int64 result = inner ? underlying->getFileSize(inner) : 0;
	if(inner)
		inner->release();
	return result;
}

int64 FVFileSystem::getStreamSize(FStream* stream)
{
	return underlying ? underlying->getStreamSize(stream) : 0;
}

bool FVFileSystem::makeValidName(String& name, char16 replacement, bool trim)
{
	return underlying ? underlying->makeValidName(name, replacement, trim) : false;
}

FFileIterator* FVFileSystem::createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes)
{
	if(!underlying || !fileExists(folder))
		return nullptr;
	FPath* inner = toInnerPath(folder);
	if(!inner)
		return nullptr;
	FFileIterator* iterator = underlying->createIterator(inner, resolveAliases, false);
	if(!iterator)
	{
		// On failure inner is still ours to release; on success the new iterator takes over both
		// references.
		inner->release();
		return nullptr;
	}
	return new FVFileIterator(this, iterator, inner, folder);
}

bool copyFolderBetweenFileSystems(FFileSystem* source, FPath* folder, FFileSystem* target, ProgressHook* hook)
{
	if(!source || !folder || !target)
		return false;
	if(hook)
		hook->begin();
	bool result = true;
	if(FFileIterator* iterator = source->createIterator(folder, true, false))
	{
		while(FPath* entry = iterator->next())
		{
			// The entry serves as both source and target path and stays the iterator's, so it is
			// not released here.
			FPath* copied = FFileSystem::copyFile(source, entry, target, entry, hook, true, nullptr);
			if(!copied)
			{
				result = false;
				// Leaving the loop instead of the function lets the iterator's release and
				// hook->end() still run.
				break;
			}
		}
		iterator->release();
	}
	if(hook)
		hook->end();
	return result;
}

} // namespace Quillmark
