#include "gui/views/UOverlayView.h"

#include "gui/window/WindowDrawVisualizer.h"

#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UViewCore.h"
#include "gui/window/WindowPeer.h"
#include "ui/context/WindowListeners.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/IWindowPeer.h"

#include <algorithm>
#include <atomic>

namespace Quillmark {

namespace UOverlayViewDetail {

// Every overlay attached with a platform overlay, in attach order. Not held: an overlay leaves
// the list when it is removed or destroyed.
std::vector<UOverlayView*>& attachedOverlays()
{
	static auto* list = new std::vector<UOverlayView*>;
	return *list;
}

// Calls the function with the platform window's face of that interface, when it offers one.
template <class Interface, class Function>
void withFace(UI::Platform::IWindow* window, Function&& function)
{
	void* face = nullptr;
	if(!window || window->queryInterface(Interface::iid, &face) != ResultOk || !face)
		return;
	auto* typed = static_cast<Interface*>(face);
	function(*typed);
	typed->release();
}

// Towards zero, held to the int32 range; not a number gives 0.
int32 truncated(double value)
{
	if(!(value == value))
		return 0;
	if(value >= 2147483647.0)
		return 2147483647;
	if(value <= -2147483648.0)
		return -2147483647 - 1;
	return static_cast<int32>(value);
}

UView* createOverlayView(FViewNode* node, IController*)
{
	return node ? new UOverlayView(node->getRect()) : nullptr;
}

const bool creatorRegistered = UIWizard::registerViewCreator("overlayview", createOverlayView);

} // namespace UOverlayViewDetail

// Hears the render scale of the window the overlay lies over. The window's listener list holds
// it raw: the overlay unregisters it (and forgets it) before giving up its reference, and the
// window's destruction makes it forget the window.
class UOverlayView::ParentWindowRenderScaleListener : public UI::WindowAdapter<UI::IWindowListener>
{
public:
	ParentWindowRenderScaleListener(UOverlayView* overlay, UWindow* parentWindow)
	: overlay(overlay), parentWindow(parentWindow)
	{
	}
	ParentWindowRenderScaleListener(const ParentWindowRenderScaleListener&) = delete;
	ParentWindowRenderScaleListener& operator=(const ParentWindowRenderScaleListener&) = delete;

	void addRef() { count.fetch_add(1, std::memory_order_relaxed); }
	void release()
	{
		if(count.fetch_sub(1, std::memory_order_acq_rel) == 1)
			delete this;
	}

	// Leaves the window's listeners and forgets both ends; nothing reaches the overlay after.
	void detach()
	{
		overlay = nullptr;
		if(UWindow* window = parentWindow)
		{
			parentWindow = nullptr;
			window->removeWindowListener(this);
		}
	}

	UWindow* getParentWindow() const { return parentWindow; }

	void renderScaleChanged(const UI::ScaleEvent&) override
	{
		if(!overlay || !parentWindow)
			return;
		IPtr<UOverlayView> keep(overlay);
		keep->setRenderScaleFactor(parentWindow->getRenderScaleFactor());
		keep->updatePlatformFrame();
	}
	void windowDestroyed(const UI::WindowEvent&) override { parentWindow = nullptr; }

private:
	~ParentWindowRenderScaleListener() override { detach(); }

	std::atomic<int32> count{1};
	UOverlayView* overlay;
	UWindow* parentWindow;
};

// ---- construction ----

UOverlayView::UOverlayView(const Rect& frame) : UViewDrawable<UWindow>(frame, kOverlayStyle, nullptr)
{
	// Any size from one point up (the maximum is unbounded already); no resize happens here.
	initMinimumSize({1, 1});
	setCanBecomeKey(false);
	setCanBecomeMain(false);
	setFlag(kOpen | kWantsAncestorSize | kWantsAncestorMove, true);
	// Its own platform overlay draws it, never the parent's pass.
	setParentDrawn(false);
}

UOverlayView::~UOverlayView()
{
	dropListener();
	leaveAttachedList();
	drawFunc = nullptr;
	drawDataFunc = nullptr;
}

CmObject* UOverlayView::clone() const
{
	auto* copy = new UOverlayView(getFrameRect());
	copy->setName(getName().text16());
	constexpr uint32 kTreeState =
	    kAttached | kRegisteredWithWindow | kRelaysAncestorSize | kRelaysAncestorMove | kMouseInside;
	copy->setFlag(~kTreeState, false);
	copy->setFlag(getFlags() & ~kTreeState, true);
	copy->setOpacity(getOpacity());
	copy->opacityAnimationDuration = opacityAnimationDuration;
	copy->windowLevel = windowLevel;
	copy->drawFunc = drawFunc;
	copy->drawDataFunc = drawDataFunc;
	return copy;
}

// ---- opacity, fade and level ----

void UOverlayView::setOpacityAnimationDuration(float seconds)
{
	opacityAnimationDuration = seconds;
	UOverlayViewDetail::withFace<UI::Platform::IWindowOpacityAnimationSupport>(
	    getPlatformWindow(), [seconds](auto& face) { face.setOpacityAnimationDuration(seconds); });
}

void UOverlayView::setWindowLevel(int32 level)
{
	windowLevel = level;
	UOverlayViewDetail::withFace<UI::Platform::IOverlay>(getPlatformWindow(),
	                                                     [level](auto& face) { face.setZPosition(mapWindowLevel(level)); });
}

int32 UOverlayView::mapWindowLevel(int32 level)
{
	switch(level)
	{
	case 1: return 10;
	case 2: return 100;
	case 3: return 1000;
	case 4: return 10000;
	default: return 0;
	}
}

// ---- the process-wide list ----

std::vector<IPtr<UOverlayView>> UOverlayView::getAttachedOverlays()
{
	const std::vector<UOverlayView*>& list = UOverlayViewDetail::attachedOverlays();
	return std::vector<IPtr<UOverlayView>>(list.begin(), list.end());
}

void UOverlayView::leaveAttachedList()
{
	std::vector<UOverlayView*>& list = UOverlayViewDetail::attachedOverlays();
	auto found = std::find(list.begin(), list.end(), this);
	if(found != list.end())
		list.erase(found);
}

void UOverlayView::dropListener()
{
	if(ParentWindowRenderScaleListener* old = listener)
	{
		listener = nullptr;
		old->detach();
		old->release();
	}
}

// ---- frame ----

Geometry::Rect UOverlayView::computeFrame() const
{
	if(!getParent())
		return {};
	Geometry::Rect rect{{0, 0}, getPreciseClientRect().size};
	if(!(rect.size.width > 0 && rect.size.height > 0))
		return {};
	localRectToWindow(rect);
	return rect;
}

void UOverlayView::updatePlatformFrame()
{
	UI::Platform::IWindow* platform = getPlatformWindow();
	if(!platform)
		return;
	IPtr<UOverlayView> keep(this);
	const Geometry::Rect frame = computeFrame();
	platform->setFrame(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
	if(frame.size.width != lastFrame.size.width || frame.size.height != lastFrame.size.height)
		platform->invalidateRect({{0, 0}, frame.size});
	lastFrame = frame;
}

int32 UOverlayView::checkSizeRequest(Geometry::Rect& rect, bool)
{
	framePending = !(rect == getPreciseFrameRect());
	return framePending ? kNotHandled : kHandled;
}

bool UOverlayView::sizeRequestDone(bool, Geometry::Rect&, bool invalidate)
{
	const bool was = framePending;
	if(!was)
		return false;
	framePending = false;
	updatePlatformFrame();
	if(invalidate)
		if(UI::Platform::IWindow* platform = getPlatformWindow())
			platform->updateNow();
	return true;
}

void UOverlayView::onMoved()
{
	updatePlatformFrame();
	UView::onMoved();
}

bool UOverlayView::onSized(const Rect& oldClient)
{
	updateClientRect();
	return UView::onSized(oldClient);
}

void UOverlayView::getWindowOffset(Point& offset) const
{
	Geometry::Point precise;
	getWindowOffset(precise);
	offset = {UOverlayViewDetail::truncated(precise.x), UOverlayViewDetail::truncated(precise.y)};
}

void UOverlayView::getWindowOffset(Geometry::Point& offset) const
{
	// Without a platform overlay the overlay is a root of its own.
	if(getPlatformWindow())
		UView::getWindowOffset(offset);
	else
		offset = {};
}

// ---- invalidation ----

bool UOverlayView::invalid()
{
	UI::Platform::IWindow* platform = getPlatformWindow();
	if(!isOpen() || !platform)
		return false;
	platform->invalidateRect({{0, 0}, lastFrame.size});
	return true;
}

bool UOverlayView::invalidRect(const Rect& rect)
{
	return invalidRect(toPreciseRect(rect));
}

bool UOverlayView::invalidRect(const Geometry::Rect& rect)
{
	UI::Platform::IWindow* platform = getPlatformWindow();
	if(!platform)
		return false;
	const Geometry::Size& size = getPreciseClientRect().size;
	double left = std::max(rect.left(), 0.0);
	double top = std::max(rect.top(), 0.0);
	double right = std::min(rect.right(), size.width);
	double bottom = std::min(rect.bottom(), size.height);
	// Not a number fails these comparisons too.
	if(right > left && bottom > top)
		platform->invalidateRect({{left, top}, {right - left, bottom - top}});
	return true;
}

void UOverlayView::invalidateWindowRect(const Geometry::Rect& rect)
{
	if(!getPlatformWindow() || isDrawingNow())
		return;
	Geometry::Point offset;
	UView::getWindowOffset(offset);
	invalidRect(Geometry::Rect{{rect.origin.x - offset.x, rect.origin.y - offset.y}, rect.size});
}

// ---- input ----

bool UOverlayView::getMouseLocation(Point& where) const
{
	// Overlays over overlays are passed by: the mouse is known to the window below them all.
	for(UView* view = getParent(); view;)
	{
		UWindow* window = view->getWindow();
		if(!window)
			return false;
		if(window->getWindowType() != kOverlayWindow)
			return window->getMouseLocation(where);
		view = window->getParent();
	}
	return false;
}

void UOverlayView::releaseMouseCapture(UView* view)
{
	if(UView* parentView = getParent())
		if(UWindow* window = parentView->getWindow(); window && window != this)
			window->releaseMouseCapture(view);
	UWindow::releaseMouseCapture(view);
}

// ---- attach and removal ----

bool UOverlayView::attached(UView* newParent)
{
	if(isAttached())
		return newParent == getParent();
	IPtr<UOverlayView> keep(this);
	UWindow* parentWindow = newParent ? newParent->getWindow() : nullptr;
	UI::Platform::IWindow* parentPlatform = parentWindow ? parentWindow->getPlatformWindow() : nullptr;
	// Under a window that is not realised yet the overlay stays without a platform overlay.
	if(parentPlatform && parentWindow != this)
	{
		IPtr<UI::Platform::IWindow> made =
		    owned(UI::Platform::createOverlay(this, static_cast<FUnknown*>(parentPlatform), computeFrame()));
		// A platform that made nothing answers a wrapper that reaches nothing. What it wraps
		// is asked, not a native handle: an overlay drawn as a layer of its parent's surface
		// (the GTK platform's) has none, and without a platform overlay it would never be
		// drawn, though it takes the mouse.
		auto* wrapper = dynamic_cast<UI::Platform::WindowDelegate*>(made.get());
		if(made && (wrapper ? wrapper->getWrapped() != nullptr : made->getNativeHandle() != nullptr))
			setPlatformWindow(made);
	}
	if(UI::Platform::IWindow* platform = getPlatformWindow())
	{
		setWindowLevel(windowLevel);
		auto* made = new ParentWindowRenderScaleListener(this, parentWindow);
		dropListener();
		listener = made;
		if(!parentWindow->addWindowListener(made))
			dropListener();
		setRenderScaleFactor(parentWindow->getRenderScaleFactor());
		platform->setOpacity(getOpacity());
		setOpacityAnimationDuration(opacityAnimationDuration);
		platform->show(true, 0);
		UOverlayViewDetail::attachedOverlays().push_back(this);
		updatePlatformFrame();
		// An overlay that floats while the draw visualiser is on shows its redraws too.
		if(WindowDrawVisualizer::isEnabled())
			showDrawVisualizer(true);
	}
	return UWindow::attached(newParent);
}

bool UOverlayView::removed(UView* oldParent)
{
	IPtr<UOverlayView> keep(this);
	dropListener();
	if(getPlatformWindow())
		leaveAttachedList();
	setPlatformWindow(nullptr);
	lastFrame = {};
	return UWindow::removed(oldParent);
}

// ---- drawing ----

void UOverlayView::draw(const UI::ViewDrawData& data)
{
	// A function may replace itself while it draws.
	if(drawDataFunc)
	{
		DrawDataFunc running = drawDataFunc;
		running(this, data);
		return;
	}
	if(!drawFunc)
		return;
	DrawFunc running = drawFunc;
	const Geometry::Rect& area = data.updateRect;
	Rect rect(UOverlayViewDetail::truncated(area.origin.x), UOverlayViewDetail::truncated(area.origin.y),
	          UOverlayViewDetail::truncated(area.origin.x + area.size.width),
	          UOverlayViewDetail::truncated(area.origin.y + area.size.height));
	GTK::PortDevice port(this);
	running(this, port, rect);
}

void UOverlayView::drawBackground(const UI::ViewDrawData& data)
{
	if(!data.portFactory || !data.portFactory->getDevice())
		return;
	GTK::ViewDrawPort port = data.portFactory->createDrawPort(data.offset.x, data.offset.y, data.updateRect);
	if(GTK::IDevice* device = port.getDevice())
		device->clearRect(roundedOutRect(data.updateRect));
}

} // namespace Quillmark
