#pragma once
// A state that edits the bound value while the mouse drags: a continuous value maps the whole
// movement from the drag's start (so returning to the start restores the value exactly), a
// stepped value steps by the movement since the last point. Shift alone is the fine drag; a
// change of it re-bases without a jump. A release ends the drag through the behaviour's reset.

#include "base/Point.h"
#include "base/values/Value.h"
#include "gui/appui/controls/StateBase.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class MouseValueDragStockStateBase : public StateBase
{
public:
	void stateOpened(Behavior& behavior, Event& event) override;
	void mouseDragged(Behavior& behavior, Event& event) override;
	void mouseUp(Behavior& behavior, Event& event) override;

	// The signed movement between two points that the drag counts.
	virtual int32 getDelta(const Point& from, const Point& to) = 0;

private:
	// Taken on the first opening and held for the state's whole life.
	IPtr<Binding::Value> value;
	bool valueTaken = false;
	Point startPoint;
	Point lastPoint;
	bool inverted = false;
	float startNormalized = 0;
	bool fine = false;

	void apply(int32 total, int32 step);
};

// Moving right or up counts positive.
class MouseValueDragBidirectionalStockState : public MouseValueDragStockStateBase
{
public:
	int32 getDelta(const Point& from, const Point& to) override;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
