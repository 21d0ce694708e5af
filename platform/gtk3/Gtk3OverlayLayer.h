#pragma once
// The window peer of a toolkit overlay layer: no window of its own but an ARGB bitmap that the
// parent's view composites over its content (a top-level window, a child window, or another
// overlay: layers of layers), by z position, each layer followed by its own layers. It draws
// through its peer into the bitmap in the way the draw backend says (the back-buffer strategy,
// or directly with each distinct rectangle once), aligns its frame to device pixels, fades
// opacity changes on a 16 ms main-loop timer with ease-in-ease-out, paces its redraws at the
// monitor's refresh rate (60 when unknown) with a one-shot timer, and only collects rectangles
// while its window is hidden. It takes no input: presses over it go to the parent's view.
// A parent that goes first detaches its layers; the layer's timers go with the layer.

#include "platform/gtk3/BackBufferDrawStrategy.h"
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3OverlayViewLayer.h"
#include "platform/gtk3/Gtk3PropertyObserver.h"

#include <memory>

typedef struct _cairo cairo_t;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3OverlayLayer : public Gtk3BaseWindow, public IWindowOpacityAnimationSupport, public IOverlay
{
public:
	// Null when the parent is none of our peers.
	static Gtk3OverlayLayer* create(const OverlayDescription& description);

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return Gtk3BaseWindow::addRef(); }
	uint32 release() override { return Gtk3BaseWindow::release(); }
	Gtk3OverlayLayer* asOverlay() override { return this; }

	// ---- IWindow ----
	void destroy() override;
	void show(bool visible, uint32 flags) override;
	void setFrame(double x, double y, double width, double height) override;
	void invalidateRect(const Geometry::Rect& rect) override;
	void setOpacity(double value) override;
	void convertToScreen(Geometry::Point& point) override;
	void convertFromScreen(Geometry::Point& point) override;
	void scrollRect(const Geometry::Rect& rect, double, double) override { invalidateRect(rect); }
	double getBackingScaleFactor() override;
	void* getNativeHandle() override { return nullptr; }
	GtkWindow* getNativeWindow() override;

	// ---- IWindowOpacityAnimationSupport, IOverlay ----
	tresult setOpacityAnimationDuration(float seconds) override;
	// 5 without a layer.
	tresult setZPosition(int32 z) override;

	// ---- for the parent's view and the tests ----
	Gtk3BaseWindow* getParent() const { return parentWindow; }
	// The parent goes: the layer stays alone and draws nowhere.
	void parentGone();
	bool isShown() const { return shown; }
	// The frame in the parent's coordinates, aligned to device pixels.
	const Geometry::Rect& getFrame() const { return lastFrame; }
	int32 getZPosition() const { return zPosition; }
	double getModelOpacity() const { return opacity; }
	// The opacity shown now (while a fade runs, between its ends).
	double getPresentedOpacity() const { return presented; }
	bool isFading() const { return fadeTimer != 0; }
	bool hasPendingRedraw() const { return redrawSource != 0; }
	int32 getDrawCount() const { return draws; }
	bool usesStrategy() const { return strategy != nullptr; }
	const Gtk3PropertyObserver& getScaleObserver() const { return scaleObserver; }
	// The rectangles waiting to be drawn.
	const DirtyRects& getPendingRects() const;
	// Paints the layer (and its own layers) with the cairo context at the parent's origin.
	void composite(cairo_t* cr) const;
	// Draws what is pending now (the redraw the timer would do).
	void displayNow();
	// Where the frame's corner lies in the root view (the view that composites it).
	bool originInRootView(Geometry::Point& origin) const;

	// The outward alignment of a frame to device pixels; scales that are not usable count as 1.
	static Geometry::Rect alignToPixels(const Geometry::Rect& rect, double scale);
	// The ease-in-ease-out curve at the time fraction (0 to 1).
	static double easeInEaseOut(double fraction);

protected:
	~Gtk3OverlayLayer() override;

private:
	Gtk3OverlayLayer(const OverlayDescription& description, Gtk3BaseWindow* parent);
	void setupLayer(const Geometry::Rect& rect);
	void destroyLayer();
	void resizeLayer();
	void scheduleRedraw();
	void recomposite(const Geometry::Rect& area) const;
	bool fadeStep();
	Gtk3StagingBitmap* bitmap() const;
	Gtk3Window* nearestWindow() const;
	void drawOptionChanged(int32 change);

	friend struct Gtk3OverlayLayerSignals;

	Gtk3BaseWindow* parentWindow = nullptr; // not held; it detaches its layers when it goes
	float fadeDuration = 0;
	std::unique_ptr<BackBufferDrawStrategy> strategy;
	std::unique_ptr<Gtk3OverlayViewLayer> viewLayer;
	Gtk3PropertyObserver scaleObserver;
	Geometry::Rect lastFrame;
	double layerScale = 1.0;
	bool shown = true;
	int32 zPosition = 0;
	double opacity = 1.0;
	double presented = 1.0;
	double maxFramesPerSecond = 60;
	int64 lastDrawTime = 0; // milliseconds, monotonic
	uint32 redrawSource = 0;
	uint32 fadeTimer = 0;
	int64 fadeStart = 0; // microseconds
	double fadeFrom = 1.0;
	double fadeTo = 1.0;
	double fadeLength = 0;
	int32 draws = 0;
	int32 optionsToken = 0;
	IPtr<Gtk3BaseWindow> occlusionWindow;
	int32 occlusionToken = 0;
	bool layerOccluded = false;
};

} // namespace Quillmark::UI::Platform::Gtk3
