#pragma once
// The size tool's gesture: while the button is held it drags one horizontal and/or one vertical
// edge of an object (or the same edge of every selected object), shown as rubber bands, and
// afterwards sends the view the undoable action "Edit"/"Size" with the old and the new
// rectangle. Keys assigned in the edit-modifier set "Size Objects" switch two variants while
// the button is held: "All Events Same Value" moves every edge to the same place, "Disable
// Snapping" keeps the view from snapping the pointer.

#include "base/CmArray.h"
#include "gui/edit/GManipulator.h"

namespace Quillmark {

class GAction;

class GSizeManipulator : public GManipulator
{
public:
	SW_OBJECT_CLASS(GSizeManipulator, GManipulator)

	enum Options : int32
	{
		kLeftEdge = 0x001,
		kTopEdge = 0x002,
		kRightEdge = 0x004,  // not with the left edge
		kBottomEdge = 0x008, // not with the top edge
		kSizeSelection = 0x010,
		kAlternative = 0x020,
		kNeverSnap = 0x040,
		kRecordLimitedPoint = 0x080, // the new rect follows the snapped and limited pointer
		kCheckCancel = 0x100
	};

	static constexpr const char8* kModifierSet = "Size Objects";
	static constexpr const char8* kAllEventsSameValue = "All Events Same Value";
	static constexpr const char8* kDisableSnapping = "Disable Snapping";

	// The limit holds the moved edge horizontally (the size tool gives the view's client
	// bounds); it is also the alternative limit until one is set. The object is held for the
	// gesture and may be null. A view that shows cross-hair lines gets a cross-hair hook.
	GSizeManipulator(UView* view, const Point& start, int32 options, const Rect& objectRect, const Rect& limit,
	                 CmObject* object);
	// The same fields; the further objects are held again by an array of the copy's own.
	GSizeManipulator(const GSizeManipulator& other);
	~GSizeManipulator() override;

	CmObject* clone() const override { return new GSizeManipulator(*this); }

	// False after a user cancel (with kCheckCancel) or when the view left its window.
	bool manipulate() override;
	// Sends the "Size" action unless the rectangle is unchanged; true once past the interpreter.
	bool interpret() override;
	// False with kNeverSnap, without an edit-modifier pool, or while exactly the keys of
	// "Disable Snapping" are held.
	bool wantsSnap() const override;

	virtual void getNewRect(Rect& rect) const { rect = newRect; }
	virtual void getOldRect(Rect& rect) const { rect = oldRect; }
	// Called while the action is built, for attributes of a subclass's own.
	virtual void addActionAttributes(GAction* action) {}

	// New minus old of the moved edge; 0 when none moves on that axis.
	int32 getHorizontalDelta() const;
	int32 getVerticalDelta() const;
	void setAlternativeLimit(const Rect& rect) { alternativeLimit = rect; }
	// Also switches the limit on.
	void setLimitPosition(double seconds);
	bool isLimitEnabled() const { return limitEnabled; }
	// Held until the manipulator goes.
	void addAdditionalObject(CmObject* object);
	// Exactly the keys of "All Events Same Value" are held.
	bool isAllEventsSameValue() const;

	int32 getOptions() const { return options; }
	const Point& getOffset() const { return offset; }
	void setOffset(const Point& value) { offset = value; }
	CmObject* getObject() const { return object.get(); }

private:
	bool movesLeft() const { return (options & kLeftEdge) != 0; }
	bool movesRight() const { return !movesLeft() && (options & kRightEdge) != 0; }
	bool movesTop() const { return (options & kTopEdge) != 0; }
	bool movesBottom() const { return !movesTop() && (options & kBottomEdge) != 0; }
	// The moved edges of the new rect take the point.
	void recordPoint(const Point& point);
	const Rect& limitInUse(bool allEventsSameValue) const { return allEventsSameValue ? alternativeLimit : limit; }

	int32 options;
	Point offset;
	Point anchor;
	Rect oldRect;
	Rect newRect;
	Rect limit;
	Rect alternativeLimit;
	double limitPosition = 0;
	bool limitEnabled = false;
	IPtr<CmObject> object;
	CmArray additionalObjects;
};

} // namespace Quillmark
