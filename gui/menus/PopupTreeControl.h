#pragma once
// The small handle a control keeps for "its" menu tree popup: the popup window is known by an id
// stored in the window's attributes, so that opening again, or the control going, closes the
// popup that is still open. The tree popup itself comes with the menu tree; until it is there,
// an open request makes no window: the id becomes -1 and no close function is called.

#include "base/Point.h"
#include "base/Types.h"

#include <functional>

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

	PopupTreeControl() = default;
	// Copies know no popup: the popup belongs to the original.
	PopupTreeControl(const PopupTreeControl&) {}
	PopupTreeControl& operator=(const PopupTreeControl&) { return *this; }

	// Asks the popup this control opened to close, when it is still there; the id becomes 0.
	void close();
	// A menu as a tree; the item function hears the chosen item (false refuses the choice).
	void popupMenu(UMenu* menu, const PopupTreeControlConfig& config, std::function<bool(UMenuItem*)> itemFunction,
	               std::function<void()> onClose);
	// The choices of a value, which the popup writes back itself.
	void popupValue(Binding::Value* value, const PopupTreeControlConfig& config, std::function<void()> onClose);

	// The common end of an open request: the previous popup is closed; a window that opened gets
	// the close function and the next id, no window leaves the id at -1.
	void adopt(UPopupWindow* window, std::function<void()> onClose);

	// 0 when no popup is known, -1 after a request that made no window, else the popup's id.
	int64 getId() const { return id; }
	void forget() { id = 0; }

private:
	int64 id = 0;
};

// Accepts the popup windows whose "PopupTreeControlID" equals the id (an attribute without an
// integer counts as 0).
bool isPopupTreeWindow(UWindow* window, int64 id);

} // namespace MenuTrees

} // namespace Quillmark
