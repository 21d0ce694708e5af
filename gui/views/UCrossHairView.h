#pragma once
// A cross-hair that follows the mouse over a view: the mover gives a view that behaviour from
// its mouse events, and the cross-hair view is a plain view with a mover of its own.

#include "base/FUnknown.h"
#include "gui/view/UView.h"
#include "gui/views/UCrossHairCursor.h"

namespace Quillmark {

// Every operation does nothing while it holds no cursor. Its names keep clear of the view's
// own drawing and mouse operations, since views mix it in.
class UCrossHairMover
{
public:
	UCrossHairMover() = default;
	UCrossHairMover(const UCrossHairMover&) = delete;
	UCrossHairMover& operator=(const UCrossHairMover&) = delete;
	virtual ~UCrossHairMover() = default;

	// The update rectangle in the cursor's coordinates.
	virtual void drawCrossHair(const Rect& update);
	virtual void crossHairMouseMoved(const Point& where);
	// Moves there, then shows.
	virtual void crossHairMouseEntered(const Point& where);
	virtual void crossHairMouseExited();
	// Where the cross-hair stands for a mouse position; unchanged by default.
	virtual Point convertPosition(const Point& where) { return where; }

	UCrossHairCursor* getCrossHair() const { return cursor.get(); }
	// Takes over the caller's reference.
	void setCrossHair(UCrossHairCursor* newCursor) { cursor = owned(newCursor); }

private:
	IPtr<UCrossHairCursor> cursor;
};

// Its cross-hair keeps width 0 and colour 0 until someone applies the preferences.
class UCrossHairView : public UView, public UCrossHairMover
{
public:
	SW_OBJECT_CLASS(UCrossHairView, UView)

	explicit UCrossHairView(const Rect& rect);
	// A copy makes a cursor of its own over itself.
	UCrossHairView(const UCrossHairView& other);
	CmObject* clone() const override { return new UCrossHairView(*this); }

	int32 draw(const Rect& updateRect) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;

	// The cursor stands in window coordinates, the mouse in the view's.
	Point convertPosition(const Point& where) override;
};

} // namespace Quillmark
