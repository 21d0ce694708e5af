#pragma once
// The application's "Window" menu: commands to minimize and zoom the active window, to close,
// minimize and restore all windows, an entry for the windows dialog, and one entry per window,
// indented under its owner and checked for the active window. The desktop owns one; it is built
// only when something asks for it, and until then every call does nothing.

#include "base/CmObject.h"
#include "gui/app/IDesktopWindowListener.h"

namespace Quillmark {

class FMessage;
class String;
class UMenu;
class UMenuItem;
class UWindow;

class WindowsMenu : public CmObject, public IDesktopWindowListener
{
public:
	SW_OBJECT_CLASS(WindowsMenu, CmObject)

	// The item tags.
	enum Tags : int32
	{
		kMinimizeAllTag = -1000,
		kRestoreAllTag = -999,
		kCloseAllTag = -998,
		kWindowsDialogTag = -997,
		kWindowTag = -996,
		kMinimizeTag = -995,
		kMaximizeTag = -994
	};
	static constexpr const char8* kCategory = "Windows";

	WindowsMenu() = default;
	WindowsMenu(const WindowsMenu&) = delete;
	WindowsMenu& operator=(const WindowsMenu&) = delete;
	~WindowsMenu() override;

	// Builds the menu when needed and answers a clone of it (one reference for the caller) that
	// shares its items. The indentation of window entries stops at `topWindow` when that
	// window's run-time flags have bit 0x8.
	UMenu* getMenu(UWindow* topWindow);
	// The menu itself, null until built.
	UMenu* getMasterMenu() const { return menu; }

	void addWindow(UWindow* window);
	void removeWindow(UWindow* window);
	void renameWindow(UWindow* window);

	// The desktop's change of the active window checks its entry.
	void update(FUnknown* changedUnknown, int32 message) override;
	// "MenuSelect"/"MenuCanSelect" of its own entries, "Interpret"/"CanInterpret" of its
	// commands; -1 while the menu is not built.
	int32 notify(FMessage* message) override;

	// ---- IDesktopWindowListener ----
	void windowAdded(UWindow* window) override { addWindow(window); }
	void windowRemoved(UWindow* window) override { removeWindow(window); }
	void childWindowAdded(UWindow*, UWindow*) override {}
	void childWindowRemoved(UWindow*, UWindow*) override {}
	void windowTitleChanged(UWindow* window) override { renameWindow(window); }
	void mainWindowChanged(UWindow*, UWindow*) override {}
	void focusViewChanged() override {}

	// The run-time flag of a top window at which indentation stops.
	static constexpr uint32 kIndentStopFlag = 0x8;

private:
	void build();
	UMenuItem* findEntry(const UWindow* window) const;
	bool hasWindowEntry() const;
	// Two spaces per owner level and the window's title.
	void titleOf(UWindow* window, String& title) const;
	int32 ownerLevels(const UWindow* window) const;
	enum class Ask
	{
		kSelect,
		kCanSelect,
		kInterpret,
		kCanInterpret
	};
	int32 activeWindowCommand(bool minimizeCommand, Ask ask);
	void closeAll();
	void minimizeAll(bool minimizeThem);
	bool hasActiveWindow() const;

	UWindow* topWindow = nullptr; // not held
	UMenu* menu = nullptr;        // one reference
	bool listening = false;
};

} // namespace Quillmark
