/*
 * Shows a painter as a bitmap that fits a logical size and the scale of the device drawn on.
 * Painter, size, scale and bitmap are shared state: setting a painter or drawing at another scale
 * drops the bitmap, and the next draw makes a new one for size times scale. Both draw calls go
 * through prepareForDevice, which adopts the device's scale, then tries the painter's cache and
 * renders as a last resort. A size has to come in through render first, since no other method sets
 * it.
 */
#include "gui/painters/PainterImage.h"

#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Rounding.h"
#include "graphics/painters/PainterDirectory.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/SkinNodes.h"
#include "gui/window/UWindow.h"

namespace Quillmark::SVG {

namespace PainterImageDetail {

// Each side is scaled on its own and held to the int32 range: 100 by 40 at 1.5 gives 150 by 60.
Geometry::IntSize scaled(const Geometry::IntSize& size, double scale)
{
	return {GTK::saturatingInt32(size.width * scale), GTK::saturatingInt32(size.height * scale)};
}

} // namespace PainterImageDetail

PainterImage::PainterImage(const char8* painterName)
{
	if(painterName)
		painter = Core::RefPtr<Painters::Painter>::adopt(Painters::findPainter(painterName));
}

void PainterImage::setPainter(const char8* painterName)
{
	// A null name keeps the present painter, so the call then only drops the bitmap.
	if(painterName)
		painter = Core::RefPtr<Painters::Painter>::adopt(Painters::findPainter(painterName));
	bitmap = nullptr;
}

Geometry::IntSize PainterImage::getDefaultSize() const
{
	return painter.get() ? painter->getDefaultSize() : Geometry::IntSize{0, 0};
}

float PainterImage::getDefaultAspectRatio() const
{
	if(!painter.get())
		return 0;
	Geometry::IntSize own = painter->getDefaultSize();
	// The casts make this a float division: 30 by 20 gives 1.5, not 1.
	return float(own.width) / float(own.height);
}

Geometry::IntSize PainterImage::getPixelSize() const
{
	return PainterImageDetail::scaled(size, scale);
}

std::string PainterImage::getPainterBaseName() const
{
	if(!painter.get())
		return {};
	std::string name = Painters::getPainterName(painter.get());
	// Cuts "knob(123)" to "knob". A name without a bracket, or with one at its start, comes back
	// whole.
	size_t bracket = name.find('(');
	return bracket == std::string::npos || bracket == 0 ? name : name.substr(0, bracket);
}

void PainterImage::setParameters(const std::string& baseName, const Painters::ParameterMap& parameters)
{
	// The parameter hash is part of the directory name, so the same base name and parameters find
	// the painter made earlier. Only one that had to be derived is given its parameters.
	std::string derivedName = baseName + "(" + std::to_string(Painters::hashParameters(parameters)) + ")";
	Core::RefPtr<Painters::Painter> next = Core::RefPtr<Painters::Painter>::adopt(Painters::findPainter(derivedName));
	if(!next.get())
	{
		next = Core::RefPtr<Painters::Painter>::adopt(Painters::findDerivedPainter(baseName, derivedName));
		if(next.get())
			next->setParameters(parameters);
	}
	// When neither lookup yields a painter, the image is left without one.
	painter = std::move(next);
	bitmap = nullptr;
}

void PainterImage::setParameterOf(const std::string& baseName, const std::string& name, const std::string& value)
{
	setParameters(baseName, {{name, value}});
}

void PainterImage::setParameter(const std::string& name, const std::string& value)
{
	setParameterOf(getPainterBaseName(), name, value);
}

void PainterImage::setColorParameter(const std::string& baseName, const std::string& name, uint32 packedColor)
{
	setParameterOf(baseName, name, Painters::formatRgba(packedColor));
}

void PainterImage::render(const Geometry::IntSize& newSize)
{
	if(!painter.get())
		return;
	// With no bitmap yet the size is only noted, and the first draw renders at it.
	if(!bitmap)
	{
		size = newSize;
		return;
	}
	Geometry::IntSize wanted = newSize;
	int32 shownWidth = bitmap->getWidth(), shownHeight = bitmap->getHeight();
	// A side marked expand-only does not shrink below the shown bitmap: 200 by 50 shown and 150 by
	// 80 asked gives 200 by 80 with the horizontal flag.
	if((flags & kHorizontalExpandOnly) && shownWidth != 0 && shownWidth > wanted.width)
		wanted.width = shownWidth;
	if((flags & kVerticalExpandOnly) && shownHeight != 0 && shownHeight > wanted.height)
		wanted.height = shownHeight;
	if(wanted.width == shownWidth && wanted.height == shownHeight)
		return;
	// Stored before the lookup, because getPixelSize reads it. On a cache miss the bitmap stays
	// null and the next draw makes it.
	size = wanted;
	IPtr<Graphics::IPlatformBitmap> cached = owned(painter->findCachedImage(getPixelSize()));
	bitmap = nullptr;
	if(cached)
		bitmap = owned(new UBitmap(cached, scale));
}

void PainterImage::renderDefaultSize()
{
	if(painter.get())
		render(painter->getDefaultSize());
}

void PainterImage::ensureBitmap()
{
	if(!painter.get())
		return;
	Geometry::IntSize pixels = getPixelSize();
	IPtr<Graphics::IPlatformBitmap> image = owned(painter->findCachedImage(pixels));
	if(!image)
		image = owned(painter->getImage(pixels));
	if(image)
		bitmap = owned(new UBitmap(image, scale));
}

UBitmap* PainterImage::setScale(double newScale)
{
	if(newScale != scale)
		bitmap = nullptr;
	// Stored before ensureBitmap, which derives its pixel size from the new scale.
	scale = newScale;
	if(bitmap || !painter.get())
		return bitmap;
	ensureBitmap();
	return bitmap;
}

// True when a bitmap is there to draw.
bool PainterImage::prepareForDevice(GTK::IDevice& device)
{
	double deviceScale = device.getScale();
	if(deviceScale != scale)
	{
		bitmap = nullptr;
		scale = deviceScale;
	}
	else if(bitmap)
		return true;
	if(!painter.get())
		return false;
	ensureBitmap();
	return bitmap != nullptr;
}

void PainterImage::drawAt(GTK::IDevice& device, const Point& point)
{
	if(prepareForDevice(device))
		device.drawBitmapAt(bitmap, point, 0);
}

void PainterImage::draw(GTK::IDevice& device, const Rect& destination)
{
	if(prepareForDevice(device))
		device.drawBitmap(bitmap, Rect(0, 0, size.width, size.height), destination, 0);
}

void PainterImage::requestPreRender(const Geometry::IntSize& logicalSize, UWindow* window)
{
	if(!window || !painter.get())
		return;
	scale = window->getPixelScaleFactor();
	painter->requestPreRender(PainterImageDetail::scaled(logicalSize, scale), window);
}

void PainterImage::setImage(Graphics::IPlatformBitmap* image, double imageScale)
{
	bitmap = nullptr;
	if(image)
		bitmap = owned(new UBitmap(image, imageScale));
}

uint32 parsePainterImageFlags(const char8* text)
{
	int32 flags = 0;
	parseKeywordFlags(text, painterStyleKeywords(), flags);
	return static_cast<uint32>(flags);
}

std::string formatPainterImageFlags(uint32 flags)
{
	std::string text;
	formatKeywordFlags(static_cast<int32>(flags), painterStyleKeywords(), text);
	return text;
}

} // namespace Quillmark::SVG
