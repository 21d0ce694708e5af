/*
 * Gives each child the whole panel and marks just the one at index item visible; measuring merges
 * that child's limits into the container's own.
 */
#include "ui/layout/Card.h"

#include "ui/layout/LayoutArithmetic.h"
#include "ui/layout/SizeLimitOps.h"

namespace Quillmark::UI::Layout {

SizeLimits Card::measure(const Input& input, const SizeLimits& own)
{
	// Stays the result when item is past the end or its entry is null.
	SizeLimits result = own;
	// The shown card counts whether or not it is visible.
	if(input.infos && item < input.infos->count())
		if(const Info* shown = input.infos->at(item))
		{
			result = merge(result, *shown);
			clamp(result);
		}
	return limitsForDomain(input.domain, result);
}

Output Card::arrange(const Input& input)
{
	Geometry::Rect panel = panelForDomain(input.domain, input);
	Output output;
	uint32 count = input.infos ? input.infos->count() : 0;
	if(count == 0)
		return output;
	output.scene.appendCopies(count, SceneItem{});
	for(uint32 i = 0; i < count; i++)
	{
		output.scene[i].bounds = panel;
		// With item 5 and three children, none is marked visible.
		output.scene[i].visible = i == item;
	}
	applyAnchorFit(input, output.scene, fit, anchor);
	validateScene(input, output);
	return output;
}

} // namespace Quillmark::UI::Layout
