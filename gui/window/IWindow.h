#pragma once
// The window as outside code (plug-ins, close notifications, scripted callers) sees it. Each
// operation does what the window's own operation of the same meaning does.
//
// Not to be confused with the platform window (UI::Platform::IWindow): code that opens the
// platform namespace names this one Quillmark::IWindow.

#include "base/FUnknown.h"

namespace Quillmark {

class ICloseWindowNotification;
namespace Binding {
class Value;
}

class IWindow : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E21B7C4, 0x93A84F1D, 0xB06C2E85, 0x7D4F19A3)

	virtual void attachToDesktop() = 0;
	// When the object is a window, it owns this one afterwards.
	virtual void setOwner(FUnknown* owner) = 0;
	// Opens (realises and shows) or hides the window.
	virtual void show(bool on) = 0;
	// 0 normal, 1 minimized, 2 maximized.
	virtual void setWindowState(int32 code) = 0;
	virtual void activate() = 0;
	// The window's title (valid while the window and its title live).
	virtual const char16* getTitle() = 0;
	virtual void setTitle(const char16* title) = 0;
	// Releases a window that is closing already, else asks it to close.
	virtual void closeWindow() = 0;
	// Redraws the pending areas now.
	virtual void redrawWindow() = 0;
	virtual void addCloseNotification(ICloseWindowNotification* notification) = 0;
	virtual void removeCloseNotification(ICloseWindowNotification* notification) = 0;
	// A new value (one reference for the caller) or null; see UWindow::getWindowProperty.
	virtual Binding::Value* getWindowProperty(const char8* name) = 0;

protected:
	~IWindow() = default;
};

} // namespace Quillmark
