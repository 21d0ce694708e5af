#pragma once
// A native control of the headless platform: drawn by its window over the views and hit by
// mouse events before them.

#include "platform/flatcanvas/IDrawDevice.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark::UI::Platform::Headless {

class INativeStandIn
{
public:
	virtual ~INativeStandIn() = default;

	// In the window's client coordinates (points).
	virtual Geometry::Rect getStandInFrame() const = 0;
	virtual bool isStandInVisible() const = 0;
	// Client coordinates; true when the stand-in took the event.
	virtual bool onStandInMouse(const MouseEventRecord& event) = 0;
	// True when taken; the window offers keys to the stand-in that has the focus.
	virtual bool onStandInKey(const KeyEventRecord& event) { return false; }
	virtual bool hasStandInFocus() const { return false; }
	// Draws in client coordinates (the device is scaled to the back buffer already).
	virtual void drawStandIn(Graphics::IDrawDevice& device) = 0;
};

} // namespace Quillmark::UI::Platform::Headless
