/*
 * Makes index strategists for the class factory and hands out their two interfaces under one
 * shared reference count.
 */
#include "gui/zones/IndexStrategist.h"

#include "base/ClassFactory.h"

namespace Quillmark::ZoneComponents {

namespace {

FUnknown* createIndexStrategist()
{
	return static_cast<IIndexStrategy*>(new IndexStrategist);
}

const MetaClass indexStrategistRecord(nullptr, &createIndexStrategist, &IIndexStrategy::iid, nullptr);

} // namespace

tresult IndexStrategist::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	// FUnknown is a base of both interfaces, so one branch is chosen for every identity query.
	if(iid == FUnknown::iid || iid == IStrategist::iid)
		*obj = static_cast<IStrategist*>(this);
	else if(iid == IIndexStrategy::iid)
		*obj = static_cast<IIndexStrategy*>(this);
	else
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	addRef();
	return ResultOk;
}

uint32 IndexStrategist::release()
{
	// Kept in a local because the members are gone after the delete.
	int32 now = --references;
	if(now == 0)
		delete this;
	return uint32(now);
}

} // namespace Quillmark::ZoneComponents
