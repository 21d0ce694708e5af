/*
 * Offers a sorted attribute list through the IAttributeList and IAttributeList2 interfaces.
 * Setters pass to the list, while getters look the attribute up by name and let its cell convert
 * the value. Binary data and objects travel as CmObject values: bytes are kept in a CmBuffer,
 * foreign interfaces in a wrapper. Pointers that the getters hand out carry no added reference, so
 * they depend on the attribute staying unchanged in the list.
 */
#include "base/CmBuffer.h"
#include "base/CmOrderedArray.h"
#include "base/CmUID.h"
#include "base/FAttributeValue.h"

namespace Quillmark {

// In the initializers, list means the parameter, so ownsList records whether the caller passed
// null. A list passed in stays the caller's and must outlive this object.
FAttributeListImp::FAttributeListImp(FSortedAttributeList* list) : list(list), ownsList(list == nullptr)
{
	if(!this->list)
		this->list = new FSortedAttributeList;
}

FAttributeListImp::~FAttributeListImp()
{
	if(ownsList)
		delete list;
}

tresult FAttributeListImp::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IAttributeList::iid || iid == IAttributeList2::iid)
	{
		// Both ids get the IAttributeList2 base, because the caller will use the untyped result as
		// that interface and not as a CmObject.
		addRef();
		*obj = static_cast<IAttributeList2*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

bool FAttributeListImp::setInt(const char8* name, int64 value)
{
	return list->setInt(name, value);
}

int64 FAttributeListImp::getInt(const char8* name)
{
	FStringIDAttribute* attribute = list->find(name);
	return attribute ? attribute->getInt() : 0;
}

bool FAttributeListImp::getInt(const char8* name, int64& value)
{
	FStringIDAttribute* attribute = list->find(name);
	if(!attribute)
		return false;
	// True says only that the name exists: a text that holds no number still yields true with
	// value 0.
	value = attribute->getInt();
	return true;
}

bool FAttributeListImp::setFloat(const char8* name, double value)
{
	return list->setFloat(name, value);
}

double FAttributeListImp::getFloat(const char8* name)
{
	FStringIDAttribute* attribute = list->find(name);
	return attribute ? attribute->getFloat() : 0;
}

bool FAttributeListImp::getFloat(const char8* name, double& value)
{
	FStringIDAttribute* attribute = list->find(name);
	if(!attribute)
		return false;
	value = attribute->getFloat();
	return true;
}

bool FAttributeListImp::setString(const char8* name, const char16* text)
{
	return list->setString16(name, text, false);
}

const char16* FAttributeListImp::getString(const char8* name)
{
	FStringIDAttribute* attribute = list->find(name);
	return attribute ? attribute->getString16() : nullptr;
}

bool FAttributeListImp::hasAttribute(const char8* name)
{
	return list->find(name) != nullptr;
}

bool FAttributeListImp::removeAttribute(const char8* name)
{
	return list->remove(name);
}

bool FAttributeListImp::isEmpty()
{
	CmOrderedArray* container = list->getContainer();
	return !container || container->isEmpty();
}

int32 FAttributeListImp::copyTo(IAttributeList* target)
{
	// makeContainer creates the container when there is none, so the loop and the count need no
	// null check.
	CmOrderedArray* container = list->makeContainer();
	for(int32 i = 0; i < container->count(); i++)
	{
		auto* attribute = static_cast<FStringIDAttribute*>(container->at(i));
		switch(attribute->type())
		{
			case FAttributeValue::kText:
				target->setString(attribute->getKey(), attribute->getString16());
				break;
			case FAttributeValue::kFloat:
				target->setFloat(attribute->getKey(), attribute->getFloat());
				break;
			case FAttributeValue::kInteger:
				target->setInt(attribute->getKey(), attribute->getInt());
				break;
			// Objects, interfaces and raw pointers are passed over but still count in the returned
			// total.
			default:
				break;
		}
	}
	return container->count();
}

CmObject* FAttributeListImp::resolvedObject(const char8* name)
{
	FStringIDAttribute* attribute = list->find(name);
	if(!attribute)
		return nullptr;
	if(attribute->type() == FAttributeValue::kObject)
		return attribute->getObject();
	if(attribute->type() == FAttributeValue::kInterface)
		return objectCast<CmObject>(attribute->getUnknown());
	return nullptr;
}

bool FAttributeListImp::setBinary(const char8* name, const void* data, int32 size)
{
	if(!data || !name || size <= 0)
		return false;
	CmBuffer* buffer = new CmBuffer(data, uint32(size));
	// Ownership 1 makes the list adopt the new buffer, so it is not released here.
	list->setObject(name, buffer, 1);
	return true;
}

bool FAttributeListImp::getBinary(const char8* name, void*& data, int32& size)
{
	if(!name)
		return false;
	CmObject* object = resolvedObject(name);
	if(!object || !object->isTypeOf(CmBuffer::kClassName, true))
		return false;
	CmBuffer* buffer = static_cast<CmBuffer*>(object);
	data = buffer->data();
	size = int32(buffer->getFill());
	return true;
}

const void* FAttributeListImp::getBinaryData(const char8* name, uint32 minimumSize)
{
	CmObject* object = resolvedObject(name);
	if(!object || !object->isTypeOf(CmBuffer::kClassName, true))
		return nullptr;
	CmBuffer* buffer = static_cast<CmBuffer*>(object);
	// With 8 bytes stored, a minimum of 8 gives the pointer and a minimum of 9 gives null.
	return buffer->getFill() >= minimumSize ? buffer->data() : nullptr;
}

bool FAttributeListImp::setObject(const char8* name, FUnknown* object)
{
	if(!object)
	{
		list->setObject(name, nullptr, 0);
		return true;
	}
	if(CmObject* framework = objectCast<CmObject>(object))
	{
		// Ownership 0 adds no reference: the object must stay alive for as long as the list holds
		// it.
		list->setObject(name, framework, 0);
		return true;
	}
	// A foreign interface is kept in a wrapper that the list adopts; the caller's reference
	// passes to the wrapper.
	CmDelegatingUnknown* wrapper = new CmDelegatingUnknown(object);
	object->release();
	list->setObject(name, wrapper, 1);
	return true;
}

FUnknown* FAttributeListImp::getObject(const char8* name)
{
	FStringIDAttribute* attribute = list->find(name);
	if(!attribute)
		return nullptr;
	if(attribute->type() == FAttributeValue::kObject)
	{
		CmObject* object = attribute->getObject();
		// An interface that setObject wrapped comes back as its wrapper, since that is the
		// CmObject stored under the name.
		return object && object->isTypeOf(CmObject::kClassName, true) ? object : nullptr;
	}
	if(attribute->type() == FAttributeValue::kInterface)
		return objectCast<CmObject>(attribute->getUnknown());
	return nullptr;
}

} // namespace Quillmark
