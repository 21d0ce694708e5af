#pragma once
// The values a layout is given and answers: the children's infos, the input, the scene of
// placed items and the output, and the records of divider hits, drags and presets.

#include "core/ArrayList.h"
#include "core/IndexAccess.h"
#include "ui/layout/Mapping.h"
#include "ui/layout/SizeLimits.h"

namespace Quillmark::UI::Layout {

// Which of an item's limits its bounds respect; true means respected.
struct SizeValidation
{
	bool minWidth = true;
	bool maxWidth = true;
	bool minHeight = true;
	bool maxHeight = true;

	bool all() const { return minWidth && maxWidth && minHeight && maxHeight; }
};

// The layout's view of one child.
struct Info : SizeLimits
{
	MappingRef mapping;
	// Set, with visible false, on a child that a layout hid for lack of room; cleared again by
	// `restoreAutoHidden`.
	bool reserved = false;
	bool visible = true;
};

// The children of a container. Layouts read them; only the auto-hide flags (`reserved` and
// `visible`) are ever written through it.
using InfoList = Core::ITIndexAccess<Info>;
using InfosRef = InfoList*;
using BoxList = Core::ITIndexAccess<const Geometry::Rect>;

struct Input
{
	Geometry::Rect panel; // where the children go, in the container's coordinates
	CoordinateDomain domain = kDomainInt;
	InfosRef infos = nullptr;
};

struct SceneItem
{
	Geometry::Rect bounds;
	bool clipped = false; // hidden because it did not fit
	bool visible = true;
	float opacity = 1.0f; // the layouts leave it at 1, and nothing applies it
	SizeValidation constraints;
};

// One item per info, in the order of the infos.
using Scene = Structures::ArrayList<SceneItem>;

struct Output
{
	bool valid = true;
	SizeValidation constraints;
	Scene scene;
};

struct DividerHit
{
	bool found = false;
	bool resizable = false;
	uint32 before = 0; // the child before the divider
	uint32 after = 0; // the child after it
	int32 alongX = 0; // 1: side by side, the divider moves along x; 0: stacked, along y
	double offset = 0; // the pointer's distance from the middle of the gap
};

struct DividerDrag
{
	uint32 before = 0;
	uint32 after = 0;
	int32 axis = 0; // 0: x, anything else: y
	Geometry::Point position; // where the pointer is now
	const BoxList* boxes = nullptr; // the children's current frames, filled by the layouter
};

// The defaults of a layout preset.
struct PresetDefaults
{
	Spacings spacings;
	Geometry::Point gap;
	Geometry::Orientation direction = Geometry::kHorizontal;
	DimensionType autoHide = kDimensionNone;
	bool distributeSpace = false;
	AnchorType anchor = kAnchorUnset;
	FitType fit = kFitUnset;
};

} // namespace Quillmark::UI::Layout
