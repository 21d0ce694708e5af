/*
 * Turns a resource name into a path below a bundle's resource folder and answers with the size and
 * a read stream. The counted component interface asks the registered manager: one of the class
 * defined here can search a given bundle, while a different manager gets the name alone.
 * Constructing a ResourceManager also registers the component class. The stream's reference
 * travels with the result until a caller takes it.
 */
#include "files/ResourceManager.h"

#include "base/ClassFactory.h"
#include "base/ConstString.h"
#include "core/System.h"
#include "files/ReadOnlyFileStream.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLibrary.h"
#include "platform/host/HostText.h"

#include <mutex>

namespace Quillmark {

namespace {

FUnknown* createBundledResourceManager()
{
	return static_cast<IBundledResourceManager*>(new BundledResourceManager);
}

void registerBundledResourceManager()
{
	// Several managers may be constructed, but the class is entered once; the static entry lives
	// until the process ends.
	static std::once_flag once;
	std::call_once(once, [] {
		static MetaClass entry(nullptr, createBundledResourceManager, &IBundledResourceManager::iid);
	});
}

std::string toUtf8(const char16* units, size_t length)
{
	std::string out;
	if(units)
		Host::encodeText(Host::kTextEncodingUTF8, units, length, out, true);
	return out;
}

} // namespace

bool openBundleResource(Resource::OpenResult& result, const std::string& name, Host::Bundle* bundle)
{
	if(!bundle)
		bundle = System::getMainBundle();
	if(!bundle || name.empty())
		return false;
	// A name must stay inside the bundle's resources.
	if(name.front() == '/' || name == ".." || name.rfind("../", 0) == 0 || name.find("/../") != std::string::npos ||
	   (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0))
		return false;
	std::string path = bundle->path() + "/Rodarids/Resources/" + name;
	// Found means the item exists; one that cannot be opened still reports its size, with no stream.
	int64 size = Host::fileSize(path.c_str());
	if(size < 0)
		return false;
	// The result may come in holding a stream from earlier use; that reference is dropped before
	// the slot is overwritten.
	if(result.object)
		result.object->release();
	result.value = int32(size);
	result.object = static_cast<IBStream*>(ReadOnlyFileStream::open(path));
	return true;
}

ResourceManager::ResourceManager()
{
	registerBundledResourceManager();
}

Resource::OpenResult ResourceManager::open(const char16* name, int32 option)
{
	if(!name)
		return {};
	return open(toUtf8(name, strlen16(name)), nullptr);
}

Resource::OpenResult ResourceManager::open(const std::string& name, Host::Bundle* bundle)
{
	Resource::OpenResult result;
	if(name.empty())
		return result;
	if(!openBundleResource(result, name, bundle))
	{
		if(result.object)
			result.object->release();
		return {};
	}
	return result;
}

tresult BundledResourceManager::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid || iid == IBundledResourceManager::iid)
	{
		addRef();
		*obj = static_cast<IBundledResourceManager*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 BundledResourceManager::addRef()
{
	return uint32(refCount.fetch_add(1) + 1);
}

uint32 BundledResourceManager::release()
{
	int32 count = refCount.fetch_sub(1) - 1;
	if(count == 0)
	{
		// Moves the count far from zero, so that a paired addRef and release during destruction
		// cannot reach zero and delete again.
		refCount = -1000;
		delete this;
	}
	return uint32(count);
}

tresult BundledResourceManager::getResource(Host::Bundle* bundle, const char16* name, int32 length,
                                            IBStream** stream, int32* size)
{
	if(!bundle || !name || length == 0)
		return ResultInvalidArgument;
	size_t units = length < 0 ? strlen16(name) : size_t(length);
	std::string utf8 = toUtf8(name, units);
	Resource::OpenResult result;
	Resource::IManager* manager = Resource::getManager();
	if(auto* ours = dynamic_cast<ResourceManager*>(manager))
		result = ours->open(utf8, bundle);
	else if(manager)
	{
		// With an explicit length the name need not be terminated, so it is copied into a string
		// that is.
		std::u16string text(name, units);
		result = manager->open(text.c_str(), 0);
	}
	// An empty file has value 0 but can still carry a stream, which must be released before
	// answering as for a missing one.
	if(result.value == 0)
	{
		if(result.object)
			result.object->release();
		return ResultFalse;
	}
	// A successful queryInterface brings a reference of its own, so the result's reference is
	// dropped in either case.
	IBStream* found = nullptr;
	if(result.object && result.object->queryInterface(IBStream::iid, reinterpret_cast<void**>(&found)) == ResultOk)
		result.object->release();
	else if(result.object)
		result.object->release();
	if(stream)
		*stream = found;
	else if(found)
		found->release();
	if(size)
		*size = result.value;
	return ResultOk;
}

} // namespace Quillmark
