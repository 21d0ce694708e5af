#pragma once
// The visible children one after another in a line, left to right or top to bottom, a gap
// apart and as wide (or high) as the panel across the line. What the line is longer or
// shorter than the panel is shared out among the children in priority groups; children that
// still do not fit can be hidden, and the dividers between neighbours can be dragged.

#include "ui/layout/LayoutBase.h"

#include <map>
#include <vector>

namespace Quillmark::UI::Layout {

class Flow : public LayoutBase
{
public:
	static constexpr const char8* kTypeName = "UI::Layout::Flow";

	SizeLimits measure(const Input& input, const SizeLimits& own) override;
	Output arrange(const Input& input) override;
	bool supportsInnerResize() override { return true; }
	bool hasHandles() override { return isInnerResize() && handle; }
	DividerHit findDivider(InfoList& infos, const BoxList& boxes, Geometry::Point point) override;
	Output arrangeDragged(const Input& input, const DividerDrag& drag) override;
	// Takes the preset's direction always, and its gap, auto-hide and redistribution where
	// this layout has none.
	void applyPreset(const PresetDefaults& defaults) override;

	Geometry::Orientation dir = Geometry::kHorizontal;
	double gap = 0; // between consecutive visible children along the line
	// Projected shares free space by the preferred sizes, every other mode in equal parts.
	ResizeMode sizing = kResizeEqual;
	DimensionType autoHideMode = kDimensionNone; // along which axes children that do not fit are hidden
	bool distributeSpaceAgain = false; // lay the line out again without the hidden children

protected:
	struct PriorityEntry
	{
		double weight;
		uint32 index;
	};
	struct PriorityGroup
	{
		std::vector<PriorityEntry> entries; // in the order of the children
		double sum = 0;
	};
	// By priority, lowest first.
	using PriorityGroups = std::map<uint32, PriorityGroup>;

	int32 flowAxis() const { return dir == Geometry::kVertical ? 1 : 0; }

	// Every child at its preferred extent along the axis from 0 and at `cross` across it;
	// answers the line's length.
	static double placeLine(const Input& input, Scene& scene, int32 axis, double gap, double cross);
	void groupByPriority(const Input& input, int32 axis, PriorityGroups& groups) const;
	// Grows or shrinks the children by `remaining` along the axis, group by group, each within
	// its limits, and moves the following children along.
	static void distributeSpace(const Input& input, Scene& scene, int32 axis, PriorityGroups& groups, double remaining);
	// Whole units along the axis; the units lost by rounding go back to the first children that
	// had a fraction.
	static void roundLine(Scene& scene, int32 axis);

private:
	void layOutLine(const Input& input, Output& output, const Geometry::Rect& line, PriorityGroups& groups) const;
	bool hideWhatDoesNotFit(const Geometry::Rect& line, const PriorityGroups& groups, Scene& scene) const;
};

} // namespace Quillmark::UI::Layout
