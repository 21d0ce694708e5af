#pragma once
// The option-tree popup of a value: its choices as a menu tree over a rectangle of the screen;
// the choice sets the value. One handler serves every tree popup: it holds the value of the
// last one opened until that popup closes or the next one opens, so that a choice made after
// the value's owner let it go still finds it. Preset values show their presets as a menu with
// one submenu per sub-list.

#include "base/FUnknown.h"
#include "base/Rect.h"
#include "base/Types.h"
#include "gui/appui/panels/MenuTree.h"

namespace Quillmark {

class UWindow;
namespace Binding {
class Value;
}

namespace AppUI {

class IConnect;

namespace Popups {

class OptionTreePopupHandler : public Panels::MenuTree::Listener
{
public:
	// Made on first use, never destroyed.
	static OptionTreePopupHandler& instance();

	// Opens below the rectangle's top-left corner, the footer template below the tree. True
	// when something was chosen before the call returned (a preset menu; a tree reports later).
	static bool runPopup(Binding::Value* value, const Rect& screenRect, UWindow* window, const char8* footerTemplate);

	// The value the next choice edits: held, in place of the one before.
	void setValue(Binding::Value* value);
	Binding::Value* getValue() const { return value; }
	// The popup opened for the value of that turn closed: its value goes unless a newer popup
	// has replaced it.
	void popupClosed(uint64 turn);
	uint64 getTurn() const { return turn; }

	// Selects the item, then writes its tag or position to the value; false without a value or
	// an item.
	bool onItemChosen(UMenuItem* item, int32 how) override;
	// The number of items of the value's menu, which its controller may fill first; 0 without
	// a menu value.
	int32 onBeforeDropDown(UMenu* menu) override;

private:
	OptionTreePopupHandler() = default;
	~OptionTreePopupHandler() = default;

	IPtr<Binding::Value> value;
	uint64 turn = 0;
};

// The tree of the control's bound value below its anchor, in the control's window.
void runOptionTreePopup(IConnect& connect);
// The tree of the value's choices; the title shows above it when not empty.
void showOptionTree(Binding::Value* value, const Rect& anchor, UWindow* window, const char8* title,
                    const char8* footerTemplate = nullptr);

} // namespace Popups
} // namespace AppUI

} // namespace Quillmark
