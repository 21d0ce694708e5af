#pragma once
// Thin horizontal or vertical lines over a view that move without the view repainting its
// content (a cross-hair's two lines follow the mouse). How a line draws is the factory's
// choice: the application registers one as a component, and without one overlay lines serve.
//
// Every rectangle a line takes or answers is in the coordinates of `getViewBounds`: the
// window coordinates of the view the line is shown over.

#include "base/Types.h"
#include "core/Geometry.h"

namespace Quillmark {

class UView;

class ICursorLine
{
public:
	enum Orientation : int32
	{
		kVertical = 0,
		kHorizontal = 1
	};

	virtual ~ICursorLine() = default;
	// Pixels across the line; nothing is drawn until a width is set.
	virtual void setLineWidth(double width) = 0;
	// 0xAARRGGBB. While no outline colour was set, the outline follows the line's brightness.
	virtual void setColor(uint32 color) = 0;
	virtual void setOutlineColor(uint32 color) = 0;
	virtual void setOutlineEnabled(bool enabled) = 0;
	// Over a view; erase clears where the line stood in the view it leaves.
	virtual void show(UView& view, bool erase) = 0;
	virtual void hide() = 0;
	// The view's client rectangle in window coordinates; all 0 while not shown.
	virtual Geometry::Rect getViewBounds() const = 0;
	virtual void setPosition(const Geometry::Rect& line) = 0;
	// Called from the view's drawing with the update rectangle of the pass.
	virtual void draw(const Geometry::Rect& line, const Geometry::Rect& update) = 0;
	virtual void invalidate(const Geometry::Rect& rect) = 0;
};

class ICursorLineFactory
{
public:
	static constexpr const char8* interfaceName = "ICursorLineFactory";

	virtual ~ICursorLineFactory() = default;
	// A new line of an orientation, owned by the caller.
	virtual ICursorLine* createLine(int32 orientation) = 0;
	virtual bool usesOverlay() const = 0;
};

// The registered factory, else the built-in overlay factory; force looks it up afresh.
ICursorLineFactory* getCursorLineFactory(bool force = false);

} // namespace Quillmark
