/*
 * Finds the direct children of a tag node that are of kind kSkinProperty and carry an exact name,
 * counts them or returns the index-th one's data, and reads a boolean on top of that lookup.
 */
#include "gui/skin/UPropertyCollection.h"

#include <cstring>

namespace Quillmark {

int32 UPropertyCollection::countProperties(const FTagNode& node, const char8* name)
{
	int32 count = 0;
	for(FTagNode* child : node.getChildren())
		if(child->isKind(kSkinProperty) && name && std::strcmp(child->getName(), name) == 0)
			count++;
	return count;
}

const char8* UPropertyCollection::getPropertyValue(const FTagNode& node, const char8* name, int32 index)
{
	int32 count = 0;
	for(FTagNode* child : node.getChildren())
		if(child->isKind(kSkinProperty) && name && std::strcmp(child->getName(), name) == 0)
		{
			// The index runs from 0 over the matching children only; a negative one finds nothing.
			if(count == index)
				return child->getData();
			count++;
		}
	return nullptr;
}

bool UPropertyCollection::getPropertyBool(const char8* name, int32 index, bool defaultValue) const
{
	const char8* value = getPropertyValue(name, index);
	return value ? parseSkinBool(value) : defaultValue;
}

} // namespace Quillmark
