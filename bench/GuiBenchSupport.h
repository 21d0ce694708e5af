#pragma once
// What the window and view benchmarks share: a view that paints itself in one colour.

#include "graphics/gtk/PortDevice.h"
#include "gui/view/UView.h"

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

} // namespace Quillmark::Bench
