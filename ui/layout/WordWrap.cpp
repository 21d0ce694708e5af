#include "ui/layout/WordWrap.h"

#include "ui/layout/LayoutArithmetic.h"
#include "ui/layout/SizeLimitOps.h"

#include <cmath>

namespace Quillmark::UI::Layout {

SizeLimits WordWrap::measure(const Input& input, const SizeLimits& own)
{
	SizeLimits result = measureLine(input, 0, own, &minimumAlong, wrapGap.x);
	// A line can always be broken down to one child, and every line is as high as the tallest.
	double widest = 0;
	double tallest = 0;
	uint32 count = input.infos ? input.infos->count() : 0;
	for(uint32 i = 0; i < count; i++)
	{
		const Info& info = *input.infos->at(i);
		if(info.visible || info.reserved)
			widest = std::max(widest, info.minSize.width);
		if(info.visible)
			tallest = std::max(tallest, info.size.height);
	}
	result.minSize.width = widest;
	result.size.height = tallest;
	result.minSize.height = tallest;
	result.maxSize.height = kNoMaximum;
	return result;
}

Output WordWrap::arrange(const Input& input)
{
	Output output;
	if(!input.infos)
		return output;
	uint32 count = input.infos->count();
	output.scene.appendCopies(count, SceneItem{});
	Geometry::Rect line = panelForDomain(input.domain, input);
	restoreAutoHidden(*input.infos);
	double lineHeight = 0;
	for(uint32 i = 0; i < count; i++)
	{
		const Info& info = *input.infos->at(i);
		if(info.visible)
			lineHeight = std::max(lineHeight, info.size.height);
	}

	double total = placeLine(input, output.scene, 0, wrapGap.x, lineHeight);
	int32 axis = flowAxis();
	PriorityGroups groups;
	groupByPriority(input, axis, groups);
	double remaining = along(line.size, axis) - total;
	if(std::fabs(remaining) > 1e-7)
	{
		distributeSpace(input, output.scene, axis, groups, remaining);
		roundLine(output.scene, axis);
	}
	applyAnchorFit(input, output.scene, fit, anchor);
	validateScene(input, output);
	if(line.size.width > 0)
		breakLines(line, lineHeight, output.scene);
	validateScene(input, output);
	return output;
}

void WordWrap::breakLines(const Geometry::Rect& line, double lineHeight, Scene& scene) const
{
	DimensionType own = dir == Geometry::kVertical ? kDimensionVertical : kDimensionHorizontal;
	bool hide = autoHideMode == kDimensionBoth || autoHideMode == own;
	double right = line.origin.x + line.size.width + 0.05;
	double bottom = line.origin.y + line.size.height;
	double step = lineHeight + wrapGap.y;
	size_t count = scene.count();
	size_t first = 0; // where the current line starts
	double shift = 0;
	for(;;)
	{
		// The breaking child and all after it move to the start of the next line.
		if(shift < 0)
			for(size_t k = first; k < count; k++)
			{
				Geometry::Rect& bounds = scene[k].bounds;
				if(!hide)
				{
					bounds.origin.x += shift;
					bounds.origin.y += step;
					continue;
				}
				double y = bounds.origin.y + step;
				if(bounds.size.height + y > bottom)
				{
					scene[k].visible = false;
					scene[k].clipped = true;
					bounds.origin = {0, 0};
				}
				else
				{
					bounds.origin.x += shift;
					bounds.origin.y = y;
				}
			}
		if(first >= count)
			return;
		// Each pass starts at the child that broke the line before, so every child breaks at
		// most once and the passes end.
		bool lineStart = true;
		bool broke = false;
		for(size_t k = first; k < count; k++)
		{
			const SceneItem& item = scene[k];
			if(!item.visible)
				continue;
			shift = item.bounds.origin.x;
			if(!lineStart && right < item.bounds.origin.x + item.bounds.size.width)
			{
				shift = -shift;
				first = k;
				broke = true;
				break;
			}
			lineStart = false;
		}
		if(!broke)
			return;
	}
}

} // namespace Quillmark::UI::Layout
