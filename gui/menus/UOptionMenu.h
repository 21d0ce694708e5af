#pragma once
// The option menu: a text display that shows the text of its value's current choice with a
// drop-down arrow and, when pressed, lets the user pick another. The choices come from the menu
// of a menu value, or from the value's own range (one entry per integer, named by the value's
// text). They show in a native popup menu, a filterable menu tree popup or a list selector,
// chosen by style bits. The option toggle is the simple sibling: a press steps its value to the
// next (or previous) choice, wrapping at the ends.

#include "base/Point.h"
#include "base/Types.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/menus/PopupTreeControl.h"

namespace Quillmark {

namespace Binding {
class Value;
}
class UMenu;
class UMenuValue;

class UOptionMenu : public UTextDisplay
{
public:
	SW_OBJECT_CLASS(UOptionMenu, UTextDisplay)

	// The option menu's bits, beside the text display's (border, no-title, size-display, led and
	// transparent keep their meaning).
	enum OptionStyle : int32
	{
		kTransparent = 0x400,
		kNoDropDown = 0x80000,
		kCommandMenu = 0x100000,
		kTestSelectable = 0x200000,
		kMenuBreak = 0x400000,
		kPopupSelect = 0x800000,
		kRollover = 0x1000000,
		kInvisible = 0x2000000,
		kHideFirst = 0x4000000,
		kAlwaysNotify = 0x8000000,
		kUseMouseCoords = 0x10000000,
		kNoWheel = 0x20000000,
		kPopupTree = 0x40000000
	};
	// The view flag set while a popup of the control is open.
	static constexpr uint32 kPressed = UView::kMarked;
	// Tag of "no default item".
	static constexpr int32 kNoDefaultTag = -99999999;
	// The list selector's height when the popup size gives none.
	static constexpr int32 kDefaultListHeight = 100;
	// The focus actions of the "Focus" and "Navigate" key commands the option menu handles.
	enum FocusAction : uint32
	{
		kFocusHit = 3,
		kFocusIncrease = 5,
		kFocusDecrease = 6,
		kFocusUp = 9,
		kFocusDown = 10,
		kFocusTop = 11,
		kFocusBottom = 12
	};

	UOptionMenu();
	// Binds a new menu value of the menu with the flags.
	UOptionMenu(const Rect& rect, uint32 style, UMenu* menu, const char16* title, int32 displayWidth,
	            int32 menuValueFlags);
	// A null value binds a menu value without a menu.
	UOptionMenu(const Rect& rect, uint32 style, Binding::Value* value, const char16* title, int32 displayWidth);
	// The same popup size, no open tree popup.
	UOptionMenu(const UOptionMenu& other);
	~UOptionMenu() override;

	CmObject* clone() const override { return new UOptionMenu(*this); }

	// The bound value as a menu value, null when it is none.
	UMenuValue* getMenuValue() const;
	virtual UMenu* getMenu() const;
	// Binds a new menu value of the menu that keeps the old value's listener and tag.
	virtual void setMenu(UMenu* menu);
	// The bottom-left corner of the client area, in local coordinates.
	virtual void getPopupPosition(Point& where);

	// The skin's "popup-size": left and top offset the selector list, width and height size it.
	void setPopupSize(const Rect& rect) { popupSize = rect; }
	const Rect& getPopupSize() const { return popupSize; }
	MenuTrees::PopupTreeControl& getPopupTreeControl() { return popupTreeControl; }

	// Pops the value's menu (a menu value's own, else one item per integer of its range) up at
	// a screen point and writes the choice into the value; answers the chosen flat index, -1
	// when no menu could be made or nothing was chosen.
	static int32 popupValueMenu(const Point& screenPoint, Binding::Value* value, uint32 menuFlags, bool noCurrentItem);

	// ---- focus ----
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;
	// The window redraws the client area grown by 10 on every side.
	void invalidateFocus();

	// ---- view and control operations ----
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override;
	bool redrawRect(const Rect& rect) override;
	int32 mouseDownOutside(UI::MouseEvent& event) override;
	// Opens the choices; always true.
	bool onMouseDown(const Point& where) override;
	bool onMouseMoved(const Point& where) override { return true; }
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool onSized(const Rect& oldClient) override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;
	void updateClientRect() override;
	bool removed(UView* parent) override;
	void getText(String& text) override;
	const GTK::Font& getDrawFont() override;

	// The drop-down arrow in its box (frame coordinates).
	virtual void drawDropDownArrow(GTK::IDevice& device);

private:
	bool hasOptionStyle(int32 bits) const { return (getStyle() & bits) != 0; }
	void commonConstruction(const char16* title);
	// The end of every popup path: the pressed flag goes, the control redraws as it needs.
	void endPopup(bool redrawAfter);
	void popupNative(UMenuValue& menuValue, const Point& where);
	void popupRange(const Point& where);
	void popupSelector(UMenuValue* menuValue);
	void popupTree(UMenuValue* menuValue, const Point& where);
	// The frame of the option menu: the scheme's plain one with "transparent", else part 7 or 8.
	void drawFrame(GTK::IDevice& device, const Rect& rect, bool enabled);

	Rect popupSize;
	MenuTrees::PopupTreeControl popupTreeControl;
};

class UOptionToggle : public UTextDisplay
{
public:
	SW_OBJECT_CLASS(UOptionToggle, UTextDisplay)

	// Steps backwards.
	static constexpr int32 kDecrement = 0x80000;

	UOptionToggle() = default;
	// A null value binds a plain value.
	UOptionToggle(const Rect& rect, uint32 style, Binding::Value* value, const char16* title, int32 displayWidth);
	UOptionToggle(const UOptionToggle& other) = default;

	CmObject* clone() const override { return new UOptionToggle(*this); }
	// Steps the value, wrapping at the ends; always true.
	bool onMouseDown(const Point& where) override;
};

} // namespace Quillmark
