/*
 * Places children in one line and settles the difference between its length and the panel's.
 * arrange works through layOutLine: placeLine sets preferred sizes, groupByPriority weighs the
 * children, and if space is left over or lacking, distributeSpace resizes them and roundLine makes
 * the sizes whole. hideWhatDoesNotFit then removes children from that scene using the same groups,
 * and a second layOutLine may share out the freed room. Infos hold wishes and limits, the scene
 * holds results, and both use the same indices. Dragging adjusts the output of a full arrange.
 */
#include "ui/layout/Flow.h"

#include "ui/layout/LayoutArithmetic.h"
#include "ui/layout/SizeLimitOps.h"

#include <cmath>

namespace Quillmark::UI::Layout {

namespace FlowDetail {

// Amounts and weights at or below it count as nothing left to share.
constexpr double kShareTolerance = 1e-7;

// A child whose mapping forbids shrinking is measured at its preferred size along the flow.
double flowItemMinimum(const Info& info, int32 axis)
{
	const FlowMapping* mapping = mappingAs<FlowMapping>(info.mapping.get());
	// With a preferred size of 80, a minimum of 20 and a shrinkFactor of 0 the answer is 80. A
	// child without a flow mapping answers 20.
	if(mapping && std::fabs(mapping->shrinkFactor) <= kEpsilon)
		return along(info.size, axis);
	return along(info.minSize, axis);
}

} // namespace FlowDetail

SizeLimits Flow::measure(const Input& input, const SizeLimits& own)
{
	SizeLimits result = measureLine(input, flowAxis(), own, &FlowDetail::flowItemMinimum, gap);
	applyAutoHideLimits(autoHideMode, own, result);
	return result;
}

double Flow::placeLine(const Input& input, Scene& scene, int32 axis, double gap, double cross)
{
	int32 across = 1 - axis;
	double position = 0;
	bool visibleBefore = false;
	uint32 count = uint32(scene.count());
	for(uint32 i = 0; i < count; i++)
	{
		const Info& info = *input.infos->at(i);
		SceneItem& item = scene[i];
		item.visible = info.visible;
		double start = visibleBefore && info.visible ? position + gap : position;
		along(item.bounds.origin, axis) = start;
		along(item.bounds.origin, across) = 0;
		along(item.bounds.size, axis) = along(info.size, axis);
		along(item.bounds.size, across) = cross;
		if(info.visible)
		{
			position = start + along(info.size, axis);
			visibleBefore = true;
		}
	}
	return position;
}

void Flow::groupByPriority(const Input& input, int32 axis, PriorityGroups& groups) const
{
	uint32 count = input.infos->count();
	for(uint32 i = 0; i < count; i++)
	{
		const Info& info = *input.infos->at(i);
		const FlowMapping* mapping = mappingAs<FlowMapping>(info.mapping.get());
		// A sizingPriority of 0 means the same as having no mapping: the default priority.
		uint32 priority = mapping && mapping->sizingPriority != 0 ? mapping->sizingPriority : FlowMapping::kDefaultPriority;
		// Hidden children stay in their group with weight 0, so they take no share. In projected
		// mode a child of preferred size 0 also has weight 0 and therefore never grows.
		double weight = !info.visible ? 0 : sizing == kResizeProjected ? along(info.size, axis) : 1;
		PriorityGroup& group = groups[priority];
		group.entries.push_back({weight, i});
		group.sum += weight;
	}
}

// Each group takes as much as its limits allow before the next one sees what is left. The weights
// in groups are used up on the way, so the groups serve for one call only.
void Flow::distributeSpace(const Input& input, Scene& scene, int32 axis, PriorityGroups& groups, double remaining)
{
	using FlowDetail::kShareTolerance;
	std::vector<double> shifts(scene.count(), 0.0);
	for(auto& [priority, group] : groups)
	{
		double f = group.sum;
		// Repeats because a child stopped at its limit leaves space for the others. With 30 to
		// share between two equal children, the first having room for only 10, the first pass
		// gives 10 and 10, and the second gives the last 10 to the second child.
		while(std::fabs(remaining) > kShareTolerance && std::fabs(f) > kShareTolerance)
		{
			// Children that cannot take part any more leave the group.
			for(PriorityEntry& entry : group.entries)
			{
				if(std::fabs(entry.weight) <= kShareTolerance || std::fabs(f) <= kShareTolerance)
					continue;
				const SceneItem& item = scene[entry.index];
				const Info& info = *input.infos->at(entry.index);
				double size = along(item.bounds.size, axis);
				if(!item.visible || (remaining > 0 && size == along(info.maxSize, axis)) ||
				   (remaining < 0 && size == along(info.minSize, axis)))
				{
					f -= entry.weight;
					entry.weight = 0;
				}
			}
			for(PriorityEntry& entry : group.entries)
			{
				double weight = entry.weight;
				if(std::fabs(weight) <= kShareTolerance)
					continue;
				const Info& info = *input.infos->at(entry.index);
				double& size = along(scene[entry.index].bounds.size, axis);
				double share = 0;
				if(std::fabs(f) > kShareTolerance)
				{
					// Both remaining and f shrink as the pass goes on, which keeps the shares
					// even: 30 for two equal children gives 30 * 1 / 2 = 15, then 15 * 1 / 1 = 15.
					share = remaining * weight / f;
					f -= weight;
					// A share beyond a limit stops there and gives its weight back for this pass.
					if(size + share > along(info.maxSize, axis))
					{
						share = along(info.maxSize, axis) - size;
						entry.weight = 0;
						f += weight;
					}
					else if(size + share < along(info.minSize, axis))
					{
						share = along(info.minSize, axis) - size;
						entry.weight = 0;
						f += weight;
					}
				}
				size += share;
				shifts[entry.index] += share;
				remaining -= share;
			}
			f = 0;
			for(const PriorityEntry& entry : group.entries)
				f += entry.weight;
		}
	}
	// Each child moves by the sum of the size changes before it: if the first grows by 10 and the
	// second by 20, the second moves by 10 and the third by 30.
	double shift = 0;
	for(size_t i = 0; i < scene.count(); i++)
	{
		along(scene[i].bounds.origin, axis) += shift;
		shift += shifts[i];
	}
}

// Three children of 33.333 in a line of 100 are first cut to 33 each at 0, 33 and 66, with
// fractions adding up to 1. The second pass gives that unit to the first child, so the sizes
// become 34, 33, 33 at 0, 34 and 67.
void Flow::roundLine(Scene& scene, int32 axis)
{
	std::vector<uint8> rounded(scene.count(), 0);
	double fractions = 0;
	for(size_t i = 0; i < scene.count(); i++)
	{
		Geometry::Rect& bounds = scene[i].bounds;
		// Takes off what rounding has already removed before this child, so that the cut sizes
		// leave no cracks between neighbours.
		double position = along(bounds.origin, axis) - fractions;
		double whole = std::floor(position);
		double fraction = position - whole;
		if(fraction > 0 && fraction < 1e-7)
			fraction = 0;
		else if(fraction > 0.9999999)
		{
			whole = std::ceil(position);
			fraction = 0;
		}
		along(bounds.origin, axis) = whole;

		double size = along(bounds.size, axis);
		double wholeSize = std::floor(size);
		double sizeFraction = size - wholeSize;
		if(sizeFraction > 0 && sizeFraction < 0.05)
			sizeFraction = 0;
		else if(sizeFraction > 0.95)
		{
			wholeSize = std::ceil(size);
			sizeFraction = 0;
		}
		along(bounds.size, axis) = wholeSize;
		rounded[i] = sizeFraction > 0 ? 1 : 0;
		fractions += fraction + sizeFraction;
	}
	double left = fractions;
	double extra = 0;
	for(size_t i = 0; i < scene.count(); i++)
	{
		Geometry::Rect& bounds = scene[i].bounds;
		along(bounds.origin, axis) += extra;
		if(left >= 0.05 && rounded[i])
		{
			along(bounds.size, axis) += 1;
			left -= 1;
			extra += 1;
		}
	}
}

void Flow::layOutLine(const Input& input, Output& output, const Geometry::Rect& line, PriorityGroups& groups) const
{
	int32 axis = flowAxis();
	double total = placeLine(input, output.scene, axis, gap, along(line.size, 1 - axis));
	// Entries would otherwise double on the second layout, and the old weights have been used up
	// by distributeSpace.
	groups.clear();
	groupByPriority(input, axis, groups);
	double remaining = along(line.size, axis) - total;
	// A line that already fits skips rounding too, so fractional preferred sizes stay as they are.
	if(std::fabs(remaining) > FlowDetail::kShareTolerance)
	{
		distributeSpace(input, output.scene, axis, groups, remaining);
		roundLine(output.scene, axis);
	}
	applyAnchorFit(input, output.scene, fit, anchor);
	validateScene(input, output);
}

bool Flow::hideWhatDoesNotFit(const Geometry::Rect& line, const PriorityGroups& groups, Scene& scene) const
{
	int32 axis = flowAxis();
	DimensionType own = axis == 0 ? kDimensionHorizontal : kDimensionVertical;
	DimensionType cross = axis == 0 ? kDimensionVertical : kDimensionHorizontal;
	if(autoHideMode == cross)
		return autoHide(cross, line, scene);
	if(autoHideMode != own && autoHideMode != kDimensionBoth)
		return false;

	// Highest priority number first, and within a group the child added last.
	std::vector<uint32> order;
	// Groups 1 with children 0 and 2, and 2 with child 1, are collected as 0, 2, 1 and reversed to
	// 1, 2, 0.
	for(const auto& [priority, group] : groups)
		for(const PriorityEntry& entry : group.entries)
			order.push_back(entry.index);
	std::reverse(order.begin(), order.end());

	auto lastVisible = [&]() -> int64 {
		for(size_t i = scene.count(); i-- > 0;)
			if(scene[i].visible)
				return int64(i);
		return -1;
	};
	auto endOf = [&](const SceneItem& item) { return along(item.bounds.origin, axis) + along(item.bounds.size, axis); };
	double lineEnd = along(line.origin, axis) + along(line.size, axis);
	bool hidden = false;
	size_t next = 0;
	while(next < order.size() && !scene[order[next]].visible)
		next++;
	int64 last = lastVisible();
	// Hides one child at a time and stops as soon as the last visible one ends within the line.
	while(next < order.size() && last >= 0 && lineEnd < endOf(scene[size_t(last)]))
	{
		uint32 index = order[next];
		SceneItem& victim = scene[index];
		victim.visible = false;
		// Tells arrange which children were dropped here, as opposed to those that were hidden
		// from the start.
		victim.clipped = true;
		hidden = true;
		// The children after it close the room it leaves.
		bool shiftKnown = false;
		double shift = 0;
		for(size_t k = size_t(index) + 1; k < scene.count(); k++)
		{
			if(!scene[k].visible)
				continue;
			if(!shiftKnown)
			{
				// The distance covers the victim and its gap: a victim at 40 with its follower at
				// 65 gives 25, so the follower lands on 40 and the later ones move equally far.
				shift = along(scene[k].bounds.origin, axis) - along(victim.bounds.origin, axis);
				shiftKnown = true;
			}
			along(scene[k].bounds.origin, axis) -= shift;
		}
		while(next < order.size() && !scene[order[next]].visible)
			next++;
		last = lastVisible();
	}
	// The loop above handled only the line's own axis; the call comes first in the expression so
	// that it runs even when something is already hidden.
	if(autoHideMode == kDimensionBoth)
		hidden = autoHide(kDimensionBoth, line, scene) || hidden;
	return hidden;
}

Output Flow::arrange(const Input& input)
{
	Geometry::Rect line = panelForDomain(input.domain, input);
	Output output;
	if(!input.infos)
		return output;
	InfoList& infos = *input.infos;
	uint32 count = infos.count();
	output.scene.appendCopies(count, SceneItem{});
	restoreAutoHidden(infos);

	PriorityGroups groups;
	layOutLine(input, output, line, groups);
	if(hideWhatDoesNotFit(line, groups, output.scene) && distributeSpaceAgain)
	{
		// The hidden children make room: the others share the line once more.
		for(uint32 i = 0; i < count; i++)
			if(output.scene[i].clipped)
			{
				Info& info = *infos.at(i);
				info.reserved = true;
				// The info has to change, not just the scene, because placeLine copies visibility
				// from it and groupByPriority weighs by it. The flags must hold until the second
				// layout is done.
				info.visible = false;
			}
		layOutLine(input, output, line, groups);
		restoreAutoHidden(infos);
	}
	return output;
}

DividerHit Flow::findDivider(InfoList& infos, const BoxList& boxes, Geometry::Point point)
{
	DividerState state;
	state.fromPoint(infos, boxes, point, {gap, gap});
	state.evaluate();
	return state.hit;
}

Output Flow::arrangeDragged(const Input& input, const DividerDrag& drag)
{
	Output output = arrange(input);
	// The caller keeps the drag across events while children come and go: indices that name
	// no child leave the plain arrangement.
	if(!input.infos || drag.before >= input.infos->count() || drag.after >= input.infos->count())
		return output;
	DividerState state;
	state.fromDrag(*input.infos, drag, {gap, gap});
	state.evaluate();
	dragLine(state, output);
	return output;
}

void Flow::applyPreset(const PresetDefaults& defaults)
{
	LayoutBase::applyPreset(defaults);
	dir = defaults.direction;
	// A gap of 0 counts as not set, even if it was chosen on purpose; a gap of 4 stays.
	if(std::fabs(gap) <= kEpsilon)
		gap = defaults.gap.x;
	if(autoHideMode == kDimensionNone && defaults.autoHide != kDimensionNone)
		autoHideMode = defaults.autoHide;
	if(defaults.distributeSpace)
		distributeSpaceAgain = true;
}

} // namespace Quillmark::UI::Layout
