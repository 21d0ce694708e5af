#pragma once
// A control that sizes its first child from one or two values: the horizontal value sets how far
// the child reaches in x, the vertical one how far in y, between a minimum share of the room and
// all of it. Which edges move is chosen by the style.

#include "gui/controls/UControl.h"

namespace Quillmark {

class UStretchView : public UControl
{
public:
	SW_OBJECT_CLASS(UStretchView, UControl)

	enum Style : int32
	{
		kInvertX = 0x1,
		kInvertY = 0x2,
		kStretchLeft = 0x10, // the right edge stays, the left edge moves
		kStretchTop = 0x20, // the bottom edge stays, the top edge moves
		kStretchRight = 0x40, // the left edge stays, the right edge moves
		kStretchBottom = 0x80, // the top edge stays, the bottom edge moves
		kStretchAll = 0xF0 // grows around the centre in both directions
	};

	// Values may be null (that axis stays as it is); the view holds its own reference to each.
	// A minimum of 0 takes the share from the value's range (its minimum over its maximum).
	UStretchView(const Rect& rect, Binding::Value* xValue, Binding::Value* yValue, int32 style, float xMinimum,
	             float yMinimum);
	UStretchView(const UStretchView& other);
	~UStretchView() override;

	CmObject* clone() const override { return new UStretchView(*this); }

	// The creator of the control class "ustretchview".
	static bool registerSkinCreator();

	using UControl::update;
	void update(CmObject* changed, int32 message) override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

	// Sizes the first child from the values; nothing without a child.
	void layoutChild();

	Binding::Value* getXValue() const { return xValue; }
	Binding::Value* getYValue() const { return yValue; }
	float getXMinimum() const { return xMinimum; }
	float getYMinimum() const { return yMinimum; }

	// One axis of the layout: the child's edges [low, high] in a room of the size, for the
	// value's position (0..1) and the minimum share; the style's two bits for this axis choose
	// which edges move (low bit: the low edge moves, high bit: the high edge moves).
	static void stretchAxis(int32& low, int32& high, int32 room, float position, float minimum, bool moveLow,
	                        bool moveHigh);

private:
	Binding::Value* xValue = nullptr;
	Binding::Value* yValue = nullptr;
	float xMinimum = 0;
	float yMinimum = 0;

	void watch(Binding::Value* value, bool announce);
	void unwatch(Binding::Value* value);
};

} // namespace Quillmark
