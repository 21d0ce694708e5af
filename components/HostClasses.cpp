#include "components/HostClasses.h"

#include "base/FDynLibrary.h"
#include "base/UpdateHandler.h"
#include "files/IPath.h"

#include <algorithm>
#include <cstdlib>

namespace Quillmark {

SW_DEFINE_CLASS(UHostList, CmObject)

namespace {

// The framework object behind an interface, when it is a live CmObject.
CmObject* frameworkObject(FUnknown* object)
{
	return static_cast<CmObject*>(objectCast(object, CmObject::kClassName));
}

// The identity pointer of an object; null when it does not answer.
FUnknown* identityOf(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(FUnknown::iid, &face) != ResultOk || !face)
		return nullptr;
	static_cast<FUnknown*>(face)->release();
	return static_cast<FUnknown*>(face);
}

FUnknown* makeComparer()
{
	return &UComparer::instance();
}

FUnknown* makeList()
{
	return static_cast<IList*>(new UHostList);
}

FUnknown* makeAllocator()
{
	return &FMemoryAllocatorImp::instance();
}

FUnknown* makeDynamicLibrary()
{
	return static_cast<IDynamicLibrary*>(new FDynLibHostClass);
}

FUnknown* makeUpdateHandler()
{
	UpdateHandler* handler = UpdateHandler::instance(true);
	if(!handler)
		return nullptr;
	handler->addRef();
	return static_cast<IUpdateHandler*>(handler);
}

const FUID kComparerId = IComparer::iid;
const FUID kListId = IList::iid;
const FUID kAllocatorId = IMemoryAllocator::iid;
const FUID kDynamicLibraryId = IDynamicLibrary::iid;
const FUID kUpdateHandlerId = kUpdateHandlerClassId;

MetaClass gComparerClass(nullptr, makeComparer, &kComparerId);
MetaClass gListClass(nullptr, makeList, &kListId);
MetaClass gAllocatorClass(nullptr, makeAllocator, &kAllocatorId);
MetaClass gDynamicLibraryClass(nullptr, makeDynamicLibrary, &kDynamicLibraryId);
MetaClass gUpdateHandlerClass(nullptr, makeUpdateHandler, &kUpdateHandlerId);

} // namespace

// UComparer

UComparer& UComparer::instance()
{
	static UComparer comparer;
	return comparer;
}

tresult UComparer::queryInterface(const FUID& iid, void** obj)
{
	if(iid == FUnknown::iid || iid == IComparer::iid)
	{
		*obj = static_cast<IComparer*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

tresult UComparer::equals(FUnknown* a, FUnknown* b)
{
	CmObject* first = frameworkObject(a);
	CmObject* second = frameworkObject(b);
	if(first && second)
		return first == second ? ResultOk : ResultFalse;
	return identityOf(a) == identityOf(b) ? ResultOk : ResultFalse;
}

tresult UComparer::compare(FUnknown* a, FUnknown* b, int32* result)
{
	CmObject* first = frameworkObject(a);
	CmObject* second = frameworkObject(b);
	if(!result || !first || !second)
		return ResultInvalidArgument;
	*result = first->compare(second);
	return ResultOk;
}

// FMemoryAllocatorImp

FMemoryAllocatorImp& FMemoryAllocatorImp::instance()
{
	static FMemoryAllocatorImp allocator;
	return allocator;
}

tresult FMemoryAllocatorImp::queryInterface(const FUID& iid, void** obj)
{
	if(iid == FUnknown::iid || iid == IMemoryAllocator::iid)
	{
		*obj = static_cast<IMemoryAllocator*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

void* FMemoryAllocatorImp::allocate(uint32 size)
{
	return std::malloc(size);
}

void* FMemoryAllocatorImp::reallocate(void* block, uint32 size)
{
	return std::realloc(block, size);
}

void FMemoryAllocatorImp::free(void* block)
{
	std::free(block);
}

// UHostList

UHostList::UHostList(const UHostList& other) : CmObject(other)
{
	for(FUnknown* element : other.elements)
		append(element);
}

UHostList::~UHostList()
{
	for(FUnknown* element : elements)
		element->release();
}

tresult UHostList::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IList)
	return CmObject::queryInterface(iid, obj);
}

FUnknown* UHostList::getAt(int32 index)
{
	if(index < 0 || size_t(index) >= elements.size())
		return nullptr;
	return elements[size_t(index)];
}

void UHostList::append(FUnknown* object)
{
	if(!object)
		return;
	object->addRef();
	elements.push_back(object);
}

void UHostList::remove(FUnknown* object)
{
	auto it = std::find(elements.begin(), elements.end(), object);
	if(it == elements.end())
		return;
	elements.erase(it);
	object->release();
}

int32 UHostList::compare(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return 1;
	auto* list = const_cast<UHostList*>(static_cast<const UHostList*>(other));
	for(size_t i = 0; i < elements.size(); i++)
	{
		FUnknown* a = elements[i];
		FUnknown* b = list->getAt(int32(i));
		if(!a)
			return -1;
		if(!b)
			return 1;
		CmObject* first = frameworkObject(a);
		CmObject* second = frameworkObject(b);
		if(!second)
			return first ? 1 : -1;
		if(!first)
			return -1;
		if(int32 result = first->compare(second))
			return result;
	}
	return 0;
}

// FDynLibHostClass

FDynLibHostClass::~FDynLibHostClass()
{
	if(library)
		library->release();
}

tresult FDynLibHostClass::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IDynamicLibrary)
	return CmObject::queryInterface(iid, obj);
}

tresult FDynLibHostClass::load(IPath2* path)
{
	if(library)
		return 4;
	if(!path)
		return ResultFalse;
	// Paths longer than the buffer are not provided for.
	char16 text[1028] = {};
	if(path->getPath(text) != ResultOk)
		return ResultFalse;
	text[1027] = 0;
	auto* made = new FDynLibrary(text, false);
	if(!made->isLoaded())
	{
		made->release();
		return ResultFalse;
	}
	library = made;
	return ResultOk;
}

void* FDynLibHostClass::getHandle()
{
	return library ? library->getPlatformHandle() : nullptr;
}

void* FDynLibHostClass::getProcAddress(const char8* name)
{
	return library ? library->getProcAddress(name) : nullptr;
}

// Host classes

tresult FHostClasses::createInstance(const FUID& classId, void** obj)
{
	ClassFactory* factory = ClassFactory::instance(true);
	FUnknown* made = factory ? factory->createByCID(classId) : nullptr;
	if(obj)
		*obj = made;
	return made ? ResultOk : ResultFalse;
}

IHostClasses* LocalHostClasses::create()
{
	return static_cast<IHostClasses*>(new LocalHostClasses);
}

tresult LocalHostClasses::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IHostClasses)
	return FObject::queryInterface(iid, obj);
}

} // namespace Quillmark
