#pragma once
// Where a control stands in a joined row or column of controls: its posture word says which
// outer sides and corners it draws, and a rounding specification how round those corners are.

#include "base/Rect.h"
#include "base/Types.h"
#include "graphics/gtk/RoundRect.h"

#include <string>

namespace Quillmark::AppUI {

enum Posture : uint16
{
	kPostureRow = 0x001,
	kPostureColumn = 0x002,
	kPostureGrid = 0x004,
	kPostureLeft = 0x008,
	kPostureRight = 0x010,
	kPostureTop = 0x020,
	kPostureBottom = 0x040,
	kPostureFence = 0x080, // draws its right side even inside a group
	kPostureUnderscore = 0x100, // draws its bottom side even inside a group
	kPostureAuto = 0x200, // the ends come from the siblings when attached

	kPostureArrangementMask = 0x007,
	kPostureSidesMask = 0x1f8,
};

enum RoundingKind : int8
{
	kRoundingNone = 0,
	kRoundingUnits = 1, // a double, in units
	kRoundingPercent = 2, // of half the shorter side, 1 to 100
	kRoundingPixels = 3, // a 32-bit integer
};

// Read by the kind.
union RoundingValue
{
	double units;
	int32 pixels;
	uint8 percent;
};

struct Rounding
{
	int8 kind = kRoundingNone;
	RoundingValue value = {0.0};
};

// The OR of the table's words that stand whole in the text (no letter or '-' beside them, so
// words joined by '-' count as none); 0 for a null or empty text.
uint16 parsePosture(const char8* text);
// The set words in table order joined by '|'; 0 gives the empty text.
std::string formatPosture(uint16 posture);

// The corner radius of a rounding for a rectangle: at most half its shorter side, 0 for a
// rectangle of negative size or a radius asked that is negative or not finite.
double roundingRadius(const Rect& rect, int8 kind, RoundingValue value);

// Inset by half the stroke width; only the corners between two drawn sides are round, and the
// sides the posture leaves open are pushed outwards by twice the stroke width, out of sight.
GTK::RoundRect makePostureRoundRect(const Rect& rect, uint16 posture, int8 kind, RoundingValue value,
                                    double strokeWidth);
// Inset by half the stroke width: the corners between two sides the posture has (without the
// sides a row or column adds) take the outer radius, the others the inner one.
GTK::RoundRect makeTwoRadiusRoundRect(const Rect& rect, uint16 posture, const Rounding& outer, const Rounding& inner,
                                      double strokeWidth);

} // namespace Quillmark::AppUI
