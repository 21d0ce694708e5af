#pragma once
// The rotary knob: a control that shows its value's normalized position as an angle (a gap of
// 90 degrees at the bottom, or a whole turn from six o'clock for full-circle knobs) and turns
// it by circular, relative circular or linear drags, the wheel, the reset modifier and an
// optional popup slider. The plain knob draws a grey circle with a line to the handle point;
// the bitmap and ring knobs replace only drawing, sizing and hit testing.

#include "gui/controls/UControl.h"

#include <memory>

namespace Quillmark {

namespace GTK {
class IDevice;
}

class UKnob : public UControl
{
public:
	SW_OBJECT_CLASS(UKnob, UControl)

	enum Style : int32
	{
		kPopupSlider = 0x2,
		kAlphaDial = 0x4, // a whole turn from six o'clock, no end stops, never linear
		kInvert = 0x8,
		kLinear = 0x10,
		kNoDraw = 0x20,
		kSizable = 0x40,
		kShaped = 0x80,
		kNoBackground = 0x80,
		kRotateHandle = 0x100,
		kShowValue = 0x200
	};
	// The process-wide drag mode every knob reads when a drag starts.
	enum KnobMode : int16
	{
		kCircular = 0,
		kRelativeCircular = 1,
		kLinearMode = 2
	};

	struct DragState
	{
		Point lastMouse{-1, -1};
		bool linear = false;
		bool fine = false;
		bool relative = false;
		bool firstMove = true;
		float pixelScale = 1.0f;
		Point anchor;
		float anchorValue = 0;
		float currentValue = 0;
		double rotationCos = 0;
		double rotationSin = 0;
		float lastAngleValue = 0;
		float maximumJump = 0;
	};

	UKnob();
	// A null value binds a fresh one (0 to 100).
	UKnob(const Rect& rect, int32 style, Binding::Value* value);
	// The copy refers to the same value and starts without a drag.
	UKnob(const UKnob& other);
	// A knob that goes mid-drag ends its edit and leaves the capture stack.
	~UKnob() override;

	CmObject* clone() const override { return new UKnob(*this); }

	static int16 getKnobMode();
	static void setKnobMode(int16 mode);

	// Horizontal wheel movements turn the knob like vertical ones.
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseUp(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override { return dragging; }
	bool onMouseExit(const Point& where) override { return !dragging; }
	void onIdle() override;
	bool onSized(const Rect& oldClient) override;
	// Inside the circle of half the client width around the centre.
	bool hitTest(const Point& point) const override;
	bool removed(UView* parent) override;

	virtual void eraseHandle(GTK::IDevice& device, bool redraw);
	using UControl::drawBackground;
	virtual void drawBackground(GTK::IDevice& device, bool erasing);
	virtual void drawHandle(GTK::IDevice& device, const Point& point);
	// 1 minus the position with "invert".
	virtual float getNormalizedValue(Binding::Value* value);

	// ---- the geometry the variants share ----
	bool isFullCircle();
	// The handle point of the present value.
	Point getHandlePoint();
	// The angle of a normalized position, clockwise from twelve o'clock.
	static float angleOf(float position, bool fullCircle);
	static Point handlePointOf(float position, bool fullCircle, int32 radius);
	// The position of a point for a knob of the radius.
	static float valueOfPoint(double x, double y, int32 radius, bool fullCircle);

	int32 getRadius() const { return radius; }
	bool isDragging() const { return dragging; }
	const Point& getLastHandlePoint() const { return lastHandlePoint; }
	const DragState& getDragState() const { return *drag; }

protected:
	// The skinned knobs size their circle by their bitmaps.
	void setRadius(int32 value) { radius = value; }

	Point lastHandlePoint{-1, -1};

private:
	int32 radius = 0;
	bool dragging = false;
	std::unique_ptr<DragState> drag;

	void startDrag(const Point& where);
	void moveStep();
	void endDrag();
	void writePosition(float position);
};

} // namespace Quillmark
