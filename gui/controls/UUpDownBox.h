#pragma once
// The small arrow-button control: with two arrows (up and down, or left and right) each press
// steps its integer value by one and a held arrow repeats; with one arrow it is a momentary
// button whose value is at its maximum while held and back at its minimum after the release.

#include "base/Timer.h"
#include "core/Polygon.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

class UUpDownBox : public UControl, public ITimerCallback
{
public:
	SW_OBJECT_CLASS(UUpDownBox, UControl)
	SW_CLASS_RECORD

	enum Style : int32
	{
		kUpDown = 0x1,
		kLeftRight = 0x2,
		kUp = 0x4,
		kDown = 0x8,
		kLeft = 0x10,
		kRight = 0x20,
		kTransparent = 0x40,
		kRepeat = 0x80,
		// No button faces on two-arrow boxes, LED colours; the rational value box sets it.
		kLedLook = 0x100
	};

	// Directions of makeArrow.
	enum Arrow : int32
	{
		kArrowUp = 0,
		kArrowDown = 1,
		kArrowLeft = 2,
		kArrowRight = 3
	};

	// Held parts.
	enum Part : int32
	{
		kNoPart = 0,
		kFirstPart = 1,
		kSecondPart = 2
	};

	// The period of the repeat timer and the ticks it waits before the first repeat.
	static constexpr uint32 kRepeatPeriod = 50;
	static constexpr int32 kDelayTicks = 3;

	UUpDownBox();
	// A null value gets the control's integer value 0..100.
	UUpDownBox(const Rect& rect, int32 style, Binding::Value* value, const char16* name);
	// A copy starts without a repeat timer: the original's is bound to the original.
	UUpDownBox(const UUpDownBox& other);
	~UUpDownBox() override;

	CmObject* clone() const override { return new UUpDownBox(*this); }

	int32 draw(const Rect& updateRect) override;
	bool redrawRect(const Rect& rect) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseUp(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool removed(UView* parent) override;
	// A transparent box does not redraw for value changes.
	void update(CmObject* changed, int32 message) override;
	using UControl::update;

	virtual void decrement();
	virtual void increment();
	// The repeat tick.
	void onTimer(Timer* timer) override;

	bool isTwoArrow() const { return (getStyle() & (kUpDown | kLeftRight)) != 0; }
	int32 getHeldPart() const { return heldPart; }
	int32 getTickCount() const { return tickCount; }
	bool hasRepeatTimer() const { return repeatTimer != nullptr; }
	// The upper (or right) and the lower (or left) part in client coordinates.
	Rect getFirstPart() const;
	Rect getSecondPart() const;
	// The box counts as pressed: a part held (two arrows) or the value at its maximum (one).
	bool isPressed() const;

	// The skin's arrow colour of LED-look gadgets, looked up once for the process.
	static const GTK::Color& ledGadgetColor();
	// A closed arrow polygon of the size in its own coordinates.
	static Geometry::Polygon makeArrow(int32 direction, int32 size);
	// The arrow size of a two-arrow box of that client size and look.
	static int32 twoArrowSize(int32 style, int32 width, int32 height);

private:
	void releaseTimer();
	void drawArrow(GTK::IDevice& device, int32 direction, int32 size, const Point& topLeft);

	int32 heldPart = kNoPart;
	Timer* repeatTimer = nullptr;
	int32 tickCount = 0;
};

} // namespace Quillmark
