/*
 * Serves a bitmap provider's file requests from a framework file system: UTF-8 paths become
 * temporary path objects, released once the file system has been asked, and streams opened here go
 * back through closeStream.
 */
#include "graphics/FileSystemAdapter.h"

#include "files/FFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"

#include <string>

namespace Quillmark {

FileSystemAdapter* FileSystemAdapter::create(FFileSystem* fileSystem)
{
	return fileSystem ? new FileSystemAdapter(fileSystem) : nullptr;
}

FileSystemAdapter::FileSystemAdapter(FFileSystem* fileSystem) : fileSystem(fileSystem)
{
	fileSystem->addRef();
}

FileSystemAdapter::~FileSystemAdapter()
{
	fileSystem->release();
}

IBStream* FileSystemAdapter::openStream(const char8* path)
{
	if(!path || !*path)
		return nullptr;
	// Streams may keep a reference on the path they were opened with.
	auto* file = new FNPath(std::string(path), FPath::kFile);
	FStream* stream = fileSystem->openFile(file, FFileSystem::kModeRead, nullptr);
	file->release();
	return stream ? static_cast<IBStream*>(stream) : nullptr;
}

void FileSystemAdapter::closeStream(IBStream* stream)
{
	// Only an object that reports the FStream type may be cast down and closed; anything else is
	// ignored.
	CmObject* object = CmObject::fromUnknown(stream);
	if(object && object->isTypeOf(FStream::kClassName, true))
		fileSystem->closeFile(static_cast<FStream*>(object));
}

bool FileSystemAdapter::exists(const char8* path)
{
	if(!path || !*path)
		return false;
	auto* file = new FNPath(std::string(path), FPath::kFile);
	bool found = fileSystem->fileExists(file);
	file->release();
	return found;
}

void FileSystemAdapter::forEachFile(const char8* folder, const std::function<void(const char8* name)>& function)
{
	if(!folder || !function)
		return;
	// A provider path such as knob.png has an empty folder part, so the current folder is listed
	// for it.
	auto* path = new FNPath(std::string(*folder ? folder : "."), FPath::kFolder);
	FFileIterator* iterator = fileSystem->createIterator(path, false, true);
	path->release();
	if(!iterator)
		return;
	while(FPath* entry = iterator->next())
	{
		// The text passed on belongs to this local string, so the function has to copy what it
		// wants to keep.
		String name(entry->getName());
		name.toMultiByte(kCP_UTF8);
		function(name.text8());
	}
	iterator->release();
}

} // namespace Quillmark
