#pragma once
// Hears of the desktop's window list: windows that come and go, owned windows, titles, the main
// window and the keyboard focus. Registered with the desktop; told in registration order.

namespace Quillmark {

class UWindow;

class IDesktopWindowListener
{
public:
	virtual void windowAdded(UWindow* window) = 0;
	// Not told while the desktop closes all windows for quitting.
	virtual void windowRemoved(UWindow* window) = 0;
	virtual void childWindowAdded(UWindow* owner, UWindow* child) = 0;
	virtual void childWindowRemoved(UWindow* owner, UWindow* child) = 0;
	virtual void windowTitleChanged(UWindow* window) = 0;
	// Told before the proposed window is checked, so also of changes that are then refused.
	// Either window may be null.
	virtual void mainWindowChanged(UWindow* oldMain, UWindow* newMain) = 0;
	virtual void focusViewChanged() = 0;

protected:
	~IDesktopWindowListener() = default;
};

// Every operation does nothing; listeners override what they need.
class DesktopWindowListenerAdapter : public IDesktopWindowListener
{
public:
	void windowAdded(UWindow*) override {}
	void windowRemoved(UWindow*) override {}
	void childWindowAdded(UWindow*, UWindow*) override {}
	void childWindowRemoved(UWindow*, UWindow*) override {}
	void windowTitleChanged(UWindow*) override {}
	void mainWindowChanged(UWindow*, UWindow*) override {}
	void focusViewChanged() override {}

protected:
	~DesktopWindowListenerAdapter() = default;
};

} // namespace Quillmark
