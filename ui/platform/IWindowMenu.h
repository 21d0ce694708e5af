#pragma once
// The menu face of a platform window: where the platform shows a menu bar inside the window
// (there is no global menu bar), the window receives the native menu bar to show, can hide its
// menu and keeps the number of rows the menu bar takes.

#include "base/FUnknown.h"

namespace Quillmark::UI::Platform {

class IMenu;

class IWindowMenu : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4B2F7C19, 0xE6A34D85, 0x9C1B72D0, 0x38F5A6E4)

	// The native menu bar to show (null: none) and the window's own-menu flag (0x2).
	virtual tresult setMenuBar(IMenu* menuBar, uint32 flags) = 0;
	virtual void setMenuHidden(bool hidden) = 0;
	virtual bool isMenuShown() = 0;
	virtual void setMenuBarLines(int32 lines) = 0;
	virtual int32 getMenuBarLines() = 0;

protected:
	~IWindowMenu() = default;
};

} // namespace Quillmark::UI::Platform
