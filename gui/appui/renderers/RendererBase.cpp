/*
 * Gives a leaf renderer its rectangle under its own part number and gathers the update masks of a
 * whole tree.
 */
#include "gui/appui/renderers/RendererBase.h"

namespace Quillmark::AppUI::Renderers {

bool RendererBase::getRect(uint8 part, Rect& out) const
{
	if(part == getPart())
	{
		out = rect;
		return true;
	}
	out = Rect();
	return false;
}

bool RendererBase::setRect(uint8 part, const Rect& given)
{
	if(part != getPart())
		return false;
	rect = given;
	return true;
}

uint16 collectUpdateMask(const IRenderer& renderer)
{
	// A mask of 0x01 above a child with 0x40 gives 0x41; null children are skipped.
	uint16 mask = renderer.getUpdateMask();
	if(const IRenderer::Children* children = renderer.getChildren())
		for(IRenderer* child : *children)
			if(child)
				mask |= collectUpdateMask(*child);
	return mask;
}

} // namespace Quillmark::AppUI::Renderers
