#pragma once
// A band of brightness that colours can be pulled into.

#include "base/Types.h"

namespace Quillmark::GTK {

// The band of brightness a colour is pulled into: lowest and highest luma in percent.
class LumaRange
{
public:
	LumaRange() = default;
	LumaRange(uint8 lowest, uint8 highest) : lowest(lowest), highest(highest) {}

	// False only for 0 to 100.
	bool isLimiting() const { return !(lowest == 0 && highest == 100); }
	// Takes 0x00RRGGBB and answers 0xFFRRGGBB with the HSV value moved into the band (0 stays 0).
	uint32 apply(uint32 rgb) const;
	// The HSV value percent within lowest to highest whose colour of that hue and saturation
	// has the luma percent, by binary search.
	static int32 findValueForLuma(int32 hue, int32 saturation, int32 luma, int32 lowest, int32 highest);

	uint8 lowest = 0;
	uint8 highest = 100;
};

} // namespace Quillmark::GTK
