#pragma once
// The rectangle or line that follows the mouse while the user selects, resizes, moves or
// connects something by dragging. A band keeps its geometry in the coordinates of the view in
// which the first live band started (the origin view); every band alive at the same time is
// drawn by the one collector into a transparent overlay window over that view's window, so
// that moving a band repaints only the overlay.

#include "base/CmObject.h"
#include "base/Rect.h"

namespace Quillmark {

class UView;

class URubberBand : public CmObject
{
public:
	SW_OBJECT_CLASS(URubberBand, CmObject)

	enum Mode : uint16
	{
		kLine = 0x0001,        // the line from the anchor corner to the moving corner
		kMove = 0x0002,        // the whole rectangle follows, keeping the grab offset
		kLeftEdge = 0x0004,    // these edges follow the mouse
		kRightEdge = 0x0008,
		kTopEdge = 0x0010,
		kBottomEdge = 0x0020,
		kEdgesCross = 0x8000   // a moving edge passing its opposite swaps roles with it
	};

	// The first live band sets up the overlay over the view's window; every band joins the
	// list of live bands.
	URubberBand(UView* view, const Rect& rect, const Point& start, uint16 mode);
	// Leaves the list of live bands; the band that empties it takes the overlay down.
	~URubberBand() override;

	// Moves the band to a mouse point (in the origin view's coordinates).
	void track(const Point& point);
	// In move mode the grab offset becomes point - the new top-left; with redraw the areas of
	// all live bands are repainted before and after.
	void setRect(const Rect& rect, const Point& point, bool redraw);
	void setLimits(const Rect& rect) { limits = rect; }
	// Moves a top-left position so that the band's rectangle placed there lies inside the
	// limits; the right and bottom limits win when both sides cannot hold.
	void clampToLimits(Point& topLeft) const;
	void flipHorizontally();
	void flipVertically();
	// A band with the same geometry and mode that is not live: it is neither drawn nor does it
	// take the overlay down.
	CmObject* clone() const override;

	const Rect& getRect() const { return rect; }
	const Rect& getLimits() const { return limits; }
	const Point& getGrabOffset() const { return grabOffset; }
	const Point& getLastPoint() const { return lastPoint; }
	uint16 getMode() const { return mode; }
	bool isFlippedHorizontally() const { return flippedH != 0; }
	bool isFlippedVertically() const { return flippedV != 0; }
	// In line mode, where the line starts and ends (the origin view's coordinates).
	Point getAnchorCorner() const;
	Point getMovingCorner() const;

private:
	URubberBand(const URubberBand& other);

	void trackLine(const Point& point);
	void trackMove(const Point& point);
	void trackEdges(const Point& point);

	Rect rect;
	Rect limits{-2147483647, -2147483647, 2147483647, 2147483647};
	Point grabOffset;
	Point lastPoint;
	uint16 mode = 0;
	uint8 flippedH = 0;
	uint8 flippedV = 0;
};

} // namespace Quillmark
