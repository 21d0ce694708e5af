#pragma once
// A window that is used like a view: added under any view of an ordinary window, it floats as a
// borderless, transparent platform overlay exactly over the area it would take in that window.
// Owners paint it through a callback, so that transient decorations (scroll bars that fade,
// drag feedback, focus rings) lie above the view tree without invalidating it. It follows the
// moves and resizes of its ancestors and the render scale of the window below it; a fade
// duration and a stacking level reach the platform overlay.
//
// The parent's drawing pass never draws it: its own platform overlay does. Under a window that
// is not realised yet it gets no platform overlay until it is removed and added again.

#include "graphics/gtk/PortDevice.h"
#include "gui/views/UViewDrawable.h"
#include "gui/window/UWindow.h"

#include <functional>
#include <vector>

namespace Quillmark {

class UOverlayView : public UViewDrawable<UWindow>
{
public:
	SW_OBJECT_CLASS(UOverlayView, UWindow)

	class ParentWindowRenderScaleListener;

	// Open from the start, borderless, never key or main; it follows its ancestors' moves and
	// sizes.
	explicit UOverlayView(const Rect& frame);
	~UOverlayView() override;

	// A detached copy with the same settings and callbacks: no platform overlay, no listener.
	CmObject* clone() const override;

	// ---- opacity, fade and level ----
	// The window opacity, 0 to 1.
	float getAlpha() const { return getOpacity(); }
	void setAlpha(float value) { setOpacity(value); }
	// Seconds over which the platform overlay animates later opacity changes; 0 is immediate.
	float getOpacityAnimationDuration() const { return opacityAnimationDuration; }
	void setOpacityAnimationDuration(float seconds);
	// Stacking level codes 1 to 4; a higher one lies above a lower one, others count as 0.
	void setWindowLevel(int32 level);
	int32 getWindowLevel() const { return windowLevel; }
	// The platform overlay's stacking value of a level code: 10, 100, 1000, 10000, else 0.
	static int32 mapWindowLevel(int32 level);
	int32 getPlatformLevel() const { return mapWindowLevel(windowLevel); }

	// ---- painting ----
	// Paints the overlay; the rectangle is the area to redraw, its edges truncated to whole
	// points. An empty function clears it. Setting one does not redraw.
	using DrawFunc = std::function<void(UOverlayView* overlay, GTK::PortDevice& port, const Rect& rect)>;
	void setDrawFunc(DrawFunc function) { drawFunc = std::move(function); }
	bool hasDrawFunc() const { return static_cast<bool>(drawFunc); }
	// Paints the overlay from the pass's own draw data; when set, the draw function is not used.
	using DrawDataFunc = std::function<void(UOverlayView* overlay, const UI::ViewDrawData& data)>;
	void setDrawDataFunc(DrawDataFunc function) { drawDataFunc = std::move(function); }

	// ---- the process-wide list ----
	// Every overlay that is attached with a platform overlay, in attach order (one reference
	// each), so that the caller may iterate while overlays come and go.
	static std::vector<IPtr<UOverlayView>> getAttachedOverlays();

	// The frame last handed to the platform overlay, in the parent window's coordinates.
	const Geometry::Rect& getLastFrame() const { return lastFrame; }
	// Computes the frame over the parent window and hands it to the platform overlay; a new
	// size redraws the whole overlay.
	void updatePlatformFrame();

	// ---- window and view operations ----
	int32 getWindowType() const override { return kOverlayWindow; }
	UWindow* getWindow() const override { return const_cast<UOverlayView*>(this); }
	// The platform overlay is managed by attach and removal, not by opening.
	bool open() override { return true; }
	bool close() override { return true; }
	bool invalid() override;
	// In the overlay's own coordinates.
	bool invalidRect(const Rect& rect) override;
	bool invalidRect(const Geometry::Rect& rect) override;
	// In the coordinates of the window below (as the views inside compute them).
	void invalidateWindowRect(const Geometry::Rect& rect) override;
	void onActivate(bool active) override { UView::onActivate(active); }
	bool onKeyDown(const UKeyCode& key) override { return UView::onKeyDown(key); }
	bool onKeyUp(const UKeyCode& key) override { return UView::onKeyUp(key); }
	// Where the nearest window below that is no overlay has the mouse.
	bool getMouseLocation(Point& where) const override;
	int32 checkSizeRequest(Geometry::Rect& rect, bool invalidate) override;
	bool sizeRequestDone(bool ok, Geometry::Rect& rect, bool invalidate) override;
	void onMoved() override;
	bool onSized(const Rect& oldClient) override;
	void getWindowOffset(Point& offset) const override;
	void getWindowOffset(Geometry::Point& offset) const override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	void releaseMouseCapture(UView* view) override;
	void willRenderIntoBitmap() override { setParentDrawn(true); }
	void didRenderIntoBitmap() override { setParentDrawn(false); }

	// ---- the drawable face ----
	using UViewDrawable<UWindow>::draw;
	using UViewDrawable<UWindow>::drawBackground;
	void draw(const UI::ViewDrawData& data) override;
	// Transparent where nothing is painted.
	void drawBackground(const UI::ViewDrawData& data) override;

	// Style of the platform overlay: "noactivate".
	static constexpr uint32 kOverlayStyle = 0x10000;

private:
	// The overlay's client area in the parent window, empty without a parent or area.
	Geometry::Rect computeFrame() const;
	void dropListener();
	void leaveAttachedList();

	bool framePending = false;
	float opacityAnimationDuration = 0.0f;
	int32 windowLevel = 0;
	DrawFunc drawFunc;
	DrawDataFunc drawDataFunc;
	ParentWindowRenderScaleListener* listener = nullptr; // one reference
	Geometry::Rect lastFrame;
};

} // namespace Quillmark
