#pragma once
// The platform window as the toolkit calls it, the descriptions from which the platform's
// window factory makes windows and overlays, and that factory.

#include "base/FUnknown.h"
#include "core/Geometry.h"

namespace Quillmark {
class IDataSource;
class IPlugView;
} // namespace Quillmark

namespace Quillmark::UI::Platform {

class IWindowPeer;

// What a top-level or child window is made from; it lives on the caller's stack for the call.
struct WindowDescription
{
	IWindowPeer* peer = nullptr; // the platform window takes its own reference
	void* parent = nullptr; // native view into which a child window is embedded
	void* owner = nullptr; // native window that owns the new window
	Geometry::Rect frame; // sizes multiplied by the window's render scale
	Geometry::Rect client;
	// The window's type code plus 1 (a document window is 1, a child window 8).
	uint8 kind = 0;
	int32 style = 0;
	// 1 when the window's stored per-type settings are applied already.
	uint8 windowOption = 0;
	// 1 when the window is being opened, 0 when it is only attached or is an overlay window.
	uint8 openFlag = 0;
	// An integer of the window's own state, passed through.
	int32 extra = 0;
};

// A layer drawn above a window.
struct OverlayDescription
{
	IWindowPeer* peer = nullptr;
	Geometry::Rect rect;
	FUnknown* parent = nullptr; // the platform window or layer the overlay belongs to
	int32 style = 0;
};

class IWindow : public FUnknown
{
public:
	SW_INTERFACE_IID(0xAC152860, 0xCDFC48F6, 0x86E4D94C, 0x078D88D1)

	enum ShowFlags : uint32
	{
		kDoNotActivate = 1,
		kZoom = 2
	};

	virtual void destroy() = 0;
	virtual void show(bool show, uint32 flags) = 0;
	virtual void setTitle(const char16* text, uint32 length) = 0;
	virtual void setFrame(double x, double y, double width, double height) = 0;
	// Redraws the pending areas at once.
	virtual void updateNow() = 0;
	virtual void center() = 0;
	// Brings the window to the front, de-minimises it and makes it key when allowed.
	virtual void bringToFront() = 0;
	virtual void reservedA() = 0;
	virtual void invalidateRect(const Geometry::Rect& rect) = 0;
	// 0 normal, 1 minimise, 2 maximise.
	virtual void setWindowState(int32 state) = 0;
	// The native window or view.
	virtual void* getNativeHandle() = 0;
	virtual void convertToScreen(Geometry::Point& point) = 0;
	virtual void convertFromScreen(Geometry::Point& point) = 0;
	// Style bits that may still change after creation (the window's style words).
	virtual void setStyleFlags(uint32 mask, bool on) = 0;
	virtual void setBackgroundColor(uint32 argb) = 0;
	virtual void setOpacity(double opacity) = 0;
	virtual void scrollRect(const Geometry::Rect& rect, double dx, double dy) = 0;
	virtual void getRodaridRect(int32 styleType, Geometry::Rect& rect) = 0;
	// 1 begins a modal session and returns; 0 runs a blocking modal loop until the window ends it.
	virtual void runModal(int32 mode) = 0;
	// 2 not modal, 1 in a modal session, 0 in a blocking modal loop.
	virtual int32 getModalState() = 0;
	virtual void setCanBecomeMain(bool flag) = 0;
	virtual void setCanBecomeKey(bool flag) = 0;
	virtual void makeMainWindow() = 0;
	virtual void makeKeyWindow() = 0;
	// 0 applies a deferred frame.
	virtual void setDeferFrameUpdates(bool flag) = 0;
	virtual int32 reservedC() = 0;
	// A new bitmap of the window's content (or of the rectangle) or null; the scale receives the
	// window's backing scale.
	virtual FUnknown* captureImage(double& scale, const Geometry::Rect* rect) = 0;
	virtual tresult embedPlugView(IPlugView* view, const Geometry::Rect& rect) = 0;
	virtual tresult startDrag(IDataSource* data, FUnknown* callback, FUnknown* image) = 0;
	// Asked after the windows were offered a key: 0 or 1 when the window's own key handling
	// (text being composed by an input method, say) has taken the key, -1 when it has not, so
	// that the application's key commands get it.
	virtual int32 getKeyState() = 0;

protected:
	~IWindow() = default;
};

// Creators answer a new window with one reference for the caller, or null.
class IWindowFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0048FCDC, 0xA2D045D6, 0x85277873, 0xEB3A4FE6)

	virtual IWindow* createWindow(const WindowDescription& description) = 0;
	virtual IWindow* createOverlay(const OverlayDescription& description) = 0;

protected:
	~IWindowFactory() = default;
};

} // namespace Quillmark::UI::Platform
