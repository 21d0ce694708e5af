/*
 * Pairs archived objects with the references to them. An instance keeps an identifier, a class
 * name and a saved state, and turns the state into a live object at the first getObject. The
 * linker records which object each reference was read in and joins references to instances
 * afterwards. A reference counts its target unless that would close a ring of owners; then the
 * link is weak, and the instance clears it when it is destroyed.
 */
#include "archive/FXmlObject.h"

#include "archive/FAttributes.h"
#include "archive/IAttributeErrorHook.h"
#include "base/CmHashTable.h"

#include <atomic>
#include <unordered_map>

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
	// A reference and an instance with the same id are equal, which is how linkAll finds an
	// instance by its reference.
	return other && other->isTypeOf(FXmlObject::kClassName, true) && static_cast<const FXmlObject*>(other)->id == id;
}

int32 FXmlObject::compare(const CmObject* other) const
{
	if(!other || !other->isTypeOf(FXmlObject::kClassName, true))
		return CmObject::compare(other);
	return static_cast<int32>(static_cast<uint32>(id) - static_cast<uint32>(static_cast<const FXmlObject*>(other)->id));
}

// Divided by 16 because ids may be addresses (see idOf), whose low bits hardly vary. With size 50,
// id 4816 gives 301 % 50 = 1.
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

// For an object that is not from an archive the address serves as id, unique only while the object
// exists; null gives 0.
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

// The copy shares object and state; back links stay with the original and are not taken along.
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
	// Weak links hold no count, so they are cleared here; otherwise they would point at freed
	// memory.
	for(FXmlReference* reference : weakReferences)
	{
		reference->target = nullptr;
		reference->weak = false;
	}
	if(object)
		object->release();
	if(attributes)
		attributes->release();
}

// Creates the object at the first call and returns it without an extra reference. After a failure
// both object and state are gone, so later calls return null.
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
				// The count is taken before unknown is released, which might otherwise destroy the
				// object.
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

// A state not yet turned into an object is handed out as it is; otherwise the live object writes a
// new tree. The result carries one reference for the caller, and className is set only on success.
FAttributes* FXmlInstance::archivedState(CmObject* object, String& className)
{
	FXmlInstance* instance = nullptr;
	if(object && object->isTypeOf(FXmlInstance::kClassName, true))
		instance = static_cast<FXmlInstance*>(object);
	if(instance && instance->getAttributes())
	{
		className = instance->getClassName();
		FAttributes* state = instance->getAttributes();
		state->addRef();
		return state;
	}
	CmObject* source = instance ? instance->peekObject() : object;
	if(!source)
		return nullptr;
	auto* state = new FAttributes;
	if(!source->writeAttributes(*state))
	{
		state->release();
		return nullptr;
	}
	const MetaClass* metaClass = source->getMetaClass();
	className.assign(metaClass && metaClass->className ? metaClass->className : source->isA());
	return state;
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
	// A copy of a back link stays a back link: it may be kept inside the instance's own state.
	if(other.weak)
		linkWeakly(other.target);
	else
		link(other.target);
}

FXmlReference::~FXmlReference()
{
	unlink();
}

void FXmlReference::unlink()
{
	FXmlInstance* old = target;
	target = nullptr;
	if(!old)
		return;
	if(weak)
	{
		auto& list = old->weakReferences;
		for(auto it = list.begin(); it != list.end(); ++it)
			if(*it == this)
			{
				list.erase(it);
				break;
			}
		weak = false;
	}
	else
		old->release();
}

void FXmlReference::link(FXmlInstance* instance)
{
	if(instance == target && !weak)
		return;
	// Counted first: releasing the old target could otherwise destroy the new one, if the old one
	// held it.
	if(instance)
		instance->addRef();
	unlink();
	target = instance;
}

void FXmlReference::linkWeakly(FXmlInstance* instance)
{
	if(instance == target && weak)
		return;
	// Going from a counted to a weak link gives up the count, so something else must hold the
	// instance; during linkAll the table does.
	unlink();
	if(!instance)
		return;
	target = instance;
	weak = true;
	instance->weakReferences.push_back(this);
}

// FXmlObjectLinker

FXmlObjectLinker::~FXmlObjectLinker()
{
	for(Link& link : links)
		link.reference->release();
}

void FXmlObjectLinker::beginInstance()
{
	// Nodes are named by index, because the vector moves them as it grows.
	auto index = static_cast<int32>(nodes.size());
	nodes.emplace_back();
	if(!open.empty())
		nodes[static_cast<size_t>(open.back())].children.push_back(index);
	open.push_back(index);
}

void FXmlObjectLinker::endInstance(FXmlInstance* instance)
{
	if(open.empty())
		return;
	nodes[static_cast<size_t>(open.back())].instance = instance;
	open.pop_back();
}

void FXmlObjectLinker::addReference(FXmlReference* reference)
{
	if(!reference)
		return;
	reference->addRef();
	// -1 marks a reference outside any object, such as a root's; it can close no ring.
	int32 owner = open.empty() ? -1 : open.back();
	if(owner >= 0)
		nodes[static_cast<size_t>(owner)].references.push_back(static_cast<int32>(links.size()));
	links.push_back({reference, owner});
}

// Walks children and counted links with a stack of its own; seen stops it on rings. A node reaches
// itself, so an object's reference to itself becomes weak.
bool FXmlObjectLinker::reaches(int32 from, int32 goal) const
{
	std::vector<bool> seen(nodes.size(), false);
	std::vector<int32> pending{from};
	while(!pending.empty())
	{
		int32 node = pending.back();
		pending.pop_back();
		if(node < 0 || seen[static_cast<size_t>(node)])
			continue;
		if(node == goal)
			return true;
		seen[static_cast<size_t>(node)] = true;
		const Node& current = nodes[static_cast<size_t>(node)];
		pending.insert(pending.end(), current.children.begin(), current.children.end());
		for(int32 index : current.references)
			pending.push_back(links[static_cast<size_t>(index)].targetNode);
	}
	return false;
}

void FXmlObjectLinker::linkAll(CmHashTable& instances)
{
	std::unordered_map<FXmlInstance*, int32> nodeOf;
	for(size_t i = 0; i < nodes.size(); i++)
		if(nodes[i].instance)
			nodeOf.emplace(nodes[i].instance, static_cast<int32>(i));
	for(Link& link : links)
	{
		auto* instance = static_cast<FXmlInstance*>(instances.find(link.reference));
		if(!instance || !instance->isTypeOf(FXmlInstance::kClassName, true))
			continue;
		auto found = nodeOf.find(instance);
		int32 targetNode = found == nodeOf.end() ? -1 : found->second;
		// Example: A refers to B and B to A. A's link finds no way from B back to A yet and is
		// counted; B's link then finds the way from A to B and becomes weak.
		if(link.owner >= 0 && targetNode >= 0 && reaches(targetNode, link.owner))
			link.reference->linkWeakly(instance);
		else
		{
			link.reference->link(instance);
			// Only counted links make a path along which an instance holds another.
			link.targetNode = targetNode;
		}
	}
}

} // namespace Quillmark
