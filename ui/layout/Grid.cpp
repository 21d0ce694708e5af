#include "ui/layout/Grid.h"

#include "ui/layout/LayoutArithmetic.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::UI::Layout {

namespace GridDetail {

// An axis of no units (or fewer) has none: its cells stay empty instead of dividing by zero.
double unitSize(double extent, int32 units)
{
	return units > 0 ? extent / units : 0;
}

// Cuts half the gap from an edge unless it touches the panel's.
void cutGap(double& origin, double& size, double panelOrigin, double panelSize, double half)
{
	if(std::fabs(origin - panelOrigin) > 0.05)
	{
		origin += half;
		size -= half;
	}
	double touch = std::fabs(origin + size - (panelOrigin + panelSize));
	if(touch <= 0.05)
		size = std::max(size, 0.0);
	else
		size = std::max(0.0, size - half);
}

} // namespace GridDetail

Output Grid::arrange(const Input& input)
{
	using namespace GridDetail;
	Output output;
	uint32 count = input.infos ? input.infos->count() : 0;
	output.scene.appendCopies(count, SceneItem{});
	const Geometry::Rect& panel = input.panel;
	double unitWidth = unitSize(panel.size.width, dim.width);
	double unitHeight = unitSize(panel.size.height, dim.height);
	for(uint32 i = 0; i < count; i++)
	{
		const GridMapping* mapping = mappingAs<GridMapping>(input.infos->at(i)->mapping.get());
		if(!mapping)
			continue;
		const Span& span = mapping->span;
		// A negative span covers nothing.
		output.scene[i].bounds = {{span.pos.x * unitWidth, span.pos.y * unitHeight},
		                          {std::max(span.size.width, 0) * unitWidth, std::max(span.size.height, 0) * unitHeight}};
	}
	double halfX = std::round(gap.x) * 0.5;
	double halfY = std::round(gap.y) * 0.5;
	for(SceneItem& item : output.scene)
	{
		Geometry::Rect& bounds = item.bounds;
		cutGap(bounds.origin.x, bounds.size.width, panel.origin.x, panel.size.width, halfX);
		cutGap(bounds.origin.y, bounds.size.height, panel.origin.y, panel.size.height, halfY);
	}
	validateScene(input, output);
	applyAnchorFit(input, output.scene, fit, anchor);
	snapGrid(panel, output.scene);
	return output;
}

} // namespace Quillmark::UI::Layout
