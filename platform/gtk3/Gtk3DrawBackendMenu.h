#pragma once
// The hidden "Draw Backend" menu that changes the draw options at run time, and the start-up
// reading of the stored options. One exists while the platform factory does: made with it, it
// applies the stored backend (and device name, which matches no device here); when the user
// defaults enable the menu, the application's menu bar gets the menu appended. Its texts are
// fixed (not translated). With "GPUProfilerEnabled" set to "YES" in the environment the capture
// items appear too: capturing has no counterpart here, so choosing them clears the request.

#include "ui/platform/IMenu.h"

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3DrawBackendMenu : public IMenuListener, public IMenuUpdater
{
public:
	// Item tags of the "Draw Backend" submenu (the backends keep their values).
	enum Tag : int32
	{
		kTagRawMetal = 0,
		kTagCoreGraphicsWithMetalLayer = 1,
		kTagCoreGraphics = 2,
		kTagDevice = 10,
		kTagMSAA = 11,
		kTagShowFPS = 12,
		kTagGameModeFPS = 13,
		kTagCaptureFrame = 14,
		kTagCaptureNextRedraw = 15,
		kTagFirstSeparator = 100,
		// In the device submenu.
		kTagAutomaticDevice = -1,
		// The top item in the menu bar.
		kTagTop = 0x44424D45
	};

	Gtk3DrawBackendMenu();
	~Gtk3DrawBackendMenu();
	Gtk3DrawBackendMenu(const Gtk3DrawBackendMenu&) = delete;
	Gtk3DrawBackendMenu& operator=(const Gtk3DrawBackendMenu&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// "ZNRDEnableDrawBackendMenu" in the user defaults read at start.
	bool isMenuEnabled() const { return menuEnabled; }
	// Appends the "Draw Backend" item with its submenu to the menu bar when the menu is enabled
	// (force: always); false when it is not or the bar refused. A second bar replaces the first.
	bool attach(IMenu* menuBar, bool force = false);
	// Takes the item out of the bar again.
	void detach();
	IMenu* getSubmenu() const { return submenu; }
	IMenu* getDeviceMenu() const { return deviceMenu; }

	// Checkmarks as the options are now.
	void updateDrawBackendMenuState();
	void updateFPSModeMenuItems();
	void updateMSAAItem();

	// ---- IMenuListener ----
	tresult isItemEnabled(IMenu*, int32) override { return ResultOk; }
	void itemSelected(IMenu* menu, int32 tag, const KeyCode* key) override;
	void itemHighlighted(IMenu*, int32) override {}
	void menuWillOpen(IMenu*) override {}
	void menuDidClose(IMenu*) override {}

	// ---- IMenuUpdater: fills the menu it is handed ----
	tresult updateMenu(IMenu* menu, IMenuAccessor* accessor) override;

private:
	void setCheck(IMenu* menu, int32 tag, bool checked);
	void fillSubmenu(IMenuAccessor& accessor);

	bool menuEnabled = false;
	bool profiler = false;
	IPtr<IMenu> bar;
	IPtr<IMenu> submenu;
	IPtr<IMenu> deviceMenu;
};

} // namespace Quillmark::UI::Platform::Gtk3
