#pragma once
// The colour system's conversions: packed 0xAARRGGBB colours and the perceptual LAB form in
// which user-facing colours are kept, the LAB settings text, mixing, lightness, a contrast tint
// and the packed HSVA form of the HSV picker. Stateless free functions.

#include "base/Types.h"

#include <string>

namespace Quillmark::AppUI::Colors {

namespace LAB {

// Hue in degrees (40 to 400 in the pickers and texts, 0 to 360 from rgbToLab), chroma 0 to
// 131 (relative to the lightness in labToRgb), lightness 0 to 100, alpha 0 to 1.
struct Color
{
	float hue = 0;
	float chroma = 0;
	float lightness = 0;
	float alpha = 1;
};

} // namespace LAB

// The platform's appearance (0 none, 1 light, 2 dark, 3 high-contrast dark, 4 high-contrast
// light) and its accent colour.
struct ThemeInfo
{
	int32 appearance = 0;
	LAB::Color accent;
};

// Out-of-range components clip per channel; non-finite ones count as 0 and alpha is held to
// 0..1 before it becomes the (truncated) alpha byte.
uint32 labToRgb(const LAB::Color& color);
LAB::Color rgbToLab(uint32 argb);
// True when no linear channel reaches 1.01.
bool isLabInGamut(const LAB::Color& color);

// "L<hue>,<chroma>,<lightness>,<alpha>" with two decimals, always with a decimal point.
bool toLabString(const LAB::Color& color, std::string& out);
std::string toLabString(const LAB::Color& color);
// True for an 'L' followed by three or four numbers (three give alpha 1), each component then
// clamped to its range. On failure the components read so far stay in `out`, unclamped.
bool parseLabString(const std::string& text, LAB::Color& out);
// The parsed colour, else (40, 60, 100, 1).
LAB::Color labFromString(const std::string& text);

// `first` weighted by the fraction quantised to 1/255 (taken modulo one whole turn), the rest
// `second`; always opaque.
uint32 mixColors(uint32 first, uint32 second, double fraction);
// As mixColors with the weight in per cent.
uint32 blendColors(uint32 first, uint32 second, int32 percent);
// The square root of the relative luminance, 0 to 1.
float perceivedLightness(uint32 argb);
// The colour pulled towards a grey that contrasts with the background; strength 1 keeps it.
uint32 contrastingColor(uint32 argb, uint32 background, float strength);

// Bits 0-8 hue, 9-15 saturation, 16-22 value, 23-29 alpha (per cent).
uint32 packHsva(uint32 hue, uint8 saturation, uint8 value, uint8 alpha);
uint32 unpackHsva(uint32 hsva);
uint32 hsvaFromRgb(uint32 argb);

// Same appearance and every accent component within 0.01.
bool isSameThemeInfo(const ThemeInfo& a, const ThemeInfo& b);

} // namespace Quillmark::AppUI::Colors
