/*
 * Keeps a bitmap strip for one colour component in step with the picked colour, and draws the
 * gradients such strips show. A change of the source colour arrives through a socket, remakes the
 * strip at the current size and then asks the connected control to update. The HSV and LAB makers
 * each work out one colour per column, varying a single component and holding the others, and hand
 * the list to makeGradientStrip, which paints it.
 */
#include "gui/appui/colors/ColorComponentControlAdaptor.h"

#include "graphics/gtk/PixelIterator.h"
#include "gui/values/UColorValue.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Quillmark::AppUI::Colors {

ColorComponentControlAdaptor::ColorComponentControlAdaptor(IColorComponentProvider* provider) : provider(provider)
{
	// Without a provider the source socket stays unconnected and rebuildStrip yields a null strip.
	if(!provider)
		return;
	IPtr<UColorValue> source = provider->getSourceColorValue();
	sourceSocket.connect(source.get(), [this](Binding::Value* value, int32 message) { onValueChanged(value, message); });
}

ColorComponentControlAdaptor::~ColorComponentControlAdaptor()
{
	// Both callbacks hold a bare pointer to this object, so they are cut before its members go.
	sourceSocket.disconnect();
	controlSocket.disconnect();
}

// Shares its handler with the source, which is why onValueChanged has to check who is calling.
void ColorComponentControlAdaptor::connectControl(Binding::Value* controlValue)
{
	controlSocket.connect(controlValue, [this](Binding::Value* value, int32 message) { onValueChanged(value, message); });
}

void ColorComponentControlAdaptor::setStripSize(const Point& size)
{
	// Negative sizes become 0 before the comparison, so (-5, 20) is kept as (0, 20) and repeating
	// it rebuilds nothing.
	const Point sized(std::max(0, size.x), std::max(0, size.y));
	if(sized == stripSize)
		return;
	stripSize = sized;
	rebuildStrip();
}

void ColorComponentControlAdaptor::rebuildStrip() { strip = provider ? makeStrip(stripSize) : IPtr<UBitmap>(); }

void ColorComponentControlAdaptor::onValueChanged(Binding::Value* value, int32)
{
	// Only the picked colour remakes the strip; the control's own value changes nothing here.
	if(!sourceSocket.isConnectedTo(value))
		return;
	rebuildStrip();
	// Asked only after the rebuild, so the new strip is in place by the time the control updates.
	// There may be no control yet.
	if(Binding::Value* control = controlSocket.getSource())
		control->deferUpdate(1);
}

Core::ReferencePtr<ColorComponentControlAdaptor> createComponentAdaptor(IColorComponentProvider* provider,
                                                                        const char8* name)
{
	if(!provider)
		return {};
	return provider->createComponentAdaptor(name);
}

// Every row gets the same colours, one per column. An empty size gives an empty bitmap, not null,
// and columns beyond the list are left unpainted: with 4 colours and a width of 10, columns 4 to 9
// are not written.
IPtr<UBitmap> makeGradientStrip(const Point& size, const std::vector<GTK::Color>& colors)
{
	const Point sized(std::max(0, size.x), std::max(0, size.y));
	auto bitmap = owned(new UBitmap(sized, UBitmap::kDefaultFormat, 1.0));
	if(sized.x == 0 || sized.y == 0)
		return bitmap;
	GTK::BitmapRepresentation pixels = bitmap->getRepresentationForScale(1.0);
	if(!pixels.bitmap)
		return bitmap;
	for(GTK::PixelIterator it(pixels.bitmap, Graphics::kLockWrite); it.isValid(); it.next())
	{
		const size_t x = it.getX();
		if(x >= colors.size())
			continue;
		const GTK::Color& color = colors[x];
		// Channels have 16 bits and the bitmap takes the upper 8, so 0xFFFF becomes 0xFF.
		it.red() = uint8(color.red >> 8);
		it.green() = uint8(color.green >> 8);
		it.blue() = uint8(color.blue >> 8);
		it.alpha() = uint8(color.alpha >> 8);
	}
	return bitmap;
}

namespace {

enum HsvComponent
{
	kHue,
	kSaturation,
	kValue
};

IPtr<UBitmap> makeHsvStrip(const Point& size, const GTK::Color& current, HsvComponent component)
{
	std::vector<GTK::Color> colors;
	const int32 width = std::max(0, size.x);
	if(size.y > 0)
	{
		int32 hue = 0, saturation = 0, value = 0;
		current.getHSV(hue, saturation, value);
		colors.resize(size_t(width));
		for(int32 i = 0; i < width; i++)
		{
			// Dividing by the width keeps the fraction below 1. At width 200, column 100 gives hue
			// 180 and the last column 358, so the hue never wraps round to its start. A width of 0
			// skips the loop and with it the division.
			const float fraction = float(i) / float(width);
			int32 h = hue, s = saturation, v = value;
			if(component == kHue)
				h = int32(fraction * 360);
			else if(component == kSaturation)
				s = int32(fraction * 100);
			else
				v = int32(fraction * 100);
			GTK::Color color;
			color.setHSV(h, s, v);
			// The strip is opaque whatever alpha the current colour has.
			color.alpha = 0xFFFF;
			colors[size_t(i)] = color;
		}
	}
	return makeGradientStrip(size, colors);
}

} // namespace

IPtr<UBitmap> makeHsvHueStrip(const Point& size, const GTK::Color& current) { return makeHsvStrip(size, current, kHue); }
IPtr<UBitmap> makeHsvSatStrip(const Point& size, const GTK::Color& current)
{
	return makeHsvStrip(size, current, kSaturation);
}
IPtr<UBitmap> makeHsvValStrip(const Point& size, const GTK::Color& current) { return makeHsvStrip(size, current, kValue); }

namespace {

// The member pointer selects the component to vary. The colour is taken by value, so overwriting
// that component does not touch the caller's.
IPtr<UBitmap> makeLabStrip(const Point& size, LAB::Color color, float LAB::Color::*component, uint16 from, uint16 to)
{
	std::vector<GTK::Color> colors;
	const int32 width = std::max(0, size.x);
	if(size.y > 0)
	{
		color.alpha = 1;
		colors.resize(size_t(width));
		// Subtracted as floats, so a range with from above to simply runs backwards. From 40 to
		// 400 at width 180, column 90 gives 220 and the last column 398; the upper end itself is
		// not reached.
		const float span = float(to) - float(from);
		for(int32 i = 0; i < width; i++)
		{
			color.*component = float(i) / float(width) * span + float(from);
			colors[size_t(i)] = GTK::Color(labToRgb(color));
		}
	}
	return makeGradientStrip(size, colors);
}

} // namespace

IPtr<UBitmap> makeLabHueStrip(const Point& size, const LAB::Color& color, uint16 from, uint16 to)
{
	return makeLabStrip(size, color, &LAB::Color::hue, from, to);
}
IPtr<UBitmap> makeLabChromaStrip(const Point& size, const LAB::Color& color, uint16 from, uint16 to)
{
	return makeLabStrip(size, color, &LAB::Color::chroma, from, to);
}
IPtr<UBitmap> makeLabLightnessStrip(const Point& size, const LAB::Color& color, uint16 from, uint16 to)
{
	return makeLabStrip(size, color, &LAB::Color::lightness, from, to);
}

} // namespace Quillmark::AppUI::Colors
