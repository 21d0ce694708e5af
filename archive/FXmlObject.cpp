#include "archive/FXmlObject.h"

#include "archive/FAttributes.h"
#include "archive/IAttributeErrorHook.h"
#include "base/CmHashTable.h"

#include <atomic>

namespace Quillmark {

namespace {

std::atomic<IAttributeErrorHook*> gErrorHook{nullptr};

} // namespace

IAttributeErrorHook* setAttributeErrorHook(IAttributeErrorHook* hook)
{
	return gErrorHook.exchange(hook);
}

void restoreAttributeErrorHook(IAttributeErrorHook* previous)
{
	gErrorHook.store(previous);
}

void reportAttributeError(int32 code, const char8* text)
{
	if(IAttributeErrorHook* hook = gErrorHook.load())
		hook->onError(code, text);
}

// FXmlObject

bool FXmlObject::isEqual(const CmObject* other) const
{
	return other && other->isTypeOf(FXmlObject::kClassName, true) && static_cast<const FXmlObject*>(other)->id == id;
}

int32 FXmlObject::compare(const CmObject* other) const
{
	if(!other || !other->isTypeOf(FXmlObject::kClassName, true))
		return CmObject::compare(other);
	return static_cast<int32>(static_cast<uint32>(id) - static_cast<uint32>(static_cast<const FXmlObject*>(other)->id));
}

uint32 FXmlObject::hash(uint32 size) const
{
	return size ? static_cast<uint32>((id / 16) % size) : 0;
}

uint32 FXmlObject::hashInTable(CmObject* object, uint32 bucketCount)
{
	if(bucketCount == 0)
		return 0;
	if(object && object->isTypeOf(FXmlObject::kClassName, true))
		return static_cast<FXmlObject*>(object)->hash(bucketCount);
	return static_cast<uint32>((reinterpret_cast<std::uintptr_t>(object) / 16) % bucketCount);
}

CmHashTable* FXmlObject::newInstanceTable()
{
	auto* table = new CmHashTable(50);
	table->setOwnership(CmContainer::kShared);
	table->setHashFunction(hashInTable);
	return table;
}

uint64 FXmlObject::idOf(const CmObject* object)
{
	if(object && object->isTypeOf(FXmlObject::kClassName, true))
		return static_cast<const FXmlObject*>(object)->id;
	return static_cast<uint64>(reinterpret_cast<std::uintptr_t>(object));
}

// FXmlInstance

FXmlInstance::FXmlInstance(uint64 id, const ConstString& className, FAttributes* attributes)
: FXmlObject(id), attributes(attributes), className(className)
{
}

FXmlInstance::FXmlInstance(const FXmlInstance& other)
: FXmlObject(other), object(other.object), attributes(other.attributes), className(other.className)
{
	if(object)
		object->addRef();
	if(attributes)
		attributes->addRef();
}

FXmlInstance::~FXmlInstance()
{
	if(object)
		object->release();
	if(attributes)
		attributes->release();
}

CmObject* FXmlInstance::getObject()
{
	if(object || !attributes)
		return object;
	// Let go of the state first: an object whose state refers back to itself then finds the
	// object (or nothing) instead of starting over.
	FAttributes* state = attributes;
	attributes = nullptr;
	if(className.length() > 0)
	{
		const char8* name = className.text8();
		CmObject* made = nullptr;
		if(ClassFactory* factory = ClassFactory::instance())
		{
			if(FUnknown* unknown = factory->createInstance(name))
			{
				made = CmObject::fromUnknown(unknown);
				if(made)
					made->addRef();
				unknown->release();
			}
		}
		if(made)
		{
			object = made;
			if(!made->readAttributes(*state))
			{
				object = nullptr;
				made->release();
			}
		}
		else
			reportAttributeError(-98, name);
	}
	state->release();
	return object;
}

bool FXmlInstance::isClass(const char8* name) const
{
	return name && className.compare(ConstString(name)) == 0;
}

// FXmlReference

FXmlReference::FXmlReference(uint64 id, FXmlInstance* target) : FXmlObject(id)
{
	link(target);
}

FXmlReference::FXmlReference(const FXmlReference& other) : FXmlObject(other)
{
	link(other.target);
}

FXmlReference::~FXmlReference()
{
	if(target)
		target->release();
}

void FXmlReference::link(FXmlInstance* instance)
{
	if(instance == target)
		return;
	if(instance)
		instance->addRef();
	if(target)
		target->release();
	target = instance;
}

} // namespace Quillmark
