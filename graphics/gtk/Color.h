#pragma once
// The toolkit's colour: four 16-bit channels (an 8-bit value v is stored as v << 8), the 33
// standard colours, the text forms ("#RRGGBB[AA]", "$hue,sat,value[,alpha]", names), HSV and
// HSL conversions, composition, luma and colour distance.

#include "base/Types.h"

namespace Quillmark {
class String;
}

namespace Quillmark::GTK {

// Indices into the standard colour table; an index outside 0 to 32 selects black.
enum StandardColor : int32
{
	kBlackColor = 0,
	kWhiteColor,
	kGray5Color,
	kGray10Color,
	kGray20Color,
	kGray30Color,
	kGray40Color,
	kGray50Color,
	kGray60Color,
	kGray70Color,
	kGray80Color,
	kGray90Color,
	kRedColor,
	kLightRedColor,
	kDarkRedColor,
	kGreenColor,
	kLightGreenColor,
	kDarkGreenColor,
	kBlueColor,
	kLightBlueColor,
	kDarkBlueColor,
	kMagentaColor,
	kLightMagentaColor,
	kDarkMagentaColor,
	kYellowColor,
	kLightYellowColor,
	kDarkYellowColor,
	kOrangeColor,
	kLightOrangeColor,
	kDarkOrangeColor,
	kGoldColor,
	kBlack50Color,
	kBlack70Color,
	kStandardColorCount
};

class Color
{
public:
	// Opaque black.
	Color() = default;
	Color(uint16 red, uint16 green, uint16 blue, uint16 alpha) : red(red), green(green), blue(blue), alpha(alpha) {}
	// Packed 0xAARRGGBB.
	explicit Color(uint32 argb) { setARGB(argb); }
	explicit Color(StandardColor index) { setStandard(index); }
	// The overlay composed over the base, the overlay's alpha first multiplied by the opacity.
	Color(const Color& base, const Color& overlay, float opacity);

	Color& set(uint16 r, uint16 g, uint16 b, uint16 a);
	Color& setARGB(uint32 argb);
	Color& setStandard(StandardColor index);

	static Color fromRGBA8(int32 red, int32 green, int32 blue, int32 alpha);
	// Alpha in percent.
	static Color fromHSV(int32 hue, int32 saturation, int32 value, int32 alpha);

	// The output is written only when the text is understood.
	static bool fromString(const char8* text, Color& color);
	static bool fromString(Color& color, const char8* text);
	// Opaque black when the text is not understood.
	static Color parse(const char8* text);
	String& toString(String& text) const;

	// Packed 0xAARRGGBB of the high bytes.
	uint32 toARGB() const { return uint32(alpha >> 8) << 24 | uint32(red >> 8) << 16 | uint32(green >> 8) << 8 | uint32(blue >> 8); }
	bool isOpaque() const { return (alpha >> 8) == 0xFF; }

	// Whole degrees and whole percent; alpha stays.
	void getHSV(int32& hue, int32& saturation, int32& value) const;
	Color& setHSV(int32 hue, int32 saturation, int32 value);
	void getHSL(int32& hue, int32& saturation, int32& lightness) const;
	Color& setHSL(int32 hue, int32 saturation, int32 lightness);
	int32 getHue() const;
	Color& setHue(int32 hue);
	int32 getSaturation() const;
	Color& setSaturation(int32 saturation);
	int32 getLightness() const;
	Color& setLightness(int32 lightness);
	Color& scaleLightness(float factor);
	Color& adjustHSL(int32 hueOffset, int32 saturationShift, int32 luminanceShift);
	Color& adjustHSLWithCurve(int32 hueOffset, const double curve[256], double saturationFactor);

	// Composes the source over this colour.
	Color& blend(const Color& source);

	float getLuma() const;
	int32 getLumaPercent() const;
	bool isBrighterThan(float threshold) const { return getLuma() > threshold; }
	float getDistance(const Color& other) const;
	bool isSimilar(const Color& other, float threshold) const { return getDistance(other) < threshold; }

	bool operator==(const Color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
	}
	bool operator!=(const Color& other) const { return !(*this == other); }

	uint16 red = 0;
	uint16 green = 0;
	uint16 blue = 0;
	uint16 alpha = 0xFF00;
};

} // namespace Quillmark::GTK
