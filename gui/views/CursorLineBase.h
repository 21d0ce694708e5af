#pragma once
// The appearance both kinds of cursor line keep: orientation, width, the line colour and the
// outline, whose colour follows the line's brightness until one is set.

#include "gui/views/ICursorLine.h"

namespace Quillmark {

class CursorLineBase : public ICursorLine
{
public:
	static constexpr uint32 kDefaultColor = 0xB3000000;
	static constexpr uint32 kDefaultOutlineColor = 0xCCFFFFFF;

	// Black outlines bright lines, white outlines dark ones.
	static uint32 automaticOutlineColor(uint32 color);

	// The view's client rectangle in window coordinates; all 0 while not shown.
	Geometry::Rect getViewBounds() const override;

	int32 getOrientation() const { return orientation; }
	bool isVertical() const { return orientation == kVertical; }
	double getLineWidth() const { return lineWidth; }
	uint32 getColor() const { return color; }
	uint32 getOutlineColor() const { return outlineColor; }
	bool isOutlineEnabled() const { return outlineEnabled; }

protected:
	explicit CursorLineBase(int32 orientation) : orientation(orientation) {}

	// Each stores its value and answers whether anything changed.
	bool storeLineWidth(double width);
	bool storeColor(uint32 value);
	bool storeOutlineColor(uint32 value);
	bool storeOutlineEnabled(bool enabled);
	// The extent across the line of a rectangle in the line's orientation.
	double acrossOf(const Geometry::Rect& rect) const { return isVertical() ? rect.size.width : rect.size.height; }

	UView* view = nullptr; // not owned: the one the line is shown over

private:
	const int32 orientation;
	double lineWidth = 0;
	uint32 color = kDefaultColor;
	bool automaticOutline = true;
	uint32 outlineColor = kDefaultOutlineColor;
	bool outlineEnabled = true;
};

namespace CursorLineGeometry {

// The common part of two rectangles; empty at 0, 0 when they do not meet.
Geometry::Rect intersect(const Geometry::Rect& a, const Geometry::Rect& b);
bool isEmpty(const Geometry::Rect& rect);
bool isZero(const Geometry::Rect& rect);
// Whether a lies wholly inside b.
bool contains(const Geometry::Rect& outer, const Geometry::Rect& inner);
// A scale no drawing can use counts as 1.
double usableScale(double scale);

} // namespace CursorLineGeometry

} // namespace Quillmark
