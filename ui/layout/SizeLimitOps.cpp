/*
 * Does the arithmetic on size limits that layouts use to combine their children and to convert
 * between frames and content. Sums go through one saturating addition, so a maximum of DBL_MAX
 * stays exactly that and the tests for an unbounded maximum, which compare for equality, still
 * recognise it. Functions for a single axis write only that axis of their output, so a caller
 * needing both must fill both. The functions keep no state; results are returned or written to the
 * caller's objects.
 */
#include "ui/layout/SizeLimitOps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Quillmark::UI::Layout {

namespace {

// The total at and below which shares are equal.
constexpr double kTinyTotal = 0.05;

bool spacingsAreZero(const Spacings& spacings)
{
	return spacings.leading.width == 0 && spacings.leading.height == 0 && spacings.trailing.width == 0 &&
	       spacings.trailing.height == 0;
}

// Each output field is computed from the same field of `a`, so `out` may be the same object as
// `a`; the gap functions rely on that. Heights in `out` are left as they were.
void addWidthParts(const SizeLimits& a, double size, double minimum, double maximum, SizeLimits& out)
{
	out.size.width = saturatingAdd(a.size.width, size);
	out.minSize.width = saturatingAdd(a.minSize.width, minimum);
	out.maxSize.width = saturatingAdd(a.maxSize.width, maximum);
}

void addHeightParts(const SizeLimits& a, double size, double minimum, double maximum, SizeLimits& out)
{
	out.size.height = saturatingAdd(a.size.height, size);
	out.minSize.height = saturatingAdd(a.minSize.height, minimum);
	out.maxSize.height = saturatingAdd(a.maxSize.height, maximum);
}

} // namespace

double saturatingAdd(double a, double b)
{
	if(b == 0)
		return a;
	// Tests the room left before adding, since the sum itself would already be infinite: with a =
	// DBL_MAX and b = 10 the room is 0, less than 10, and the result is DBL_MAX. Operands of
	// opposite sign cannot overflow and go to the plain sum.
	if(b > 0 && a > 0 && DBL_MAX - a < b)
		return DBL_MAX;
	if(b < 0 && a < 0 && -b > DBL_MAX + a)
		return -DBL_MAX;
	return a + b;
}

// The result can contradict itself: a minimum of 50 from one side and a maximum of 40 from the
// other are both kept. clamp() settles such a conflict.
SizeLimits merge(const SizeLimits& a, const SizeLimits& b)
{
	SizeLimits out;
	mergeWidths(a, b, out);
	mergeHeights(a, b, out);
	return out;
}

void mergeWidths(const SizeLimits& a, const SizeLimits& b, SizeLimits& out)
{
	out.size.width = std::max(a.size.width, b.size.width);
	out.minSize.width = std::max(a.minSize.width, b.minSize.width);
	out.maxSize.width = std::min(a.maxSize.width, b.maxSize.width);
}

void mergeHeights(const SizeLimits& a, const SizeLimits& b, SizeLimits& out)
{
	out.size.height = std::max(a.size.height, b.size.height);
	out.minSize.height = std::max(a.minSize.height, b.minSize.height);
	out.maxSize.height = std::min(a.maxSize.height, b.maxSize.height);
}

// The maximum wins over the minimum. With minimum 100, maximum 80 and preferred 60, the minimum
// drops to 80 and the preferred size is then raised to 80.
void clamp(SizeLimits& limits)
{
	limits.minSize.width = std::min(limits.maxSize.width, limits.minSize.width);
	limits.minSize.height = std::min(limits.maxSize.height, limits.minSize.height);
	limits.size.width = std::min(limits.maxSize.width, std::max(limits.minSize.width, limits.size.width));
	limits.size.height = std::min(limits.maxSize.height, std::max(limits.minSize.height, limits.size.height));
}

void addWidths(const SizeLimits& a, const SizeLimits& b, SizeLimits& out)
{
	addWidthParts(a, b.size.width, b.minSize.width, b.maxSize.width, out);
}

void addWidthsWithGap(const SizeLimits& a, const SizeLimits& b, Geometry::Point gap, SizeLimits& out)
{
	addWidths(a, b, out);
	// Adds the gap to the sums just written, with `out` as both input and output: preferred widths
	// 100 and 50 with a gap of 6 give 156. The gap counts in the minimum and maximum too, as it
	// does not shrink or grow.
	addWidthParts(out, gap.x, gap.x, gap.x, out);
}

void addGapWidth(const SizeLimits& a, Geometry::Point gap, SizeLimits& out)
{
	addWidthParts(a, gap.x, gap.x, gap.x, out);
}

void addHeights(const SizeLimits& a, const SizeLimits& b, SizeLimits& out)
{
	addHeightParts(a, b.size.height, b.minSize.height, b.maxSize.height, out);
}

void addHeightsWithGap(const SizeLimits& a, const SizeLimits& b, Geometry::Point gap, SizeLimits& out)
{
	addHeights(a, b, out);
	addHeightParts(out, gap.y, gap.y, gap.y, out);
}

void addGapHeight(const SizeLimits& a, Geometry::Point gap, SizeLimits& out)
{
	addHeightParts(a, gap.y, gap.y, gap.y, out);
}

// Both sides are summed first and then added to all three sizes: leading 10 and trailing 15 make a
// preferred width of 100 into 125, and a maximum of DBL_MAX stays as it is.
void addSpacings(const SizeLimits& limits, const Spacings& spacings, SizeLimits& out)
{
	double w = saturatingAdd(spacings.leading.width, spacings.trailing.width);
	double h = saturatingAdd(spacings.leading.height, spacings.trailing.height);
	addWidthParts(limits, w, w, w, out);
	addHeightParts(limits, h, h, h, out);
}

SizeLimits limitsForDomain(CoordinateDomain domain, const SizeLimits& limits)
{
	// The copy matters for the other domains, where the rounding leaves `out` untouched.
	SizeLimits out = limits;
	roundLimitsForDomain(domain, limits, out);
	return out;
}

void roundLimitsForDomain(CoordinateDomain domain, const SizeLimits& limits, SizeLimits& out)
{
	if(domain != kDomainInt)
		return;
	// Rounding goes inwards, so whole-unit limits never allow a size the original ones forbid. A
	// narrow range can turn over: minimum 10.2 and maximum 10.8 become 11 and 10.
	out.size = ceil(limits.size);
	out.minSize = ceil(limits.minSize);
	out.maxSize = floor(limits.maxSize);
}

Geometry::Point ceil(Geometry::Point point)
{
	return {std::ceil(point.x), std::ceil(point.y)};
}

Geometry::Size ceil(Geometry::Size size)
{
	return {std::ceil(size.width), std::ceil(size.height)};
}

Geometry::Point floor(Geometry::Point point)
{
	return {std::floor(point.x), std::floor(point.y)};
}

Geometry::Size floor(Geometry::Size size)
{
	return {std::floor(size.width), std::floor(size.height)};
}

void ceilInPlace(Geometry::Point& point)
{
	point = ceil(point);
}

void ceilInPlace(Geometry::Size& size)
{
	size = ceil(size);
}

void floorInPlace(Geometry::Point& point)
{
	point = floor(point);
}

void floorInPlace(Geometry::Size& size)
{
	size = floor(size);
}

// Equal limits, or a minimum above the maximum, count as fixed. Any axis other than 0 is taken as
// the height.
bool isResizable(const SizeLimits& limits, int32 axis)
{
	return axis == 0 ? limits.maxSize.width > limits.minSize.width : limits.maxSize.height > limits.minSize.height;
}

bool isResizableBoth(const SizeLimits& limits)
{
	return limits.minSize.width < limits.maxSize.width && limits.minSize.height < limits.maxSize.height;
}

// Both ends are inclusive. The origin of the bounds and the preferred size play no part.
bool fitsLimits(const Geometry::Rect& bounds, const SizeLimits& limits)
{
	const Geometry::Size& size = bounds.size;
	return size.width >= limits.minSize.width && size.width <= limits.maxSize.width &&
	       size.height >= limits.minSize.height && size.height <= limits.maxSize.height;
}

bool isZero(Geometry::Point point)
{
	return point.x == 0 && point.y == 0;
}

bool isZero(Geometry::Size size)
{
	return size.width == 0 && size.height == 0;
}

bool isMaximal(Geometry::Point point)
{
	return point.x == DBL_MAX && point.y == DBL_MAX;
}

// An exact comparison on both axes: kNoMaximum, the maximum of new limits, is not maximal in this
// sense.
bool isMaximal(Geometry::Size size)
{
	return size.width == DBL_MAX && size.height == DBL_MAX;
}

bool isZeroOrMaximal(Geometry::Size size)
{
	return isZero(size) || isMaximal(size);
}

bool hasEmptySize(const Geometry::Rect& rect)
{
	return isZero(rect.size);
}

bool hasUnboundedMax(const SizeLimits& limits)
{
	return isMaximal(limits.maxSize);
}

bool isEmptyRect(const Geometry::Rect& rect)
{
	return isZero(rect.origin) && isZero(rect.size);
}

// The origin is relative to the frame, whose own origin is dropped. A 200 × 100 frame with leading
// 10 × 5 and trailing 10 × 15 gives (10, 5) and 180 × 80. Where the spacings exceed the frame the
// size stops at 0, but the origin keeps the full leading offset.
Geometry::Rect rodaridRect(const Geometry::Rect& frame, const Spacings& spacings)
{
	if(spacingsAreZero(spacings))
		return {{0, 0}, frame.size};
	const Geometry::Size& lead = spacings.leading;
	const Geometry::Size& trail = spacings.trailing;
	return {{lead.width, lead.height},
	        {std::max(0.0, frame.size.width - lead.width - trail.width),
	         std::max(0.0, frame.size.height - lead.height - trail.height)}};
}

// Reverses the content calculation, 180 × 80 giving 200 × 100 again, unless the content had been
// cut to 0. The sums here are plain, not saturating.
Geometry::Size frameSize(Geometry::Size content, const Spacings& spacings)
{
	if(spacingsAreZero(spacings))
		return content;
	return {content.width + spacings.leading.width + spacings.trailing.width,
	        content.height + spacings.leading.height + spacings.trailing.height};
}

// A size counts as unset only as a whole: 0 × 20 is kept, zero width included, and so is a maximum
// with just one axis at DBL_MAX.
void fillUnsetLimits(const SizeLimits& defaults, SizeLimits& limits)
{
	if(isZero(limits.size))
		limits.size = defaults.size;
	if(isZero(limits.minSize))
		limits.minSize = defaults.minSize;
	if(isMaximal(limits.maxSize))
		limits.maxSize = defaults.maxSize;
}

void copyLimits(const SizeLimits& from, SizeLimits& to)
{
	to.size = from.size;
	to.minSize = from.minSize;
	to.maxSize = from.maxSize;
}

void restoreAutoHidden(InfoList& infos)
{
	uint32 count = infos.count();
	for(uint32 i = 0; i < count; i++)
		if(Info* info = infos.at(i); info && info->reserved)
		{
			info->reserved = false;
			info->visible = true;
		}
}

namespace Detail {

// With amount 100, total 4 and weight 1 the share is 25. With a total of 0 and four items each
// also gets 25, which avoids dividing by a vanishing total.
double proportionalShare(const GrowFunctionParam& param)
{
	if(param.total < kTinyTotal)
		return param.count == 0 ? 0 : param.amount / param.count;
	return param.amount * (param.weight / param.total);
}

double firstValue(const GrowFunctionParam& param)
{
	return param.total;
}

} // namespace Detail

} // namespace Quillmark::UI::Layout
