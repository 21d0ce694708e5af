/*
 * Turns a string into a bitmap by drawing it enlarged on an offscreen and shrinking the result,
 * which smooths the glyph edges. The constructor fixes font and margins; renderText works on a
 * copy of that font, so one call's overrides don't carry over to the next. render adds the effect
 * chosen by setEffect, and drawAligned places a finished bitmap in a rectangle.
 */
#include "graphics/painters/StringsRenderer.h"

#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/painters/PainterDirectory.h"
#include "graphics/painters/SVGPainter.h"

#include <climits>
#include <memory>

namespace Quillmark::Painters {

StringsRenderer::StringsRenderer(const GTK::Font& font, float size, uint32 color, int32 horizontalMargin,
                                 int32 verticalMargin)
: font(font), horizontalMargin(horizontalMargin), verticalMargin(verticalMargin)
{
	if(color > 0xFFFFFF)
		this->font.setColor(GTK::Color(color));
	if(size != 0)
		this->font.setSize(size);
}

void StringsRenderer::setEffect(const std::string& name)
{
	effect = Core::RefPtr<Effect>::adopt(findEffect(name));
}

int32 StringsRenderer::supersamplingFactor(float fontSize)
{
	// Sizes up to 9 give 4, above 9 up to 10 give 3, anything larger 2: 13 - 9.5 is cut to 3,
	// while 13 - 24 = -11 ends at 2.
	auto factor = static_cast<int32>(13.0f - fontSize);
	factor = std::min(factor, 4);
	return factor < 3 ? 2 : factor;
}

GTK::Bitmap* StringsRenderer::renderText(const char16* text, uint32 color, float sizeOverride, int32 style,
                                         double scale) const
{
	GTK::Font copy(font);
	if(sizeOverride != 0)
		copy.setSize(float(sizeOverride * scale));
	else if(scale != 1.0)
		copy.setSize(float(copy.getSize() * scale));
	if(style != 0)
		copy.setStyle(style);

	Geometry::IntSize measured = copy.getStringSize(text ? text : u"");
	// Computed in 64 bits so that neither the margins nor the factor can overflow before the range
	// check below.
	int64 wide = int64(measured.width) + 2 * int64(horizontalMargin);
	int64 high = int64(measured.height) + 2 * int64(verticalMargin);
	int32 factor = supersamplingFactor(copy.getSize());
	// Nothing to draw, or more than a bitmap side can hold.
	if(wide <= 0 || high <= 0 || wide * factor > INT32_MAX || high * factor > INT32_MAX)
		return nullptr;
	auto width = int32(wide), height = int32(high);

	GTK::Bitmap large(factor * width, factor * height, 0, scale);
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&large));
		GTK::PixelScope pixels(*device);
		copy.setColor(GTK::Color(color));
		// Enlarged only after measuring, so width and height stay those of the final bitmap.
		copy.setSize(copy.getSize() * float(factor));
		device->setFont(copy);
		device->drawStringInRect(text ? text : u"",
		                         Rect(factor * horizontalMargin, factor * verticalMargin, factor * width, factor * height),
		                         GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
	}
	return large.getScaledCopy({width, height}, 0, -1.0);
}

GTK::Bitmap* StringsRenderer::render(const char16* text, uint32 color, float sizeOverride, int32 style,
                                     double scale) const
{
	GTK::Bitmap* bitmap = renderText(text, color, sizeOverride, style, scale);
	if(bitmap && effect.get())
		if(GTK::BitmapRepresentation representation = bitmap->getDefaultRepresentation())
			effect->apply(representation.bitmap);
	return bitmap;
}

void StringsRenderer::drawAligned(GTK::IDevice& device, const GTK::Bitmap* bitmap, const Rect& rect, uint32 flags,
                                  int32 offset)
{
	if(!bitmap)
		return;
	int32 width = bitmap->getWidth(), height = bitmap->getHeight();
	int32 x, y;
	// With a rect from 10 to 50, a width of 20 and an offset of 3: left gives 13, right 50 - 23 =
	// 27, centred 10 + (50 - 30) / 2 = 20. Left wins when both bits are set.
	if(flags & 0x1)
		x = rect.left + offset;
	else if(flags & 0x2)
		x = rect.right - (width + offset);
	else
		x = rect.left + (rect.right - (width + rect.left)) / 2;
	if(flags & 0x10)
		y = rect.top;
	else if(flags & 0x20)
		y = rect.bottom - height;
	else
		y = rect.top + (rect.bottom - (height + rect.top)) / 2;
	device.drawBitmapAt(bitmap, Point(x, y), 0);
}

} // namespace Quillmark::Painters
