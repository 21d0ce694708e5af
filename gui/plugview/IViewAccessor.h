#pragma once
// The view accessor: how an outside client works inside the root view of a host plug view. The
// client learns the view's size and coordinates, draws through a drawer, sets cursors, reads the
// scheme, and hears the view's life, mouse, key, drag, value and focus events through the
// interfaces it implements. Handlers consume an event by answering 0 with the record's handled
// field set.

#include "base/FUnknown.h"
#include "gui/plugview/IViewDrawer.h"

namespace Quillmark {

class IValue2;

namespace Graphics {
class IFontFace;
class IHiDPIBitmapDrawing;
} // namespace Graphics

namespace UI {
struct ViewEvent;
}

namespace PluginHostView {

// Positions are in the view's coordinates; modifiers are the controller's current state.
struct MouseRecord
{
	double x = 0;
	double y = 0;
	uint32 modifiers = 0;
	uint32 buttons = 0;
	uint32 clickCount = 0;
	int32 handled = 0;
};

struct WheelRecord
{
	double x = 0;
	double y = 0;
	uint32 modifiers = 0;
	double deltaX = 0;
	double deltaY = 0;
	double preciseDeltaX = 0;
	double preciseDeltaY = 0;
	// 1 inverted direction, 2 inverted for horizontal scrolling, 4 precise deltas present.
	uint32 flags = 0;
	uint8 handled = 0;
};

struct KeyRecord
{
	uint32 keyCode = 0; // character, virtual key and modifiers, packed
	uint8 callerByte = 0;
	uint8 handled = 0;
};

// The two opaque words are the drag's source and data, handed on unchanged.
struct DragRecord
{
	double x = 0;
	double y = 0;
	uint64 source = 0;
	uint64 data = 0;
	uint8 result = 0;
};

// The object given to createViewAccessor; used directly, never asked for.
class IViewClient : public FUnknown
{
public:
	virtual void attached() = 0;
	virtual void removing() = 0;
	virtual void removed(const UI::ViewEvent& event) = 0;
	virtual void destroyed() = 0;
	// The view's frame rectangle.
	virtual void sized(double x, double y, double width, double height) = 0;

protected:
	~IViewClient() = default;
};

class IMouseHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x35FF3F31, 0xC61C4CF6, 0xAA1F4F2C, 0x1927A6AD)

	virtual tresult entered(MouseRecord* record) = 0;
	virtual tresult exited(MouseRecord* record) = 0;
	virtual tresult buttonDown(MouseRecord* record) = 0;
	virtual tresult buttonUp(MouseRecord* record) = 0;
	virtual tresult clicked(MouseRecord* record) = 0;
	virtual tresult moved(MouseRecord* record) = 0;
	virtual tresult dragged(MouseRecord* record) = 0;
	virtual tresult wheel(WheelRecord* record) = 0;

protected:
	~IMouseHandler() = default;
};

class IKeyHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x945ED8AF, 0x9446484B, 0xAFAF1C72, 0x22CB6C22)

	virtual tresult keyDown(KeyRecord* record) = 0;
	virtual tresult keyUp(KeyRecord* record) = 0;

protected:
	~IKeyHandler() = default;
};

class IDragHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0xAEC7F381, 0x7329495F, 0x92ED27CC, 0x79D8983A)

	virtual tresult dragEnter(DragRecord* record) = 0;
	virtual tresult dragLeave(DragRecord* record) = 0;
	virtual tresult dragMove(DragRecord* record) = 0;
	virtual tresult canAcceptDrop(DragRecord* record) = 0;
	virtual tresult drop(DragRecord* record) = 0;

protected:
	~IDragHandler() = default;
};

// Told of the value of the control the view belongs to, while the view is attached.
class IValueObserver : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3D890014, 0x79024D9A, 0xAEDF187C, 0xA4BA7BB0)

	virtual void valueChanged(IValue2* value) = 0;

protected:
	~IValueObserver() = default;
};

// Collects the focus actions a focus client handles.
class IFocusActionContainer : public FUnknown
{
public:
	virtual void addAction(uint32 action) = 0;

protected:
	~IFocusActionContainer() = default;
};

// A focus request of kind 0 asks whether focus is enabled, kinds 1 and 2 whether a request is
// accepted; 0 answers yes. Reasons, actions and commands are the focus system's, unchanged.
class IFocusClient : public FUnknown
{
public:
	virtual tresult focusRequest(int32 kind) = 0;
	virtual void focusEntered(int32 reason) = 0;
	virtual void focusLeft(int32 reason) = 0;
	virtual tresult collectFocusActions(IFocusActionContainer* container) = 0;
	virtual tresult focusAction(uint32 action) = 0;
	virtual tresult focusCommand(uint32 command) = 0;

protected:
	~IFocusClient() = default;
};

// Every operation but getHiDPIBitmapDrawing answers 5 once the view is gone.
class IViewAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD966D105, 0x08344324, 0xBEDE66C2, 0x9CEECAB2)

	virtual tresult getViewSize(double* width, double* height) = 0;
	// A width or height of zero invalidates the whole view.
	virtual tresult invalidateRect(double x, double y, double width, double height) = 0;
	virtual tresult localToWindow(double* point) = 0;
	virtual tresult windowToLocal(double* point) = 0;
	virtual tresult localToScreen(double* point) = 0;
	virtual tresult screenToLocal(double* point) = 0;
	// Null resets the view's cursor.
	virtual tresult setViewCursor(const char8* name) = 0;
	virtual tresult setViewDrawer(IViewDrawer* drawer) = 0;
	// The process-wide bitmap service, not counted.
	virtual Graphics::IHiDPIBitmapDrawing* getHiDPIBitmapDrawing() = 0;
	// 0xAARRGGBB; 1 for an unknown name, nothing written.
	virtual tresult getSchemeColor(const char8* name, uint32* color) = 0;
	virtual tresult getSchemeMetric(const char8* name, double* value) = 0;
	// The face with one reference for the caller.
	virtual tresult getSchemeFont(const char8* name, Graphics::IFontFace** face, uint32* color) = 0;

protected:
	~IViewAccessor() = default;
};

class IViewAccessor2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x00B36DFB, 0x91904B6E, 0xA81BA4E1, 0x573C7F84)

	virtual tresult setFocusClient(IFocusClient* client) = 0;

protected:
	~IViewAccessor2() = default;
};

} // namespace PluginHostView
} // namespace Quillmark
