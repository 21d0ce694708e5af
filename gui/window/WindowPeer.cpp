/*
 * Connects a toolkit UWindow with its platform window in both directions and converts between
 * their units when a render scale applies. Events come in through WindowPeerImpl, which divides
 * sizes and positions by the scale and calls the UWindow, while toolkit requests go out through
 * RenderScalableWindow or RenderScalableOverlay, which multiply and pass on to the wrapped
 * platform window. createWindow and createOverlay build the peer, the platform window and the
 * wrapper together. When the wrapper is destroyed or dropped it unbinds the peer first, and a peer
 * without a window answers its events with ResultFalse.
 */
#include "gui/window/WindowPeer.h"

#include "base/ToUtf8String.h"
#include "core/Logging.h"
#include "graphics/gtk/PhysicalDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/UWindow.h"
#include "platform/flatcanvas/IDrawDevice.h"
#include "ui/context/UIEvents.h"
#include "ui/platform/DirtyRectList.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IPlugView.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Quillmark::UI::Platform {

namespace WindowPeerDetail {

std::atomic<bool> tracing{false};

// Scales origin and size alike. Window frames do not go through here, because their origin stays
// in platform units.
Geometry::Rect multiply(const Geometry::Rect& rect, double factor)
{
	return {{rect.origin.x * factor, rect.origin.y * factor}, {rect.size.width * factor, rect.size.height * factor}};
}

int32 mapDragKind(int32 kind)
{
	// Kinds other than these three become 0 and are still dispatched to the window.
	switch(kind)
	{
	case DragEventRecord::kEnter: return 1;
	case DragEventRecord::kMove: return 2;
	case DragEventRecord::kDrop: return 3;
	default: return 0;
	}
}

// The window's name in trace lines: its title, else its view name.
std::string traceName(UWindow& window)
{
	const String& title = window.getTitle();
	return toUtf8String(title.isEmpty() ? window.getName() : title);
}

// Trace lines go to the platform's logger channel; pointer moves at the lowest level, all
// other lines at the next.
void writeTrace(const std::string& line, bool lowest)
{
	Logging::ILogger* logger = Logging::getLogger("Quillmark::Platform::Logger");
	if(!logger)
		return;
	logger->log(lowest ? 0 : 1, line.c_str());
	Logging::releaseLogger(logger);
}

std::string traceMouse(UWindow& window, const MouseEventRecord& event)
{
	const char* kind = "";
	switch(event.kind)
	{
	case MouseEventRecord::kDown: kind = "Down"; break;
	case MouseEventRecord::kUp: kind = "Up"; break;
	case MouseEventRecord::kMove: kind = "Move"; break;
	case MouseEventRecord::kLeave: kind = "Leave"; break;
	default: break;
	}
	// Only the numeric part is bounded by this buffer; the window name is joined as a std::string,
	// so a long title is not cut.
	char text[256];
	std::snprintf(text, sizeof text, " | Mouse %s | %g | %g | %u | %d | 0x%" PRIx32, kind, event.x, event.y,
	              unsigned(event.buttons), int(event.modifiers), event.flags);
	return std::to_string(event.time) + " | " + traceName(window) + text;
}

std::string traceWheel(UWindow& window, const WheelEventRecord& event)
{
	char text[256];
	std::snprintf(text, sizeof text, " | MouseWheel | %g | %g | %g | %g | %g | %g | ", event.deltaX, event.deltaY,
	              event.preciseDeltaX, event.preciseDeltaY, event.x, event.y);
	// The phase byte goes in as it is, one raw character.
	return std::to_string(event.time) + " | " + traceName(window) + text + char(event.phase) + " | ";
}

std::string traceKey(UWindow& window, const KeyEventRecord& event)
{
	const UKeyCode key(event.key);
	String name;
	key.getDisplayString(name, false);
	char text[128];
	std::snprintf(text, sizeof text, " | Key %s | 0x%x | 0x%x | 0x%x | ",
	              event.kind == KeyEventRecord::kDown ? "Down" : event.kind == KeyEventRecord::kUp ? "Up" : "",
	              unsigned(key.character), unsigned(key.virtualKey), unsigned(key.modifiers));
	return std::to_string(event.time) + " | " + traceName(window) + text + toUtf8String(name);
}

} // namespace WindowPeerDetail

void setEventTracing(bool on)
{
	// Logging is set up once, when tracing is first switched on.
	if(on && !WindowPeerDetail::tracing)
		Logging::initialize();
	WindowPeerDetail::tracing = on;
}

bool isEventTracing()
{
	return WindowPeerDetail::tracing;
}

bool isSameScale(double a, double b)
{
	// The tolerance is absolute and tiny: 1.0 and the next double above it count as the same,
	// while 1.0 and 1.0001 do not. It absorbs a last-bit rounding difference, not a small change
	// of scale.
	return std::abs(a - b) <= std::numeric_limits<double>::epsilon();
}

int32 saturateToInt32(double value)
{
	// Converting NaN or an out-of-range double to int32 is undefined in C++, so those cases are
	// answered before the cast. Values in range are cut toward zero: 2.7 gives 2 and -2.7 gives
	// -2.
	if(std::isnan(value))
		return 0;
	if(value >= 2147483647.0)
		return std::numeric_limits<int32>::max();
	if(value <= -2147483648.0)
		return std::numeric_limits<int32>::min();
	return static_cast<int32>(value);
}

// ---- creation ----

IWindow* createWindow(UWindow* window, void* parent, void* owner, uint8 openFlag)
{
	if(!window)
		return nullptr;
	// This function holds the peer's first reference until the release at the end; whoever needs
	// the peer longer has to hold one of its own by then.
	auto* peer = new WindowPeerImpl(window);
	WindowDescription description;
	description.peer = peer;
	description.parent = parent;
	description.owner = owner;
	description.kind = static_cast<uint8>(window->getWindowType() + 1);
	description.style = static_cast<int32>(window->getStyle());
	description.windowOption = window->hasAppliedDefaults() ? 1 : 0;
	description.openFlag = openFlag;
	description.extra = 0;
	description.frame = window->getPreciseFrameRect();
	description.client = window->getPreciseClientRect();
	double scale = window->getRenderScaleFactor();
	// Only the sizes are scaled: a frame of 800 by 600 at (100, 50) with scale 2 is requested as
	// 1600 by 1200, still at (100, 50). RenderScalableWindow::setFrame follows the same
	// convention.
	if(!isSameScale(scale, 1.0))
	{
		description.frame.size.width *= scale;
		description.frame.size.height *= scale;
		description.client.size.width *= scale;
		description.client.size.height *= scale;
	}
	// Stays null when there is no factory or the factory fails. The caller still gets a wrapper,
	// whose forwards then answer neutrally, so a non-null result does not prove that a platform
	// window exists.
	IWindow* made = nullptr;
	if(IWindowFactory* factory = getFactory()->getWindowFactory())
		made = factory->createWindow(description);
	// Without a platform window nothing holds the peer: the wrapper keeps none either.
	auto* wrapper = new RenderScalableWindow(made, made ? peer : nullptr);
	peer->release();
	return static_cast<IWindow*>(static_cast<WindowDelegate*>(wrapper));
}

IWindow* createOverlay(UWindow* window, FUnknown* parent, const Geometry::Rect& rect)
{
	if(!window)
		return nullptr;
	auto* peer = new WindowPeerImpl(window);
	OverlayDescription description;
	description.peer = peer;
	// The rectangle is passed on as given, without applying the window's render scale.
	description.rect = rect;
	description.parent = parent;
	description.style = static_cast<int32>(window->getStyle());
	IWindow* made = nullptr;
	if(IWindowFactory* factory = getFactory()->getWindowFactory())
		made = factory->createOverlay(description);
	auto* wrapper = new RenderScalableOverlay(made, made ? peer : nullptr);
	peer->release();
	return static_cast<IWindow*>(static_cast<WindowDelegate*>(wrapper));
}

// ---- peer ----

tresult WindowPeerImpl::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IWindowPeer::iid || iid == IDragPeer::iid || iid == FUnknown::iid)
		return answer(static_cast<IWindowPeer*>(this), object);
	return refuse(object);
}

double WindowPeerImpl::renderScale() const
{
	// The event methods divide by this value, so zero, negative, infinite and NaN factors are
	// replaced by 1.
	double scale = window ? window->getRenderScaleFactor() : 1.0;
	return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

tresult WindowPeerImpl::onDragEvent(const DragEventRecord& event, int32& result)
{
	if(!window)
		return ResultFalse;
	int32 kind = WindowPeerDetail::mapDragKind(event.kind);
	Geometry::Point where{event.x, event.y};
	double scale = renderScale();
	if(!isSameScale(scale, 1.0))
		where = {where.x / scale, where.y / scale};
	// The handler may drop the last outside reference to the window while it runs; this reference
	// keeps the object alive until the method returns. The other event methods that hold a keep do
	// so for the same reason.
	IPtr<UWindow> keep(window);
	result = window->dispatchDragEvent(kind, event.data, event.value, event.extra, where);
	// The handler's answer goes out through result. The return value is ResultFalse only for a
	// drop that was answered with 3.
	return kind == 3 && result == 3 ? ResultFalse : ResultOk;
}

tresult WindowPeerImpl::onFrameChanged(const Geometry::Rect& frame, const Geometry::Rect& client)
{
	if(!window)
		return ResultFalse;
	// The toolkit keeps sizes in its own units; the border around the client is the platform's.
	double scale = renderScale();
	// Sizes are divided by the scale but origins are not. With scale 2, a frame of 816 by 640 at
	// (100, 50) and a client of 800 by 600 at (108, 80) give a client of 400 by 300 and a border
	// of 8 by 20, hence a frame rect of (100, 50, 508, 370) and a client rect of (108, 80, 508,
	// 380).
	double clientWidth = client.size.width / scale;
	double clientHeight = client.size.height / scale;
	// A client reported larger than its frame would make the border negative; it counts as no
	// border instead.
	double borderWidth = std::max(frame.size.width - client.size.width, 0.0) / scale;
	double borderHeight = std::max(frame.size.height - client.size.height, 0.0) / scale;
	Rect frameRect(saturateToInt32(frame.origin.x), saturateToInt32(frame.origin.y),
	               saturateToInt32(frame.origin.x + clientWidth + borderWidth),
	               saturateToInt32(frame.origin.y + clientHeight + borderHeight));
	Rect clientRect(saturateToInt32(client.origin.x), saturateToInt32(client.origin.y),
	                saturateToInt32(client.origin.x + clientWidth), saturateToInt32(client.origin.y + clientHeight));
	IPtr<UWindow> keep(window);
	window->frameChanged(frameRect, clientRect);
	return ResultOk;
}

tresult WindowPeerImpl::onBackingScaleChanged(double scale)
{
	if(!window)
		return ResultFalse;
	window->setBackingScale(scale);
	return ResultOk;
}

tresult WindowPeerImpl::onWindowStateChanged(uint8 state, double)
{
	if(!window)
		return ResultFalse;
	IPtr<UWindow> keep(window);
	window->onWindowStateChanged(state);
	return ResultOk;
}

tresult WindowPeerImpl::onSizingBegin()
{
	if(!window)
		return ResultFalse;
	window->beginSizing();
	return ResultOk;
}

tresult WindowPeerImpl::onSizingEnd()
{
	if(!window)
		return ResultFalse;
	window->endSizing();
	return ResultOk;
}

tresult WindowPeerImpl::onActivate(bool active)
{
	if(!window)
		return ResultFalse;
	IPtr<UWindow> keep(window);
	UDesktop* desktop = UDesktop::getInstance();
	// The stacking order is updated even for a window that is not visible, whereas the activation
	// change below is reported only for a visible one, to the desktop first and then to the
	// window.
	if(active && desktop)
		desktop->moveToFront(window);
	if(window->isVisible())
	{
		if(desktop)
			desktop->windowActivationChanged(window, active);
		window->onActivate(active);
	}
	return ResultOk;
}

tresult WindowPeerImpl::onShown(bool visible)
{
	if(!window)
		return ResultFalse;
	window->setHiddenFlag(!visible);
	return ResultOk;
}

tresult WindowPeerImpl::onCloseRequest()
{
	if(!window)
		return ResultFalse;
	IPtr<UWindow> keep(window);
	// ResultOk lets the close proceed; ResultFalse reports that the window refused it.
	return window->requestClose() ? ResultOk : ResultFalse;
}

tresult WindowPeerImpl::onConstrainFrame(Geometry::Rect& rect)
{
	if(!window)
		return ResultFalse;
	double scale = renderScale();
	// Here the origin is divided along with the size, and each edge is cut to a whole toolkit unit
	// before the window's limits are applied.
	Rect proposed(saturateToInt32(rect.origin.x / scale), saturateToInt32(rect.origin.y / scale),
	              saturateToInt32((rect.origin.x + rect.size.width) / scale),
	              saturateToInt32((rect.origin.y + rect.size.height) / scale));
	Rect clamped = proposed;
	window->constrainSize(clamped);
	// The rectangle is written back even when the limits changed nothing, so it may still shrink
	// by rounding: at scale 2 a width of 801 from x 0 becomes 400 units and returns as 800, with
	// ResultOk. ResultFalse means that constrainSize itself altered the proposal.
	rect = {{double(clamped.left) * scale, double(clamped.top) * scale},
	        {double(clamped.right - clamped.left) * scale, double(clamped.bottom - clamped.top) * scale}};
	return clamped == proposed ? ResultOk : ResultFalse;
}

tresult WindowPeerImpl::onDraw(const DrawEventRecord& event)
{
	if(!window || !event.device || !event.dirty)
		return ResultFalse;
	IPtr<UWindow> keep(window);
	double scale = renderScale();
	// At scale 1 the platform's own lists go straight to the window, with no copies and no
	// transform.
	if(isSameScale(scale, 1.0))
		return window->drawWindow(event.device, *event.dirty, event.drawn) ? ResultOk : ResultFalse;

	DirtyRectList scaledDirty;
	DirtyRectList scaledDrawn;
	// The window draws in toolkit units, so at scale 2 a dirty area of 200 by 80 at (100, 40) is
	// presented as 100 by 40 at (50, 20). The transform set below enlarges the drawing again.
	for(uint32 index = 0; index < event.dirty->getCount(); index++)
		scaledDirty.add(WindowPeerDetail::multiply(event.dirty->getRect(index), 1.0 / scale));
	// The outer save is taken before the scaling is added, so that the second restore removes the
	// scaling. Both saves need their restore, or the device would go back to the platform with a
	// changed state.
	event.device->saveState();
	event.device->concatTransform({scale, 0, 0, scale, 0, 0});
	event.device->saveState();
	bool drew = window->drawWindow(event.device, scaledDirty, event.drawn ? &scaledDrawn : nullptr);
	event.device->restoreState();
	event.device->restoreState();
	// The areas reported as drawn are in toolkit units and are multiplied back before the platform
	// sees them. The list is optional; without one the window gets null as well.
	if(event.drawn)
		for(uint32 index = 0; index < scaledDrawn.count(); index++)
			event.drawn->addRect(WindowPeerDetail::multiply(scaledDrawn.at(index), scale));
	return drew ? ResultOk : ResultFalse;
}

tresult WindowPeerImpl::onRenderInto(Graphics::IDrawDevice* device, const Geometry::Rect& rect)
{
	if(!window || !device)
		return ResultFalse;
	IPtr<UWindow> keep(window);
	// The rectangle becomes the sole dirty area and no render-scale transform is added, unlike in
	// onDraw. The window's own answer is dropped: ResultOk only says that there was a window and a
	// device.
	DirtyRectList list;
	list.add(rect);
	window->drawWindow(device, list, nullptr);
	return ResultOk;
}

tresult WindowPeerImpl::onMouseEvent(const MouseEventRecord& event)
{
	if(!window)
		return ResultFalse;
	// Traced before the division below, so the log shows the coordinates as the platform sent
	// them.
	if(WindowPeerDetail::tracing)
		WindowPeerDetail::writeTrace(WindowPeerDetail::traceMouse(*window, event), event.kind == MouseEventRecord::kMove);
	double scale = renderScale();
	Geometry::Point where{event.x / scale, event.y / scale};
	int32 kind = 0;
	switch(event.kind)
	{
	case MouseEventRecord::kDown: kind = UWindow::kMouseDown; break;
	case MouseEventRecord::kUp: kind = UWindow::kMouseUp; break;
	case MouseEventRecord::kLeave: kind = UWindow::kMouseLeave; break;
	// An unknown kind is dispatched as a move.
	default: kind = UWindow::kMouseMove; break;
	}
	IPtr<UWindow> keep(window);
	bool handled = window->dispatchMouse(kind, where, event.buttons, event.modifiers, event.flags, event.time);
	return handled ? ResultOk : ResultFalse;
}

tresult WindowPeerImpl::onMouseWheel(const WheelEventRecord& event)
{
	if(!window)
		return ResultFalse;
	if(WindowPeerDetail::tracing)
		WindowPeerDetail::writeTrace(WindowPeerDetail::traceWheel(*window, event), false);
	UI::MouseEvent wheel;
	// The stamp every toolkit event carries; the desktop times wheel gestures by it.
	wheel.time = UI::eventTime();
	wheel.position = {event.x, event.y};
	// Only the position is converted. The deltas go on as they came, and the scale is handed to
	// the desktop beside the event.
	double scale = renderScale();
	if(!isSameScale(scale, 1.0))
		wheel.position = {event.x / scale, event.y / scale};
	wheel.modifiers = static_cast<uint8>(event.modifiers);
	wheel.deltaX = event.deltaX;
	wheel.deltaY = event.deltaY;
	wheel.preciseDeltaX = event.preciseDeltaX;
	wheel.preciseDeltaY = event.preciseDeltaY;
	// Only the low three bits of the phase are passed on: 0x0A gives 2, while 0x08 gives 0 and
	// leaves wheelFlags at its initial value.
	if(event.phase & 0x7)
		wheel.wheelFlags = event.phase & 0x7;
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return ResultFalse;
	IPtr<UWindow> keep(window);
	return desktop->dispatchWheel(window, wheel, scale) ? ResultOk : ResultFalse;
}

tresult WindowPeerImpl::onKeyEvent(const KeyEventRecord& event)
{
	if(!window)
		return ResultFalse;
	if(WindowPeerDetail::tracing)
		WindowPeerDetail::writeTrace(WindowPeerDetail::traceKey(*window, event), false);
	UKeyCode key(event.key);
	IPtr<UWindow> keep(window);
	// Keys go to the controller rather than to this window, which serves here only as the check
	// that the peer is still bound and as the name in the trace.
	if(event.kind == KeyEventRecord::kDown)
		return UController::instance().dispatchKeyDown(key) ? ResultOk : ResultFalse;
	if(event.kind == KeyEventRecord::kUp)
		return UController::instance().dispatchKeyUp(key) ? ResultOk : ResultFalse;
	return ResultInvalidArgument;
}

tresult WindowPeerImpl::getSizeConstraints(Geometry::Size& minimum, Geometry::Size& maximum)
{
	if(!window)
		return ResultFalse;
	double scale = renderScale();
	// The Rect is used as a pair of sizes, not as an area: left and top hold the minimum width and
	// height, right and bottom the maximum. Results are cut to whole units, so 101 at scale 1.5
	// gives 151.
	Rect limits = window->getSizeConstraints();
	minimum = {std::trunc(double(limits.left) * scale), std::trunc(double(limits.top) * scale)};
	maximum = {std::trunc(double(limits.right) * scale), std::trunc(double(limits.bottom) * scale)};
	return ResultOk;
}

tresult WindowPeerImpl::getFrameAndClientRect(Geometry::Rect& frame, Geometry::Rect& client)
{
	if(!window)
		return ResultFalse;
	frame = window->getPreciseFrameRect();
	// The frame is returned unscaled and the client scaled in origin and size.
	// setRenderScaleFactor relies on exactly this mix: it takes the origin from the frame and the
	// size from the client.
	client = WindowPeerDetail::multiply(window->getPreciseClientRect(), renderScale());
	return ResultOk;
}

// ---- delegate ----

WindowDelegate::WindowDelegate(IWindow* wrapped) : wrapped(wrapped) {}

WindowDelegate::~WindowDelegate()
{
	// Inside this destructor the call reaches WindowDelegate's own version, not the one in
	// RenderScalableWindow that unbinds the peer. It does nothing when the platform window was
	// already let go.
	beforeDestruction();
}

void WindowDelegate::beforeDestruction()
{
	if(IWindow* window = wrapped)
	{
		// Cleared before the release, so a call that comes back in while the platform window goes
		// finds no window and answers neutrally.
		wrapped = nullptr;
		window->release();
	}
}

tresult WindowDelegate::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IWindow::iid || iid == FUnknown::iid)
		return answer(static_cast<IWindow*>(this), object);
	// Any other interface comes directly from the platform window, so calls made through it bypass
	// this wrapper and its scaling.
	if(wrapped)
		return wrapped->queryInterface(iid, object);
	return refuse(object);
}

// Without a platform window every forward answers neutrally.
void WindowDelegate::destroy()
{
	if(wrapped)
		wrapped->destroy();
}
void WindowDelegate::show(bool show, uint32 flags)
{
	if(wrapped)
		wrapped->show(show, flags);
}
void WindowDelegate::setTitle(const char16* text, uint32 length)
{
	if(wrapped)
		wrapped->setTitle(text, length);
}
void WindowDelegate::setFrame(double x, double y, double width, double height)
{
	if(wrapped)
		wrapped->setFrame(x, y, width, height);
}
void WindowDelegate::updateNow()
{
	if(wrapped)
		wrapped->updateNow();
}
void WindowDelegate::center()
{
	if(wrapped)
		wrapped->center();
}
void WindowDelegate::bringToFront()
{
	if(wrapped)
		wrapped->bringToFront();
}
void WindowDelegate::reservedA()
{
	if(wrapped)
		wrapped->reservedA();
}
void WindowDelegate::invalidateRect(const Geometry::Rect& rect)
{
	if(wrapped)
		wrapped->invalidateRect(rect);
}
void WindowDelegate::setWindowState(int32 state)
{
	if(wrapped)
		wrapped->setWindowState(state);
}
void* WindowDelegate::getNativeHandle()
{
	return wrapped ? wrapped->getNativeHandle() : nullptr;
}
void WindowDelegate::convertToScreen(Geometry::Point& point)
{
	if(wrapped)
		wrapped->convertToScreen(point);
}
void WindowDelegate::convertFromScreen(Geometry::Point& point)
{
	if(wrapped)
		wrapped->convertFromScreen(point);
}
void WindowDelegate::setStyleFlags(uint32 mask, bool on)
{
	if(wrapped)
		wrapped->setStyleFlags(mask, on);
}
void WindowDelegate::setBackgroundColor(uint32 argb)
{
	if(wrapped)
		wrapped->setBackgroundColor(argb);
}
void WindowDelegate::setOpacity(double opacity)
{
	if(wrapped)
		wrapped->setOpacity(opacity);
}
void WindowDelegate::scrollRect(const Geometry::Rect& rect, double dx, double dy)
{
	if(wrapped)
		wrapped->scrollRect(rect, dx, dy);
}
void WindowDelegate::getRodaridRect(int32 styleType, Geometry::Rect& rect)
{
	// Without a platform window the rectangle keeps the caller's values, so callers should fill it
	// beforehand.
	if(wrapped)
		wrapped->getRodaridRect(styleType, rect);
}
void WindowDelegate::runModal(int32 mode)
{
	if(wrapped)
		wrapped->runModal(mode);
}
int32 WindowDelegate::getModalState()
{
	// The fallback is 2, not 0, so a caller that tests for zero must not expect it here.
	// getKeyState likewise falls back to -1.
	return wrapped ? wrapped->getModalState() : 2;
}
void WindowDelegate::setCanBecomeMain(bool flag)
{
	if(wrapped)
		wrapped->setCanBecomeMain(flag);
}
void WindowDelegate::setCanBecomeKey(bool flag)
{
	if(wrapped)
		wrapped->setCanBecomeKey(flag);
}
void WindowDelegate::makeMainWindow()
{
	if(wrapped)
		wrapped->makeMainWindow();
}
void WindowDelegate::makeKeyWindow()
{
	if(wrapped)
		wrapped->makeKeyWindow();
}
void WindowDelegate::setDeferFrameUpdates(bool flag)
{
	if(wrapped)
		wrapped->setDeferFrameUpdates(flag);
}
int32 WindowDelegate::reservedC()
{
	return wrapped ? wrapped->reservedC() : 0;
}
int32 WindowDelegate::getKeyState()
{
	return wrapped ? wrapped->getKeyState() : -1;
}
FUnknown* WindowDelegate::captureImage(double& scale, const Geometry::Rect* rect)
{
	// With a null result from the fallback, scale is left as the caller passed it.
	return wrapped ? wrapped->captureImage(scale, rect) : nullptr;
}
tresult WindowDelegate::embedPlugView(IPlugView* view, const Geometry::Rect& rect)
{
	return wrapped ? wrapped->embedPlugView(view, rect) : ResultNotImplemented;
}
tresult WindowDelegate::startDrag(IDataSource* data, FUnknown* callback, FUnknown* image)
{
	return wrapped ? wrapped->startDrag(data, callback, image) : ResultNotImplemented;
}

// ---- render-scaling wrapper ----

tresult RenderScalableWindow::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IRenderScalableWindow::iid || iid == FUnknown::iid)
		return answer(static_cast<IRenderScalableWindow*>(this), object);
	if(iid == IWindow::iid)
		return answer(static_cast<IWindow*>(this), object);
	// Pixel scrolling is offered only when the platform window supports it. The inner pointer is
	// just a probe and its reference is released at once; the caller gets the wrapper's own
	// interface, so that scrollPixelRect can convert the units.
	if(iid == IWindowPixelScrollRect::iid)
	{
		void* inner = nullptr;
		if(!wrapped || wrapped->queryInterface(IWindowPixelScrollRect::iid, &inner) != ResultOk || !inner)
			return refuse(object);
		static_cast<IWindowPixelScrollRect*>(inner)->release();
		return answer(static_cast<IWindowPixelScrollRect*>(this), object);
	}
	if(wrapped)
		return wrapped->queryInterface(iid, object);
	return refuse(object);
}

Geometry::Rect RenderScalableWindow::scaled(const Geometry::Rect& rect) const
{
	return WindowPeerDetail::multiply(rect, renderScale);
}

void RenderScalableWindow::destroy()
{
	// The platform window may keep its peer after this; the peer must not reach the toolkit
	// window any more.
	if(peer)
		peer->unbind();
	// Unbinding precedes the platform's destroy, so events sent during that call no longer reach
	// the toolkit window. The wrapped window itself is still held and is released in
	// beforeDestruction.
	peer = nullptr;
	WindowDelegate::destroy();
}

void RenderScalableWindow::setFrame(double x, double y, double width, double height)
{
	// The position is already in platform units, as in onFrameChanged; only the size is scaled.
	WindowDelegate::setFrame(x, y, width * renderScale, height * renderScale);
}

void RenderScalableWindow::invalidateRect(const Geometry::Rect& rect)
{
	WindowDelegate::invalidateRect(scaled(rect));
}

void RenderScalableWindow::convertToScreen(Geometry::Point& point)
{
	// The scaling comes first because the platform expects its own units. It happens even without
	// a platform window, so the point changes in that case too.
	point = {point.x * renderScale, point.y * renderScale};
	WindowDelegate::convertToScreen(point);
}

void RenderScalableWindow::convertFromScreen(Geometry::Point& point)
{
	// The steps run in the reverse order of convertToScreen, which makes the two undo each other
	// up to rounding.
	WindowDelegate::convertFromScreen(point);
	point = {point.x / renderScale, point.y / renderScale};
}

void RenderScalableWindow::scrollRect(const Geometry::Rect& rect, double dx, double dy)
{
	WindowDelegate::scrollRect(scaled(rect), dx * renderScale, dy * renderScale);
}

FUnknown* RenderScalableWindow::captureImage(double& scale, const Geometry::Rect* rect)
{
	Geometry::Rect area;
	if(rect)
		area = scaled(*rect);
	FUnknown* image = WindowDelegate::captureImage(scale, rect ? &area : nullptr);
	// The area was enlarged by the render scale, so the image's scale grows by the same factor: a
	// platform answer of 2 at render scale 1.5 is reported as 3. Without an image the value stays
	// as the platform call left it.
	if(image)
		scale *= renderScale;
	return image;
}

tresult RenderScalableWindow::embedPlugView(IPlugView* view, const Geometry::Rect& rect)
{
	// A view that supports render scaling learns the factor before it is embedded; one that does
	// not is embedded all the same, in the scaled rectangle.
	if(view)
	{
		void* support = nullptr;
		if(view->queryInterface(IPlugViewRenderScaleSupport::iid, &support) == ResultOk && support)
		{
			static_cast<IPlugViewRenderScaleSupport*>(support)->applyRenderScale(renderScale);
			static_cast<IPlugViewRenderScaleSupport*>(support)->release();
		}
	}
	return WindowDelegate::embedPlugView(view, scaled(rect));
}

void RenderScalableWindow::setRenderScaleFactor(double scale)
{
	if(!std::isfinite(scale) || scale <= 0)
		return;
	if(isSameScale(scale, renderScale))
		return;
	// Stored before the frame is set again, because setFrame and invalidateRect below multiply by
	// it. Without a peer the new factor just waits for later calls.
	renderScale = scale;
	if(!peer)
		return;
	Geometry::Rect frame;
	Geometry::Rect client;
	if(peer->getFrameAndClientRect(frame, client) != ResultOk)
		return;
	// Undoes the scaling done by getFrameAndClientRect, so the toolkit window must already report
	// the new factor. A client 400 wide at a new scale of 1.5 arrives as 600, becomes 400 here and
	// reaches the platform as 600; under a stale factor of 1 the platform would get 400.
	double width = client.size.width / scale;
	double height = client.size.height / scale;
	setFrame(frame.origin.x, frame.origin.y, width, height);
	invalidateRect({{0, 0}, {width, height}});
}

tresult RenderScalableWindow::scrollPixelRect(Geometry::Rect& scrolled, const Geometry::Rect& rect, double dx, double dy)
{
	void* inner = nullptr;
	if(!wrapped || wrapped->queryInterface(IWindowPixelScrollRect::iid, &inner) != ResultOk || !inner)
		return ResultNotImplemented;
	auto* scroller = static_cast<IWindowPixelScrollRect*>(inner);
	// Rectangle and distances go in multiplied: at scale 2 a scroll by 5 units moves 10 platform
	// units.
	tresult result = scroller->scrollPixelRect(scrolled, scaled(rect), dx * renderScale, dy * renderScale);
	scroller->release();
	// The resulting area is converted back to toolkit units only on success; after a failure it is
	// not touched here.
	if(result == ResultOk)
		scrolled = WindowPeerDetail::multiply(scrolled, 1.0 / renderScale);
	return result;
}

void RenderScalableWindow::beforeDestruction()
{
	// The toolkit window dropped its platform window without destroying it: the peer must not
	// reach it any more either.
	if(peer)
		peer->unbind();
	// After destroy the peer is already null, so the unbinding is not repeated; only the release
	// of the platform window remains.
	peer = nullptr;
	WindowDelegate::beforeDestruction();
}

void RenderScalableOverlay::setFrame(double x, double y, double width, double height)
{
	// An overlay's position is scaled too, unlike a window's: (10, 20) with size 100 by 50 at
	// scale 2 becomes (20, 40) with size 200 by 100, where a window would stay at (10, 20).
	WindowDelegate::setFrame(x * renderScale, y * renderScale, width * renderScale, height * renderScale);
}

} // namespace Quillmark::UI::Platform
