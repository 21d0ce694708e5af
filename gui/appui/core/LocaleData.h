#pragma once
// The layout defaults that enclosing "locale" elements give the controls inside them, and the
// conversion of the skin's 25-pixel units to pixels.

#include "base/Rect.h"
#include "base/Types.h"
#include "gui/appui/core/Posture.h"

#include <string>

namespace Quillmark {

class FViewNode;

namespace AppUI {

struct LocaleData
{
	// Which fields a "locale" element gave; the others hold their defaults.
	enum Flags : uint32
	{
		kUnitSize = 0x0001,
		kMinUnitSize = 0x0002,
		kMaxUnitSize = 0x0004,
		kValueDisplayUnitRange = 0x0008,
		kListItemHeight = 0x0010,
		kListHeaderHeight = 0x0020,
		kValueTextJust = 0x0040,
		kTitleTextJust = 0x0080,
		kFocusMode = 0x0100,
		kPostureArrangement = 0x0200,
		kPostureEdges = 0x0400,
		kGadgetRounding = 0x0800,
		kGadgetAlignment = 0x1000,
		kValueTextUnitWidth = 0x2000,
		kResizable = 0x4000,
	};
	// Justification 48 stands for "not given".
	static constexpr int32 kNoJust = 48;

	uint32 flags = 0;
	double unitX = 0;
	double unitY = 0;
	double unitWidth = 0;
	double unitHeight = 0;
	double minUnitWidth = 0;
	double minUnitHeight = 0;
	double maxUnitWidth = 0;
	double maxUnitHeight = 0;
	double listItemHeight = 1.0;
	double listHeaderHeight = 1.0;
	double valueTextUnitWidth = -1.0;
	double valueDisplayUnitRange[2] = {0, 0};
	int32 valueTextJust = kNoJust;
	int32 titleTextJust = kNoJust;
	int32 focusMode = 0;
	int16 postureArrangement = 0;
	uint16 postureEdges = 0;
	int8 gadgetRoundingKind = kRoundingNone;
	RoundingValue gadgetRounding = {0.0};
	int32 gadgetAlignment = 0;
	std::string resizable;

	bool has(uint32 flag) const { return (flags & flag) != 0; }
};

// ceil(25 × units) within int32; a non-finite value (skins are outside data) counts as 0.
int32 unitsToPixels(double units);

// A view's pixel rectangle from the node's unit rectangle and limits or the locale's unit size.
// It writes the rectangle, and the minimum and maximum pixel sizes it derives, into the node,
// so a second call gives the same.
Rect calcViewRect(FViewNode& node, const LocaleData& localeData);
// From the locale unit position and size.
Rect toPixelRect(const LocaleData& localeData);
// x, y, width and height.
void toPixelValues(const LocaleData& localeData, int32 out[4]);
// Width and height: the limit when the locale gave it, else the unit size.
void minPixelSize(const LocaleData& localeData, int32 out[2]);
void maxPixelSize(const LocaleData& localeData, int32 out[2]);
// Without regard to the flags.
void minUnitPixelSize(const LocaleData& localeData, int32 out[2]);
void maxUnitPixelSize(const LocaleData& localeData, int32 out[2]);
int32 valueTextPixelWidth(const LocaleData& localeData);

} // namespace AppUI
} // namespace Quillmark
