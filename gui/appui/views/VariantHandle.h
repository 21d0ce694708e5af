#pragma once
// A grip of 6 by 25 pixels at the end of a variant row that steps an integer value: a click
// moves to the next value (the minimum after the maximum), a horizontal drag sets it one step
// per 25 pixels and turns red, with the "no" cursor, once it overshoots the range by more than
// two steps. The value clamps what it is given; the handle only shows the overshoot.

#include "gui/controls/UControl.h"

namespace Quillmark::AppUI {

class VariantHandle final : public UControl
{
public:
	SW_OBJECT_CLASS(VariantHandle, UControl)

	enum State : uint16
	{
		kMouseInside = 0x1,
		kPressed = 0x2,
		kBeyondRange = 0x4
	};
	static constexpr int32 kWidth = 6;
	static constexpr int32 kHeight = 25;
	static constexpr int32 kPixelsPerStep = 25;
	// Steps past either end before the overshoot shows.
	static constexpr int32 kOvershootSteps = 2;

	explicit VariantHandle(Binding::Value* value);
	CmObject* clone() const override { return nullptr; }

	int32 draw(const Rect& updateRect) override;
	// Taken, so that the handle becomes the view under the pointer and hears it enter and leave.
	bool onMouseMoved(const Point& where) override { return true; }
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	// A click steps; a drag runs until the buttons are up, the handle leaves its window or the
	// application quits.
	bool onMouseDown(const Point& where) override;

	uint16 getState() const { return state; }
	// The packed colour the grip is drawn in now.
	uint32 getGripColor() const;

private:
	uint16 state = 0;

	void drag(const Point& where);
	void setBeyondRange(bool beyond);
};

} // namespace Quillmark::AppUI
