#pragma once
// The behaviours of option controls: no pressed state, only a rest state and a focus state.
// While the control holds the keyboard focus, a press on its gadget or the keyboard's activation
// opens the popup its class names; in the rest state a press opens nothing. The wheel steps a
// stepped bound value at once, focusing the control first, and never opens anything.
//
// The popups run modal inside the press or the focus action: the focus may move meanwhile and
// replace the state that opened the popup, and the control's window may close. The routine
// therefore holds the behaviour and the control until it returns and touches nothing after.

#include "gui/appui/controls/BehaviorCommon.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class PopupBehaviorBase : public BehaviorCommon
{
public:
	bool isInteractive() override { return true; }
	void openPopupAt() override = 0;
	void initState() override;
	void resetState() override;
	bool tracksHover() override { return isWheelEditable(); }
	void handleMouseWheel(UI::MouseEvent& event) override;
	void openPopup() override = 0;
	// The bound value is stepped; false without one.
	virtual bool isWheelEditable();

	class NeutralState;
	class FocusState;

protected:
	// The routine over the held control; nothing without one.
	void runPopup(void (*routine)(IConnect& connect));
};

// Unless the control's receiver takes the press (answers 1), the option menu of the value.
class OptionMenu : public PopupBehaviorBase
{
public:
	void openPopupAt() override;
	void openPopup() override { openPopupAt(); }
};

class CommandMenu : public PopupBehaviorBase
{
public:
	void openPopupAt() override;
	void openPopup() override { openPopupAt(); }
	bool isWheelEditable() override { return false; }
};

// The option tree of the value, whose choice comes back through the tree's callback.
class OptionTree : public PopupBehaviorBase
{
public:
	void openPopupAt() override;
	void openPopup() override { openPopupAt(); }
};

// The control's custom action: its receiver, its listener or a popup from its skin template.
class OptionCustom : public PopupBehaviorBase
{
public:
	void openPopupAt() override;
	void openPopup() override { openPopupAt(); }
};

class OptionColorSelector : public PopupBehaviorBase
{
public:
	void openPopupAt() override;
	void openPopup() override { openPopupAt(); }
	bool isWheelEditable() override { return false; }
};

class OptionColorAdjuster : public PopupBehaviorBase
{
public:
	void openPopupAt() override;
	void openPopup() override { openPopupAt(); }
	bool isWheelEditable() override { return false; }
};

} // namespace Quillmark::AppUI::Controls::Behaviors
