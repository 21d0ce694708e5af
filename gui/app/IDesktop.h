#pragma once
// The desktop as other modules see it: the value under the mouse, the first document window and
// panel, the mouse position and the main and active windows. Each version extends the one
// before; the desktop answers all four. Windows are handed over as the window objects
// themselves (modules ask them for the interfaces they know).

#include "base/FUnknown.h"

namespace Quillmark {

class IString;
class IValue;

class IDesktop : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8D2F61A4, 0x5C7B4E90, 0xA31E6F28, 0xB94D07C5)

	// A new value (the caller's reference) following the value of the control under the mouse,
	// or null.
	virtual IValue* getValueUnderMouse() = 0;

protected:
	~IDesktop() = default;
};

class IDesktop2 : public IDesktop
{
public:
	SW_INTERFACE_IID(0x1A6E93C7, 0xD4084F2B, 0x8E57C1A0, 0x6F3B2D94)

	// Not held; null when there is none.
	virtual FUnknown* getFirstDocumentWindow() = 0;
	virtual FUnknown* getFirstPanel() = 0;

protected:
	~IDesktop2() = default;
};

class IDesktop3 : public IDesktop2
{
public:
	SW_INTERFACE_IID(0x4B90D2E6, 0x27A34C85, 0x9D1F58B3, 0xE0C6A471)

	// value: in, 1 (as a pointer value) searches without hit testing; out, a new value (the
	// caller's reference) or null. name, when given, receives the value's name. 0 when a value
	// was found, else 1.
	virtual tresult getValueUnderMouseWithName(IValue** value, IString* name) = 0;
	// Screen coordinates: 0, or 1 when the position cannot be told.
	virtual tresult getMousePosition(int32* x, int32* y) = 0;
	virtual tresult moveMouseTo(int32 x, int32 y) = 0;

protected:
	~IDesktop3() = default;
};

class IDesktop4 : public IDesktop3
{
public:
	SW_INTERFACE_IID(0xC7352A9E, 0x81F04D6B, 0xB2E94A17, 0x3D58F0C2)

	// Not held; null when there is none.
	virtual FUnknown* getMainWindow() = 0;
	virtual FUnknown* getActiveWindow() = 0;
	// 0 done, 1 refused, 2 for what is not a listed window.
	virtual tresult setMainWindow(FUnknown* window) = 0;
	virtual tresult setActiveWindow(FUnknown* window) = 0;

protected:
	~IDesktop4() = default;
};

} // namespace Quillmark
