#include "gui/skin/SkinScheme.h"

#include "gui/skin/SkinNodes.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

void applySkinScheme(UScheme& scheme, const FTagNode& schemeSection)
{
	if(!scheme.acceptsSkinScheme())
		return;
	for(FTagNode* child : schemeSection.getChildren())
	{
		if(child->getKind() == kSkinColor)
		{
			auto* node = static_cast<FColorNode*>(child);
			if(!node->hasColor())
				continue;
			int32 index = UScheme::findColorIndex(node->getName());
			if(index >= 0)
				scheme.setColor(index, node->getColor());
			else
				scheme.setNamedColor(node->getName(), node->getColor());
		}
		else if(child->getKind() == kSkinSize)
		{
			int32 index = UScheme::findMetricIndex(child->getName());
			if(index >= 0)
				scheme.setMetric(index, static_cast<FSizeNode*>(child)->getValue());
		}
	}
}

} // namespace Quillmark
