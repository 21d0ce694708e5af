#pragma once
// The application controller as hosted modules and lower layers reach it by interface: events,
// idle handlers, cursors, the progress dialog, modal mode, timing and the input state. The
// class registry creates the controller under these ids.

#include "base/FUnknown.h"

namespace Quillmark {

class IIdleHandler;

class IPlatform : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6A1D47E2, 0xB35C4F19, 0x8E02D7A6, 0x53C91F8B)

	// The platform's pending events are processed. True.
	virtual bool flushEvents() = 0;
	// 0, or 2 when already listed / not listed.
	virtual tresult addIdleHandler(IIdleHandler* handler) = 0;
	virtual tresult removeIdleHandler(IIdleHandler* handler) = 0;
	virtual void setWaitCursor(bool on) = 0;
	virtual bool isWaitCursorShown() = 0;
	// A platform cursor by number.
	virtual void setCursor(int32 id) = 0;
	// 0, 2 (no usable dialog), 3 (not offered yet) or 4 (one is open / none is open).
	virtual tresult openProgressDialog(const char16* text) = 0;
	virtual tresult openCustomProgressDialog(FUnknown* dialog) = 0;
	virtual tresult closeProgressDialog() = 0;
	virtual bool isModal() = 0;
	// Negative: for ever.
	virtual void sleep(int32 milliseconds) = 0;
	virtual uint32 getProcessMilliseconds() = 0;

protected:
	~IPlatform() = default;
};

class IPlatform2 : public IPlatform
{
public:
	SW_INTERFACE_IID(0x0E94B6C3, 0x7F2A4D58, 0xA1C63E07, 0xD8B25940)

	virtual bool isQuitting() = 0;
	virtual bool isActive() = 0;
	virtual bool isMainThread() = 0;
	virtual bool checkUserCancel() = 0;
	virtual uint32 getModifiers() = 0;
	virtual bool isDoubleClick() = 0;
	virtual bool detectDrag() = 0;

protected:
	~IPlatform2() = default;
};

// The mouse buttons now and at the last press.
class IMouseButtonsProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4F7C2E81, 0xC9054B3A, 0x96D1B7E4, 0x20A85C6D)

	virtual uint32 getMouseButtons() = 0;
	virtual uint32 getMouseDownButtons() = 0;
	// Each coordinate truncated.
	virtual void getMouseDownPosition(int32& x, int32& y) = 0;

protected:
	~IMouseButtonsProvider() = default;
};

} // namespace Quillmark
