/*
 * Turns a node's kSkinItem children into plain records, in a list created at the first match, and
 * searches them by name.
 */
#include "gui/skin/UTagList.h"

#include "gui/skin/SkinNodes.h"

namespace Quillmark {

UTagList* UTagList::fromNode(const FTagNode& node)
{
	UTagList* list = nullptr;
	for(FTagNode* child : node.getChildren())
	{
		if(!child->isKind(kSkinItem))
			continue;
		auto* item = static_cast<FTagItemNode*>(child);
		if(!list)
			list = new UTagList;
		list->items.add(Item{item->getName(), item->getTitle().getUtf16(), item->getData()});
	}
	return list;
}

int32 UTagList::indexOf(const char8* name)
{
	// Equality looks at the name alone, so title and data stay empty here.
	return items.indexOf(Item{name ? name : "", {}, {}});
}

int32 UTagList::countNamed(const char8* name)
{
	return items.countMatches(Item{name ? name : "", {}, {}});
}

} // namespace Quillmark
