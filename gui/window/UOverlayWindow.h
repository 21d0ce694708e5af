#pragma once
// A borderless, non-activating window laid over another window or over one view, for temporary
// graphics that must not touch the views below (drag feedback, rubber bands). What is drawn for
// it is recorded as pictures through record ports and replayed over its children when it draws;
// each picture is replayed once, the platform window keeps the pixels. It is transparent where
// nothing is drawn: each update area is cleared first.
//
// On a platform it is a window of the overlay kind made as a child of its anchor's window. Where
// there is none, invalidations collect in its own dirty list and a drawing pass renders them
// into the device the caller hands in.

#include "graphics/gtk/PortDevice.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"

#include <memory>

namespace Quillmark {

namespace Graphics {
class IPicture;
class IPicturePlayer;
} // namespace Graphics

class UOverlayWindow : public UWindow
{
public:
	SW_OBJECT_CLASS(UOverlayWindow, UWindow)

	class OverlayRecordPort;

	// The anchor's visible client area on the screen (its window's area when the anchor is a
	// window); "noactivate" is always added to the style. The anchor is not retained: it is
	// watched, and once it is gone the overlay stays where it is.
	UOverlayWindow(UView* anchor, uint32 style);
	// Without anchor, at a rectangle on the screen.
	UOverlayWindow(const Rect& rect, uint32 style);
	~UOverlayWindow() override;

	// Follows the anchor on its size and move messages and on scrolls of the scroll view
	// around it.
	void update(FUnknown* changedUnknown, int32 message) override;
	// Overlays belong to what they lie over and are never copied.
	CmObject* clone() const override { return nullptr; }
	// Realises the overlay over the anchor's window and starts following the anchor.
	bool open() override;
	// Stops following and drops the pictures not drawn yet.
	bool close() override;
	int32 getWindowType() const override { return kOverlayWindow; }
	void willDraw(const std::vector<Geometry::Rect>&) override {}
	// The pictures of the pass are done with; the offset layer is switched off again.
	void didDraw() override;
	// Only an overlay without anchor is kept on a monitor.
	bool shouldKeepOnScreen() const override { return !anchor.address(); }
	// Clears the update area to transparent: only what is drawn over it shows.
	void drawBackground(const Rect& updateRect) override;
	// The children, then the pictures over them.
	int32 draw(const Rect& updateRect) override;
	// While a record port is set up it answers the recording device and the origin view's area.
	void attachPort(AttachRequest& request) override;

	// Null once the anchor is gone.
	UView* getAnchor() const { return anchor.get(); }
	// Takes the anchor's screen area and the render scale of the anchor's window.
	void followAnchor();
	// Replays the pictures that meet the update area through the pass's port.
	void drawOnTopOfChildren(const UI::ViewDrawData& data);

	// A port (one reference for the caller) that records drawing in the view's coordinates,
	// clipped to its visible area; without a view, in the overlay's own coordinates. What it
	// recorded becomes a picture of the overlay when the port ends. Views beyond 2^24 units
	// from their parent's origin make the next pass draw through an offset layer.
	Core::ReferencePtr<OverlayRecordPort> createRecordPort(UView* view);

	// Pictures recorded and not drawn yet.
	size_t getPictureCount() const;
	bool usesOffsetLayer() const;

	static constexpr uint32 kNoActivate = 0x10000;

private:
	struct Impl;
	friend class OverlayRecordPort;

	void watchAnchor(bool on);
	void addPicture(Graphics::IPicture* picture);

	GuardedPtr<UView> anchor;
	std::unique_ptr<Impl> impl;
};

// A port whose drawing is recorded for the overlay.
class UOverlayWindow::OverlayRecordPort : public GTK::PortDevice
{
public:
	OverlayRecordPort(UOverlayWindow* overlay, Graphics::IDrawDevice* recording);
	// Ends the recording: the picture joins the overlay, which repaints its bounds.
	~OverlayRecordPort() override;

	UOverlayWindow* getOverlay() const { return overlay; }

private:
	IPtr<UOverlayWindow> overlay;
	IPtr<Graphics::IDrawDevice> recording;
};

} // namespace Quillmark
