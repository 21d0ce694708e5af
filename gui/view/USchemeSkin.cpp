// How a scheme takes the scheme section of a skin and writes itself back into one.

#include "gui/skin/SkinNodes.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

// Goes through the children once in their order, so of two readable entries with the same name the
// later one counts. The answer is false only when the scheme refuses skin schemes; unknown names
// and kinds are passed over.
bool UScheme::applySkinScheme(const FTagNode& schemeNode)
{
	if(!acceptsSkinScheme())
		return false;
	for(FTagNode* child : schemeNode.getChildren())
	{
		switch(child->getKind())
		{
		case kSkinFont:
			if(int32 role = findFontIndex(child->getName()); role >= 0)
			{
				// If neither readFont nor readFontDefaults gives a font, the role keeps the one it
				// had.
				auto* node = static_cast<FFontNode*>(child);
				GTK::Font font;
				if(node->readFont(font) || node->readFontDefaults(font))
					fonts[role] = font;
			}
			break;
		case kSkinSize:
			if(int32 index = findMetricIndex(child->getName()); index >= 0)
				setMetric(index, static_cast<FSizeNode*>(child)->getValue());
			break;
		case kSkinColor:
		{
			// A colour text that does not parse changes nothing.
			auto* node = static_cast<FColorNode*>(child);
			if(!node->hasColor())
				break;
			// A name outside the fixed table is kept as a named colour, whereas unknown fonts and
			// sizes are dropped.
			if(int32 index = findColorIndex(node->getName()); index >= 0)
				setColor(index, node->getColor());
			else
				setNamedColor(node->getName(), node->getColor());
			break;
		}
		default:
			break;
		}
	}
	return true;
}

// Writes the fixed table only, not the named colours, though replace removes every colour child
// first. Without replace the new entries come last and so count when read back.
void UScheme::writeColorsToSkin(FTagNode& node, bool replace) const
{
	if(replace)
		node.removeChildrenOfKind(kSkinColor);
	for(int32 index = 0; index < kColorCount; index++)
	{
		auto* color = new FColorNode(getColorName(index));
		color->setColor(getColorEntry(index).getColor());
		node.addChild(color);
	}
}

void UScheme::writeMetricsToSkin(FTagNode& node, bool replace) const
{
	if(replace)
		node.removeChildrenOfKind(kSkinSize);
	for(int32 index = 0; index < kMetricCount; index++)
	{
		auto* size = new FSizeNode(getMetricName(index));
		size->setValue(getMetric(index));
		node.addChild(size);
	}
}

void UScheme::writeFontsToSkin(FTagNode& node, bool replace) const
{
	if(replace)
		node.removeChildrenOfKind(kSkinFont);
	for(int32 role = 0; role < kFontCount; role++)
	{
		auto* font = new FFontNode(getFontName(role));
		font->setFont(GTK::Font(getFont(role)));
		node.addChild(font);
	}
}

} // namespace Quillmark
