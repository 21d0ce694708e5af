#pragma once
// A cursor line painted into the view itself from a small pre-rendered tile: moving it
// invalidates where it stood and where it goes, and the view calls the line back while it
// redraws. It listens to its view and forgets it when the view goes.

#include "base/FUnknown.h"
#include "gui/views/CursorLineBase.h"
#include "ui/context/ViewListeners.h"

namespace Quillmark {

class UBitmap;

class NoOverlayLine : public CursorLineBase, public UI::ViewAdapter<UI::IViewListener>
{
public:
	// Out of line, where the tile's class is complete.
	explicit NoOverlayLine(int32 orientation);
	~NoOverlayLine() override;
	NoOverlayLine(const NoOverlayLine&) = delete;
	NoOverlayLine& operator=(const NoOverlayLine&) = delete;

	void setLineWidth(double width) override;
	void setColor(uint32 color) override;
	void setOutlineColor(uint32 color) override;
	void setOutlineEnabled(bool enabled) override;
	void show(UView& view, bool erase) override;
	void hide() override {}
	void setPosition(const Geometry::Rect& line) override;
	void draw(const Geometry::Rect& line, const Geometry::Rect& update) override;
	void invalidate(const Geometry::Rect& rect) override;

	void viewDestroyed(const UI::ViewEvent& event) override;

	// The tile the line is stretched from: 5 pixels along the line, its width across; null
	// while the width is 0.
	UBitmap* getTile() const { return tile.get(); }
	const Geometry::Rect& getLastRect() const { return last; }

private:
	void rebuildTile();
	// The width across a rectangle becomes the line's width (and rebuilds the tile).
	void takeWidthOf(const Geometry::Rect& rect);
	// A rectangle of the view's window coordinates invalidated in the view.
	void invalidateInView(const Geometry::Rect& rect) const;
	void forgetView();

	Geometry::Rect last;
	IPtr<UBitmap> tile;
};

class NoOverlayLineFactory : public ICursorLineFactory
{
public:
	ICursorLine* createLine(int32 orientation) override { return new NoOverlayLine(orientation); }
	bool usesOverlay() const override { return false; }
};

} // namespace Quillmark
