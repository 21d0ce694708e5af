#pragma once
// What a creator gives a text renderer: font styles off and on, alignment, colour ids, a colour
// list and the size, spacing and inset settings.

#include "base/Types.h"

#include <string_view>
#include <vector>

namespace Quillmark::AppUI::Strings {

// Alignment flags of a text renderer.
enum TextAlignment : uint32
{
	kAlignLeft = 0x01,
	kAlignRight = 0x02, // neither: centred
	kAlignTop = 0x10,
	kAlignBottom = 0x20, // neither: centred
	kAlignWordWrap = 0x40,
	kAlignPathWrap = 0x80,
};

// A first colour of exactly this marks a value text that is never shown.
inline constexpr uint32 kHiddenTextColor = 0x00ffffff;

struct TextStyle
{
	uint32 style = 0;   // font style bits while the value is off
	uint32 styleOn = 0; // and while it is on
	uint32 alignment = 0;
	uint16 colorId = 0;
	uint16 colorId2 = 0;
	std::vector<uint32> colors; // ARGB; the first is the initial text colour
	uint8 sizePercent = 0;        // 0: unscaled
	uint8 lineSpacingPercent = 0; // 0: 120 %
	uint8 inset = 0;
	// Its integer part in 8 bits, when not 0, gives the font the size for that many 25-pixel
	// units instead of the control's height.
	float sizeFactor = 0;
};

// The 8-bit integer part of a size factor; a factor that is not finite or is negative counts
// as 0.
uint8 sizeFactorUnits(float sizeFactor);

// Clears the list, then appends the skin's colour of each name between "|" (empty pieces
// skipped; the colour text, else transparent black, for a name the skin lacks).
void parseColorList(std::string_view text, std::vector<uint32>& colors);

// The device's text flags of an alignment (the device centres with 0x1 and 0x10, and puts the
// text at the left and top with neither).
uint32 deviceTextFlags(uint32 alignment);

} // namespace Quillmark::AppUI::Strings
