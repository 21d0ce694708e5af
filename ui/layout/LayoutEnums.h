#pragma once
// The byte-sized enumerations of the layout engine. In each, 0 means that no value was given.

#include "base/Types.h"

namespace Quillmark::UI {

enum CoordinateDomain : uint8
{
	kDomainUnset = 0,
	kDomainReal = 1, // fractional coordinates allowed
	kDomainInt = 2 // edges end on whole units
};

// The dimensions in which a view may deviate from its preferred size.
enum DimensionType : uint8
{
	kDimensionUnset = 0,
	kDimensionNone = 1,
	kDimensionHorizontal = 2,
	kDimensionVertical = 3,
	kDimensionBoth = 4
};

enum AnchorType : uint8
{
	kAnchorUnset = 0,
	kAnchorCenter = 1,
	kAnchorNorth = 2,
	kAnchorNorthEast = 3,
	kAnchorEast = 4,
	kAnchorSouthEast = 5,
	kAnchorSouth = 6,
	kAnchorSouthWest = 7,
	kAnchorWest = 8,
	kAnchorNorthWest = 9
};

enum FitType : uint8
{
	kFitUnset = 0,
	kFitNone = 1,
	kFitHorizontal = 2,
	kFitVertical = 3,
	kFitBoth = 4,
	kFitKeepAspectRatio = 5
};

enum SizingMode : uint8
{
	kSizingUnset = 0,
	kSizingAdaptive = 1,
	kSizingDefined = 2
};

enum LayoutPreset : uint8
{
	kPresetUnset = 0,
	kPresetColumn = 1,
	kPresetPage = 2,
	kPresetRow = 3,
	kPresetSubpage = 4,
	kPresetGroupColumn = 5,
	kPresetGroupRow = 6
};

namespace Layout {

enum BorderPosition : uint8
{
	kBorderUnset = 0,
	kBorderCenter = 1,
	kBorderNorth = 2,
	kBorderEast = 3,
	kBorderSouth = 4,
	kBorderWest = 5
};

enum ResizeMode : uint8
{
	kResizeUnset = 0,
	kResizeNone = 1,
	kResizeProjected = 2,
	kResizeEqual = 3,
	kResizeLast = 4,
	kResizeFirst = 5,
	kResizeReverse = 6,
	kResizeForward = 7,
	kResizeEqualReverse = 8,
	kResizeEqualForward = 9
};

} // namespace Layout

} // namespace Quillmark::UI
