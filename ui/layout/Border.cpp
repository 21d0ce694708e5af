#include "ui/layout/Border.h"

#include "ui/layout/LayoutArithmetic.h"
#include "ui/layout/SizeLimitOps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quillmark::UI::Layout {

namespace BorderDetail {

// The token extent of an empty side, and the tolerance of the axis solver.
constexpr double kToken = 0.01;

enum SlotIndex
{
	kCenterSlot = 0,
	kNorthSlot,
	kEastSlot,
	kSouthSlot,
	kWestSlot,
	kSlotCount
};

// The child that fills one position: its info and extent only while it is visible.
struct Slot
{
	const Info* info = nullptr;
	int32 item = -1;
	double extent = 0;
};

// The position of a child that can be placed, 0 for one that cannot: without a border
// mapping there is no position to put it in.
int32 positionOf(const Info& info)
{
	const BorderMapping* mapping = mappingAs<BorderMapping>(info.mapping.get());
	if(!mapping || mapping->pos < kBorderCenter || mapping->pos > kBorderWest)
		return 0;
	return mapping->pos;
}

// One side of the axis being solved.
struct Side
{
	double minimum = 0;
	double maximum = kToken;
	double extent = 0;
	bool present = false;
};

Side sideOf(const Slot& slot, int32 axis)
{
	if(!slot.info)
		return {};
	return {along(slot.info->minSize, axis), along(slot.info->maxSize, axis), slot.extent, true};
}

// x below the minimum: x becomes it and the (negative) shortfall is answered.
double limitToMinimum(double& x, double minimum)
{
	if(x + kToken < minimum)
	{
		double shortfall = x - minimum;
		x = minimum;
		return shortfall;
	}
	return 0;
}

// x above the maximum: x becomes it and the overflow is answered.
double limitToMaximum(double& x, double maximum)
{
	if(x - kToken > maximum)
	{
		double overflow = x - maximum;
		x = maximum;
		return overflow;
	}
	return 0;
}

// Solves one axis: the extents of leading side, gap, centre, gap and trailing side.
class AxisSolver
{
public:
	AxisSolver(const Side& leading, const Side& trailing, const Side& centre) : leading(leading), trailing(trailing)
	{
		Lmin = leading.minimum;
		Lmax = leading.maximum;
		Tmin = trailing.minimum;
		Tmax = trailing.maximum;
		Cmin = centre.minimum;
		Cmax = centre.maximum;
	}

	// The centre shares its extent with the other axis's sides that stand beside it.
	void shareWith(const Side& other)
	{
		if(!other.present)
			return;
		Cmin = std::max(Cmin, other.minimum);
		Cmax = std::min(Cmax, other.maximum);
	}

	std::array<double, 5> solve(double panel, double gap)
	{
		g = gap;
		L = std::max(Lmin, leading.extent);
		T = std::max(Tmin, trailing.extent);
		h = g;
		double used = 0;
		int n = 0;
		if(L > kToken)
		{
			used = g + L;
			n = 1;
		}
		if(T > kToken)
		{
			used += g + T;
			n += 1;
		}
		if(panel - used >= Cmin)
		{
			C = panel - used;
			R = 0;
		}
		else
		{
			C = Cmin;
			R = panel - used - Cmin;
		}
		if(C > Cmax)
		{
			R = C - Cmax;
			C = Cmax;
		}
		if(!noCentreSpace(n) && std::fabs(R) > kToken)
		{
			if(R < 0)
				shareDeficit();
			else
				shareExcess();
		}
		std::array<double, 5> extents{L, h, 0, 0, T};
		if(C > kToken)
		{
			extents[1] = L > kToken ? h : 0;
			extents[2] = C;
			extents[3] = T > kToken ? h : 0;
		}
		return extents;
	}

private:
	// Without room for the centre the gap takes what is left; answers true when that settles it.
	bool noCentreSpace(int n)
	{
		if(C > kToken)
			return false;
		if(n == 0)
		{
			h = 0;
			return false;
		}
		if(std::fabs(R) <= kToken)
		{
			if(n == 2)
				h = 2 * g;
			return true;
		}
		double rest = R + g;
		if(rest + kToken >= 0)
		{
			h = rest;
			R = 0;
		}
		else
		{
			h = 0;
			R = rest;
		}
		if(n == 2)
			h = g + h;
		return R == 0;
	}

	// What the sides could not give goes from the trailing side, the centre, the gap and last
	// the leading side, each down to zero.
	void takeDeficit(double r)
	{
		T += r;
		if(T + kToken >= 0)
			return;
		r = T;
		T = 0;
		C += r;
		if(C + kToken >= 0)
			return;
		r = C;
		C = 0;
		h += r;
		if(h + kToken >= 0)
			return;
		r = h;
		h = 0;
		L += r;
		if(L + kToken < 0)
			L = 0;
	}

	void shareDeficit()
	{
		double r;
		if(leading.present && trailing.present)
		{
			L += R * 0.5;
			double shortfall = limitToMinimum(L, Lmin);
			T = T + R * 0.5 + shortfall;
			if(T + kToken >= Tmin)
				return;
			r = T - Tmin;
			T = Tmin;
			if(L > Lmin)
			{
				L += r;
				double left = limitToMinimum(L, Lmin);
				if(left == 0)
					return;
				r = left;
			}
		}
		else if(leading.present)
		{
			L += R;
			if(L + kToken >= Lmin)
				return;
			r = L - Lmin;
			L = Lmin;
		}
		else if(trailing.present)
		{
			T += R;
			if(T + kToken >= Tmin)
				return;
			r = T - Tmin;
			T = Tmin;
		}
		else
			r = R;
		takeDeficit(r);
	}

	// The second sharing of an excess: both sides again, then upward through the trailing
	// side, the centre and the leading side, each up to its maximum.
	void giveExcess(double r)
	{
		double L0 = L;
		double T0 = T;
		L = L0 + r * 0.5;
		double overflow = limitToMaximum(L, Lmax);
		// A side that only now gets an extent loses the gap that was not counted for it.
		if(L0 <= kToken && L > kToken)
			L -= h;
		T = T0 + r * 0.5 + overflow;
		double q = limitToMaximum(T, Tmax);
		if(T0 <= kToken && T > kToken)
			T -= h;
		if(q <= 0)
			return;
		if(Lmax > L)
		{
			L += q;
			double left = limitToMaximum(L, Lmax);
			if(left == 0)
				return;
			q = left;
		}
		T += q;
		if(T - kToken <= Tmax)
			return;
		q = T - Tmax;
		T = Tmax;
		C += q;
		if(C - kToken <= Cmax)
			return;
		q = C - Cmax;
		C = Cmax;
		L += q;
		if(L - kToken > Lmax)
			L = Lmax;
	}

	void shareExcess()
	{
		double r;
		if(leading.present && trailing.present)
		{
			L += R * 0.5;
			double overflow = limitToMaximum(L, Lmax);
			T = T + R * 0.5 + overflow;
			if(T - kToken <= Tmax)
				return;
			r = T - Tmax;
			T = Tmax;
			if(Lmax > L)
			{
				L += r;
				double left = limitToMaximum(L, Lmax);
				if(left == 0)
					return;
				r = left;
			}
		}
		else if(leading.present)
		{
			L += R;
			if(L - kToken <= Lmax)
				return;
			r = L - Lmax;
			L = Lmax;
		}
		else if(trailing.present)
		{
			T += R;
			if(T - kToken <= Tmax)
				return;
			r = T - Tmax;
			T = Tmax;
		}
		else
			r = R;
		giveExcess(r);
	}

	Side leading;
	Side trailing;
	double Lmin, Lmax, Tmin, Tmax, Cmin, Cmax;
	double L = 0, T = 0, C = 0, R = 0, h = 0, g = 0;
};

} // namespace BorderDetail

SizeLimits Border::measure(const Input& input, const SizeLimits& own)
{
	SizeLimits centre;
	SizeLimits stack; // north and south, one above the other
	stack.maxSize.height = 0;
	SizeLimits row; // west and east, side by side
	row.maxSize.width = 0;
	int countW = 0;
	int countH = 0;
	bool stackPresent = false;
	bool rowPresent = false;
	bool centrePresent = false;
	const Geometry::Point noGap;
	uint32 count = input.infos ? input.infos->count() : 0;
	for(uint32 i = 0; i < count; i++)
	{
		const Info* info = input.infos->at(i);
		if(!info || !info->visible)
			continue;
		int32 position = BorderDetail::positionOf(*info);
		if(position == kBorderNorth || position == kBorderSouth)
		{
			if(info->minSize.height != 0)
				countH++;
			bool spaced = info->minSize.height != 0 && countH > 1;
			addHeightsWithGap(stack, *info, spaced ? gap : noGap, stack);
			mergeWidths(stack, *info, stack);
			stackPresent = true;
		}
		else if(position == kBorderWest || position == kBorderEast)
		{
			if(info->minSize.width != 0)
				countW++;
			bool spaced = info->minSize.width != 0 && countW > 1;
			addWidthsWithGap(row, *info, spaced ? gap : noGap, row);
			mergeHeights(row, *info, row);
			rowPresent = true;
		}
		else if(position == kBorderCenter)
		{
			centre = *info;
			if(info->minSize.width != 0)
				countW++;
			if(info->minSize.height != 0)
				countH++;
			if(info->minSize.width != 0 && countW >= 2)
				addGapWidth(row, gap, row);
			if(info->minSize.height != 0 && countH >= 2)
				addGapHeight(stack, gap, stack);
			centrePresent = true;
		}
	}
	if(!centrePresent)
		centre.maxSize = {0, 0};
	if(stackPresent && rowPresent)
	{
		if(fill == Geometry::kVertical)
			addWidths(stack, row, stack);
		else
			addHeights(row, stack, row);
	}
	if(rowPresent)
	{
		addWidths(centre, row, centre);
		if(!centrePresent)
			addHeights(centre, row, centre);
	}
	if(stackPresent)
	{
		addHeights(centre, stack, centre);
		if(!centrePresent)
			addWidths(centre, stack, centre);
	}
	if(stackPresent)
		mergeWidths(centre, stack, centre);
	if(rowPresent)
		mergeHeights(centre, row, centre);
	SizeLimits result = merge(centre, own);
	clamp(result);
	return limitsForDomain(input.domain, result);
}

Output Border::arrange(const Input& input)
{
	using namespace BorderDetail;
	Output output;
	uint32 count = input.infos ? input.infos->count() : 0;
	output.scene.appendCopies(count, SceneItem{});
	if(input.infos)
		restoreAutoHidden(*input.infos);

	Slot slots[kSlotCount];
	for(uint32 i = 0; i < count; i++)
	{
		const Info* info = input.infos->at(i);
		int32 position = info ? positionOf(*info) : 0;
		// A child that names no position keeps its default item.
		if(position == 0)
			continue;
		Slot& slot = slots[position - 1];
		slot.item = int32(i);
		if(info->visible)
		{
			slot.info = info;
			slot.extent = position == kBorderNorth || position == kBorderSouth ? info->size.height : info->size.width;
		}
		else
			output.scene[i].visible = false;
	}

	bool vertical = fill == Geometry::kVertical;
	auto solve = [&](int32 axis, SlotIndex leading, SlotIndex trailing, SlotIndex otherLeading, SlotIndex otherTrailing,
	                 bool fullSpan, double panel, double gapAlong) {
		AxisSolver solver(sideOf(slots[leading], axis), sideOf(slots[trailing], axis), sideOf(slots[kCenterSlot], axis));
		if(slots[kCenterSlot].info && !fullSpan)
		{
			solver.shareWith(sideOf(slots[otherLeading], axis));
			solver.shareWith(sideOf(slots[otherTrailing], axis));
		}
		std::array<double, 5> extents = solver.solve(panel, gapAlong);
		return std::vector<double>(extents.begin(), extents.end());
	};
	const Geometry::Rect& panel = input.panel;
	std::vector<double> xs = snapEdges(solve(0, kWestSlot, kEastSlot, kNorthSlot, kSouthSlot, !vertical, panel.size.width, gap.x),
	                                   panel.origin.x, panel.origin.x + panel.size.width);
	std::vector<double> ys = snapEdges(solve(1, kNorthSlot, kSouthSlot, kWestSlot, kEastSlot, vertical, panel.size.height, gap.y),
	                                   panel.origin.y, panel.origin.y + panel.size.height);

	// The x and y edge pairs of each position.
	struct Ranges
	{
		int x0, x1, y0, y1;
	};
	static const Ranges kHorizontalFill[kSlotCount] = {{2, 3, 2, 3}, {0, 5, 0, 1}, {4, 5, 2, 3}, {0, 5, 4, 5}, {0, 1, 2, 3}};
	static const Ranges kVerticalFill[kSlotCount] = {{2, 3, 2, 3}, {2, 3, 0, 1}, {4, 5, 0, 5}, {2, 3, 4, 5}, {0, 1, 0, 5}};
	for(int s = 0; s < kSlotCount; s++)
	{
		if(slots[s].item < 0)
			continue;
		const Ranges& r = vertical ? kVerticalFill[s] : kHorizontalFill[s];
		output.scene[size_t(slots[s].item)].bounds = {{xs[size_t(r.x0)], ys[size_t(r.y0)]},
		                                              {xs[size_t(r.x1)] - xs[size_t(r.x0)], ys[size_t(r.y1)] - ys[size_t(r.y0)]}};
	}

	applyAnchorFit(input, output.scene, fit, anchor);
	validateScene(input, output);
	return output;
}

DividerHit Border::findDivider(InfoList& infos, const BoxList& boxes, Geometry::Point point)
{
	DividerHit hit = findDividerAt(boxes, point, gap, kDividerCatch);
	if(!hit.found)
		return hit;
	int32 axis = hit.alongX ? 0 : 1;
	const Info* before = hit.before < infos.count() ? infos.at(hit.before) : nullptr;
	const Info* after = hit.after < infos.count() ? infos.at(hit.after) : nullptr;
	hit.resizable = before && after && before->visible && after->visible && isResizable(*before, axis) &&
	                isResizable(*after, axis);
	return hit;
}

Output Border::arrangeDragged(const Input& input, const DividerDrag& drag)
{
	Output output = arrange(input);
	// The caller keeps the drag across events while children come and go: indices that name
	// no child leave the plain arrangement.
	uint32 count = uint32(output.scene.count());
	if(drag.before >= count || drag.after >= count)
		return output;
	SceneItem& a = output.scene[drag.before];
	SceneItem& b = output.scene[drag.after];
	if(!a.visible || !b.visible)
		return output;
	const Info& infoA = *input.infos->at(drag.before);
	const Info& infoB = *input.infos->at(drag.after);
	int32 axis = drag.axis == 0 ? 0 : 1;
	double d = std::floor(along(drag.position, axis)) - std::floor(along(b.bounds.origin, axis) - along(gap, axis) * 0.5);
	double& sizeA = along(a.bounds.size, axis);
	double& sizeB = along(b.bounds.size, axis);
	double move;
	if(d < 0)
		move = -std::min({along(infoB.maxSize, axis) - sizeB, sizeA - along(infoA.minSize, axis), -d});
	else
		move = std::min({sizeB - along(infoB.minSize, axis), along(infoA.maxSize, axis) - sizeA, d});
	sizeA += move;
	sizeB -= move;
	along(b.bounds.origin, axis) += move;
	return output;
}

} // namespace Quillmark::UI::Layout
