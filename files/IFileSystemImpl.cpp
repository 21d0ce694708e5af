/*
 * Puts result codes and interface types in front of the native file system. Path operations cast
 * their arguments to the framework's own objects, answer ResultInvalidArgument when a needed one
 * does not fit, run the native operation and turn its outcome into a code. One static object
 * serves all three interface ids, and queryInterface passes other ids on to the native file
 * system. File and folder choosers need setDialogs to have been called: they fill a request, let
 * the stored runner show it and hand out what it put in a list.
 */
#include "files/IFileSystemImpl.h"

#include "base/ClassFactory.h"
#include "base/CmLinkedList.h"
#include "base/CmString.h"
#include "base/CmTime.h"
#include "base/IString.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "files/FUrl.h"

#include <atomic>

namespace Quillmark {

namespace {

IFileSystemImpl theFace;
// Until setDialogs stores a runner, the choosers answer ResultFalse. Being atomic, the pointers
// can be set on one thread while another reads them.
std::atomic<IFileSystemImpl::DialogRunner> dialogRunner{nullptr};
std::atomic<IFileSystemImpl::ListMaker> listMaker{nullptr};

FUnknown* createFace()
{
	return IFileSystemImpl::instance();
}

MetaClass faceByIFileSystemId(nullptr, createFace, &IFileSystem::iid);
MetaClass faceByIFileSystem2Id(nullptr, createFace, &IFileSystem2::iid);
MetaClass faceByIFileSystem3Id(nullptr, createFace, &IFileSystem3::iid);

FNPath* nativePath(IPath* path)
{
	// A path backed by another class gives null, which callers that need the path report as
	// ResultInvalidArgument.
	return objectCast<FNPath>(path);
}

tresult answer(bool done)
{
	return done ? ResultOk : ResultFalse;
}

// The text of a framework object that carries one (the dialog titles).
String textOf(FUnknown* object)
{
	String text;
	if(!object)
		return text;
	void* found = nullptr;
	// A successful query hands over a reference, given back below once the text has been taken.
	if(object->queryInterface(IString::iid, &found) == ResultOk && found)
	{
		auto* string = static_cast<IString*>(found);
		if(string->isWideString())
			text.assign(string->getText16());
		else
			text.assign(string->getText8());
		string->release();
	}
	return text;
}

void addFileType(IFileSystemImpl::DialogRequest& request, FUnknown* object)
{
	// An object that is no file type is skipped, so the request may list fewer types than were
	// passed.
	if(FFileType* type = objectCast<FFileType>(object))
		request.fileTypes.push_back(*type);
}

} // namespace

IFileSystemImpl* IFileSystemImpl::instance()
{
	// Without a native file system there is nothing to forward to, so the face is withheld.
	return FNFileSystem::instance() ? &theFace : nullptr;
}

void IFileSystemImpl::setDialogs(DialogRunner runner, ListMaker maker)
{
	dialogRunner.store(runner);
	listMaker.store(maker);
}

tresult IFileSystemImpl::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	// The IFileSystem3 pointer suits every id tested here, because that interface derives from the
	// others in a single line.
	if(iid == FUnknown::iid || iid == IFileSystem::iid || iid == IFileSystem2::iid || iid == IFileSystem3::iid)
	{
		*obj = static_cast<IFileSystem3*>(this);
		return ResultOk;
	}
	// Everything else, the framework object among it, is the native file system's answer.
	if(FNFileSystem* fileSystem = FNFileSystem::instance())
		return fileSystem->queryInterface(iid, obj);
	*obj = nullptr;
	return ResultNoInterface;
}

tresult IFileSystemImpl::createFile(IPath* path, int32 mode, IBStream** stream)
{
	if(!stream)
		return ResultInvalidArgument;
	*stream = nullptr;
	FNPath* native = nativePath(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !fileSystem)
		return ResultInvalidArgument;
	// Bits above the mask are dropped rather than refused: with the low four kept, 0x13 goes on as
	// 0x03.
	FStream* created = fileSystem->createFile(native, mode & kInterfaceModeMask, nullptr);
	if(!created)
		return ResultFalse;
	*stream = created;
	return ResultOk;
}

tresult IFileSystemImpl::openFile(IPath* path, int32 mode, IBStream** stream)
{
	FNPath* native = nativePath(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !fileSystem || !stream)
		return ResultInvalidArgument;
	*stream = nullptr;
	FStream* opened = fileSystem->openFile(native, mode & kInterfaceModeMask, nullptr);
	if(!opened)
		return ResultFalse;
	*stream = opened;
	return ResultOk;
}

tresult IFileSystemImpl::closeFile(IBStream* stream)
{
	FStream* object = objectCast<FStream>(stream);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!object || !fileSystem)
		return ResultInvalidArgument;
	fileSystem->closeFile(object);
	return ResultOk;
}

tresult IFileSystemImpl::remove(IPath* path)
{
	FNPath* native = nativePath(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !fileSystem)
		return ResultInvalidArgument;
	if(native->isFolder())
		return answer(fileSystem->removeFolder(native, true));
	return answer(fileSystem->deleteFile(native));
}

tresult IFileSystemImpl::exists(IPath* path, bool* exists)
{
	FNPath* native = nativePath(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !fileSystem)
		return ResultInvalidArgument;
	bool found = fileSystem->fileExists(native);
	if(exists)
		*exists = found;
	return answer(found);
}

tresult IFileSystemImpl::rename(IPath* path, const char16* newName)
{
	FNPath* native = nativePath(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !fileSystem || !newName)
		return ResultInvalidArgument;
	return answer(fileSystem->rename(native, newName));
}

tresult IFileSystemImpl::move(IPath* source, IPath* target, bool updateSource)
{
	FNPath* from = nativePath(source);
	FNPath* to = nativePath(target);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!from || !to || !fileSystem)
		return ResultInvalidArgument;
	return answer(fileSystem->move(from, to, updateSource));
}

tresult IFileSystemImpl::makeValidName(char16* name)
{
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!name || !fileSystem)
		return ResultInvalidArgument;
	String text(name);
	text.toWideString();
	int32 before = text.length();
	fileSystem->makeValidName(text, 0, true);
	// Replacing and trimming never make the name longer; the guard keeps the caller's buffer
	// safe all the same.
	int32 length = text.length() < before ? text.length() : before;
	const char16* units = text.text16();
	for(int32 i = 0; i < length; i++)
		name[i] = units[i];
	// The terminator lands at or before the old one: "ab " trimmed to "ab" writes two units and
	// puts the zero at index 2, where the space was.
	name[length] = 0;
	return ResultOk;
}

tresult IFileSystemImpl::createPath(const char16* text, IPath** path)
{
	if(!path)
		return ResultInvalidArgument;
	const char16* given = text ? text : u"";
	// Only a text with a protocol is a URL; a plain path would lose its leading '/' as the
	// host part of one.
	String posix;
	if(ConstString(given).findFirst(ConstString(u"://")) >= 0)
	{
		FUrl url(given);
		posix = url.getFile();
		FUrl::decodeEscapes(posix);
	}
	// Covers plain texts and also URLs whose file part came out empty; both are used as given.
	if(posix.isEmpty())
		posix.assign(given);
	posix.toWideString();
	// The path is created with the file type, even when the text names a folder.
	FNPath* created = new FNPath(posix.text16(), FPath::kFile);
	*path = created->asIPath();
	return ResultOk;
}

// Callers pass a non-null path that they have already cleared, because a failure here does not
// write it.
tresult IFileSystemImpl::runForOnePath(DialogRequest& request, IPath** path)
{
	// Loaded once, so that the test and the call use the same pointer even if setDialogs runs
	// between them.
	DialogRunner runner = dialogRunner.load();
	if(!runner)
		return ResultFalse;
	CmLinkedList chosen;
	chosen.setOwnership(CmContainer::kOwned);
	tresult result = ResultFalse;
	if(runner(request, chosen))
	{
		if(auto* first = dynamic_cast<FPath*>(chosen.at(0)))
		{
			// The list owns its items and gives them up in removeAll, so the caller's path needs
			// its own reference before that.
			first->addRef();
			*path = first->asIPath();
			result = ResultOk;
		}
	}
	chosen.removeAll();
	return result;
}

tresult IFileSystemImpl::selectFile(int32 save, FUnknown* title, FUnknown* fileType, IPath** path)
{
	if(!path)
		return ResultInvalidArgument;
	*path = nullptr;
	DialogRequest request;
	request.kind = save == 1 ? DialogRequest::kSaveFile : DialogRequest::kOpenFile;
	request.title = textOf(title);
	addFileType(request, fileType);
	return runForOnePath(request, path);
}

tresult IFileSystemImpl::folderExists(IPath* path)
{
	FNPath* native = nativePath(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !fileSystem)
		return ResultInvalidArgument;
	return answer(fileSystem->folderExists(native));
}

tresult IFileSystemImpl::createFolder(IPath* path)
{
	FNPath* native = nativePath(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !fileSystem)
		return ResultInvalidArgument;
	return answer(fileSystem->createFolder(native));
}

tresult IFileSystemImpl::getVolumeFlags(IPath* path, int32* flags)
{
	FNPath* native = nativePath(path);
	if(!native || !flags)
		return ResultInvalidArgument;
	FNFileSystem* fileSystem = FNFileSystem::instance();
	*flags = fileSystem ? int32(fileSystem->getVolumeFlags(native)) : 0;
	return ResultOk;
}

tresult IFileSystemImpl::selectFolder(FUnknown*, FUnknown* title, IPath* start, IPath** path)
{
	if(!path)
		return ResultInvalidArgument;
	*path = nullptr;
	DialogRequest request;
	request.kind = DialogRequest::kChooseFolder;
	request.title = textOf(title);
	request.startPath = nativePath(start);
	return runForOnePath(request, path);
}

tresult IFileSystemImpl::getFileTime(IPath* path, int32 which, FUnknown* time)
{
	FNPath* native = nativePath(path);
	CmTime* target = objectCast<CmTime>(time);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !target || !fileSystem || which < 0 || which > 1)
		return ResultInvalidArgument;
	// getFileTimes takes both times, in the order modified, created. The one that was not asked
	// for goes to scratch: for which 0 the target takes the created place, for 1 the modified
	// place.
	CmTime scratch;
	bool read = which == 0 ? fileSystem->getFileTimes(native, &scratch, target)
	                       : fileSystem->getFileTimes(native, target, &scratch);
	return answer(read);
}

tresult IFileSystemImpl::selectFiles(FUnknown* title, FUnknown** fileTypes, int32 typeCount, FUnknown*, IPath* start,
                                     int32 flags, FUnknown** list)
{
	// The type array must be given even when typeCount is 0.
	if(!list || !fileTypes)
		return ResultInvalidArgument;
	*list = nullptr;
	DialogRequest request;
	request.title = textOf(title);
	for(int32 i = 0; i < typeCount; i++)
		addFileType(request, fileTypes[i]);
	// Save wins when both bits are set: 0x06 takes this branch.
	if(flags & 0x04)
	{
		request.kind = DialogRequest::kSaveFile;
		request.startPath = nativePath(start);
	}
	else if(flags & 0x02)
		request.kind = DialogRequest::kOpenFile;
	else
		request.kind = DialogRequest::kOpenFiles;

	DialogRunner runner = dialogRunner.load();
	ListMaker maker = listMaker.load();
	if(!runner || !maker)
		return ResultFalse;
	CmLinkedList chosen;
	chosen.setOwnership(CmContainer::kOwned);
	tresult result = ResultFalse;
	// An accepted dialog with an empty list still counts as ResultFalse. Extra paths are cut from
	// the end, so the first one stays: of three, index 2 goes, then index 1.
	if(runner(request, chosen) && chosen.count() > 0)
	{
		// A single-file dialog hands out its one path.
		while(request.kind != DialogRequest::kOpenFiles && chosen.count() > 1)
			chosen.removeAt(chosen.count() - 1);
		*list = maker(chosen);
		result = *list ? ResultOk : ResultFalse;
	}
	// Cleared only after the maker has been given the list, since the items are owned here.
	chosen.removeAll();
	return result;
}

tresult IFileSystemImpl::getAccess(IPath* path, int32* flags)
{
	FNPath* native = nativePath(path);
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!native || !flags || !fileSystem)
		return ResultInvalidArgument;
	// Tested first, because otherwise a missing item would get flags as if it were there: one that
	// isWritable denies would read as kAccessReadOnly.
	if(!fileSystem->fileExists(native) && !fileSystem->folderExists(native))
		return ResultFalse;
	// The flags add up: a hidden item that cannot be written gets 0x01 | 0x02 = 0x03.
	int32 access = 0;
	if(fileSystem->isHidden(native))
		access |= kAccessHidden;
	if(!fileSystem->isWritable(native))
		access |= kAccessReadOnly;
	*flags = access;
	return ResultOk;
}

tresult IFileSystemImpl::typeText(IPath* path, IString** type, bool mime)
{
	FNPath* native = nativePath(path);
	if(!native || !type)
		return ResultInvalidArgument;
	*type = nullptr;
	const FFileType& fileType = native->getFileType();
	// What the interface calls the extra type is the file type's identifier.
	const String& text = mime ? fileType.getMimeType() : fileType.getTypeIdentifier();
	if(text.isEmpty())
		return ResultFalse;
	CmString* string = new CmString(text);
	*type = static_cast<IString*>(string);
	return ResultOk;
}

tresult IFileSystemImpl::getMimeType(IPath* path, IString** type)
{
	return typeText(path, type, true);
}

tresult IFileSystemImpl::getExtraType(IPath* path, IString** type)
{
	return typeText(path, type, false);
}

} // namespace Quillmark
