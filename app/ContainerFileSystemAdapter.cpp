/*
 * Serves reads and lookups inside one container by counting the uses of a shared pack. The first
 * use makes a new pack and opens it, and the last one closes it, though the closed object stays
 * until the next first use or the destructor. A successful openStream() keeps its use until
 * closeStream() ends it, while exists() takes and returns one within the call.
 */
#include "app/ContainerFileSystemAdapter.h"

#include "app/AppTexts.h"
#include "files/FPath.h"
#include "files/FStream.h"
#include "library/RodaridPack.h"

namespace Quillmark::WQD {

namespace ContainerAdapterDetail {

FPath entryPath(const char8* path, uint16 type)
{
	return FPath(wideText(path ? path : "").text16(), type);
}

} // namespace ContainerAdapterDetail

ContainerFileSystemAdapter* ContainerFileSystemAdapter::create(const std::string& containerPath)
{
	return new ContainerFileSystemAdapter(containerPath);
}

ContainerFileSystemAdapter::ContainerFileSystemAdapter(const std::string& path)
: containerPath(path), archive(new QuMedia::RodaridPack(path))
{
}

ContainerFileSystemAdapter::~ContainerFileSystemAdapter()
{
	if(archive)
	{
		if(archive->isOpen())
			archive->close();
		archive->release();
	}
}

bool ContainerFileSystemAdapter::isSafeEntryPath(const char8* path)
{
	if(!path || !*path)
		return false;
	std::string text(path);
	if(text.find('\\') != std::string::npos)
		return false;
	size_t start = text[0] == '/' ? 1 : 0;
	// The loop also runs at start == size, so that an empty last part is seen: "a/" has size 2,
	// start becomes 2, and the empty part refuses it. "/a/b" passes with the parts "a" and "b".
	while(start <= text.size())
	{
		size_t end = text.find('/', start);
		if(end == std::string::npos)
			end = text.size();
		std::string part = text.substr(start, end - start);
		if(part.empty() || part == "." || part == "..")
			return false;
		start = end + 1;
	}
	return true;
}

bool ContainerFileSystemAdapter::isContainerOpen() const
{
	return archive && archive->isOpen();
}

bool ContainerFileSystemAdapter::acquire()
{
	// The use is counted even when opening fails, so a false return still has to be answered with
	// giveBack().
	if(useCount++ == 0)
	{
		// A fresh pack each time: the file may have changed while nothing held it open.
		auto* fresh = new QuMedia::RodaridPack(containerPath);
		if(archive)
		{
			if(archive->isOpen())
				archive->close();
			archive->release();
		}
		archive = fresh;
		archive->open();
	}
	return archive && archive->isOpen();
}

void ContainerFileSystemAdapter::giveBack()
{
	// The count cannot drop below zero, and the pack is closed but not released, so
	// isContainerOpen() can still ask it.
	if(useCount > 0 && --useCount == 0 && archive && archive->isOpen())
		archive->close();
}

IBStream* ContainerFileSystemAdapter::openStream(const char8* path)
{
	if(!isSafeEntryPath(path))
		return nullptr;
	if(!acquire())
	{
		giveBack();
		return nullptr;
	}
	FPath entry = ContainerAdapterDetail::entryPath(path, FPath::kFile);
	FStream* stream = archive->openFile(&entry, FFileSystem::kModeRead, nullptr);
	// Without a stream no closeStream() will follow, so the use ends here.
	if(!stream)
	{
		giveBack();
		return nullptr;
	}
	return static_cast<IBStream*>(stream);
}

void ContainerFileSystemAdapter::closeStream(IBStream* stream)
{
	if(stream)
	{
		// closeFile() takes an FStream, so the class is checked at run time before the cast; a
		// stream of another class only ends its use.
		CmObject* object = CmObject::fromUnknown(stream);
		if(object && object->isTypeOf(FStream::kClassName, true) && archive)
			archive->closeFile(static_cast<FStream*>(object));
	}
	giveBack();
}

bool ContainerFileSystemAdapter::exists(const char8* path)
{
	if(!isSafeEntryPath(path))
		return false;
	bool found = false;
	if(acquire())
	{
		FPath entry = ContainerAdapterDetail::entryPath(path, FPath::kFile);
		found = archive->fileExists(&entry);
	}
	giveBack();
	return found;
}

void ContainerFileSystemAdapter::forEachFile(const char8* folder, const std::function<void(const char8* name)>& function)
{
	if(!archive || !archive->isOpen() || !function || !isSafeEntryPath(folder))
		return;
	FPath folderPath = ContainerAdapterDetail::entryPath(folder, FPath::kFolder);
	FFileIterator* iterator = archive->createIterator(&folderPath, false, false);
	if(!iterator)
		return;
	while(FPath* item = iterator->next())
	{
		// The name lives only for this one call; a callback that needs it later must copy it.
		std::string name = utf8Text(item->getName());
		function(name.c_str());
	}
	iterator->release();
}

} // namespace Quillmark::WQD
