#pragma once
// The numeric field: a text edit bound to a numeric value that adds its own ways to change it,
// an arrow gadget at its right edge, an optional value bar under the text, a popup slider, the
// wheel, the focus actions and mouse gestures on the text area that follow a process-wide mouse
// mode (text input on click, stepping on left and right click, stepping on click and drag).

#include "gui/controls/UTextEdit.h"

#include <memory>

namespace Quillmark {

namespace Preferences {
class Path;
}

class UValueBox : public UTextEdit
{
public:
	SW_OBJECT_CLASS(UValueBox, UTextEdit)

	// The box's own style bits; the text display's 0x1, 0x10, 0x20, 0x400 and 0x4000 are read too.
	enum BoxStyle : int32
	{
		kNoUpDown = 0x1000000,
		kPopupSlider = 0x2000000,
		kPopupVerticalSlider = 0x4000000,
		kNoSlider = 0x8000000,
		kValueBar = 0x10000000,
		kBilinear = 0x20000000,
		kCloseAfterChange = 0x40000000,
		kAltPopupHorizontalSlider = int32(0x80000000u)
	};
	// The text display bits as the box reads them.
	enum DisplayLook : int32
	{
		kBorder = 0x1,
		kSizeDisplay = 0x10,
		kLedLook = 0x20,
		kTransparent = 0x400,
		kNoDraw = 0x4000
	};
	// The process-wide mouse modes.
	enum MouseMode : int32
	{
		kTextInputOnClick = 0,
		kStepOnLeftRightClick = 1,
		kStepOnClickAndDrag = 2
	};
	// The arrow held during a repeat.
	enum ArrowState : int32
	{
		kNoArrow = 0,
		kUpperArrow = 1,
		kLowerArrow = 2
	};

	// The value bar's strip height under the client rectangle.
	static constexpr int32 kValueBarHeight = 7;

	class MouseEditing;

	// A null value gets an IntValue 0..100 of the box's own.
	UValueBox(const Rect& rect, int32 style, Binding::Value* value, const char16* name, int32 textWidth = -1);
	// Binds an IntValue of that range at the initial value, without a queued change message.
	UValueBox(const Rect& rect, int32 style, int32 initial, int32 minimum, int32 maximum, const char16* name,
	          int32 textWidth = -1);
	~UValueBox() override;

	// A value box is not copied.
	CmObject* clone() const override { return nullptr; }

	// ---- own operations ----
	virtual void onFocusGained(int32 reason);
	virtual Structures::UInt32List getBoxFocusActions();
	// 0 done, 2 not an action of the box.
	virtual int32 performFocusAction(int32 action);
	virtual int32 getGadgetWidth() const;

	// One step of `steps` of the value: a wide range (more than 149, no whole-step flag) moves
	// by 1 % of the range per step (0.2 % fine, a twentieth of that with the fine-range flag);
	// otherwise the value's own steps.
	static void stepValue(int32 steps, Binding::Value* value, bool fine);
	// The modifier state is exactly Option.
	static bool isPopupSliderModifier();

	static int32 getMouseMode();
	// Through the preference when a manager takes it, else directly.
	static void setMouseMode(int32 mode);
	// Files the mouse-mode preference with the installed manager; nothing without one.
	static void initMouseModePreference();
	static const Preferences::Path& mouseModePath();

	int32 getArrowState() const { return arrowState; }
	MouseEditing* getMouseEditing() const { return mouseEditing.get(); }
	void createMouseEditing();
	// Opens the popup slider beside the client rectangle: 2 horizontal, 1 vertical.
	void openPopupSlider(bool horizontal);
	// The value bar's handle in frame coordinates; empty without a value bar.
	Rect getValueBarHandle() const;

	// ---- control, view and focus operations ----
	void update(CmObject* changed, int32 message) override;
	using UTextEdit::update;
	int32 notify(FMessage* message) override;
	void drawBackground(const Rect& updateRect) override;
	int32 mouseDownOutside(UI::MouseEvent& event) override;
	bool onMouseDown(const Point& where) override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;
	void updateClientRect() override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	void setValue(Binding::Value* newValue) override;
	// The box opens its field only on its own paths.
	void beginEdit() override {}
	void focusGained() override {}
	void focusEntered(int32 reason) override { onFocusGained(reason); }
	Structures::UInt32List getFocusActions() override { return getBoxFocusActions(); }
	tresult handleFocusAction(uint32 action) override;

private:
	void setUpBox();
	void dropMouseEditing();
	void closeAfterChange();
	bool hasValueBar() const { return (getStyle() & kValueBar) != 0; }
	bool isLed() const { return (getStyle() & kLedLook) != 0; }
	// The value bar's stripe (frame coordinates).
	Rect valueBarStripe() const;
	void drawGadget(GTK::IDevice& device, const Rect& client, int32 border);
	void drawValueBar(GTK::IDevice& device, const Rect& client, int32 border);
	int32 trackArrows(UI::MouseEvent& event, const Rect& upper, const Rect& lower);
	// Opens the popup for a press on the value bar; false when the press does not open it.
	bool valueBarPress(const Point& frameWhere);

	int32 arrowState = kNoArrow;
	std::unique_ptr<MouseEditing> mouseEditing;
};

} // namespace Quillmark
