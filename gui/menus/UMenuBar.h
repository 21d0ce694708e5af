#pragma once
// The top-level menus of the application or of a window: mirrored into a native menu bar while
// active, handed to the window's menu-bar face, routing native choices to the items and
// answering key equivalents. The first menu is always the application menu ("AppMenu").

#include "components/TranslatedString.h"
#include "gui/menus/UMenu.h"

#include <functional>
#include <vector>

namespace Quillmark {

class UWindow;

class UMenuBar : public CmObject, public IMenuBar, public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(UMenuBar, CmObject)
	SW_CLASS_RECORD

	enum State : uint32
	{
		kActive = 0x1,
		kMenusDisabled = 0x4,
		kSuppressed = 0x8
	};

	UMenuBar();
	~UMenuBar() override;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// ---- menus ----
	// Takes over the caller's reference; nothing goes before the first menu. False (the caller
	// keeps its reference) for a null menu or one already held by the bar.
	bool insertMenu(UMenu* menu, UMenu* before);
	bool addMenu(UMenu* menu) { return insertMenu(menu, nullptr); }
	// Remembers the menu as the app menu, makes it manually enabled and appends it.
	void setAppMenu(UMenu* menu);
	// True also when the menu was not in the bar.
	bool removeMenu(UMenu* menu);
	// Ignores case.
	UMenu* findMenu(const char8* text) const;
	// Calls the function with each menu's master; with a stop flag, stops once it is set.
	void forEachMenu(const std::function<void(UMenu*)>& function, bool* stop = nullptr) const;
	UMenu* getAppMenu() const { return appMenu; }
	UMenu* getApplicationMenu() const { return applicationMenu; }
	UMenu* getMenuAt(int32 index) const;
	UI::Platform::IMenu* getPlatformMenuBar() const { return nativeBar; }

	// ---- activation ----
	// Mirrors the menus into a native bar (unless suppressed) and hands it to the window's
	// menu-bar face. Both answer true.
	bool activate(UWindow* window);
	bool deactivate();
	bool isActive() const { return (state & kActive) != 0; }
	// Attaching to a realised window is activation for it; detaching is deactivation.
	void attach(UWindow* window) { activate(window); }
	void detach() { deactivate(); }

	// ---- choices and keys ----
	// A choice the native bar reported by menu id; false when inactive or not found.
	bool selectItem(int32 unused, int32 id);
	bool handleKey(const UKeyCode& key);

	void setMenusDisabled(bool disabled);
	bool areMenusDisabled() const { return (state & kMenusDisabled) != 0; }
	void setSuppressed(bool suppressed) { state = suppressed ? (state | kSuppressed) : (state & ~kSuppressed); }
	bool isSuppressed() const { return (state & kSuppressed) != 0; }
	uint32 getState() const { return state; }

	// Hides or shows a top-level menu's native entry after its hidden state changed.
	void menuVisibilityChanged(UMenu* menu, bool hide);

	// ---- IMenuBar (also the bar's own operations) ----
	tresult tidyUp() override;
	int32 countMenus() override;
	IMenu* getMenu(int32 index) override;
	IMenu* findMenuByPath(const char8* path) override;
	tresult addPluginMenu(IMenu* menu) override;
	tresult removePluginMenu(IMenu* menu) override;

	// The texts of the Window menu.
	enum WindowMenuText : int32
	{
		kWindowText,
		kCloseText,
		kCloseAllText,
		kMinimizeAllText,
		kRestoreAllText,
		kWindowsText,
		kMinimizeText,
		kZoomText,
		kShowDesktopText, // takes the desktop's name
		kHideDesktopText, // takes the desktop's name
		kWindowTextCount
	};
	static const char16* getWindowMenuText(WindowMenuText which);

	class Impl;

private:
	Impl* impl;
	UMenu* appMenu = nullptr;
	UMenu* applicationMenu = nullptr;
	IPtr<UI::Platform::IMenu> nativeBar;
	uint32 state = 0;

	friend class Impl;
	std::vector<IPtr<UMenu>>& menus();
	const std::vector<IPtr<UMenu>>& menus() const;
	void buildNativeBar();
};

} // namespace Quillmark
