#pragma once
// A cursor line drawn by a small overlay above the view's window content, sized and placed
// exactly on the line, so that moving the line repaints nothing of the view.

#include "base/FUnknown.h"
#include "gui/views/CursorLineBase.h"
#include "ui/context/ViewListeners.h"
#include "ui/context/WindowListeners.h"

namespace Quillmark {

class UOverlayView;
class UWindow;

class OverlayLine : public CursorLineBase,
                    public UI::WindowAdapter<UI::IWindowListener>,
                    public UI::ViewAdapter<UI::IViewListener>
{
public:
	// Out of line, where the overlay's class is complete.
	explicit OverlayLine(int32 orientation);
	~OverlayLine() override;
	OverlayLine(const OverlayLine&) = delete;
	OverlayLine& operator=(const OverlayLine&) = delete;

	void setLineWidth(double width) override;
	void setColor(uint32 color) override;
	void setOutlineColor(uint32 color) override;
	void setOutlineEnabled(bool enabled) override;
	void show(UView& view, bool erase) override;
	void hide() override;
	void setPosition(const Geometry::Rect& line) override;
	void draw(const Geometry::Rect& line, const Geometry::Rect& update) override { setPosition(line); }
	void invalidate(const Geometry::Rect&) override {}

	// The overlay while shown (for tests and the drawing pass).
	UOverlayView* getOverlay() const { return overlay.get(); }

	// ---- the window it listens to ----
	void backingScaleChanged(const UI::ScaleEvent& event) override;
	void renderScaleChanged(const UI::ScaleEvent& event) override;
	void windowDestroyed(const UI::WindowEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;

private:
	void redrawOverlay();
	void stopListening();
	void paint(UOverlayView& on);

	UWindow* window = nullptr; // listened to
	IPtr<UOverlayView> overlay;
};

class OverlayLineFactory : public ICursorLineFactory
{
public:
	ICursorLine* createLine(int32 orientation) override { return new OverlayLine(orientation); }
	bool usesOverlay() const override { return true; }
};

} // namespace Quillmark
