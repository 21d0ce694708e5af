#pragma once
// The mouse and geometry logic of the linear sliders: maps the bound value to a handle
// rectangle and back, and runs the four slider modes (jump, touch, ramp, relative).

#include "base/Point.h"
#include "base/Rect.h"
#include "core/IReference.h"
#include "gui/controls/ISliderComponent.h"

namespace Quillmark {

class SliderLogicImpl : public Core::ReferenceImpl<Core::IReference>
{
public:
	enum Style : int32
	{
		kVertical = 0x1,
		kHonourReverse = 0x2,
		kInverted = 0x4,
		kHandleMargin = 0x8,
		kModal = 0x10,
		kHandleOnly = 0x20,
		kStepped = 0x40
	};

	enum Mode : int16
	{
		kJump = 0,
		kTouch = 1,
		kRamp = 2,
		kRelative = 3,
		kFollowPreference = 999
	};

	SliderLogicImpl(int32 style, int16 modeSetting);
	~SliderLogicImpl() override;

	// The control (not counted); the control clears it before it goes.
	void setComponent(ISliderComponent* newComponent) { component = newComponent; }
	ISliderComponent* getComponent() const { return component; }

	// Tracking the next press in a loop of its own (kModal), as a popup slider's logic does.
	void setModal(bool on) { style = on ? (style | kModal) : (style & ~int32(kModal)); }
	int32 getStyle() const { return style; }

	// -1 is ignored.
	void setHandleSize(int32 size);
	int32 getHandleSize() const { return handleSize; }
	void setHandleMargin(int32 margin);
	int32 getHandleMargin() const { return handleMargin; }

	void attached();
	void sizeChanged();
	void syncFromValue();

	// The value's normalized form as the logic sees it (inverted with kInverted); controls draw
	// with it.
	float normalizedPosition(Binding::Value* value) const;

	// Normalized x (inverted already) to the handle's rectangle; the track's length and start
	// along the axis are given back.
	virtual Rect handleRectForValue(float x, int32& outTrackLength, int32& outTrackStart);
	// A point to a normalized value in 0..1; a track without length leaves the start value.
	virtual float valueForPosition(const Point& point, int32 length, bool fine, int32 grabOffset, float start);

	bool onMouseDown(const Point& point);
	bool onMouseMoved(const Point& point);
	bool onMouseUp(const Point& point);
	bool onIdle();
	bool onMouseEnter() { return true; }
	bool onMouseExit() { return !tracking; }
	bool removed();
	// Ends a gesture in progress: the capture is released and the edit ends with commit.
	// Called before the logic is replaced or the control goes.
	void endGesture();

	const Rect& getHandleRect() const { return handleRect; }
	bool isTracking() const { return tracking; }
	bool isRamping() const { return ramping; }
	int16 getMode() const { return mode; }
	// The mode the control configured; kFollowPreference reads the preference at each press.
	int16 getModeSetting() const { return modeSetting; }
	float getCachedPosition() const { return cachedPosition; }

private:
	bool isVertical() const { return (style & kVertical) != 0; }
	bool reverses() const;
	float stateOf(float x) const { return (style & kInverted) ? 1.f - x : x; }
	int16 currentModeSetting() const;
	uint32 now() const;
	uint32 modifiers() const;
	void recomputeHandle();
	void readMouse();
	// The value the grid allows nearest to x (stepped floats).
	float snapToGrid(float x) const;
	float gridOffset() const;
	void dragMove(const Point& where);
	// True when the handle reached the pointer.
	bool rampStep();
	bool handleReachedMouse() const;
	void setPosition(float x);
	void runModalGesture();
	bool controlInWindow() const;

	ISliderComponent* component = nullptr;
	int32 style = 0;
	int16 modeSetting = 0;
	int16 mode = 0;
	int32 handleSize = 0;
	int32 handleMargin = 0;
	Rect bounds;
	Rect handleRect;
	int32 trackLength = 0;
	int32 trackStart = 0;
	Point mouse;
	bool clickOnHandle = false;
	int32 clickOffset = 0;
	int32 handleCenter = 0;
	float startValue = 0;
	float lastValue = 0;
	float current = 0;
	float quantum = 0;
	float defaultPosition = 0;
	bool snapToDefault = false;
	bool ramping = false;
	float smallStep = 0;
	float largeStep = 0;
	uint32 lastStepTime = 0;
	uint32 stepInterval = 0;
	uint32 lastCallTime = 0;
	bool firstStep = false;
	bool tracking = false;
	bool editing = false;
	float cachedPosition = 0;
};

} // namespace Quillmark
