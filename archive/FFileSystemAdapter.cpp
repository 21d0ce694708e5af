/*
 * Lets plug-in components present archive files as file systems. FFileSystemAdapter::createForPath
 * looks through the registered components for one whose file type matches, opens the archive
 * through the native file system and gives that stream to the plug-in's file system. The adapter's
 * calls first test the capabilities gathered at construction, then forward to the plug-in. Plug-in
 * streams come back wrapped in an FPluginStreamProxy, which holds a reference on the adapter and
 * reports its opening and closing to it. Each wrapper adds its own reference to what it wraps, so
 * the code that made the object still has to drop its own.
 */
#include "archive/FFileSystemAdapter.h"

#include "components/FComponentRegistry.h"
#include "components/StandardPluginContext.h"
#include "files/FFileType.h"
#include "files/FNFileSystem.h"
#include "files/FPath.h"

#include <climits>

namespace Quillmark {

namespace {

constexpr int32 kModeReadWriteOpen = 15;
constexpr int32 kModeReadOpen = 5;

IPath2* pathOf(FPath* path)
{
	return path ? path->asIPath() : nullptr;
}

// The pointer returned carries the reference that queryInterface added, so the caller has to
// release it. Null covers both a null object and an unsupported interface.
template <class Interface>
Interface* queryOf(FUnknown* object)
{
	void* result = nullptr;
	if(!object || object->queryInterface(Interface::iid, &result) != ResultOk)
		return nullptr;
	return static_cast<Interface*>(result);
}

FFileType fileTypeOf(const VirtualFileTypeDescriptor& descriptor)
{
	// One element longer than the descriptor's field and zeroed: a field filled to its last
	// character, with no terminator of its own, still gives a terminated string.
	char8 extension[sizeof descriptor.extension + 1] = {};
	char8 name[sizeof descriptor.name + 1] = {};
	for(size_t i = 0; i < sizeof descriptor.extension && descriptor.extension[i]; i++)
		extension[i] = descriptor.extension[i];
	for(size_t i = 0; i < sizeof descriptor.name && descriptor.name[i]; i++)
		name[i] = descriptor.name[i];
	String extensionText(extension);
	extensionText.toWideString();
	extensionText.toLower();
	String nameText(name);
	nameText.toWideString();
	return FFileType(nameText.text16(), descriptor.macType, extensionText.text16());
}

} // namespace

// FFileSystemAdapter -------------------------------------------------------------------------

FFileSystemAdapter* FFileSystemAdapter::createForPath(FPath* archivePath)
{
	if(!archivePath || !archivePath->getFileType().isSet())
		return nullptr;
	FComponentRegistry* registry = FComponentRegistry::instance();
	FNFileSystem* native = FNFileSystem::instance();
	if(!registry || !native)
		return nullptr;
	const FFileType& wanted = archivePath->getFileType();
	int32 count = registry->countClasses(kCategory);
	for(int32 index = 0; index < count; index++)
	{
		// A missing description or a component that cannot be created only skips this index; the
		// search goes on.
		FComponentDescription* description = registry->getDescription(kCategory, index);
		FUnknown* component = description ? registry->createByClassID(description->getClassID(), false) : nullptr;
		if(!component)
			continue;
		auto* factory = queryOf<IVirtualFileSystemFactory>(component);
		if(!factory)
		{
			component->release();
			continue;
		}
		VirtualFileTypeDescriptor descriptor = {};
		if(factory->getFileType(&descriptor) != ResultOk || !fileTypeOf(descriptor).matches(wanted))
		{
			factory->release();
			component->release();
			continue;
		}
		// The first matching plug-in decides, whatever happens next.
		FFileSystemAdapter* adapter = nullptr;
		// From here a failure gives null instead of trying the next plug-in: a failed initialize,
		// a file that won't open or a refused createFileSystem all end the search.
		if(factory->initialize(StandardPluginContext::getInterfaceContainer()) == ResultOk)
		{
			bool writable = factory->hasCapability("CanWrite") == ResultOk;
			FStream* stream = native->openFile(archivePath, writable ? kModeReadWriteOpen : kModeReadOpen, nullptr);
			// An archive that can't be opened for writing, such as one on a read-only volume, is
			// tried again for reading. The cleared flag then makes the constructor drop kCanWrite,
			// although the plug-in itself claims CanWrite.
			if(!stream && writable)
			{
				writable = false;
				stream = native->openFile(archivePath, kModeReadOpen, nullptr);
			}
			if(stream)
			{
				if(IVirtualFileSystem* fileSystem = factory->createFileSystem(static_cast<IBStream*>(stream)))
				{
					// The constructor adds references of its own, so the local ones are dropped
					// right after: the stream goes from one reference to two and back to one, now
					// held by the adapter.
					adapter = new FFileSystemAdapter(fileSystem, component, stream, writable);
					fileSystem->release();
					stream->release();
				}
				else
					native->closeFile(stream);
			}
		}
		factory->release();
		component->release();
		return adapter;
	}
	return nullptr;
}

FFileSystemAdapter::FFileSystemAdapter(IVirtualFileSystem* fileSystem, FUnknown* component, FStream* archiveStream,
                                       bool writable)
: fileSystem(fileSystem), component(component), archiveStream(archiveStream)
{
	if(fileSystem)
		fileSystem->addRef();
	if(component)
		component->addRef();
	if(archiveStream)
		archiveStream->addRef();
	if(auto* factory = queryOf<IVirtualFileSystemFactory>(component))
	{
		if(factory->hasCapability("CanRead") == ResultOk)
			capabilities |= kCanRead;
		if(factory->hasCapability("CanWrite") == ResultOk)
			capabilities |= kCanWrite;
		if(factory->hasCapability("CanIterate") == ResultOk)
			capabilities |= kCanIterate;
		factory->release();
	}
	// What the plug-in can do is limited by how the archive was really opened.
	if(!writable)
		capabilities &= ~kCanWrite;
}

FFileSystemAdapter::~FFileSystemAdapter()
{
	// The file system goes first because it was built over the archive stream, and the component
	// that made it goes last. Nothing here terminates the component; that is left to unmount.
	if(fileSystem)
		fileSystem->release();
	if(archiveStream)
	{
		if(FNFileSystem* native = FNFileSystem::instance())
			native->closeFile(archiveStream);
		else
			archiveStream->release();
	}
	if(component)
		component->release();
}

// Takes over the caller's reference: the proxy adds its own, then the caller's is released, so the
// plug-in stream lives exactly as long as the proxies holding it.
FStream* FFileSystemAdapter::wrapStream(IBStream* stream)
{
	if(!stream)
		return nullptr;
	auto* proxy = new FPluginStreamProxy(stream, this);
	stream->release();
	return proxy;
}

FStream* FFileSystemAdapter::createFile(FPath* path, int32 mode, int32* error)
{
	if(!(capabilities & kCanWrite) || !fileSystem)
		return nullptr;
	// Only the low four bits of the mode reach the plug-in: 0x15 becomes 5.
	IBStream* stream = nullptr;
	if(fileSystem->create(pathOf(path), mode & 0x0F, &stream) != ResultOk)
	{
		// A plug-in may fail and still have set the stream; releasing it here avoids a leak.
		if(stream)
			stream->release();
		return nullptr;
	}
	return wrapStream(stream);
}

FStream* FFileSystemAdapter::openFile(FPath* path, int32 mode, int32* error)
{
	if(!(capabilities & kCanRead) || !fileSystem)
		return nullptr;
	IBStream* stream = nullptr;
	if(fileSystem->openRead(pathOf(path), mode & 0x0F, &stream) != ResultOk)
	{
		if(stream)
			stream->release();
		return nullptr;
	}
	return wrapStream(stream);
}

bool FFileSystemAdapter::closeFile(FStream* stream)
{
	// Dropping the last reference destroys the proxy, and its destructor tells the adapter that
	// the stream is closed.
	if(stream)
		stream->release();
	return true;
}

bool FFileSystemAdapter::deleteFile(FPath* path)
{
	return (capabilities & kCanWrite) && fileSystem && fileSystem->deleteItem(pathOf(path)) == ResultOk;
}

bool FFileSystemAdapter::fileExists(FPath* path)
{
	if(!(capabilities & kCanRead) || !fileSystem)
		return false;
	tresult state = fileSystem->getItemState(pathOf(path), 0);
	// Any state other than these two, error codes included, counts as not existing.
	return state == 0 || state == 3;
}

bool FFileSystemAdapter::rename(FPath* path, const char16* newName)
{
	return (capabilities & kCanWrite) && fileSystem && fileSystem->rename(pathOf(path), newName) == ResultOk;
}

bool FFileSystemAdapter::move(FPath* source, FPath* target, bool updateSource)
{
	return (capabilities & kCanWrite) && fileSystem &&
	       fileSystem->move(pathOf(source), pathOf(target), updateSource) == ResultOk;
}

bool FFileSystemAdapter::createFolder(FPath* path)
{
	return (capabilities & kCanWrite) && fileSystem && fileSystem->createFolder(pathOf(path)) == ResultOk;
}

int64 FFileSystemAdapter::getFileSize(FPath* path)
{
	// -1 means the plug-in was not asked at all; a plug-in call that fails gives 0, the same as an
	// empty file.
	if(!(capabilities & kCanRead) || !fileSystem)
		return -1;
	int64 size = 0;
	return fileSystem->getFileSize(pathOf(path), &size) == ResultOk ? size : 0;
}

FFileIterator* FFileSystemAdapter::createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes)
{
	if(!(capabilities & kCanIterate) || !fileSystem)
		return nullptr;
	IVirtualFileIterator* iterator = fileSystem->createIterator(resolveAliases, pathOf(folder));
	if(!iterator)
		return nullptr;
	auto* adapter = new FFileSysIteratorAdapter(iterator);
	iterator->release();
	return adapter;
}

void FFileSystemAdapter::unmount()
{
	// A component without the lifecycle interface is left as it is. The adapter keeps its
	// reference on the component until destruction.
	if(auto* lifecycle = queryOf<IPluginLifecycle>(component))
	{
		lifecycle->terminate();
		lifecycle->release();
	}
}

// FFileSysIteratorAdapter --------------------------------------------------------------------

FFileSysIteratorAdapter::FFileSysIteratorAdapter(IVirtualFileIterator* iterator) : iterator(iterator)
{
	if(iterator)
		iterator->addRef();
}

FFileSysIteratorAdapter::~FFileSysIteratorAdapter()
{
	if(currentItem)
		currentItem->release();
	if(iterator)
		iterator->release();
}

// The path returned is borrowed: the adapter releases it on the following next or reset, so a
// caller that keeps it longer needs its own reference. Each step fills a new FPath, so a path kept
// that way is not overwritten.
FPath* FFileSysIteratorAdapter::next()
{
	if(!iterator)
		return nullptr;
	auto* item = new FPath;
	if(iterator->next(item->asIPath()) != ResultOk)
	{
		item->release();
		if(currentItem)
			currentItem->release();
		currentItem = nullptr;
		return nullptr;
	}
	if(currentItem)
		currentItem->release();
	currentItem = item;
	return currentItem;
}

void FFileSysIteratorAdapter::reset()
{
	if(currentItem)
		currentItem->release();
	currentItem = nullptr;
	if(!iterator)
		return;
	iterator->reset();
	// Steps onto the first item at once. With items a and b, currentItem is a after a reset, and
	// the following call of next returns b.
	next();
}

// IStreamProxy -------------------------------------------------------------------------------

IStreamProxy::IStreamProxy(IBStream* stream) : held(stream)
{
	if(held)
		held->addRef();
}

// The copy shares the same underlying stream, and with it the position: a seek through one moves
// the other.
IStreamProxy::IStreamProxy(const IStreamProxy& other) : FStream(other), held(other.held)
{
	if(held)
		held->addRef();
}

IStreamProxy::~IStreamProxy()
{
	if(held)
		held->release();
}

tresult IStreamProxy::queryInterface(const FUID& iid, void** obj)
{
	// The proxy's own interfaces win. Others come straight from the held stream, so calls through
	// them bypass the proxy.
	if(FStream::queryInterface(iid, obj) == ResultOk)
		return ResultOk;
	if(!held)
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	return held->queryInterface(iid, obj);
}

int64 IStreamProxy::readRaw(void* buffer, int64 size)
{
	if(!held)
		return -1;
	// Stays -1 when the plug-in sets no count, which is how a failure shows, as the result code is
	// not looked at.
	int32 count = -1;
	// The plug-in interface counts in 32 bits, so larger requests are cut: asked for 3000000000
	// bytes, it reads at most 2147483647. Callers have to go by the count returned.
	held->read(buffer, size > INT32_MAX ? INT32_MAX : static_cast<int32>(size), &count);
	return count;
}

int64 IStreamProxy::writeRaw(const void* buffer, int64 size)
{
	if(!held)
		return -1;
	int32 count = -1;
	held->write(buffer, size > INT32_MAX ? INT32_MAX : static_cast<int32>(size), &count);
	return count;
}

int64 IStreamProxy::seek(int64 pos, int32 mode)
{
	if(!held)
		return -1;
	int64 result = -1;
	// Any mode other than kSeekEnd and kSeekCur is taken as kSeekSet.
	held->seek(pos, mode == kSeekEnd || mode == kSeekCur ? mode : kSeekSet, &result);
	return result;
}

int64 IStreamProxy::tell()
{
	if(!held)
		return -1;
	int64 position = -1;
	held->tell(&position);
	return position;
}

// FPluginStreamProxy -------------------------------------------------------------------------

FPluginStreamProxy::FPluginStreamProxy(IBStream* stream, FRemovableFileSystem* adapter)
: IStreamProxy(stream), adapter(adapter)
{
	if(adapter)
	{
		adapter->addRef();
		adapter->streamOpened();
	}
}

FPluginStreamProxy::FPluginStreamProxy(const FPluginStreamProxy& other) : IStreamProxy(other), adapter(other.adapter)
{
	// A copy counts as an open stream of its own, since its destructor will report a close too;
	// without this the adapter's count would fall too low.
	if(adapter)
	{
		adapter->addRef();
		adapter->streamOpened();
	}
}

FPluginStreamProxy::~FPluginStreamProxy()
{
	if(adapter)
	{
		// Reported before the release, which may drop the last reference and destroy the adapter.
		adapter->streamClosed();
		adapter->release();
	}
}

} // namespace Quillmark
