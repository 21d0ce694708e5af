#pragma once
// The base of every button-like control: a value-bound control that a click, or the keyboard's
// "Hit", changes according to the switch type in the low byte of its style word (momentary,
// toggling, stepping, repeating, popping a menu, or telling the value's listener). It keeps the
// state bitmap that the drawn switches show and a desaturated copy for the disabled look.

#include "graphics/UBitmap.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

class USwitchBase : public UControl
{
public:
	SW_OBJECT_CLASS(USwitchBase, UControl)

	// The switch type (the low byte of the style word) and the flags above it.
	enum Style : int32
	{
		kPush = 0,
		kOnOff = 1,
		kOn = 2,
		kOff = 3,
		kButton = 4,
		kIncrement = 5,
		kDecrement = 6,
		kMenu = 7,
		kCommandMenu = 8,
		kRepeat = 9,
		kMultiple = 10,
		kNotify = 11,
		kPostMessage = 12,
		kTypeMask = 0xFF,
		kImmediate = 0x100,
		kHideInactive = 0x200,
		kRollover = 0x400,
		kDimmable = 0x800,
		kFocusable = 0x1000,
		kNoDraw = 0x2000,
		kModifiedClick = 0x4000,
		kDoubleClick = 0x8000,
		kClickThrough = 0x10000,
		kShaped = 0x20000,
		kScheme = 0x40000,
		kFireCommand = 0x80000,
		kRespectWidth = 0x100000,
		kRespectHeight = 0x200000,
		kInvert = 0x400000,
		kOffOnRemove = 0x800000,
		kBlend = 0x1000000,
		kSizable = 0x2000000,
		kDragTransparent = 0x4000000,
		kAutoWidth = 0x8000000,
		kAutoTextColor = 0x10000000,
		kAllCaps = 0x20000000,
		kEdit = 0x40000000
	};

	// Sub-states of getSubState.
	enum SubState : int32
	{
		kNormal = 0,
		kPressed = 1,
		kMouseOver = 2,
		kDisabled = 3
	};

	// The focus action the switch answers.
	static constexpr uint32 kHitAction = 3;
	// How long the keyboard's "Hit" shows the pressed look.
	static constexpr int32 kHitMilliseconds = 130;
	// "repeat": the first repetition once this has passed since the press, then one each interval.
	static constexpr uint32 kRepeatDelay = 650;
	static constexpr uint32 kRepeatInterval = 50;

	// Bound to a default value 0..100, no bitmap, style 0.
	USwitchBase();
	// Bound to an on/off value of its own.
	USwitchBase(const Rect& rect, UBitmap* bitmap, int32 style);
	// A null value binds an on/off value of the switch's own.
	USwitchBase(const Rect& rect, Binding::Value* value, UBitmap* bitmap, int32 style);
	// Shares the bitmaps and the value (each with a reference of its own) and, like every
	// control copy, watches the value.
	USwitchBase(const USwitchBase& other);
	~USwitchBase() override;

	CmObject* clone() const override { return new USwitchBase(*this); }

	// A "firecommand" switch runs its command when its value turns non-zero and resets it.
	using UControl::update;
	void update(CmObject* changed, int32 message) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseMoved(const Point& where) override { return true; }
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool removed(UView* parent) override;
	virtual bool canBePlugTarget() const { return !(getStyle() & kDragTransparent); }

	// Drops the desaturated bitmap, takes the new one (null for none) and redraws.
	virtual void setBitmap(UBitmap* newBitmap);
	// 0..255 (clamped): a bitmap sharing the pixels drawn with that share of opacity.
	virtual void setOpacity(int32 opacity);
	UBitmap* getBitmap() const { return bitmap.get(); }
	// Made on first use; null when it cannot be made or there is no bitmap.
	UBitmap* getDesaturatedBitmap();
	bool hasDesaturatedBitmap() const { return desaturated != nullptr; }

	// {3} ("Hit") while the value is enabled.
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;

	int32 getType() const { return getStyle() & kTypeMask; }
	// The switch steps through its value's range rather than pulsing its maximum.
	bool usesSteps();
	// Tells the value's listener "Control Mouse Down": at once for "notify" (the listener's
	// answer), posted for "postmessage" (true). False without an enabled value with a listener.
	bool sendControlMessage();
	int32 getSubState();

protected:
	void dropDesaturated();
	// The pressed look (the view's marked flag), redrawn when it changes.
	void setPressed(bool on);
	bool isPressed() const { return hasFlag(kMarked); }
	// The step or pulse of a click and of "Hit".
	void stepOrPulse(Binding::Value* value);
	bool mayTrack() const;
	// While a button is down, the application runs and the switch is in its window.
	bool keepWaiting() const;
	void popUpMenu();

private:
	IPtr<UBitmap> bitmap;
	IPtr<UBitmap> desaturated;
};

} // namespace Quillmark
