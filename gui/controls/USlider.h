#pragma once
// The linear slider: a control whose handle moves along a horizontal or vertical track. Its
// style word picks the look (groove, volume wedge, light strip), the mouse mode and the popup
// behaviour; presses, drags and idle time are interpreted by a slider logic of its own, which
// reads the slider through its slider-component face.

#include "core/Structures.h"
#include "graphics/gtk/Color.h"
#include "gui/controls/ISliderComponent.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

namespace GTK {
class IDevice;
}

class SliderLogicImpl;

class USlider : public UControl, public ISliderComponent
{
public:
	SW_OBJECT_CLASS(USlider, UControl)

	enum Style : int32
	{
		kVertical = 0x1,
		kHorizontal = 0x2,
		kReversed = 0x4,
		kNoReverse = 0x8,
		kInvert = 0x10,
		kSmall = 0x20,
		kBorder = 0x40,
		kVolume = 0x80,
		kNoBackground = 0x100,
		kJump = 0x200,
		kTouch = 0x400,
		kRamp = 0x800,
		kRelative = 0x1000,
		kPopup = 0x2000,
		kLightStripLinear = 0x4000,
		kLightStripLinearMax = 0x8000,
		kLightStripBilinear = 0x10000,
		kLightStripAuto = 0x20000,
		kMouseTransparent = 0x40000,
		kMessageLoop = 0x80000,
		kShowAutomatedState = 0x100000,
		kSnapToStep = 0x400000,
		kLightStripHandle = 0x40000000,
		// The light strips and the popup: the looks of a lit track.
		kLitTrackMask = 0x3E000,
		kLightStripMask = 0x3C000
	};

	// The value's flag that mirrors a reversed slider.
	static constexpr uint32 kValueReversed = 0x4;
	// The value's flag for values centred on zero.
	static constexpr uint32 kValueBipolar = 0x1000000;

	// Opens the temporary popup slider at a screen point for a control's value (orientation 1
	// vertical, 2 horizontal) in place of the popup slider window, which opens when none is set.
	using PopupOpener = void (*)(UView* control, const Point& screenAnchor, Binding::Value* value, int32 orientation);
	static void setPopupOpener(PopupOpener opener);
	// The popup slider for any control that opens one: through the installed opener, else the
	// toolkit's own popup slider.
	static void openPopup(UView* control, const Point& screenAnchor, Binding::Value* value, int32 orientation);

	// A null value gets an IntValue 0..100.
	USlider(const Rect& rect, int32 style, Binding::Value* value);
	// A copy builds a logic of its own from the copied style: the original's logic reports to
	// the original's component face.
	USlider(const USlider& other);
	~USlider() override;

	CmObject* clone() const override { return new USlider(*this); }

	using UControl::update;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseUp(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	void onIdle() override;
	bool onSized(const Rect& oldClient) override;
	void updateClientRect() override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	// Replaces the logic and resets the handle size and the colours.
	void setStyle(int32 newStyle) override;

	int32 getHandleSize() const;
	// Sizes below 0 count as 0.
	void setHandleSize(int32 size);
	int32 getRampSize() const;
	void setRampSize(int32 size);
	void setBackgroundColor(const GTK::Color& color) { backgroundColor = color; }
	void setForegroundColor(const GTK::Color& color) { foregroundColor = color; }
	void setHandleColor(const GTK::Color& color) { handleColor = color; }
	const GTK::Color& getSliderBackgroundColor() const { return backgroundColor; }
	const GTK::Color& getForegroundColor() const { return foregroundColor; }
	const GTK::Color& getHandleColor() const { return handleColor; }

	// Focus actions: 3 Hit, 5/6 Increase/Decrease, 7-10 arrows, 11/12 Top/Bottom, 13/14 pages.
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;

	// ISliderComponent
	UView* getControl() override { return this; }
	using UControl::getValue;
	Binding::Value* getValue() override { return UControl::getValue(); }
	using UControl::getBounds;
	// The client area at the origin.
	Rect getBounds() override;
	int32 getHandleThickness(int32 handleSize) override;

	virtual void drawTrack(GTK::IDevice& device, const Rect& updateRect);
	virtual void drawHandle(GTK::IDevice& device, const Rect& handleRect);
	// The lit part of a light strip for a handle rectangle; always true.
	virtual bool getLightStripRect(const Rect& handleRect, Rect& lit);

	// Where a popup slider opens, in the slider's coordinates.
	Point getPopupAnchor() const;
	SliderLogicImpl* getLogic() const { return logic; }

private:
	void makeLogic();
	void setUp();
	void applyReversedFlag();
	void releaseLogic();

	GTK::Color foregroundColor;
	GTK::Color handleColor;
	GTK::Color backgroundColor;
	SliderLogicImpl* logic = nullptr;
};

} // namespace Quillmark
