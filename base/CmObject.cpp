/*
 * Supplies the defaults of the object base: an interface is resolved to its CmObject, change
 * notices are forwarded typed, and addresses decide order and hash bucket.
 */
#include "base/CmObject.h"

#include <cstdint>

namespace Quillmark {

MetaClass CmObject::classRecord(CmObject::kClassName, newInstanceOf<CmObject>);

CmObject* CmObject::fromUnknown(FUnknown* object)
{
	if(!object)
		return nullptr;
	void* found = nullptr;
	if(object->queryInterface(FObject::getFUnknownID(), &found) != ResultOk || !found)
		return nullptr;
	FObject* fobject = static_cast<FObject*>(static_cast<IDependent*>(found));
	// The query's reference is given back at once; the caller's keeps the object alive.
	if(static_cast<int32>(fobject->release()) <= 0)
		return nullptr;
	// The downcast below is unchecked, so the type test must come first.
	if(!fobject->isTypeOf(kClassName, true))
		return nullptr;
	return static_cast<CmObject*>(fobject);
}

void CmObject::update(FUnknown* changed, int32 message)
{
	if(!changed)
		return;
	if(CmObject* object = fromUnknown(changed))
		update(object, message);
}

int32 CmObject::compare(const CmObject* other) const
{
	auto self = reinterpret_cast<std::uintptr_t>(this);
	auto that = reinterpret_cast<std::uintptr_t>(other);
	if(self == that)
		return 0;
	// Addresses are compared, not subtracted: a difference may not fit int32.
	return self > that ? 1 : -1;
}

uint32 CmObject::hash(uint32 size) const
{
	if(size == 0)
		return 0;
	// Address 4656 with size 10 gives 291 % 10, bucket 1.
	return static_cast<uint32>((reinterpret_cast<std::uintptr_t>(this) / 16) % size);
}

} // namespace Quillmark
