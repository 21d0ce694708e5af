#pragma once
// A view that moves and scales its one child along a path as a position from 0 to 1 changes:
// at 0 the child has its start size at the path's start, at 1 its end size at the path's end.
// The position follows the view's own extent along one axis, a bound value, or an on/off
// trigger that animates it.

#include "gui/view/UView.h"

namespace Quillmark {

namespace Binding {
class Value;
}

class UFlyView : public UView
{
public:
	SW_OBJECT_CLASS(UFlyView, UView)

	enum Flags : int32
	{
		// The size-driven position follows the height (else the width).
		kVertical = 0x1,
		// A quadratic curve through the three points instead of two straight segments.
		kCurve = 0x2,
		// A bound value is a trigger: on animates the position to 1.
		kTrigger = 0x4,
		// As kTrigger, and off animates it back to 0.
		kTriggerBothWays = 0x8
	};
	static constexpr int32 kDefaultDuration = 400;

	UFlyView(const Point& startSize, const Point& endSize, int32 fullExtent, const Point& startPoint,
	         const Point& middlePoint, double split, const Point& endPoint, int32 flags);
	// The copy watches the same values and starts without child.
	UFlyView(const UFlyView& other);
	~UFlyView() override;

	CmObject* clone() const override { return new UFlyView(*this); }

	// "FlyView" for the skin, with the fixed settings of the creator.
	static bool registerAppViews();
	// A fly view with the settings the skin's creator gives.
	static UFlyView* createDefault();

	using UView::update;
	void update(CmObject* changed, int32 message) override;
	using UView::addView;
	// Only a first child is taken, at the start size.
	bool addView(UView* child) override;
	bool onSized(const Rect& oldClient) override;
	void updateClientRect() override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;

	// Places the child at the fly rectangle of the position.
	virtual void setPosition(double position);
	// With a trigger flag the value is the trigger and a position value of the view's own
	// follows it; otherwise it is the position value.
	void setValue(Binding::Value* value);
	// Where the view's extent lies between the collapsed and the full one, 0 to 1.
	double getSizePosition() const;
	Rect flyRect(double position) const;

	int32 getCollapsedExtent() const { return collapsedExtent; }
	Binding::Value* getTrigger() const { return trigger.get(); }
	Binding::Value* getPositionValue() const { return positionValue.get(); }
	void setDuration(int32 milliseconds) { duration = milliseconds; }

private:
	int32 fullExtent;
	int32 collapsedExtent = -1;
	Point startSize;
	Point endSize;
	double split;
	double position = 0;
	Point startPoint;
	Point middlePoint;
	Point endPoint;
	int32 flags;
	IPtr<Binding::Value> trigger;
	IPtr<Binding::Value> positionValue;
	int32 duration = kDefaultDuration;

	void watch(Binding::Value* value);
	void unwatch(Binding::Value* value);
	int32 extentOf(const Rect& frame) const;
};

} // namespace Quillmark
