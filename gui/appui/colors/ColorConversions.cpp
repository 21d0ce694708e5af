/*
 * Turns colours between packed ARGB, LAB components, the LAB settings text and packed HSVA, and
 * mixes and measures them. labToRgb and isLabInGamut share labToLinear, so the gamut test sees the
 * very channels that gammaByte turns into bytes; rgbToLab and the luminance functions start from
 * linearise instead. Both mixing functions reduce their weight with mixWeight and finish in
 * mixWithWeight.
 */
#include "gui/appui/colors/ColorConversions.h"

#include "graphics/gtk/Color.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quillmark::AppUI::Colors {

namespace ColorConversionsDetail {

// Undoes the sRGB curve for one channel, giving 0 to 1. Only the low byte counts, so callers shift
// the packed colour and need not mask it.
float linearise(uint32 channel)
{
	float v = float(channel & 0xFF) / 255.0f;
	return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float finiteOrZero(float value)
{
	return std::isfinite(value) ? value : 0.0f;
}

// Steps 1 to 5 of the conversion: the linear red, green and blue of a LAB colour.
void labToLinear(const LAB::Color& color, float rgb[3])
{
	const float hue = finiteOrZero(color.hue), chroma = finiteOrZero(color.chroma),
	            lightness = finiteOrZero(color.lightness);
	const float hr = hue * 0.017453292519943295f;
	// The sine makes chroma relative to the lightness: a chroma of 60 stays 60 at lightness 50 but
	// fades to about 0 at lightness 0 and 100, so black and white are reached at any chroma.
	const double s = std::sin(3.141592653589793 * double(lightness) / 100.0);
	const float cr = float(s) * chroma;
	const float fy = (lightness + 16.0f) / 116.0f;
	const float fx = cr * std::cos(hr) / 500.0f + fy;
	const float fz = fy - cr * std::sin(hr) / 200.0f;
	auto component = [](float t) {
		float t3 = t * t * t;
		return t3 > 0.008856f ? t3 : (t - 0.13793103f) / 7.787f;
	};
	const float x = component(fx) * 95.047f / 100.0f;
	const float y = component(fy) * 100.0f / 100.0f;
	const float z = component(fz) * 108.883f / 100.0f;
	rgb[0] = 3.2406f * x - 1.5372f * y - 0.4986f * z;
	rgb[1] = -0.9689f * x + 1.8758f * y + 0.0415f * z;
	rgb[2] = 0.0557f * x - 0.204f * y + 1.057f * z;
}

// A byte from a value meant for 0..255; anything outside (NaN included) saturates.
uint32 saturatedByte(double value)
{
	// Written as a negation because NaN fails every ordered comparison; value <= 0 would let it
	// through to the cast, which is undefined for it.
	if(!(value > 0))
		return 0;
	if(value >= 255)
		return 255;
	return uint32(value);
}

// Adding 0.5 before the truncation rounds to the nearest byte: 0.5 becomes about 0.7354 on the
// curve, then 188.02, hence 188. Negative channels take the linear branch, so pow never sees a
// negative base.
uint32 gammaByte(float v)
{
	float g = v > 0.0031308f ? 1.055f * std::pow(v, 0.41666666f) - 0.055f : 12.92f * v;
	return saturatedByte(std::trunc(double(g * 255.0f + 0.5f)));
}

// Blanks as the scan format skips them.
bool isBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* skipBlanks(const char* p, const char* end)
{
	while(p < end && isBlank(*p))
		++p;
	return p;
}

// One number in the C locale: blanks, an optional '+', then what from_chars takes. Non-finite
// numbers are not read.
const char* readNumber(const char* p, const char* end, float& value)
{
	p = skipBlanks(p, end);
	if(p < end && *p == '+')
	{
		++p;
		if(p < end && *p == '-')
			return nullptr;
	}
	double number = 0;
	auto [next, error] = std::from_chars(p, end, number, std::chars_format::general);
	if(error != std::errc() || !std::isfinite(number))
		return nullptr;
	// A number such as 1e39 fits a double but not a float, so finiteness is tested again. The
	// caller's value is written only after that and stays as it was on failure.
	float single = float(number);
	if(!std::isfinite(single))
		return nullptr;
	value = single;
	return next;
}

void appendFixed(std::string& out, float value)
{
	char buffer[64];
	auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), double(value), std::chars_format::fixed, 2);
	if(error == std::errc())
		out.append(buffer, end);
}

// The weight of a fraction: truncated to 1/255 steps, the non-negative remainder of one turn.
uint32 mixWeight(double scaled)
{
	// 255 stays 255 (all first), 256 wraps to 0 (all second) and -1 becomes 255; NaN and infinity
	// give 0.
	double whole = std::trunc(scaled);
	if(!std::isfinite(whole))
		return 0;
	double remainder = std::fmod(whole, 256.0);
	if(remainder < 0)
		remainder += 256.0;
	return uint32(remainder);
}

uint32 mixWithWeight(uint32 first, uint32 second, uint32 w)
{
	if(w == 0)
		return second | 0xFF000000u;
	if(w == 255)
		return first | 0xFF000000u;
	const double f = w / 255.0;
	uint32 result = 0xFF000000u;
	for(int32 shift = 0; shift <= 16; shift += 8)
	{
		double a = double((first >> shift) & 0xFF), b = double((second >> shift) & 0xFF);
		result |= saturatedByte(std::trunc(a * f + b * (1 - f) + 0.5)) << shift;
	}
	return result;
}

float luminance(uint32 argb)
{
	return 0.2126f * linearise(argb >> 16) + 0.7152f * linearise(argb >> 8) + 0.0722f * linearise(argb);
}

} // namespace ColorConversionsDetail

using namespace ColorConversionsDetail;

uint32 labToRgb(const LAB::Color& color)
{
	float rgb[3];
	labToLinear(color, rgb);
	const float alpha = std::clamp(finiteOrZero(color.alpha), 0.0f, 1.0f);
	const uint32 alphaByte = uint32(std::trunc(double(alpha) * 255.0));
	return alphaByte << 24 | gammaByte(rgb[0]) << 16 | gammaByte(rgb[1]) << 8 | gammaByte(rgb[2]);
}

LAB::Color rgbToLab(uint32 argb)
{
	const float r = linearise(argb >> 16), g = linearise(argb >> 8), b = linearise(argb);
	const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
	const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
	const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
	auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 0.13793103f; };
	const float fx = f(x), fy = f(y), fz = f(z);
	const float a = 500.0f * (fx - fy);
	const float bb = 200.0f * (fy - fz);
	LAB::Color lab;
	lab.lightness = 116.0f * fy - 16.0f;
	// atan2 answers in -180 to 180 degrees, so negative angles move up by one turn. For greys a
	// and bb are close to 0, and their hue is mostly rounding residue.
	float hue = float(std::atan2(bb, a) * 57.29577951308232);
	if(hue < 0)
		hue += 360.0f;
	lab.hue = hue;
	lab.chroma = std::sqrt(a * a + bb * bb);
	lab.alpha = float(argb >> 24) / 255.0f;
	return lab;
}

bool isLabInGamut(const LAB::Color& color)
{
	float rgb[3];
	labToLinear(color, rgb);
	// The slack of 0.01 keeps white in: its channels come out around 1, green slightly above it.
	return rgb[0] < 1.01f && rgb[1] < 1.01f && rgb[2] < 1.01f;
}

bool toLabString(const LAB::Color& color, std::string& out)
{
	out = "L";
	appendFixed(out, color.hue);
	out += ',';
	appendFixed(out, color.chroma);
	out += ',';
	appendFixed(out, color.lightness);
	out += ',';
	appendFixed(out, color.alpha);
	return !out.empty();
}

std::string toLabString(const LAB::Color& color)
{
	std::string text;
	toLabString(color, text);
	return text;
}

bool parseLabString(const std::string& text, LAB::Color& out)
{
	if(text.empty() || text[0] != 'L')
		return false;
	float* components[4] = {&out.hue, &out.chroma, &out.lightness, &out.alpha};
	const char* p = text.data() + 1;
	const char* end = text.data() + text.size();
	int32 read = 0;
	for(; read < 4; ++read)
	{
		if(read > 0)
		{
			// One separator character of any kind, with blanks around it.
			p = skipBlanks(p, end);
			if(p >= end)
				break;
			// The separator is needed even where blanks stand, because the character after them is
			// dropped without being looked at.
			++p;
		}
		const char* next = readNumber(p, end, *components[read]);
		if(!next)
			break;
		p = next;
	}
	if(read < 3)
		return false;
	// The caller's colour may hold an old alpha, so it is set outright. A fourth number that
	// cannot be read counts as absent: L200,50,70,x gives alpha 1.
	if(read == 3)
		out.alpha = 1.0f;
	out.hue = std::clamp(out.hue, 40.0f, 400.0f);
	out.chroma = std::clamp(out.chroma, 0.0f, 131.0f);
	out.lightness = std::clamp(out.lightness, 0.0f, 100.0f);
	out.alpha = std::clamp(out.alpha, 0.0f, 1.0f);
	return true;
}

LAB::Color labFromString(const std::string& text)
{
	LAB::Color color;
	if(parseLabString(text, color))
		return color;
	// A failed parse may have filled part of the local colour, so a fresh one is returned; at
	// lightness 100 it shows as opaque white.
	return LAB::Color{40.0f, 60.0f, 100.0f, 1.0f};
}

uint32 mixColors(uint32 first, uint32 second, double fraction)
{
	return mixWithWeight(first, second, mixWeight(fraction * 255.0));
}

// 50 per cent is 127.5, truncated to a weight of 127, so channels of 200 and 100 mix to 150.
uint32 blendColors(uint32 first, uint32 second, int32 percent)
{
	return mixWithWeight(first, second, mixWeight(double(percent) / 100.0 * 255.0));
}

float perceivedLightness(uint32 argb)
{
	return std::sqrt(luminance(argb));
}

uint32 contrastingColor(uint32 argb, uint32 background, float strength)
{
	const float yc = luminance(argb), yb = luminance(background);
	// The grey starts at the background's luminance and moves towards the opposite end, further
	// the closer the two luminances are. White on white gives a target of 0, raised to 0.1, so g
	// is 25.5 and a strength of 0.5 turns each channel into 140.
	float target = ((yb < 0.5f ? 1.0f : 0.0f) - yb) * (1.0f - std::fabs(yc - yb)) + yb;
	target = std::clamp(target, 0.1f, 0.9f);
	const float g = target * 255.0f;
	uint32 result = 0xFF000000u;
	for(int32 shift = 0; shift <= 16; shift += 8)
	{
		float c = float((argb >> shift) & 0xFF);
		float v = (c - g) * strength + g;
		result |= saturatedByte(std::trunc(double(std::clamp(v, 0.0f, 255.0f)))) << shift;
	}
	return result;
}

uint32 packHsva(uint32 hue, uint8 saturation, uint8 value, uint8 alpha)
{
	return std::min(hue, 359u) | uint32(std::min<uint8>(saturation, 100)) << 9 |
	       uint32(std::min<uint8>(value, 100)) << 16 | uint32(std::min<uint8>(alpha, 100)) << 23;
}

uint32 unpackHsva(uint32 hsva)
{
	const int32 hue = int32(hsva & 0x1FF);
	const int32 saturation = std::min<int32>(int32((hsva >> 9) & 0x7F), 100);
	const int32 value = std::min<int32>(int32((hsva >> 16) & 0x7F), 100);
	const int32 alpha = std::min<int32>(int32((hsva >> 23) & 0x7F), 100);
	GTK::Color color;
	color.setHSV(hue, saturation, value);
	color.alpha = uint16(std::trunc(alpha / 100.0 * 65535.0));
	return color.toARGB();
}

uint32 hsvaFromRgb(uint32 argb)
{
	int32 hue = 0, saturation = 0, value = 0;
	GTK::Color(argb).getHSV(hue, saturation, value);
	// Whole-number division truncates: 128 gives 50, 127 gives 49, and only 255 reaches 100.
	const uint32 alphaPercent = (argb >> 24) * 100 / 255;
	return packHsva(uint32(std::max(hue, 0)), uint8(std::clamp(saturation, 0, 100)), uint8(std::clamp(value, 0, 100)),
	                uint8(alphaPercent));
}

bool isSameThemeInfo(const ThemeInfo& a, const ThemeInfo& b)
{
	// A NaN component counts as different, even from itself. Hues are compared as plain numbers,
	// so 0 and 360 differ.
	auto near = [](float x, float y) { return std::fabs(x - y) < 0.01f; };
	return a.appearance == b.appearance && near(a.accent.hue, b.accent.hue) && near(a.accent.chroma, b.accent.chroma) &&
	       near(a.accent.lightness, b.accent.lightness) && near(a.accent.alpha, b.accent.alpha);
}

} // namespace Quillmark::AppUI::Colors
