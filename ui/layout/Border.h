#pragma once
// Up to five children around a centre: north and south along the top and bottom, west and
// east on the sides, the centre in the middle. The sides keep their preferred extent and the
// centre takes the rest; the dividers between neighbours can be dragged.

#include "ui/layout/LayoutBase.h"

namespace Quillmark::UI::Layout {

class Border : public LayoutBase
{
public:
	static constexpr const char8* kTypeName = "UI::Layout::Border";

	Border() = default;
	Border(double gapX, double gapY, Geometry::Orientation fill) : gap{gapX, gapY}, fill(fill) {}

	SizeLimits measure(const Input& input, const SizeLimits& own) override;
	Output arrange(const Input& input) override;
	bool supportsInnerResize() override { return true; }
	DividerHit findDivider(InfoList& infos, const BoxList& boxes, Geometry::Point point) override;
	Output arrangeDragged(const Input& input, const DividerDrag& drag) override;

	Geometry::Point gap; // between neighbours along x and y
	// Horizontal: north and south span the full width; vertical: west and east the full height.
	Geometry::Orientation fill = Geometry::kHorizontal;
};

} // namespace Quillmark::UI::Layout
