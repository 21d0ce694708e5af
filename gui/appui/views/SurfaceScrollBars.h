#pragma once
// Flat, rounded scroll bars in colours of the application scene over the GUI's drawn scroll
// bar. The full bar shows its track only while the pointer is over the thumb or the track,
// lights its arrow buttons under the pointer and while pressed, and hides itself once there is
// nothing to scroll. The simple bar has a track and a thumb only and takes new scene colours at
// its next redraw.

#include "gui/appui/colors/Scene.h"
#include "gui/views/UCustomScrollBar.h"

namespace Quillmark::AppUI {

class SurfaceScrollBar final : public UCustomScrollBar, public Colors::IAppSceneDependent
{
public:
	SW_OBJECT_CLASS(SurfaceScrollBar, UCustomScrollBar)

	// Vertical only when narrower than high (one reference for the caller).
	static SurfaceScrollBar* create(const Rect& rect, Binding::Value* value);

	bool attached(UView* parent) override;
	// Shown exactly while the track was longer than the thumb at the last computation.
	Geometry::Rect getThumbRect() override;
	int32 mouseMoved(UI::MouseEvent& event) override;
	int32 mouseEntered(UI::MouseEvent& event) override;
	int32 mouseExited(UI::MouseEvent& event) override;

	void drawBarBackground(GTK::ViewDrawPort& port) override;
	void drawTrack(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;
	void drawThumb(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;
	void drawDecrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;
	void drawIncrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;

	virtual void redraw() { invalid(); }
	void onAppSceneChanged() override { redraw(); }

	int32 getHoverPart() const { return hoverPart; }
	// The corner radius of the track and thumb: a quarter of their breadth inside the insets of
	// 2; none for a bar thinner than the insets.
	static double getPartRadius(double barBreadth);
	// The packed colour the button's arrow is drawn in now: pressed, hovered, or faded to alpha
	// 51 while there is no range.
	uint32 getArrowColor(int32 button) const;

private:
	int32 hoverPart = kNoPart;

	SurfaceScrollBar(const Rect& rect, Binding::Value* value, int32 style) : UCustomScrollBar(rect, value, style) {}
	void trackHover(const UI::MouseEvent& event);
	void drawButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect, int32 button);
};

class SimpleSurfaceScrollBar final : public UCustomScrollBar
{
public:
	SW_OBJECT_CLASS(SimpleSurfaceScrollBar, UCustomScrollBar)

	// Without arrow buttons; vertical only when narrower than high (one reference for the caller).
	static SimpleSurfaceScrollBar* create(const Rect& rect, Binding::Value* value);

	void drawTrack(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;
	void drawThumb(GTK::ViewDrawPort& port, const Geometry::Rect& rect) override;

private:
	SimpleSurfaceScrollBar(const Rect& rect, Binding::Value* value, int32 style)
	: UCustomScrollBar(rect, value, style)
	{
	}
};

} // namespace Quillmark::AppUI
