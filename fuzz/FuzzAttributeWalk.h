#pragma once
// The walk the attribute-reader fuzz targets make over what was read: every value asked for in
// every way, every object made and every list taken apart, to some depth.

#include "archive/FAttributes.h"
#include "base/CmObject.h"

namespace Quillmark {
namespace Fuzz {

// When a path is given it is looked up on every level walked as well.
inline void walkAttributes(FAttributes& tree, int32 depth = 0, const char8* path = nullptr)
{
	if(depth > 8)
		return;
	for(int32 i = 0; i < tree.getAttributeCount(); i++)
	{
		const char8* name = tree.getAttributeName(i);
		int64 number = 0;
		tree.getInt64(name, number);
		tree.getString16(name);
		tree.getBinarySize(name);
		tree.countListItems(name);
		if(CmObject* object = tree.getObject(name))
			object->release();
		if(FAttributes* inner = tree.getAttributes(name))
			walkAttributes(*inner, depth + 1, path);
		while(FAttributes* sub = tree.nextFromSubList(name))
		{
			walkAttributes(*sub, depth + 1, path);
			sub->release();
		}
		while(CmObject* object = tree.nextFromObjectList(name))
			object->release();
	}
	tree.rewindAllLists();
	if(path)
	{
		FVariant value;
		tree.findValue(path, value);
	}
}

} // namespace Fuzz
} // namespace Quillmark
