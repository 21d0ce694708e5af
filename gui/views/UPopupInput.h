#pragma once
// A number typed without a text field: while the small popup is open, digits typed anywhere go
// into an integer value that the popup shows; Return or Enter accept, Esc cancels, and the popup
// closes by itself a moment after the last key. The window manager picks workspaces by number
// with it.

#include "base/CmObject.h"
#include "base/String.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/window/ICloseWindowNotification.h"
#include "gui/window/UPopupWindow.h"

#include <functional>

namespace Quillmark {

class UTimer;

namespace Binding {
class Value;
}

namespace UPopupInput {

struct NumberInputParams
{
	// Bit 1: the value's enabled flag tells whether a number was entered (disabled at 0).
	static constexpr int32 kEnabledMeansEntered = 1;

	// No title label when null.
	const char16* title = nullptr;
	int32 flags = 0;
	// Width of the number display in pixels.
	int32 width = 80;
	// Milliseconds without a key (also after Backspace or Del) until the popup closes by itself;
	// 0 or less never closes.
	int32 timeout = 0;
	// Milliseconds after a digit until the popup closes by itself.
	int32 digitTimeout = 0;
};

// Called exactly once per request with whether a number was accepted and the value.
using ResultCallback = std::function<void(bool accepted, Binding::Value* value)>;

class NumberPopupWindow : public UPopupWindow
{
public:
	SW_OBJECT_CLASS_NAMED("NumberPopupWindow", UPopupWindow)

	NumberPopupWindow() : UPopupWindow(Rect(0, 0, 1, 31), 0, nullptr) {}
	CmObject* clone() const override { return nullptr; }
};

// Hooks the keyboard, owns the time-out and reports the result. It holds itself while the popup
// is open and lets go once the popup has closed, however it closed.
class NumberInput : public CmObject, public IKeyboardHook, public ICloseWindowNotification
{
public:
	SW_OBJECT_CLASS_NAMED("UPopupInput::NumberInput", CmObject)

	NumberInput(Binding::Value* value, NumberPopupWindow* window, int32 flags, int32 timeout, int32 digitTimeout,
	            ResultCallback callback);
	~NumberInput() override;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	// A copy would hook the keyboard and answer the caller a second time.
	CmObject* clone() const override { return nullptr; }

	// "Timer" from its own timer: the popup closes, accepting what the enabled flag says.
	int32 notify(FMessage* message) override;
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode&) override { return false; }
	void windowClosed(FUnknown* window) override;

	bool isHooked() const { return hooked; }
	bool isAccepted() const { return accepted; }
	NumberPopupWindow* getWindow() const { return window.get(); }

private:
	void closePopup(bool accept);
	void restartTimer(int32 milliseconds);
	bool entered() const;
	void unhook();

	ResultCallback callback;
	IPtr<Binding::Value> value;
	IPtr<NumberPopupWindow> window;
	UTimer* timer = nullptr;
	int32 timeout;
	int32 digitTimeout;
	int32 flags;
	bool accepted = false;
	bool hooked = false;
	bool holdsItself = false;
};

// A fresh integer value 0 to 2147483647, asked for as askNumberForValue does.
void askNumber(const NumberInputParams& params, ResultCallback callback);
// Opens the popup on the value. An open number popup is closed instead, and this request
// answered (false, value) at once; so is a popup that cannot be made.
void askNumberForValue(const NumberInputParams& params, Binding::Value* value, ResultCallback callback);
// The popup: an optional title and the number display in a row, in the "dialog" scheme's
// label font at 20 points; centred when it opens. One reference for the caller.
NumberPopupWindow* createNumberPopupWindow(Binding::Value* value, const char16* title, int32 width);

} // namespace UPopupInput

} // namespace Quillmark
