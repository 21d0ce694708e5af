#pragma once
// Draws a line from the start point while the button is held; the finished line goes to the
// view as the action "Edit"/"LineManipulation" with its left point as "Start" and its right
// point as "End".

#include "gui/edit/GManipulator.h"

namespace Quillmark {

class GLineManipulator : public GManipulator
{
public:
	SW_OBJECT_CLASS(GLineManipulator, GManipulator)

	GLineManipulator(UView* view, const Point& start);

	CmObject* clone() const override { return new GLineManipulator(*this); }
	// There is no user cancel; false without a view or when the view left its window.
	bool manipulate() override;
	// Sends nothing for a line that did not change.
	bool interpret() override;
	// True keeps the line on the start's x.
	virtual bool isVertical() const { return false; }

	// Of start and end, the one with the smaller x (the start on a tie), and the other.
	Point getLeftPoint() const;
	Point getRightPoint() const;
	const Point& getEnd() const { return end; }
	void setOffset(const Point& value) { offset = value; }
	// The end stays inside a limit that is not empty.
	void setLimit(const Rect& rect) { limit = rect; }
	const Rect& getLimit() const { return limit; }

private:
	Point end;
	Point offset;
	Rect limit;
};

} // namespace Quillmark
