/*
 * Keeps mask rectangles in the order added, with one rectangle around them all that is rebuilt
 * after each change so that lookups can reject early.
 */
#include "gui/zones/MaskPlane.h"

#include <algorithm>

namespace Quillmark::ZoneViews {

void MaskPlane::addMask(FUnknown* maskView)
{
	Rect rect;
	if(!getMaskRect(maskView, rect))
		return;
	masks.push_back({maskView, rect});
	recomputeBounds();
}

void MaskPlane::updateMask(FUnknown* maskView)
{
	Mask* mask = findMask(maskView);
	if(!mask)
		return;
	Rect rect;
	// When no rectangle can be had, the mask keeps its last one.
	if(getMaskRect(maskView, rect))
		mask->rect = rect;
	recomputeBounds();
}

void MaskPlane::removeMask(FUnknown* maskView)
{
	auto it = std::find_if(masks.begin(), masks.end(), [maskView](const Mask& mask) { return mask.view == maskView; });
	if(it == masks.end())
		return;
	masks.erase(it);
	recomputeBounds();
}

bool MaskPlane::hasMask(FUnknown* maskView)
{
	return findMask(maskView) != nullptr;
}

FUnknown* MaskPlane::findMaskAt(const Rect& rect) const
{
	// The bounds can only rule out: masks spanning 0 to 10 and 20 to 30 give 0 to 30, yet 12 to 18
	// lies in neither, so the loop decides.
	if(masks.empty() || !maskBounds.rectInside(rect))
		return nullptr;
	for(const Mask& mask : masks)
		if(mask.rect.rectInside(rect))
			return mask.view;
	return nullptr;
}

MaskPlane::Mask* MaskPlane::findMask(FUnknown* maskView)
{
	for(Mask& mask : masks)
		if(mask.view == maskView)
			return &mask;
	return nullptr;
}

void MaskPlane::recomputeBounds()
{
	maskBounds = Rect(2147483647, 2147483647, -2147483647, -2147483647);
	for(const Mask& mask : masks)
		maskBounds.unite(mask.rect);
}

} // namespace Quillmark::ZoneViews
