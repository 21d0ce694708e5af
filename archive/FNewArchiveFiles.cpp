// The binary object archive's files in the preferences folder.

#include "archive/FNewArchive.h"

#include "base/CmObject.h"
#include "core/System.h"
#include "files/FBufferedStream.h"
#include "files/FFileStream.h"
#include "files/FFileType.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"

#include <string>
#include <unistd.h>

namespace Quillmark {

namespace {

constexpr uint32 kSaveBufferSize = 65536;

// The file of that name in the base folder; null when the folder is not known or the name
// would not name one file in it.
FNPath* binPath(const char16* name, int32 folderType)
{
	if(!name || !name[0])
		return nullptr;
	String text(name);
	if(text.findNext(0, u'/') >= 0 || text.compare(ConstString(u".")) == 0 || text.compare(ConstString(u"..")) == 0)
		return nullptr;
	const System::AppTexts& folders = System::getAppName();
	if((folderType == FNPath::kPreferencesFolder ? folders.preferencesFolder : folders.contentsFolder).empty())
		return nullptr;
	// The path's first reference passes to the caller, who must release it.
	auto* path = new FNPath(FPath::kFile);
	if(!path->locateIn(folderType, nullptr, folderType == FNPath::kPreferencesFolder))
	{
		path->release();
		return nullptr;
	}
	path->descend(name, FPath::kFile);
	path->setFileType(FNewArchive::getBinFileType());
	return path;
}

} // namespace

const FFileType& FNewArchive::getBinFileType()
{
	// The type code packs the four letters DATA, 0x44415441. The static is built on the first
	// call, so the returned reference stays valid.
	static const FFileType type(u"Quillmark BIN File", ('D' << 24) | ('A' << 16) | ('T' << 8) | 'A', u"bin", u"bin");
	return type;
}

// Writes the object's own body without a class header for it, so loadObject needs an object of the
// same class and the same offsetForm.
bool FNewArchive::saveObject(const char16* name, CmObject* object, int32 offsetForm)
{
	FNFileSystem* native = FNFileSystem::instance();
	FNPath* path = binPath(name, FNPath::kPreferencesFolder);
	if(!native || !path || !object)
	{
		if(path)
			path->release();
		return false;
	}
	// The temporary lies beside the target, since rename cannot work across volumes; for Keys it
	// is named .Keys.saving.
	String temporaryName(u".");
	temporaryName.append(name).append(u".saving");
	auto* temporary = new FNPath(*path);
	temporary->setName(temporaryName.text16());

	bool ok = false;
	if(FStream* file = native->createFile(temporary, 3, nullptr))
	{
		if(FBufferedStream* buffered = FBufferedStream::create(file, kSaveBufferSize))
		{
			{
				// The inner scope ends the archive before its buffer is flushed and released.
				FNewArchive archive(buffered, true, nullptr, offsetForm);
				ok = object->write(archive) && archive.checkResult() == 0;
			}
			buffered->flush();
			ok = ok && buffered->isUsable();
			buffered->release();
		}
		if(auto* fileStream = objectCast<FFileStream>(static_cast<IBStream*>(file)))
		{
			fileStream->flush();
			// The data has to reach the disk before the rename; otherwise a crash could leave the
			// final name on an incomplete file. Without a descriptor the sync is left out.
			ok = ok && !fileStream->hasError() && (fileStream->getDescriptor() < 0 || ::fsync(fileStream->getDescriptor()) == 0);
		}
		native->closeFile(file);
	}
	if(ok)
	{
		std::string from = temporary->getPosixText();
		std::string to = path->getPosixText();
		// POSIX rename replaces the old file in one step, so a reader finds either the old or the
		// new content.
		ok = !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
	}
	if(!ok)
		native->deleteFile(temporary);
	temporary->release();
	path->release();
	return ok;
}

// A file in the preferences folder hides the bundled one: the resources are tried when the first
// cannot be opened, not when reading it fails. After a failure the object may already hold part of
// the data.
bool FNewArchive::loadObject(const char16* name, CmObject* object, int32 offsetForm)
{
	FNFileSystem* native = FNFileSystem::instance();
	if(!native || !object)
		return false;
	FStream* file = nullptr;
	for(int32 folderType : {int32(FNPath::kPreferencesFolder), int32(FNPath::kResourcesFolder)})
	{
		if(FNPath* path = binPath(name, folderType))
		{
			file = native->openFile(path, 1, nullptr);
			path->release();
		}
		if(file)
			break;
	}
	if(!file)
		return false;
	bool ok;
	{
		FNewArchive archive(file, false, nullptr, offsetForm);
		ok = object->read(archive) && archive.checkResult() == 0;
	}
	native->closeFile(file);
	return ok;
}

// Touches only the preferences folder, so loadObject may still find a bundled file of that name
// afterwards.
bool FNewArchive::deleteFile(const char16* name)
{
	FNFileSystem* native = FNFileSystem::instance();
	FNPath* path = binPath(name, FNPath::kPreferencesFolder);
	bool ok = native && path && native->deleteFile(path);
	if(path)
		path->release();
	return ok;
}

// The new name passes the same checks in binPath as the old one, so it cannot lead into another
// folder.
bool FNewArchive::renameFile(const char16* name, const char16* newName)
{
	FNFileSystem* native = FNFileSystem::instance();
	FNPath* path = binPath(name, FNPath::kPreferencesFolder);
	FNPath* target = binPath(newName, FNPath::kPreferencesFolder);
	bool ok = native && path && target && native->rename(path, target->getName().text16());
	if(path)
		path->release();
	if(target)
		target->release();
	return ok;
}

// Looks only in the preferences folder; false does not mean that loadObject would fail.
bool FNewArchive::fileExists(const char16* name)
{
	FNFileSystem* native = FNFileSystem::instance();
	FNPath* path = binPath(name, FNPath::kPreferencesFolder);
	bool ok = native && path && native->fileExists(path);
	if(path)
		path->release();
	return ok;
}

} // namespace Quillmark
