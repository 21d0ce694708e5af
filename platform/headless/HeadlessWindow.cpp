/*
 * Models a window, or an overlay lying on one, that draws into a bitmap instead of onto a screen.
 * Changes mark areas dirty in points, `flush` has the peer paint them into the back buffer at the
 * backing scale, and `capture` copies that buffer and lays the overlays over it. The controller is
 * told about order, activation, modal phases and the window's end. The peer hears of changes
 * through callbacks that may destroy the window, so methods hold references around them. `destroy`
 * ends the window's working life before its memory goes, and most methods then do nothing.
 */
#include "platform/headless/HeadlessWindow.h"

#include "platform/headless/Controller.h"
#include "ui/platform/IPlugView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quillmark::UI::Platform::Headless {

namespace HeadlessWindowDetail {

Geometry::Rect multiply(const Geometry::Rect& rect, double factor)
{
	return {{rect.origin.x * factor, rect.origin.y * factor}, {rect.size.width * factor, rect.size.height * factor}};
}

Geometry::Rect intersect(const Geometry::Rect& a, const Geometry::Rect& b)
{
	double left = std::max(a.left(), b.left());
	double top = std::max(a.top(), b.top());
	double right = std::min(a.right(), b.right());
	double bottom = std::min(a.bottom(), b.bottom());
	// The test is written as a negation so that NaN edges also give the empty rectangle. Areas
	// that only touch, such as 0 to 10 and 10 to 20, count as empty too.
	if(!(right > left && bottom > top))
		return {};
	return {{left, top}, {right - left, bottom - top}};
}

bool isFinite(const Geometry::Rect& rect)
{
	return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
	       std::isfinite(rect.size.height);
}

// A pixel of 32 bits in the bitmap's memory order B, G, R, A, read as 0xAARRGGBB.
uint32 readPixel(const uint8* row, int32 x)
{
	const uint8* p = row + x * 4;
	// Each byte is widened before it is shifted, since 255 shifted by 24 would not fit a signed
	// int. The bytes 10, 20, 30, FF read as 0xFF302010.
	return uint32(p[3]) << 24 | uint32(p[2]) << 16 | uint32(p[1]) << 8 | uint32(p[0]);
}

Graphics::RectF toRectF(const Geometry::Rect& rect)
{
	return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

// Bitmap sides are whole pixels; a side must be at least one.
bool pixelSize(const Geometry::Size& size, double scale, double& width, double& height)
{
	// The small amount taken off absorbs rounding errors: 110 x 1.1 comes out slightly above 121
	// and would otherwise be rounded up to 122. A true fraction still rounds up, so 100.5 gives
	// 101.
	width = std::ceil(size.width * scale - 1e-9);
	height = std::ceil(size.height * scale - 1e-9);
	return std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1 && width <= 32767 &&
	       height <= 32767;
}

} // namespace HeadlessWindowDetail

// The frame takes its origin from the window's frame but its size from the client area, so the
// frame's size and the client size are the same thing in this model.
HeadlessWindow::HeadlessWindow(Controller& controller, const WindowDescription& description)
: controller(controller), peer(description.peer), kind(description.kind), style(description.style),
  frame{description.frame.origin, description.client.size}, backingScale(controller.getOptions().backingScale)
{
	// The peer is a plain pointer with a reference counted by hand; `destroy` gives it back.
	if(peer)
		peer->addRef();
	controller.registerWindow(this);
}

HeadlessWindow::HeadlessWindow(Controller& controller, const OverlayDescription& description, HeadlessWindow* parent,
                               bool screenFrames)
: controller(controller), peer(description.peer), kind(kWindowKindOverlay), style(description.style),
  frame(description.rect), backingScale(controller.getOptions().backingScale), parentWindow(parent),
  framedOnScreen(screenFrames)
{
	if(peer)
		peer->addRef();
	if(parentWindow)
	{
		// The overlay holds a counted reference on its parent, while the parent lists its overlays
		// uncounted. This way the two do not keep each other alive, and `destroy` has to undo both
		// sides.
		parentWindow->addRef();
		parentWindow->overlays.push_back(this);
	}
	controller.registerWindow(this);
}

// `destroy` does its work once, so a window that was already destroyed explicitly passes through
// here unchanged.
void HeadlessWindow::beforeDestruction()
{
	destroy();
}

tresult HeadlessWindow::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// All three ids give the `IWindow` face. A caller asking for `HeadlessWindow::iid` must cast
	// the result to `IWindow` first and only then down.
	if(iid == IWindow::iid || iid == FUnknown::iid || iid == HeadlessWindow::iid)
		return answer(static_cast<IWindow*>(this), object);
	if(iid == IWindowScaling::iid)
		return answer(static_cast<IWindowScaling*>(this), object);
	if(iid == IWindowPixelScrollRect::iid)
		return answer(static_cast<IWindowPixelScrollRect*>(this), object);
	// From here on the answer depends on the kind: overlays offer their own face and opacity
	// animation, while placement, menu bar, full screen and the other top-level features are
	// refused for them.
	if(kind == kWindowKindOverlay && iid == IOverlay::iid)
		return answer(static_cast<IOverlay*>(this), object);
	if(kind != kWindowKindOverlay && iid == IWindowPlacement::iid)
		return answer(static_cast<IWindowPlacement*>(this), object);
	if(kind != kWindowKindOverlay && iid == IWindowMenuBar::iid)
		return answer(static_cast<IWindowMenuBar*>(this), object);
	if(kind != kWindowKindOverlay && iid == IWindowRecordDrawCommands::iid)
		return answer(static_cast<IWindowRecordDrawCommands*>(this), object);
	if(kind != kWindowKindOverlay && iid == IWindowCustomScaling::iid)
		return answer(static_cast<IWindowCustomScaling*>(this), object);
	if(kind != kWindowKindOverlay && iid == IWindowFullScreen::iid)
		return answer(static_cast<IWindowFullScreen*>(this), object);
	if(kind != kWindowKindOverlay && iid == IWindowFrameConstraint::iid)
		return answer(static_cast<IWindowFrameConstraint*>(this), object);
	if(kind == kWindowKindOverlay && iid == IWindowOpacityAnimationSupport::iid)
		return answer(static_cast<IWindowOpacityAnimationSupport*>(this), object);
	return refuse(object);
}

tresult HeadlessWindow::setMenuBar(IMenu* bar, uint32 barFlags)
{
	menuBar = bar;
	menuBarFlags = barFlags;
	return ResultOk;
}

tresult HeadlessWindow::recordDrawCommands(FUnknown* recorder, int32 mode)
{
	drawRecordingMode = mode;
	drawRecorder = recorder;
	return ResultOk;
}

void HeadlessWindow::setStyleFlags(uint32 mask, bool on)
{
	// The bits are worked on unsigned because `style` is signed. Switching mask 2 off in style 6
	// leaves 4; switching on a bit that is set changes nothing but is still counted.
	style = int32(on ? uint32(style) | mask : uint32(style) & ~mask);
	styleChanges++;
}

void HeadlessWindow::setFrameConstraint(int32 flag, int32 value)
{
	frameConstraints.emplace_back(flag, value);
}

void HeadlessWindow::destroy()
{
	if(destroyed)
		return;
	// Set before anything else, so that a call back into `destroy` from the steps below returns at
	// once.
	destroyed = true;
	visible = false;
	drawRecorder = nullptr;
	menuBar = nullptr;
	customScaling = nullptr;
	// A modal phase still in progress is ended while the controller knows the window. `runModal`
	// accepts mode 2 even on a destroyed window for this reason.
	if(modalState != 2)
		runModal(2);
	controller.dragWindowGone(*this);
	controller.unregisterWindow(this);
	// Overlays that outlive this window no longer point at it: the reference each held on it is
	// given back here (last, below), since they cannot do it any more.
	std::vector<HeadlessWindow*> orphans = std::move(overlays);
	// A moved-from vector may hold anything valid, so it is emptied explicitly.
	overlays.clear();
	for(HeadlessWindow* overlay : orphans)
		overlay->parentWindow = nullptr;
	if(HeadlessWindow* parent = parentWindow)
	{
		// The pointer is cleared before the parent is called, and the release comes last, because
		// it may be the parent's final reference. The parent is redrawn whole, as the overlay's
		// picture no longer covers it.
		parentWindow = nullptr;
		parent->forgetOverlay(this);
		parent->invalidateRect({{0, 0}, parent->getClientSize()});
		parent->release();
	}
	overlays.clear();
	standIns.clear();
	trackingStandIn = nullptr;
	dirty.removeAll();
	if(IWindowPeer* old = peer)
	{
		// The member is null before the release, so code run by the peer's end does not find a
		// pointer to it here.
		peer = nullptr;
		old->release();
	}
	if(Graphics::IPlatformBitmap* buffer = backBuffer)
	{
		backBuffer = nullptr;
		buffer->release();
	}
	// Each orphan held a reference, so this is never the window's last one while it is being
	// destroyed for good.
	for(size_t index = 0; index < orphans.size(); index++)
		release();
}

void HeadlessWindow::forgetOverlay(HeadlessWindow* overlay)
{
	overlays.erase(std::remove(overlays.begin(), overlays.end(), overlay), overlays.end());
}

// Child windows and overlays cannot take the keyboard at all. Panels and popups lose the right
// only through the no-activate style, which this test ignores for the other kinds.
bool HeadlessWindow::canBeKey() const
{
	if(!canBecomeKey || destroyed || kind == kWindowKindOverlay || kind == kWindowKindChild)
		return false;
	if((kind == kWindowKindPanel || kind == kWindowKindPopup) && (uint32(style) & kWindowNoActivate))
		return false;
	return true;
}

void HeadlessWindow::show(bool on, uint32 flags)
{
	if(destroyed)
		return;
	IPtr<HeadlessWindow> keep(this);
	if(on)
	{
		// Bit 2 asks for window state 2, and bit 1, tested below, shows the window without
		// activating it. The state changes first, so the peer hears it before it hears that the
		// window is shown.
		if((flags & 2) && windowState != 2)
			setWindowState(2);
		bool wasVisible = visible;
		visible = true;
		controller.moveToFront(this);
		invalidateRect({{0, 0}, getClientSize()});
		// The peer is told only when the window was hidden before. The temporary reference keeps
		// it alive if its handler destroys this window.
		if(!wasVisible && peer)
			IPtr<IWindowPeer>(peer)->onShown(true);
		// The handler above may have destroyed the window; `canBeKey` covers that. Another
		// window's modal phase also blocks activation, while the modal window itself may be
		// activated.
		if(!(flags & 1) && canBeKey() && !(controller.getModalWindow() && controller.getModalWindow() != this))
			controller.activate(this);
	}
	else
	{
		if(!visible)
			return;
		visible = false;
		controller.resign(this);
		// The parent must be composed again where the overlay was; its frame is already in the
		// parent's coordinates.
		if(parentWindow)
			parentWindow->invalidateRect(frame);
		if(peer)
			IPtr<IWindowPeer>(peer)->onShown(false);
	}
}

void HeadlessWindow::setTitle(const char16* text, uint32 length)
{
	// For a null text the length is ignored and the title becomes empty.
	title.assign(text ? text : u"", text ? length : 0);
}

void HeadlessWindow::setFrame(double x, double y, double width, double height)
{
	if(destroyed)
		return;
	frameRequests++;
	if(framedOnScreen && parentWindow)
	{
		// Some overlays are given frames in screen coordinates but keep them relative to the
		// parent: with the parent at (100, 100), a request for (150, 120) is stored as (50, 20).
		Geometry::Point origin{x, y};
		parentWindow->convertFromScreen(origin);
		x = origin.x;
		y = origin.y;
	}
	if(framesDeferred)
	{
		// Only the last frame asked for while updates are deferred is kept; the ones before it are
		// overwritten.
		deferredFrame = {{x, y}, {width, height}};
		return;
	}
	applyFrame(kind != kWindowKindOverlay, x, y, width, height);
}

void HeadlessWindow::setDeferFrameUpdates(bool flag)
{
	// A deferred frame counts as pending only with a positive size; the size of -1 set below marks
	// that there is none.
	if(!flag && deferredFrame.size.width > 0 && deferredFrame.size.height > 0)
	{
		// Deferring ends before the frame is applied, so a `setFrame` made by the peer's handler
		// takes effect immediately instead of being stored and then wiped.
		framesDeferred = false;
		applyFrame(kind != kWindowKindOverlay, deferredFrame.origin.x, deferredFrame.origin.y,
		           deferredFrame.size.width, deferredFrame.size.height);
	}
	if(!flag)
		deferredFrame = {{0, 0}, {-1, -1}};
	framesDeferred = flag;
}

void HeadlessWindow::applyFrame(bool keepOnScreen, double x, double y, double width, double height)
{
	if(!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
		return;
	width = std::max(width, 0.0);
	height = std::max(height, 0.0);
	if(keepOnScreen)
	{
		// The corner stays on the work area of the monitor it lies on, else of the first one.
		Geometry::Rect area = controller.getWorkAreaAt({x, y}, kind == kWindowKindFullScreen);
		// Only the top left corner is kept on the area, edges included, so the rest may reach
		// beyond it. On an area from 0 to 1920, an x of 2000 becomes 1920.
		bool inside = x >= area.left() && x <= area.right() && y >= area.top() && y <= area.bottom();
		if(!inside)
		{
			x = std::clamp(x, area.left(), area.right());
			y = std::clamp(y, area.top(), area.bottom());
		}
	}
	Geometry::Rect old = frame;
	frame = {{x, y}, {width, height}};
	// The back buffer fits one size only, so a new size drops it and marks the whole window dirty;
	// `flush` then makes a new one. A plain move keeps the picture.
	if(old.size != frame.size)
	{
		if(Graphics::IPlatformBitmap* buffer = backBuffer)
		{
			backBuffer = nullptr;
			buffer->release();
		}
		dirty.removeAll();
		invalidateRect({{0, 0}, frame.size});
	}
	if(parentWindow)
	{
		// Both places need composing again: the one the overlay left and the one it now covers.
		parentWindow->invalidateRect(old);
		parentWindow->invalidateRect(frame);
	}
	// An overlay is a layer of its parent: its owner places it, and no frame is reported back.
	if(peer && kind != kWindowKindOverlay)
	{
		IPtr<HeadlessWindow> keep(this);
		IPtr<IWindowPeer>(peer)->onFrameChanged(frame, {{0, 0}, frame.size});
	}
}

void HeadlessWindow::center()
{
	// Centres on the work area at the screen's origin, wherever the window is now: 400 wide in an
	// area 1000 wide starts 300 from its left. It goes through `setFrame`, so deferring applies
	// here as well.
	Geometry::Rect area = controller.getWorkAreaAt({0, 0}, false);
	setFrame(area.origin.x + (area.size.width - frame.size.width) / 2,
	         area.origin.y + (area.size.height - frame.size.height) / 2, frame.size.width, frame.size.height);
}

void HeadlessWindow::bringToFront()
{
	if(destroyed)
		return;
	if(windowState == 1)
		setWindowState(0);
	if(!visible)
		return;
	controller.moveToFront(this);
	// Any modal window blocks activation here, even this one, which is stricter than in `show`.
	if(canBeKey() && !controller.getModalWindow())
		controller.activate(this);
}

// Draws nothing; it only collects areas for the next `flush`. Rectangles are clipped to the client
// area, so one lying wholly outside leaves no trace, and one with NaN or infinite values is
// dropped.
void HeadlessWindow::invalidateRect(const Geometry::Rect& rect)
{
	if(destroyed || !HeadlessWindowDetail::isFinite(rect))
		return;
	Geometry::Rect clipped = HeadlessWindowDetail::intersect(rect, {{0, 0}, getClientSize()});
	if(clipped.size.width > 0 && clipped.size.height > 0)
		addRectMerged(dirty, clipped);
}

void HeadlessWindow::setWindowState(int32 state)
{
	// State changes are also refused while frame updates are deferred.
	if(destroyed || state < 0 || state > 2 || framesDeferred)
		return;
	if(state == windowState)
		return;
	// The frame to return to is saved only on the way from state 0 to 2. Coming from 1, an earlier
	// saved frame stays, since the present one need not be the normal one.
	if(state == 2 && windowState == 0)
	{
		normalFrame = frame;
		normalFrameValid = true;
	}
	windowState = state;
	if(state == 1)
		controller.resign(this);
	if(peer)
	{
		// The frame is not changed by the state itself; the peer is told and may set one.
		IPtr<HeadlessWindow> keep(this);
		IPtr<IWindowPeer>(peer)->onWindowStateChanged(static_cast<uint8>(state), 0);
	}
}

bool HeadlessWindow::getNormalFrame(double& x, double& y, double& width, double& height)
{
	// The four results are left untouched when no normal frame was saved or set.
	if(!normalFrameValid)
		return false;
	x = normalFrame.origin.x;
	y = normalFrame.origin.y;
	width = normalFrame.size.width;
	height = normalFrame.size.height;
	return true;
}

void HeadlessWindow::setNormalFrame(double x, double y, double width, double height)
{
	if(!HeadlessWindowDetail::isFinite({{x, y}, {width, height}}) || width < 0 || height < 0)
		return;
	normalFrame = {{x, y}, {width, height}};
	normalFrameValid = true;
}

void HeadlessWindow::convertToScreen(Geometry::Point& point)
{
	// Climbs through the parents, adding each origin: (5, 5) in an overlay at (10, 10) on a window
	// at (100, 100) is (115, 115) on the screen.
	point = {point.x + frame.origin.x, point.y + frame.origin.y};
	if(parentWindow)
		parentWindow->convertToScreen(point);
}

void HeadlessWindow::convertFromScreen(Geometry::Point& point)
{
	if(parentWindow)
		parentWindow->convertFromScreen(point);
	point = {point.x - frame.origin.x, point.y - frame.origin.y};
}

bool HeadlessWindow::containsScreenPoint(const Geometry::Point& point) const
{
	Geometry::Point local = point;
	const_cast<HeadlessWindow*>(this)->convertFromScreen(local);
	// The left and top edges belong to the window, the right and bottom ones do not, so a point on
	// the border of two adjoining windows hits just one.
	return local.x >= 0 && local.y >= 0 && local.x < frame.size.width && local.y < frame.size.height;
}

void HeadlessWindow::setOpacity(double value)
{
	if(!std::isfinite(value))
		return;
	// The new value applies at once, without steps in between; the duration in force is only noted
	// beside it. An overlay's opacity matters when the parent is composed, so the parent is marked
	// dirty.
	opacity = std::clamp(value, 0.0, 1.0);
	lastOpacityChangeDuration = opacityAnimationDuration;
	if(parentWindow)
		parentWindow->invalidateRect(frame);
}

tresult HeadlessWindow::setOpacityAnimationDuration(float seconds)
{
	if(!std::isfinite(seconds))
		return ResultInvalidArgument;
	opacityAnimationDuration = std::max(seconds, 0.0f);
	return ResultOk;
}

tresult HeadlessWindow::setZPosition(int32 z)
{
	// The position is used by `compositeOverlays` when it sorts; the list of overlays keeps its
	// order.
	zPosition = z;
	if(parentWindow)
		parentWindow->invalidateRect(frame);
	return ResultOk;
}

// Mode 0 runs a modal phase and returns when it ends, mode 1 starts one and returns at once, and
// other values end the running one. A `modalState` of 2 means that no phase is running, so
// starting a second phase on top of one is ignored.
void HeadlessWindow::runModal(int32 mode)
{
	if(kind == kWindowKindChild || kind == kWindowKindOverlay)
		return;
	if(destroyed && mode != 2)
		return;
	IPtr<HeadlessWindow> keep(this);
	if(mode == 1)
	{
		if(modalState != 2)
			return;
		modalState = 1;
		controller.modalStateChanged(this, true);
		return;
	}
	if(mode == 0)
	{
		if(modalState != 2)
			return;
		// The state must be set before the loop starts, because a changed state is what ends it.
		// Handlers inside the loop may destroy the window, which `keep` covers.
		modalState = 0;
		controller.modalStateChanged(this, true);
		controller.runModalLoop(*this);
		// The loop ended because the phase ended (the state moved on) or the window went.
		if(modalState == 0)
			modalState = 2;
		controller.modalStateChanged(this, false);
		return;
	}
	// A phase begun with mode 1 has no loop waiting to notice the change, so its end is reported
	// here.
	if(modalState == 1)
	{
		modalState = mode;
		controller.modalStateChanged(this, false);
		return;
	}
	// A running loop sees the new state and ends; it reports the end itself.
	modalState = mode;
}

int32 HeadlessWindow::getModalState()
{
	if(kind == kWindowKindChild || kind == kWindowKindOverlay)
		return 2;
	return modalState;
}

void HeadlessWindow::makeMainWindow()
{
	// This asks `canBecomeMain` and not `canBeKey`, so the kind and the no-activate style do not
	// hold it back.
	if(canBecomeMain && !destroyed)
		controller.activate(this);
}

void HeadlessWindow::makeKeyWindow()
{
	if(canBeKey())
		controller.activate(this);
}

void HeadlessWindow::setKeyState(bool on)
{
	// Repeated settings are dropped, so the peer hears of real changes only.
	if(key == on)
		return;
	key = on;
	if(peer)
	{
		IPtr<HeadlessWindow> keep(this);
		IPtr<IWindowPeer>(peer)->onActivate(on);
	}
}

Geometry::Rect HeadlessWindow::convertRectToBacking(const Geometry::Rect& rect)
{
	return HeadlessWindowDetail::multiply(rect, backingScale);
}

Geometry::Rect HeadlessWindow::convertRectFromBacking(const Geometry::Rect& rect)
{
	return HeadlessWindowDetail::multiply(rect, 1.0 / backingScale);
}

Geometry::Point HeadlessWindow::convertPointToBacking(const Geometry::Point& point)
{
	return {point.x * backingScale, point.y * backingScale};
}

Geometry::Point HeadlessWindow::convertPointFromBacking(const Geometry::Point& point)
{
	return {point.x / backingScale, point.y / backingScale};
}

void HeadlessWindow::ensureBackBuffer()
{
	if(backBuffer || destroyed)
		return;
	Graphics::IFactory* graphics = controller.getGraphics();
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	double width = 0;
	double height = 0;
	// Without a graphics back end, or with a side that gives no whole pixel, the buffer stays
	// null; callers check for that.
	if(!service || !HeadlessWindowDetail::pixelSize(frame.size, backingScale, width, height))
		return;
	backBuffer = service->createBitmap(width, height);
}

void HeadlessWindow::flush()
{
	if(destroyed || !visible || dirty.count() == 0)
		return;
	IPtr<HeadlessWindow> keep(this);
	ensureBackBuffer();
	Graphics::IFactory* graphics = controller.getGraphics();
	if(!backBuffer || !graphics || !peer)
	{
		// Areas that cannot be drawn are dropped, or they would stay pending through each later
		// flush.
		dirty.removeAll();
		return;
	}
	IPtr<Graphics::IDrawDevice> device = owned(graphics->createDrawDevice(backBuffer));
	if(!device)
	{
		dirty.removeAll();
		return;
	}
	// The list handed to the peer; new invalidations during the draw wait for the next flush.
	DirtyRectList pending;
	for(uint32 index = 0; index < dirty.count(); index++)
		pending.add(dirty.at(index));
	dirty.removeAll();
	device->saveState();
	// The peer draws in points and the device turns them into pixels: at a backing scale of 2, the
	// point (10, 10) lands on pixel (20, 20).
	device->concatTransform({backingScale, 0, 0, backingScale, 0, 0});
	// An opaque window paints every area it is asked to, its background first, so its areas
	// are erased only when it drew nothing; a see-through one is drawn over the erased areas.
	const bool seeThrough = kind == kWindowKindOverlay || (uint32(style) & kWindowTransparent) != 0;
	if(seeThrough)
		erase(*device, pending);
	DrawEventRecord event;
	event.device = device;
	event.dirty = &pending;
	if(IPtr<IWindowPeer>(peer)->onDraw(event) != ResultOk && !seeThrough)
		erase(*device, pending);
	Geometry::Rect bounds = pending.getBounds();
	for(INativeStandIn* standIn : std::vector<INativeStandIn*>(standIns))
	{
		if(!standIn->isStandInVisible())
			continue;
		Geometry::Rect area = HeadlessWindowDetail::intersect(standIn->getStandInFrame(), bounds);
		if(area.size.width <= 0 || area.size.height <= 0)
			continue;
		device->saveState();
		device->setClipRect(HeadlessWindowDetail::toRectF(area));
		standIn->drawStandIn(*device);
		device->restoreState();
	}
	device->restoreState();
}

void HeadlessWindow::erase(Graphics::IDrawDevice& device, const DirtyRectList& areas) const
{
	device.setFillColor(background);
	for(uint32 index = 0; index < areas.count(); index++)
	{
		// The old pixels are cleared before the fill, so a translucent background replaces them
		// instead of blending over them.
		device.clearRect(HeadlessWindowDetail::toRectF(areas.at(index)));
		device.drawRect(HeadlessWindowDetail::toRectF(areas.at(index)), 2);
	}
}

IPtr<Graphics::IPlatformBitmap> HeadlessWindow::capture()
{
	// A hidden window is not flushed: what gets copied is its last picture, or nothing if it has
	// no buffer.
	flush();
	for(HeadlessWindow* overlay : overlays)
		overlay->flush();
	Graphics::IFactory* graphics = controller.getGraphics();
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	if(!backBuffer || !service)
		return {};
	double width = 0;
	double height = 0;
	backBuffer->getPixelSize(width, height);
	// Overlays are composed into a copy, so the back buffer keeps the window's own content and an
	// overlay can move without the window being redrawn.
	IPtr<Graphics::IPlatformBitmap> copy = owned(service->createBitmap(width, height));
	if(!copy)
		return {};
	IPtr<Graphics::IDrawDevice> device = owned(graphics->createDrawDevice(copy));
	if(!device)
		return {};
	device->drawBitmapAt(backBuffer, {0, 0, width, height}, {0, 0}, 1.0);
	// This device is let go before `compositeOverlays` opens another one on the same bitmap.
	device.reset();
	compositeOverlays(copy);
	return copy;
}

void HeadlessWindow::compositeOverlays(Graphics::IPlatformBitmap* target)
{
	if(overlays.empty())
		return;
	Graphics::IFactory* graphics = controller.getGraphics();
	IPtr<Graphics::IDrawDevice> device = owned(graphics->createDrawDevice(target));
	if(!device)
		return;
	std::vector<HeadlessWindow*> ordered = overlays;
	// The stable sort draws overlays of equal position in the order they were added: positions 0,
	// 5, 0 give the first, the third, then the second on top.
	std::stable_sort(ordered.begin(), ordered.end(),
	                 [](HeadlessWindow* a, HeadlessWindow* b) { return a->zPosition < b->zPosition; });
	for(HeadlessWindow* overlay : ordered)
	{
		if(!overlay->visible || !overlay->backBuffer)
			continue;
		// Captures the overlay rather than reading its buffer, so that overlays lying on it are
		// included.
		IPtr<Graphics::IPlatformBitmap> layer = overlay->capture();
		if(!layer)
			continue;
		double width = 0;
		double height = 0;
		layer->getPixelSize(width, height);
		// Overlay frames are points and the target holds pixels: an overlay at (30, 20) is placed
		// at (60, 40) at scale 2.
		device->drawBitmapAt(layer, {0, 0, width, height},
		                     {overlay->frame.origin.x * backingScale, overlay->frame.origin.y * backingScale},
		                     overlay->opacity);
	}
}

FUnknown* HeadlessWindow::captureImage(double& scale, const Geometry::Rect* rect)
{
	IPtr<Graphics::IPlatformBitmap> image = capture();
	if(!image)
		return nullptr;
	scale = backingScale;
	if(!rect)
		return image.detach();
	if(!HeadlessWindowDetail::isFinite(*rect))
		return nullptr;
	Graphics::IFactory* graphics = controller.getGraphics();
	void* copier = nullptr;
	// The graphics factory and its bitmap service need no test here, as `capture` gives no image
	// without them.
	if(graphics->getBitmapService()->queryInterface(Graphics::IBitmapCopier::iid, &copier) != ResultOk || !copier)
		return nullptr;
	IPtr<Graphics::IBitmapCopier> bitmapCopier = owned(static_cast<Graphics::IBitmapCopier*>(copier));
	// The rectangle comes in points: {10, 10, 20, 20} at scale 2 copies the pixels {20, 20, 40,
	// 40}.
	return bitmapCopier->copyRect(image, HeadlessWindowDetail::toRectF(HeadlessWindowDetail::multiply(*rect, backingScale)));
}

uint32 HeadlessWindow::pixelAt(double x, double y)
{
	IPtr<Graphics::IPlatformBitmap> image = capture();
	if(!image || !std::isfinite(x) || !std::isfinite(y))
		return 0;
	double width = 0;
	double height = 0;
	image->getPixelSize(width, height);
	// Rounding down finds the pixel that holds the point: 10.6 at scale 2 is 21.2, pixel 21. It
	// also turns -0.1 into -1, which is refused below, where plain truncation would give pixel 0.
	double px = std::floor(x * backingScale);
	double py = std::floor(y * backingScale);
	// Checked while still floating point, so the conversions to int32 below stay in range. The 0
	// returned for a miss equals a fully transparent black pixel.
	if(px < 0 || py < 0 || px >= width || py >= height)
		return 0;
	IPtr<Graphics::IPixelAccess> access = owned(image->lock(1));
	if(!access)
		return 0;
	const uint8* row = access->getRow(int32(py));
	return row ? HeadlessWindowDetail::readPixel(row, int32(px)) : 0;
}

tresult HeadlessWindow::scrollPixelRect(Geometry::Rect& scrolled, const Geometry::Rect& rect, double dx, double dy)
{
	if(destroyed)
		return ResultFalse;
	// The result is in pixels: an offset, the area to move and the strips left uncovered.
	// Everything handed back or invalidated later is divided by the backing scale again.
	PixelScrollInfo info = computePixelScroll({dx, dy}, backingScale, rect);
	ensureBackBuffer();
	int32 offsetX = int32(info.offset.x);
	int32 offsetY = int32(info.offset.y);
	if(backBuffer && (offsetX != 0 || offsetY != 0) && info.area.size.width > 0 && info.area.size.height > 0)
	{
		double width = 0;
		double height = 0;
		backBuffer->getPixelSize(width, height);
		// The moved pixels stay inside the area and the buffer.
		Geometry::Rect area = HeadlessWindowDetail::intersect(info.area, {{0, 0}, {width, height}});
		IPtr<Graphics::IPixelAccess> access = owned(backBuffer->lock(2));
		if(access && area.size.width > 0)
		{
			int32 left = int32(area.left());
			int32 top = int32(area.top());
			int32 right = int32(area.right());
			int32 bottom = int32(area.bottom());
			// Only pixels whose target also lies in the area are moved. With the area from 0 to
			// 100 and an offset of -10, columns 10 to 99 go to 0 to 89.
			int32 fromLeft = std::max(left, left - offsetX);
			int32 fromRight = std::min(right, right - offsetX);
			int32 rowsFrom = std::max(top, top - offsetY);
			int32 rowsTo = std::min(bottom, bottom - offsetY);
			if(fromRight > fromLeft && rowsTo > rowsFrom)
			{
				size_t bytes = size_t(fromRight - fromLeft) * 4;
				auto copyRow = [&](int32 y) {
					uint8* source = access->getRow(y);
					uint8* target = access->getRow(y + offsetY);
					// `memmove` is needed because source and target overlap in the same row when
					// the scroll is purely horizontal.
					if(source && target)
						std::memmove(target + size_t(fromLeft + offsetX) * 4, source + size_t(fromLeft) * 4, bytes);
				};
				// Moving down starts with the lowest row and moving up with the highest, so each
				// row is read before another one is written over it.
				if(offsetY > 0)
					for(int32 y = rowsTo - 1; y >= rowsFrom; y--)
						copyRow(y);
				else
					for(int32 y = rowsFrom; y < rowsTo; y++)
						copyRow(y);
			}
		}
	}
	// Pending areas move with the pixels; the uncovered strips are drawn again.
	if(std::isfinite(dx) && std::isfinite(dy))
		shiftDirtyRects(dirty, {info.offset.x / backingScale, info.offset.y / backingScale}, rect);
	// The strips are added after the pending areas were shifted, or they would be moved along with
	// them.
	for(const Geometry::Rect& strip : info.exposed)
		invalidateRect(HeadlessWindowDetail::multiply(strip, 1.0 / backingScale));
	scrolled = HeadlessWindowDetail::multiply(info.area, 1.0 / backingScale);
	return ResultOk;
}

tresult HeadlessWindow::embedPlugView(IPlugView* view, const Geometry::Rect&)
{
	if(!view || destroyed)
		return ResultInvalidArgument;
	// The view is asked first whether it takes this kind of parent; a refusal is `ResultFalse` and
	// leaves it unattached.
	if(view->supportsPlatformType(kPlatformTypeNSView) != ResultOk)
		return ResultFalse;
	return view->attachToParent(getNativeHandle(), kPlatformTypeNSView);
}

void HeadlessWindow::addStandIn(INativeStandIn* standIn)
{
	if(standIn && std::find(standIns.begin(), standIns.end(), standIn) == standIns.end())
		standIns.push_back(standIn);
}

void HeadlessWindow::removeStandIn(INativeStandIn* standIn)
{
	standIns.erase(std::remove(standIns.begin(), standIns.end(), standIn), standIns.end());
	if(trackingStandIn == standIn)
		trackingStandIn = nullptr;
}

tresult HeadlessWindow::startDrag(IDataSource* data, FUnknown* callback, FUnknown*)
{
	IStartDragCallback* ended = nullptr;
	if(!callback || callback->queryInterface(IStartDragCallback::iid, reinterpret_cast<void**>(&ended)) != ResultOk)
		return ResultFalse;
	// Takes over the reference the query gave and returns it on leaving, whether or not the drag
	// began, while `ended` stays usable for the call.
	IPtr<IStartDragCallback> held = owned(ended);
	return controller.beginDrag(*this, data, ended) ? ResultOk : ResultFalse;
}

} // namespace Quillmark::UI::Platform::Headless
