#pragma once
// What the window and view benchmarks share: a view that paints itself in one colour, the
// graphics library loaded once for the programs that draw, and the font the text benchmarks
// measure with.

#include "graphics/gtk/Font.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UView.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"

namespace Quillmark::Bench {

// A view that fills its client area with its colour.
class FilledView : public UView
{
public:
	FilledView(const Rect& frame, uint32 argb) : UView(frame, nullptr), colour(argb) {}
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(colour)));
		port.fillRect(getClientBounds());
		return UView::draw(updateRect);
	}

private:
	uint32 colour;
};

// Loads the graphics library once; false when it cannot be loaded.
inline bool loadGraphicsOnce()
{
	static const bool loaded = [] {
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(factory);
		return factory != nullptr;
	}();
	return loaded;
}

// DejaVu Sans at 12 pixels, the graphics library loaded first; false when either is missing.
inline bool makeTextFont(GTK::Font& font)
{
	if(!loadGraphicsOnce())
		return false;
	GTK::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	return font.setFromFamily(u"DejaVu Sans", 0, 12);
}

} // namespace Quillmark::Bench
