#pragma once
// The value operations every layout kind, the view context and the layouter share on size
// limits: merging, clamping, saturating sums along an axis, rounding for the whole-unit
// domain, frames and content through spacings, and a few tests.

#include "ui/layout/LayoutData.h"

namespace Quillmark::UI::Layout {

// a + b that never overflows to an infinity: it stops at ±DBL_MAX. A zero b gives a.
double saturatingAdd(double a, double b);

// Larger preferred and minimum, smaller maximum, per axis.
SizeLimits merge(const SizeLimits& a, const SizeLimits& b);
void mergeWidths(const SizeLimits& a, const SizeLimits& b, SizeLimits& out);
void mergeHeights(const SizeLimits& a, const SizeLimits& b, SizeLimits& out);
// Minimum to at most the maximum, then the preferred size into [minimum, maximum].
void clamp(SizeLimits& limits);

// Saturating sums of preferred, minimum and maximum along one axis; the gap adds its x (widths)
// or y (heights) to each sum.
void addWidths(const SizeLimits& a, const SizeLimits& b, SizeLimits& out);
void addWidthsWithGap(const SizeLimits& a, const SizeLimits& b, Geometry::Point gap, SizeLimits& out);
void addGapWidth(const SizeLimits& a, Geometry::Point gap, SizeLimits& out);
void addHeights(const SizeLimits& a, const SizeLimits& b, SizeLimits& out);
void addHeightsWithGap(const SizeLimits& a, const SizeLimits& b, Geometry::Point gap, SizeLimits& out);
void addGapHeight(const SizeLimits& a, Geometry::Point gap, SizeLimits& out);
// Grows each of the three sizes by the spacings on both sides.
void addSpacings(const SizeLimits& limits, const Spacings& spacings, SizeLimits& out);

// For the whole-unit domain: preferred and minimum rounded up, maximum down; other domains
// keep the limits.
SizeLimits limitsForDomain(CoordinateDomain domain, const SizeLimits& limits);
// The same into `out`; `out` is untouched for other domains.
void roundLimitsForDomain(CoordinateDomain domain, const SizeLimits& limits, SizeLimits& out);

Geometry::Point ceil(Geometry::Point point);
Geometry::Size ceil(Geometry::Size size);
Geometry::Point floor(Geometry::Point point);
Geometry::Size floor(Geometry::Size size);
void ceilInPlace(Geometry::Point& point);
void ceilInPlace(Geometry::Size& size);
void floorInPlace(Geometry::Point& point);
void floorInPlace(Geometry::Size& size);

// Axis 0 is the width, 1 the height.
bool isResizable(const SizeLimits& limits, int32 axis);
bool isResizableBoth(const SizeLimits& limits);
bool fitsLimits(const Geometry::Rect& bounds, const SizeLimits& limits);
bool isZero(Geometry::Point point);
bool isZero(Geometry::Size size);
bool isMaximal(Geometry::Point point);
bool isMaximal(Geometry::Size size);
bool isZeroOrMaximal(Geometry::Size size);
bool hasEmptySize(const Geometry::Rect& rect);
bool hasUnboundedMax(const SizeLimits& limits);
bool isEmptyRect(const Geometry::Rect& rect);

// The content rectangle of a frame, in the frame's coordinates.
Geometry::Rect rodaridRect(const Geometry::Rect& frame, const Spacings& spacings);
// The frame size around a content size.
Geometry::Size frameSize(Geometry::Size content, const Spacings& spacings);

// Sizes of exactly 0 × 0 (preferred, minimum) and a maximum of DBL_MAX × DBL_MAX take the
// defaults'.
void fillUnsetLimits(const SizeLimits& defaults, SizeLimits& limits);
void copyLimits(const SizeLimits& from, SizeLimits& to);

// Shows again every child that a layout hid for lack of room, and clears its mark.
void restoreAutoHidden(InfoList& infos);

namespace Detail {

struct GrowFunctionParam
{
	double total = 0;
	uint32 count = 0;
	double amount = 0;
	double weight = 0;
};

// The weight's share of the amount; an equal share when the total is (nearly) 0; 0 for no items.
double proportionalShare(const GrowFunctionParam& param);
double firstValue(const GrowFunctionParam& param);

} // namespace Detail

} // namespace Quillmark::UI::Layout
