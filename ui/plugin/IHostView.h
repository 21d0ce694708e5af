#pragma once
// Host views: framework views whose drawing and input an outside object, the view client,
// supplies. The client draws into a draw context and receives plain mouse calls; it asks the
// host view for invalidation, mouse state, coordinates, cursors and the current scheme's
// colours, metrics and fonts. Points are in the view's local coordinates; result codes are the
// object model's (0 done or handled).

#include "ui/plugin/IDrawContext.h"

namespace Quillmark {

class IHostViewClient;
class IScheme;

class IHostView : public FUnknown
{
public:
	SW_INTERFACE_IID(0xFE89F65F, 0xC2784099, 0xAD9C9424, 0xA61BC938)

	// Keeps a reference to the client; null returns the view to a plain view.
	virtual void setClient(IHostViewClient* client) = 0;
	// Null: the whole view.
	virtual void invalidateRect(const Rect* rect) = 0;
	// Null: the view's client bounds.
	virtual void redrawRect(const Rect* rect) = 0;
	virtual void getMouseButtons(int32* buttons) = 0;
	virtual void getMouseLocation(int32* x, int32* y) = 0;
	// The host view's own scheme interface; no reference is added.
	virtual void getScheme(IScheme** scheme) = 0;

protected:
	~IHostView() = default;
};

class IHostView2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD47F0778, 0x0AAA4C74, 0x897CA808, 0xAC43B590)

	virtual tresult localToWindow(Point* point) = 0;
	virtual tresult localToScreen(Point* point) = 0;

protected:
	~IHostView2() = default;
};

class IHostView3 : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC20ABAD5, 0x03D54462, 0x87B7D4B2, 0x1E78DCBB)

	// Not implemented: answers 3.
	virtual tresult reserved() = 0;

protected:
	~IHostView3() = default;
};

class IHostView4 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0708BA0E, 0x903D434C, 0x8C4109C5, 0x4E721825)

	// A named cursor ("arrow", "cross", "beam", ...); null gives the cursor up. 1 for an
	// unknown name or when the cursor could not be set.
	virtual tresult setCursor(const char8* name) = 0;

protected:
	~IHostView4() = default;
};

// The colours, metrics and fonts of the scheme a host view draws with.
class IScheme : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA142ACAC, 0xFCE644C3, 0x9771DD29, 0x5901F67F)

	// Packed 0xAARRGGBB; 1 when the scheme has no colour of that name.
	virtual tresult getColor(const char8* name, uint32* color) = 0;
	// 1 for an unknown name (nothing written).
	virtual tresult getMetric(const char8* name, int32* value) = 0;
	// The font object is the scheme's (no reference added); an unknown role writes null and
	// answers 1.
	virtual tresult getFont(const char8* role, FUnknown** font) = 0;

protected:
	~IScheme() = default;
};

// Implemented by the client. The buttons of mouse calls are the controller's input state.
class IHostViewClient : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3FD38672, 0xA1AF419C, 0xAD4952AF, 0x0E5667E1)

	// The context is lent for the call.
	virtual tresult draw(IDrawContext* context, const Rect* updateRect) = 0;
	virtual tresult onMouseDown(int32 x, int32 y, int32 buttons) = 0;

protected:
	~IHostViewClient() = default;
};

// Handed out on request (the message "GetIHostViewClient2"); the host view calls nothing of it.
class IHostViewClient2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x86135F85, 0xD5524AFD, 0x8F7C3C41, 0x75F9B657)

protected:
	~IHostViewClient2() = default;
};

class IHostViewClient3 : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE6C881C7, 0x19A34DA2, 0x95597851, 0x053CA1E3)

	virtual tresult onMouseUp(int32 x, int32 y, int32 buttons) = 0;

protected:
	~IHostViewClient3() = default;
};

class IHostViewClient4 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x64838A5F, 0x614D4DEE, 0xABFDE7DD, 0xA5C160BA)

	virtual tresult onMouseEnter(int32 x, int32 y, int32 buttons) = 0;
	virtual tresult onMouseMove(int32 x, int32 y, int32 buttons) = 0;
	virtual tresult onMouseExit(int32 x, int32 y, int32 buttons) = 0;

protected:
	~IHostViewClient4() = default;
};

} // namespace Quillmark
