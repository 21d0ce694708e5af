/*
 * Converts colours between 16-bit channels and packed ARGB, text, HSV and HSL, and blends them. An
 * 8-bit channel value sits in the high byte, so 255 is stored as 0xFF00, and the conversions shift
 * it back down. Reading text picks a parser by the first character; writing prefers a standard
 * name to hex digits. The setters of a single component read all three as whole numbers, change
 * one and write them back, so rounding can move the others slightly.
 */
#include "graphics/gtk/Color.h"

#include "base/String.h"
#include "graphics/gtk/Rounding.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace Quillmark::GTK {

namespace ColorDetail {

struct StandardEntry
{
	const char8* name;
	uint32 argb;
};

// The position in the table is the StandardColor value that setStandard indexes with, so the order
// matters. gray5 and gray10 have the same colour, so toString gives gray5 for both.
constexpr StandardEntry kStandardColors[kStandardColorCount] = {
    {"black", 0xFF000000},        {"white", 0xFFFFFFFF},        {"gray5", 0xFFEBEBEB},     {"gray10", 0xFFEBEBEB},
    {"gray20", 0xFFDEDEDE},       {"gray30", 0xFFC8C8C8},       {"gray40", 0xFFB4B4B4},    {"gray50", 0xFFA0A0A0},
    {"gray60", 0xFF8C8C8C},       {"gray70", 0xFF787878},       {"gray80", 0xFF6E6E6E},    {"gray90", 0xFF505050},
    {"red", 0xFFFF0000},          {"lightred", 0xFFFF7D7D},     {"darkred", 0xFF5A0000},   {"green", 0xFF00FF00},
    {"lightgreen", 0xFF8CFF8C},   {"darkgreen", 0xFF005A00},    {"blue", 0xFF0000FF},      {"lightblue", 0xFF99C1FF},
    {"darkblue", 0xFF00005A},     {"magenta", 0xFFFF00FF},      {"lightmagenta", 0xFFFFA3FF}, {"darkmagenta", 0xFF700070},
    {"yellow", 0xFFFFFF00},       {"lightyellow", 0xFFFFFFC8},  {"darkyellow", 0xFF646400}, {"orange", 0xFFFFA500},
    {"lightorange", 0xFFFFD564},  {"darkorange", 0xFF9F6700},   {"gold", 0xFFFFCC66},      {"black50", 0xFF323232},
    {"black70", 0xFF464646}};

// Built once, from index 0 up; an existing key is never replaced, so a repeated colour keeps the
// name of its lowest index.
struct NameTables
{
	std::map<std::string, uint32> colorByName;
	std::map<uint32, const char8*> nameByColor;

	NameTables()
	{
		for(const StandardEntry& entry : kStandardColors)
		{
			colorByName.emplace(entry.name, entry.argb);
			nameByColor.emplace(entry.argb, entry.name);
		}
	}
};

const NameTables& nameTables()
{
	static const NameTables tables;
	return tables;
}

uint16 channel8(int32 value)
{
	return uint16(std::clamp(value, 0, 255) << 8);
}

// V8 from a value percent: value × 2.55 rounded half away from zero, in 0 to 255.
int32 valueToByte(int32 value)
{
	return std::clamp(saturatingInt32(std::round(double(value) * 2.55)), 0, 255);
}

// The HSV conversion with an 8-bit value; a sector outside 0 to 5 gives black.
void hsvToRgb(int32 hue, int32 saturation, int32 value8, int32 rgb[3])
{
	double s = saturation / 100.0;
	double v = value8;
	// Hue 90 is 1.5: sector 1, fraction 0.5. With saturation 100 and value 200, p is 0 and q is
	// 100, which gives 100, 200, 0. Hues of 360 and more wrap through the remainder.
	double h6 = double(hue % 360) / 360.0 * 6.0;
	int32 sector = int32(h6);
	double f = h6 - sector;
	int32 p = saturatingInt32((1 - s) * v);
	int32 q = saturatingInt32((1 - f * s) * v);
	int32 t = saturatingInt32((1 - (1 - f) * s) * v);
	int32 values[6][3] = {{value8, t, p}, {q, value8, p}, {p, value8, t}, {p, q, value8}, {t, p, value8}, {value8, p, q}};
	for(int32 i = 0; i < 3; i++)
		rgb[i] = sector >= 0 && sector <= 5 ? values[sector][i] : 0;
}

void applyHsv(Color& color, int32 hue, int32 saturation, int32 value8)
{
	if(saturation <= 0)
	{
		color.red = color.green = color.blue = channel8(value8);
		return;
	}
	int32 rgb[3];
	hsvToRgb(hue, saturation, value8, rgb);
	color.red = channel8(rgb[0]);
	color.green = channel8(rgb[1]);
	color.blue = channel8(rgb[2]);
}

// HSL of the 8-bit channels as fractions: hue 0 to 1, saturation and lightness 0 to 1.
void rgbToHsl(const Color& color, double& h, double& s, double& l)
{
	double r = (color.red >> 8) / 255.0, g = (color.green >> 8) / 255.0, b = (color.blue >> 8) / 255.0;
	double maxC = std::max({r, g, b}), minC = std::min({r, g, b});
	l = (maxC + minC) / 2;
	h = s = 0;
	if(maxC == minC)
		return;
	double d = maxC - minC;
	s = l <= 0.5 ? d / (maxC + minC) : d / (2 - maxC - minC);
	if(r == maxC)
		h = (g - b) / d;
	else if(g == maxC)
		h = 2 + (b - r) / d;
	else
		h = 4 + (r - g) / d;
	h /= 6;
	// Wraps the negative hues of the red case: magenta gives -1/6 and becomes 5/6, or 300 degrees.
	h -= std::floor(h);
}

// One channel's level along the hue circle: it rises from p to q over the first 60 degrees, stays
// at q to 180, falls back by 240 and then stays at p. fmod keeps the sign, so blue's hue - 120 may
// need the added 360.
double hslChannel(double p, double q, double x)
{
	x = std::fmod(x, 360.0);
	if(x < 0)
		x += 360;
	if(x < 60)
		return p + (q - p) * x / 60;
	if(x < 180)
		return q;
	if(x < 240)
		return p + (q - p) * (240 - x) / 60;
	return p;
}

// The HSL-to-RGB steps with hue in degrees and saturation and lightness as fractions.
void applyHsl(Color& color, double hue, double s, double l)
{
	auto store = [](double value) { return channel8(saturatingInt32(value * 255)); };
	if(s == 0)
	{
		color.red = color.green = color.blue = store(l);
		return;
	}
	// q is the highest channel and p the lowest. Hue 120 at full saturation and lightness 0.5
	// gives q 1 and p 0; red reads at 240, green at 120, blue at 0, so only green is lit.
	double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
	double p = 2 * l - q;
	color.red = store(hslChannel(p, q, hue + 120));
	color.green = store(hslChannel(p, q, hue));
	color.blue = store(hslChannel(p, q, hue - 120));
}

// Emulates a "%d" field of sscanf after blanks, without its overflow: saturates at the int32
// range. Answers false (and reads nothing) when no number starts at the position.
bool scanInt(const char8*& text, int32& result)
{
	const char8* p = text;
	while(std::isspace(static_cast<unsigned char>(*p)))
		p++;
	bool negative = false;
	if(*p == '+' || *p == '-')
		negative = *p++ == '-';
	if(!std::isdigit(static_cast<unsigned char>(*p)))
		return false;
	int64 value = 0;
	// Capping at 2147483648 after each digit keeps long numbers from overflowing, and leaves room
	// for the negative limit, whose size is one above the positive one.
	for(; std::isdigit(static_cast<unsigned char>(*p)); p++)
		value = std::min<int64>(value * 10 + (*p - '0'), int64(std::numeric_limits<int32>::max()) + 1);
	value = negative ? -value : value;
	result = int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
	text = p;
	return true;
}

// A "%*c" field after blanks; false at the end of the text.
bool skipChar(const char8*& text)
{
	while(std::isspace(static_cast<unsigned char>(*text)))
		text++;
	if(!*text)
		return false;
	text++;
	return true;
}

bool parseHash(const char8* text, Color& color)
{
	unsigned int fields[4] = {0, 0, 0, 255};
	std::sscanf(text, "%*c%2x%2x%2x%2x", &fields[0], &fields[1], &fields[2], &fields[3]);
	// Only the length is decisive: 7 characters are #RRGGBB and become opaque, 9 include alpha.
	// With any other length the colour isn't touched.
	size_t length = std::strlen(text);
	if(length == 7)
		fields[3] = 0xFF;
	else if(length != 9)
		return false;
	color.set(uint16(fields[0] << 8), uint16(fields[1] << 8), uint16(fields[2] << 8), uint16(fields[3] << 8));
	return true;
}

void parseHsv(const char8* text, Color& color)
{
	int32 fields[4] = {0, 0, 0, 100};
	const char8* p = text;
	// The first skipped character is the $, later ones are the separators, as in $120,50,80. A
	// blank alone doesn't separate, because skipChar passes it and takes the next digit. Fields
	// that are absent keep 0, and alpha 100.
	for(int32 i = 0; i < 4; i++)
		if(!skipChar(p) || !scanInt(p, fields[i]))
			break;
	int32 hue = fields[0], saturation = fields[1];
	int32 value = std::clamp(fields[2], 0, 100), alpha = std::clamp(fields[3], 0, 100);
	applyHsv(color, hue, std::min(saturation, 100), valueToByte(value));
	color.alpha = uint16(alpha / 100.0 * 65535);
}

} // namespace ColorDetail

Color::Color(const Color& base, const Color& overlay, float opacity) : Color(base)
{
	Color source = overlay;
	float scaled = float(overlay.alpha) * opacity;
	// NaN is handled first, since clamp would let it through and its conversion to an integer is
	// undefined.
	source.alpha = std::isnan(scaled) ? 0 : uint16(std::clamp(scaled, 0.0f, 65535.0f));
	blend(source);
}

Color& Color::set(uint16 r, uint16 g, uint16 b, uint16 a)
{
	red = r;
	green = g;
	blue = b;
	alpha = a;
	return *this;
}

Color& Color::setARGB(uint32 argb)
{
	return set(uint16(((argb >> 16) & 0xFF) << 8), uint16(((argb >> 8) & 0xFF) << 8), uint16((argb & 0xFF) << 8),
	           uint16((argb >> 24) << 8));
}

Color& Color::setStandard(StandardColor index)
{
	int32 i = index >= 0 && index < kStandardColorCount ? index : 0;
	return setARGB(ColorDetail::kStandardColors[i].argb);
}

Color Color::fromRGBA8(int32 r, int32 g, int32 b, int32 a)
{
	return Color(ColorDetail::channel8(r), ColorDetail::channel8(g), ColorDetail::channel8(b), ColorDetail::channel8(a));
}

Color Color::fromHSV(int32 hue, int32 saturation, int32 value, int32 alphaPercent)
{
	Color color;
	color.setHSV(hue, saturation, value);
	double a = alphaPercent / 100.0 * 65535;
	color.alpha = uint16(std::clamp(a, 0.0, 65535.0));
	return color;
}

bool Color::fromString(const char8* text, Color& color)
{
	if(!text || !*text)
		return false;
	if(text[0] == '#')
		return ColorDetail::parseHash(text, color);
	if(text[0] == '$')
	{
		ColorDetail::parseHsv(text, color);
		return true;
	}
	if(std::strcmp(text, "undefined") == 0)
	{
		color.set(0, 0, 0, 0);
		return true;
	}
	const auto& names = ColorDetail::nameTables().colorByName;
	auto found = names.find(text);
	if(found == names.end())
		return false;
	color.setARGB(found->second);
	return true;
}

bool Color::fromString(Color& color, const char8* text)
{
	return fromString(text, color);
}

Color Color::parse(const char8* text)
{
	Color color;
	fromString(text, color);
	return color;
}

String& Color::toString(String& text) const
{
	const auto& names = ColorDetail::nameTables().nameByColor;
	auto found = names.find(toARGB());
	if(found != names.end())
		return text.assign(found->second);
	char8 buffer[16];
	// 0xFF00 and above count as opaque, so alpha 0xFF00 from 8-bit input and 65535 from fromHSV
	// are both written without alpha.
	if(alpha < 0xFF00)
		std::snprintf(buffer, sizeof(buffer), "#%02X%02X%02X%02X", red >> 8, green >> 8, blue >> 8, alpha >> 8);
	else
		std::snprintf(buffer, sizeof(buffer), "#%02X%02X%02X", red >> 8, green >> 8, blue >> 8);
	return text.assign(buffer);
}

void Color::getHSV(int32& hue, int32& saturation, int32& value) const
{
	// Channels become whole percentages first, so a round trip through setHSV is not exact: a grey
	// of 200 reads as 78 percent and is written back as 199.
	int32 r = (red >> 8) * 100 / 255, g = (green >> 8) * 100 / 255, b = (blue >> 8) * 100 / 255;
	int32 maxC = std::max({r, g, b}), minC = std::min({r, g, b});
	value = maxC;
	hue = saturation = 0;
	if(maxC == 0)
		return;
	saturation = int32(float(maxC - minC) * 100.0f / float(maxC));
	if(saturation == 0)
		return;
	float d = float(maxC - minC);
	float h;
	if(r == maxC)
		h = float(g - b) / d;
	else if(g == maxC)
		h = 2 + float(b - r) / d;
	else
		h = 4 + float(r - g) / d;
	if(h < 0)
		h += 6;
	hue = int32(h / 6 * 360);
}

Color& Color::setHSV(int32 hue, int32 saturation, int32 value)
{
	ColorDetail::applyHsv(*this, hue, saturation, ColorDetail::valueToByte(value));
	return *this;
}

void Color::getHSL(int32& hue, int32& saturation, int32& lightness) const
{
	double h, s, l;
	ColorDetail::rgbToHsl(*this, h, s, l);
	hue = int32(h * 360);
	saturation = int32(s * 100);
	lightness = int32(l * 100);
}

Color& Color::setHSL(int32 hue, int32 saturation, int32 lightness)
{
	ColorDetail::applyHsl(*this, hue, saturation / 100.0, lightness / 100.0);
	return *this;
}

int32 Color::getHue() const
{
	int32 h, s, v;
	getHSV(h, s, v);
	return h;
}

Color& Color::setHue(int32 hue)
{
	int32 h, s, v;
	getHSV(h, s, v);
	return setHSV(hue, s, v);
}

int32 Color::getSaturation() const
{
	int32 h, s, v;
	getHSV(h, s, v);
	return s;
}

Color& Color::setSaturation(int32 saturation)
{
	int32 h, s, v;
	getHSV(h, s, v);
	// A grey reads as hue 0, so raising its saturation tints it red.
	return setHSV(h, saturation, v);
}

int32 Color::getLightness() const
{
	int32 h, s, l;
	getHSL(h, s, l);
	return l;
}

Color& Color::setLightness(int32 lightness)
{
	int32 h, s, l;
	getHSL(h, s, l);
	return setHSL(h, s, lightness);
}

Color& Color::scaleLightness(float factor)
{
	int32 l = getLightness();
	// Multiplying can't lift black, so its lightness is taken from the factor's excess over 1: 1.5
	// gives 50.
	double scaled = factor > 1 && l == 0 ? (double(factor) - 1) * 100 : l * double(factor);
	return setLightness(std::min(100, saturatingInt32(scaled)));
}

Color& Color::adjustHSL(int32 hueOffset, int32 saturationShift, int32 luminanceShift)
{
	int32 h, s, l;
	getHSL(h, s, l);
	// The exponent runs from 1 at shift 0, which changes nothing, to 2.25 at 100. Lightness 50
	// goes to about 79 at shift 100 and to about 28 at -100.
	double r = std::clamp(std::abs(double(luminanceShift)) / 100, 0.0, 1.0);
	double exponent = (1 + r / 2) * (1 + r / 2);
	double base = 1 - l / 100.0;
	if(luminanceShift < 0)
	{
		// The 0.1 keeps the base above 0 for white, which otherwise couldn't be darkened.
		base = (1 - l / 100.0) * 0.9 + 0.1;
		exponent = 1 / exponent;
	}
	int32 lightness = saturatingInt32((base - std::pow(base, exponent)) * 100 + l);
	double a = saturationShift / 100.0;
	int32 saturation = a < -1 ? 0 : std::clamp(saturatingInt32(s * (1 + std::min(a, 1.0))), 0, 100);
	return setHSL(int32(int64(h) + hueOffset), saturation, lightness);
}

// Unlike adjustHSL this works on fractions throughout, without whole percentages between. The
// curve maps the old lightness, as an index from 0 to 255, to the new one as a fraction.
Color& Color::adjustHSLWithCurve(int32 hueOffset, const double curve[256], double saturationFactor)
{
	constexpr double kOne255th = 0.0039215686;
	double r = (red >> 8) * kOne255th, g = (green >> 8) * kOne255th, b = (blue >> 8) * kOne255th;
	double maxC = std::max({r, g, b}), minC = std::min({r, g, b});
	double l = (maxC + minC) / 2, h = 0, s = 0;
	if(maxC != minC)
	{
		double d = maxC - minC;
		s = l <= 0.5 ? d / (maxC + minC) : d / (2 - maxC - minC);
		h = r == maxC ? (g - b) / d : g == maxC ? 2 + (b - r) / d : 4 + (r - g) / d;
		h /= 6;
		h -= std::floor(h);
	}
	l = curve[saturatingInt32(l * 255) & 0xFF];
	s = std::clamp(s * saturationFactor, 0.0, 1.0);
	ColorDetail::applyHsl(*this, h * 360 + hueOffset, s, l);
	return *this;
}

Color& Color::blend(const Color& source)
{
	// Both opacities are taken before alpha is overwritten, because mix still needs the old one.
	double as = source.alpha / 65535.0;
	double ad = alpha / 65535.0;
	double aOut = std::min(1.0, ad + as * (1 - ad));
	alpha = uint16(aOut * 65535);
	// Also catches a result too small for 16 bits, and keeps mix from dividing by zero.
	if(alpha == 0)
		return set(0, 0, 0, 0);
	// Channels aren't premultiplied, so the weighted sum is divided by the resulting opacity.
	// White at half alpha over opaque black gives about half level.
	auto mix = [&](uint16 s, uint16 d) { return uint16(std::clamp((s * as + d * ad * (1 - as)) / aOut, 0.0, 65535.0)); };
	red = mix(source.red, red);
	green = mix(source.green, green);
	blue = mix(source.blue, blue);
	return *this;
}

float Color::getLuma() const
{
	// Dividing by 65536 keeps the result below 1: white with channels of 0xFF00 gives 0.996, which
	// getLumaPercent truncates to 99.
	return float((0.299 * red + 0.587 * green + 0.114 * blue) / 65536.0);
}

int32 Color::getLumaPercent() const
{
	return int32(getLuma() * 100);
}

float Color::getDistance(const Color& other) const
{
	// Weighted squared differences without a root, and without alpha. Black against white at
	// 0xFF00 gives about 0.98.
	double dr = (double(red) - other.red) * 30 / 255, dg = (double(green) - other.green) * 59 / 255,
	       db = (double(blue) - other.blue) * 11 / 255;
	return float((dr * dr + dg * dg + db * db) / 3e8);
}

} // namespace Quillmark::GTK
