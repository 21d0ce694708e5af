#pragma once
// The toolkit's side of a platform window: the peer that receives the window's events, the
// records those events come in, the render-scaling faces of the toolkit's window wrapper and
// the window kinds and style flags the platform windows read.

#include "base/FUnknown.h"
#include "core/Geometry.h"

#include <atomic>

namespace Quillmark {
class IDataSource;
namespace Graphics {
class IDrawDevice;
class IDirtyRectList;
} // namespace Graphics
} // namespace Quillmark

namespace Quillmark::UI::Platform {

// The window description's kind: the toolkit's window type plus 1.
enum WindowKind : uint8
{
	kWindowKindDocument = 1,
	kWindowKindPanel = 2,
	kWindowKindDialog = 3,
	kWindowKindPopup = 4,
	kWindowKindFullScreen = 5,
	kWindowKindDesktop = 6, // has no window of its own
	kWindowKindOverlay = 7,
	kWindowKindChild = 8,
	kWindowKindPopupFrame = 13
};

// The toolkit's window style bits as the platform windows read them.
enum WindowFlag : uint32
{
	kWindowSizable = 0x1,
	kWindowNoAutoHide = 0x2,
	kWindowMinimize = 0x8,
	kWindowCloseButton = 0x10,
	kWindowTitle = 0x40,
	kWindowFrame = 0x80,
	kWindowNoActivate = 0x10000,
	kWindowModalLevel = 0x200000,
	kWindowAlertAnimation = 0x400000,
	kWindowNoShadow = 0x1000000,
	kWindowTransparent = 0x4000000,
	kWindowFullScreenPrimary = 0x10000000,
	kWindowFullScreenAuxiliary = 0x20000000,
	kWindowNormalLevel = 0x40000000
};

// Positions are window pixels.
struct MouseEventRecord
{
	enum Kind : int32
	{
		kDown = 1,
		kUp = 2,
		kMove = 3,
		kLeave = 4
	};
	int32 kind = 0;
	double x = 0;
	double y = 0;
	uint16 buttons = 0;
	int16 modifiers = 0;
	uint32 flags = 0;
	uint64 time = 0;
};

struct WheelEventRecord
{
	double deltaX = 0;
	double deltaY = 0;
	double preciseDeltaX = 0;
	double preciseDeltaY = 0;
	double x = 0;
	double y = 0;
	uint8 phase = 0; // low three bits
	int32 modifiers = 0;
	uint64 time = 0;
};

struct KeyEventRecord
{
	enum Kind : int32
	{
		kDown = 1,
		kUp = 2
	};
	int32 kind = 0;
	// The toolkit's key code: character in the low 16 bits, then virtual key, then modifiers.
	uint32 key = 0;
	uint64 time = 0;
};

struct DragEventRecord
{
	enum Kind : int32
	{
		kEnter = 2,
		kMove = 3,
		kDrop = 4
	};
	int32 kind = 0; // any other value leaves
	IDataSource* data = nullptr;
	double x = 0;
	double y = 0;
	int32 value = 0; // passed through to the window
	void* extra = nullptr; // passed through to the window
};

struct DrawEventRecord
{
	Graphics::IDrawDevice* device = nullptr;
	const Graphics::IDirtyRectList* dirty = nullptr;
	Graphics::IDirtyRectList* drawn = nullptr; // may be null
};

class IDragPeer : public FUnknown
{
public:
	SW_INTERFACE_IID(0xAAF9ADD7, 0x7EB31A45, 0xABBDD1A4, 0x4C3FBA7C)

	virtual tresult onDragEvent(const DragEventRecord& event, int32& result) = 0;

protected:
	~IDragPeer() = default;
};

class IWindowPeer : public IDragPeer
{
public:
	SW_INTERFACE_IID(0xEB07242A, 0x87874145, 0xB64F79CA, 0xD86B93E7)

	virtual tresult onFrameChanged(const Geometry::Rect& frame, const Geometry::Rect& client) = 0;
	virtual tresult onBackingScaleChanged(double scale) = 0;
	// 0 normal, 1 minimised, 2 maximised.
	virtual tresult onWindowStateChanged(uint8 state, double value) = 0;
	virtual tresult onSizingBegin() = 0;
	virtual tresult onSizingEnd() = 0;
	virtual tresult onActivate(bool active) = 0;
	virtual tresult onShown(bool visible) = 0;
	// 0 when the window agreed to close.
	virtual tresult onCloseRequest() = 0;
	// 1 when the window changed the rectangle.
	virtual tresult onConstrainFrame(Geometry::Rect& rect) = 0;
	// 0 when the window drew.
	virtual tresult onDraw(const DrawEventRecord& event) = 0;
	virtual tresult onRenderInto(Graphics::IDrawDevice* device, const Geometry::Rect& rect) = 0;
	virtual tresult onMouseEvent(const MouseEventRecord& event) = 0;
	virtual tresult onMouseWheel(const WheelEventRecord& event) = 0;
	// 2 for a kind that is neither down nor up.
	virtual tresult onKeyEvent(const KeyEventRecord& event) = 0;
	virtual tresult getSizeConstraints(Geometry::Size& minimum, Geometry::Size& maximum) = 0;
	virtual tresult getFrameAndClientRect(Geometry::Rect& frame, Geometry::Rect& client) = 0;

protected:
	~IWindowPeer() = default;
};

class IRenderScalableWindow : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3E85F10A, 0x5D9F4927, 0xB1DDE29D, 0x85F5A021)

	virtual void setRenderScaleFactor(double scale) = 0;
	virtual double getRenderScaleFactor() = 0;

protected:
	~IRenderScalableWindow() = default;
};

// Moves already drawn pixels of a window instead of redrawing them.
class IWindowPixelScrollRect : public FUnknown
{
public:
	SW_INTERFACE_IID(0xEF688BC6, 0x269C4D84, 0x84945E88, 0xBBBAE687)

	// 0 done (the out rectangle receives the area scrolled), 3 when the window cannot.
	virtual tresult scrollPixelRect(Geometry::Rect& scrolled, const Geometry::Rect& rect, double dx, double dy) = 0;

protected:
	~IWindowPixelScrollRect() = default;
};

// Conversions between a window's points and its backing pixels.
class IWindowScaling : public FUnknown
{
public:
	SW_INTERFACE_IID(0xB3DFDBB1, 0x50B044DF, 0xA8BDA6D3, 0xC4A460CA)

	virtual int32 isScalable() = 0;
	virtual Geometry::Rect convertRectToBacking(const Geometry::Rect& rect) = 0;
	virtual Geometry::Rect convertRectFromBacking(const Geometry::Rect& rect) = 0;
	virtual Geometry::Point convertPointToBacking(const Geometry::Point& point) = 0;
	virtual Geometry::Point convertPointFromBacking(const Geometry::Point& point) = 0;
	virtual double getBackingScaleFactor() = 0;
	virtual void reserved1() = 0;
	virtual void reserved2() = 0;

protected:
	~IWindowScaling() = default;
};

// The scale a window's content keeps whatever the monitor's backing scale; the platform window
// asks it every time it needs it.
class ICustomScalingFunction : public FUnknown
{
public:
	SW_INTERFACE_IID(0x01937B1F, 0xE94A49D5, 0xB3A79032, 0xA2098335)

	virtual double getScaleFactor() = 0;

protected:
	~ICustomScalingFunction() = default;
};

// Platform windows that can scale their content by such a function (held; null drops it).
class IWindowCustomScaling : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE1BD4713, 0x182E46EE, 0xAA76A741, 0xFB5954FD)

	virtual void setCustomScalingFunction(ICustomScalingFunction* function) = 0;

protected:
	~IWindowCustomScaling() = default;
};

// A layer drawn above a window.
class IOverlay : public FUnknown
{
public:
	SW_INTERFACE_IID(0x769D0D2B, 0x24494597, 0xA6DA45AF, 0x1ED20D7E)

	virtual tresult setZPosition(int32 z) = 0;

protected:
	~IOverlay() = default;
};

class IWindowOpacityAnimationSupport : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2F02DC62, 0x9CF2486B, 0xB0947899, 0x032258F0)

	virtual tresult setOpacityAnimationDuration(float seconds) = 0;

protected:
	~IWindowOpacityAnimationSupport() = default;
};

class IWindowAddOns : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE0C351C7, 0x11BC4A58, 0xB167F8D0, 0x68C677D2)

	virtual bool setRepresentedFile(const char16* path) = 0;
	virtual bool setDocumentEdited(bool edited) = 0;

protected:
	~IWindowAddOns() = default;
};

// A window that the platform can present full screen on a monitor of its own choosing.
class IWindowFullScreen : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5A81C3E2, 0x6F0B4D27, 0x93E4B1C8, 0x27D56A0F)

	// True when the platform took the window over on that monitor (by index of the monitor
	// list); false when it declines, and the toolkit places the window itself.
	virtual bool requestFullScreen(int32 monitor) = 0;

protected:
	~IWindowFullScreen() = default;
};

class IWindowMoveByMouseDownOnBackground : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3DA8CBAB, 0x14A44A6E, 0x9ABE9D08, 0x30664CFF)

	// 0 when a window drag started.
	virtual tresult moveByMouseDown() = 0;

protected:
	~IWindowMoveByMouseDownOnBackground() = default;
};

class IWindowResizableWithoutOSFrame : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2C476CB4, 0x42B44BFC, 0x89E75CBE, 0x7284C5AC)

protected:
	~IWindowResizableWithoutOSFrame() = default;
};

// The platform's record of a window's normal (unmaximized) frame, in screen coordinates.
class IWindowPlacement : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7B2E9D41, 0x5C0A4F83, 0xA6D1E27F, 0x3094B8C5)

	// False when the platform keeps no normal frame for the window.
	virtual bool getNormalFrame(double& x, double& y, double& width, double& height) = 0;
	virtual void setNormalFrame(double x, double y, double width, double height) = 0;

protected:
	~IWindowPlacement() = default;
};

class IMenu;

// The menu bar shown inside a window (there is no global menu bar): the native menu bar to show,
// hidden or shown, and how many rows it takes.
class IWindowMenuBar : public FUnknown
{
public:
	SW_INTERFACE_IID(0x1F6C8A27, 0xD3494E0B, 0x8E52B7A9, 0x64C1F03D)

	// The native menu bar to show (null: none) and the window's own-menu flag (0x2).
	virtual tresult setMenuBar(IMenu* menuBar, uint32 flags) = 0;
	virtual void setMenuHidden(bool hidden) = 0;
	virtual bool isMenuShown() = 0;
	virtual void setMenuBarLines(int32 lines) = 0;
	virtual int32 getMenuBarLines() = 0;

protected:
	~IWindowMenuBar() = default;
};

// Records what a window draws as commands (for draw inspection) instead of only painting it.
class IWindowRecordDrawCommands : public FUnknown
{
public:
	SW_INTERFACE_IID(0x9D41C7E2, 0x0B6A4E15, 0xA3F8726C, 0x51E0D94B)

	// The mode (0 stops recording) with the object of the bitmap drawing service, or null;
	// answers a result code.
	virtual tresult recordDrawCommands(FUnknown* recorder, int32 mode) = 0;

protected:
	~IWindowRecordDrawCommands() = default;
};

// A constraint the platform applies to the window's frame while a window layout is restored
// (for example: keep the frame as it is set, not as the window system would adjust it).
class IWindowFrameConstraint : public FUnknown
{
public:
	SW_INTERFACE_IID(0x46B2E803, 0x7F1D4C9A, 0xB05E3A17, 0xC28D6F40)

	virtual void setFrameConstraint(int32 flag, int32 value) = 0;

protected:
	~IWindowFrameConstraint() = default;
};

// A reference-counted platform object: starts at 1, runs its pre-destruction step when the
// count reaches 0, then deletes itself.
template <class... Interfaces>
class CountedPlatformObject : public Interfaces...
{
public:
	CountedPlatformObject() = default;
	CountedPlatformObject(const CountedPlatformObject&) = delete;
	CountedPlatformObject& operator=(const CountedPlatformObject&) = delete;

	uint32 addRef() override { return uint32(++references); }
	uint32 release() override
	{
		int32 now = --references;
		if(now == 0)
		{
			beforeDestruction();
			references = -1000;
			delete this;
		}
		return uint32(now);
	}

protected:
	virtual ~CountedPlatformObject() = default;
	virtual void beforeDestruction() {}

	// Answers the face on success, with a reference added.
	template <class I>
	tresult answer(I* face, void** object)
	{
		face->addRef();
		*object = face;
		return ResultOk;
	}
	static tresult refuse(void** object)
	{
		*object = nullptr;
		return ResultNoInterface;
	}

private:
	std::atomic<int32> references{1};
};

} // namespace Quillmark::UI::Platform
