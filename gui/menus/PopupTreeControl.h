#pragma once
// The small handle a control keeps for "its" menu tree popup: the popup window is known by an id
// stored in the window's attributes, so that opening again, or the control going, closes the
// popup that is still open. An open request that makes no window leaves the id at -1 and calls
// no close function. Beside it, the calls that open a menu tree popup for a value or a list of
// menus without waiting for the choice.

#include "base/Point.h"
#include "base/Types.h"
#include "gui/menus/ISelectCallback.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillmark {

class UMenu;
class UMenuItem;
class UPopupWindow;
class UWindow;

namespace Binding {
class Value;
}

namespace MenuTrees {

struct PopupTreeControlConfig
{
	// Screen anchor of the popup.
	Point position;
	// The caller's window (the popup's parent and placement reference); may be null.
	UWindow* window = nullptr;
	// The popup may move up instead of flipping.
	bool shrinkAllowed = false;
	// Placed centred on the window's monitor.
	bool useWindowMonitor = false;
	// Placement options (bit 0 compact) and window style bits of the popup.
	uint32 options = 0;
	// Skin template of the popup; null for the default.
	const char8* templateName = nullptr;
};

class PopupTreeControl
{
public:
	// The window attribute that carries a popup's id.
	static constexpr const char8* kIdAttribute = "PopupTreeControlID";

	PopupTreeControl();
	// Copies know no popup: the popup belongs to the original.
	PopupTreeControl(const PopupTreeControl&) : PopupTreeControl() {}
	PopupTreeControl& operator=(const PopupTreeControl&) { return *this; }
	// The popup still open closes; what the popup keeps of the handle finds it gone.
	~PopupTreeControl();

	// Asks the popup this control opened to close, when it is still there; the id becomes 0.
	void close();
	// A menu as a tree; the item function hears the chosen item (false refuses the choice and
	// keeps the popup open), the callback what else happens in the popup.
	void popupMenu(UMenu* menu, const PopupTreeControlConfig& config,
	               const Core::ReferencePtr<ISelectCallback>& callback, std::function<bool(UMenuItem*)> itemFunction,
	               std::function<void()> onClose);
	// The choices of a value, which the popup writes back itself; always the default template.
	void popupValue(Binding::Value* value, const PopupTreeControlConfig& config, std::function<void()> onClose);
	// Several menus with a drop-down; a menu value in tag mode takes the chosen item's tag.
	void popupMenuList(const std::vector<UMenu*>& menus, int32 index, Binding::Value* value,
	                   const PopupTreeControlConfig& config, const Core::ReferencePtr<ISelectCallback>& callback,
	                   std::function<void()> onClose);

	// The common end of an open request: the previous popup is closed; a window that opened gets
	// the close function and the next id, no window leaves the id at -1.
	void adopt(UPopupWindow* window, std::function<void()> onClose);

	// 0 when no popup is known, -1 after a request that made no window, else the popup's id.
	int64 getId() const { return id; }
	void forget() { id = 0; }

	// What a popup keeps of its handle: the handle while it lives, null after.
	using Link = std::shared_ptr<PopupTreeControl*>;
	const Link& getLink() const { return link; }

private:
	int64 id = 0;
	Link link;
};

// Accepts the popup windows whose "PopupTreeControlID" equals the id (an attribute without an
// integer counts as 0).
bool isPopupTreeWindow(UWindow* window, int64 id);

// The value's choices as a tree popup that writes the chosen one back (the tag in tag mode, else
// the flat index plus the value's minimum) and sends the after-popup message once a choice was
// made. True when a popup window opened.
bool popupTreeControl_byValue_async(const Point& anchor, Binding::Value* value, UWindow* window,
                                    ISelectCallback* callback, bool shrinkAllowed, UPopupWindow*& outWindow,
                                    uint32 options, bool useWindowMonitor, const char8* templateName);
// Several menus with a drop-down over a value. Modal: true when an item was chosen, and the index
// of the menu shown last is written through resultIndex before the call returns. Not modal: true
// when a window opened; the choice is written when the window closes and no index is written.
bool popupTreeControl_byMenuList(const Point& anchor, Binding::Value* value, const std::vector<UMenu*>& menus,
                                 int32 index, int32* resultIndex, UWindow* window, ISelectCallback* callback,
                                 bool shrinkAllowed, bool modal, UPopupWindow*& outWindow, uint32 options,
                                 bool useWindowMonitor, const char8* templateName);

} // namespace MenuTrees

} // namespace Quillmark
