#pragma once
// A borderless window laid over another window or over one view, for temporary graphics that
// must not touch the views below (rubber bands and similar feedback). It is transparent where
// nothing is drawn: each update area is cleared before its children draw. Like every window
// here it has no platform window; invalidations collect in its own dirty list and a drawing
// pass renders them into the device the caller hands in.

#include "graphics/gtk/PortDevice.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

class UOverlayWindow : public UWindow
{
public:
	SW_OBJECT_CLASS(UOverlayWindow, UWindow)

	// The anchor's visible client area on the screen (its window's area when the anchor is a
	// window); "noactivate" is always added to the style. The anchor is not retained.
	UOverlayWindow(UView* anchor, uint32 style);

	// Overlays belong to what they lie over and are never copied.
	CmObject* clone() const override { return nullptr; }
	// Follows the anchor once more before it opens.
	bool open() override;
	int32 getWindowType() const override { return kOverlayWindow; }
	// Clears the update area to transparent: only what the children draw shows.
	void drawBackground(const Rect& updateRect) override;

	UView* getAnchor() const { return anchor; }
	// Takes the anchor's screen area and the render scale of the anchor's window.
	void followAnchor();
	// A port device (one reference for the caller) drawing into this window's client area.
	// Inside a drawing pass of the window it draws into the pass's device; outside one it
	// draws nothing.
	Core::ReferencePtr<GTK::PortDevice> createDrawDevice();

	static constexpr uint32 kNoActivate = 0x10000;

private:
	UView* anchor = nullptr;
};

} // namespace Quillmark
