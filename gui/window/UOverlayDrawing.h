#pragma once
// Drawing over the views of one window without touching them: the first port asked for makes an
// overlay window over the target window (the window that holds the view, or, for a view inside
// an overlay view, the window below that); ports draw in a view's coordinates and what they
// drew shows until it is erased. The drawing keeps the area that holds drawing, in window
// coordinates, so that all of it can be cleared at once.

#include "base/CmObject.h"
#include "base/Rect.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/window/ICloseWindowNotification.h"

namespace Quillmark {

class UOverlayWindow;
class UView;

class UOverlayDrawing : public CmObject, public ICloseWindowNotification
{
public:
	SW_OBJECT_CLASS(UOverlayDrawing, CmObject)

	UOverlayDrawing() = default;
	// A copy has the dirty area but no overlay: the overlay is the original's.
	UOverlayDrawing(const UOverlayDrawing& other);
	UOverlayDrawing& operator=(const UOverlayDrawing&) = delete;
	// Ends the overlay when it still has one.
	~UOverlayDrawing() override;
	CmObject* clone() const override { return new UOverlayDrawing(*this); }

	// A port (one reference for the caller) drawing over the view; null for null or a view in no
	// window.
	Core::ReferencePtr<GTK::PortDevice> attachTo(UView* view);
	// Makes the rectangle (in the view's coordinates) transparent again.
	void erase(const Rect& rect, UView* view);
	// Erases everything drawn (the dirty area) and empties the area.
	void clear(UView* view);
	// The rectangle (window coordinates) holds drawing now.
	void addDirtyRect(GTK::PortDevice* port, const Rect& rect);
	bool hasDirtyRect() const { return !dirty.isEmpty(); }
	const Rect& getDirtyRect() const { return dirty; }

	// A text label in a framed box at the point (port coordinates, which are the window's).
	void drawLabel(GTK::PortDevice& port, const Point& where, const char16* text);
	// A frame of two grey tones around the rectangle.
	void drawMarkerFrame(GTK::PortDevice& port, const Rect& rect);

	UOverlayWindow* getOverlay() const { return overlay; }

	// The overlay closed: it is forgotten and released.
	void windowClosed(FUnknown* window) override;

private:
	UOverlayWindow* overlay = nullptr; // one reference
	Rect dirty;
};

} // namespace Quillmark
