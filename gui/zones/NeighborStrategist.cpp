/*
 * Counts references by hand for a placement strategy and finds a child index by walking a parent
 * item's children in order. The factory hands it out with one reference already counted.
 */
#include "gui/zones/NeighborStrategist.h"

#include "base/ClassFactory.h"
#include "gui/customsettings/CustomSettingsItem.h"

namespace Quillmark::ZoneComponents {

namespace {

FUnknown* createNeighborStrategist()
{
	return static_cast<INeighborStrategy*>(new NeighborStrategist);
}

const MetaClass neighborStrategistRecord(nullptr, &createNeighborStrategist, &INeighborStrategy::iid, nullptr);

} // namespace

tresult NeighborStrategist::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	// Both bases lead to FUnknown, so one side is fixed for that id and the same object answers
	// with the same pointer each time.
	if(iid == FUnknown::iid || iid == IStrategist::iid)
		*obj = static_cast<IStrategist*>(this);
	else if(iid == INeighborStrategy::iid)
		*obj = static_cast<INeighborStrategy*>(this);
	else
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	addRef();
	return ResultOk;
}

uint32 NeighborStrategist::release()
{
	// The result of this single atomic decrement decides, so just one releasing thread can see
	// zero.
	int32 now = --references;
	if(now == 0)
		delete this;
	return uint32(now);
}

int32 NeighborStrategist::computeIndex(CustomSettings::Item* parent)
{
	const int32 count = parent ? parent->countChildren() : 0;
	int32 index = mode == kAtEnd ? count : 0;
	int32 before = 0;
	for(; before < count; before++)
	{
		CustomSettings::Item* child = parent->getChild(before);
		if(child && child->getID() == neighbor)
			break;
	}
	index += before;
	return mode == kBefore ? index - 1 : index;
}

} // namespace Quillmark::ZoneComponents
