#pragma once
// A value's choices as a filterable tree in a popup window below a control: the parameters the
// popup is opened with, and the opening. Until the panel itself is built no window opens: the
// callback is asked to prepare the menu and no choice is ever reported.

#include "base/FUnknown.h"
#include "base/Rect.h"

#include <functional>
#include <string>

namespace Quillmark {

class UMenu;
class UWindow;

namespace Binding {
class Value;
}

namespace MenuTrees {
class ISelectCallback;
}

namespace AppUI::Panels::MenuTree {

struct Params
{
	// The bits of the flag byte.
	enum Flags : uint8
	{
		kNotCompact = 0x01,
		kShowHeader = 0x02,
		kShowFooter = 0x04
	};

	// The menu shown is a menu value's own one when it has items (taken between the value's
	// popup notices), else one made for the value's range.
	explicit Params(Binding::Value* value);
	~Params();
	Params(const Params&) = delete;
	Params& operator=(const Params&) = delete;

	IPtr<Binding::Value> value;
	IPtr<UMenu> menu;
	// Screen rectangle of the control the tree opens for.
	Rect anchor;
	// Told when the menu is about to show and when an item is chosen; not owned.
	MenuTrees::ISelectCallback* listener = nullptr;
	// The window that becomes the popup's parent; may be null.
	UWindow* window = nullptr;
	std::string title;
	// Empty texts stand for the default templates.
	std::string windowTemplate;
	std::string headerTemplate;
	std::string footerTemplate;
	uint8 flags = 0;
	// Runs once when a popup window that opened closes; never when none opened.
	std::function<void()> onClose;
};

// True when a popup window opened.
bool openPopup(Params& params);

} // namespace AppUI::Panels::MenuTree

} // namespace Quillmark
