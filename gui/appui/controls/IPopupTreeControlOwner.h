#pragma once
// A control that keeps the handle of the menu tree popup it shows, so that the popup code can
// open, replace and close that popup through the control.

#include "base/FUnknown.h"

namespace Quillmark::MenuTrees {
class PopupTreeControl;
}

namespace Quillmark::AppUI::Controls {

class IPopupTreeControlOwner : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0928EFE8, 0x086E4B06, 0x9CBFC1FA, 0xCF8FCE58)

	// Lives as long as the control.
	virtual MenuTrees::PopupTreeControl* getPopupTreeHandle() = 0;

protected:
	~IPopupTreeControlOwner() = default;
};

} // namespace Quillmark::AppUI::Controls
