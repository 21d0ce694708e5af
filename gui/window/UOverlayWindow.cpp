#include "gui/window/UOverlayWindow.h"

#include "base/FMessenger.h"
#include "base/Saturate.h"
#include "base/UpdateHandler.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PhysicalDevice.h"
#include "graphics/painters/DrawDeviceOffsetLayer.h"
#include "base/values/Value.h"
#include "gui/view/UScrollView.h"
#include "ui/context/IDrawable.h"
#include "platform/flatcanvas/IRecording.h"
#include "gui/window/WindowPeer.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Quillmark {

namespace UOverlayWindowDetail {

constexpr int32 kScrollViewLevels = 3;
constexpr double kOffsetLayerThreshold = 16777216.0; // 2^24

// The key under which the update handler names an object's changes.
FUnknown* keyOf(const FObject* object)
{
	return static_cast<FUnknown*>(static_cast<IDependent*>(const_cast<FObject*>(object)));
}

// The anchor's visible client area in its window, moved onto the screen by the window's
// position; without a window the area stays in the anchor's root coordinates.
Rect screenAreaOf(const UView* anchor)
{
	if(!anchor)
		return {};
	Rect area = anchor->getVisibleClientRect();
	if(area.isEmpty())
		area = Rect(area.left, area.top, area.left, area.top);
	Point origin;
	anchor->getWindowOffset(origin);
	if(UWindow* window = anchor->getWindow())
		window->convertToScreen(origin);
	return {saturateInt32(int64(area.left) + origin.x), saturateInt32(int64(area.top) + origin.y),
	        saturateInt32(int64(area.right) + origin.x), saturateInt32(int64(area.bottom) + origin.y)};
}

IPtr<Graphics::IDrawingRecording> recordingService()
{
	return GTK::queryInterfaceOf<Graphics::IDrawingRecording>(GTK::getHiDPIBitmapDrawing().get());
}

Rect roundedOut(const Graphics::RectF& r)
{
	return {saturateInt32(std::floor(r.x)), saturateInt32(std::floor(r.y)), saturateInt32(std::ceil(r.x + r.width)),
	        saturateInt32(std::ceil(r.y + r.height))};
}

bool meets(const Graphics::RectF& a, const Geometry::Rect& b)
{
	return a.x < b.right() && b.left() < a.x + a.width && a.y < b.bottom() && b.top() < a.y + a.height;
}

} // namespace UOverlayWindowDetail

struct UOverlayWindow::Impl
{
	std::vector<IPtr<Graphics::IPicture>> pictures;
	IPtr<Graphics::IPicturePlayer> player;
	// Only while a record port is set up: the view it draws in and its recording device.
	IPtr<UView> originView;
	Graphics::IDrawDevice* pendingRecording = nullptr;
	bool useOffsetLayer = false;
	bool drawingChildren = false;
	// The scroll view around the anchor whose scrolls move it, and whether it is watched.
	GuardedPtr<UView> scrollView;
	bool watching = false;
};

UOverlayWindow::UOverlayWindow(UView* anchorView, uint32 style)
: UWindow(UOverlayWindowDetail::screenAreaOf(anchorView), style | kNoActivate, nullptr), anchor(anchorView),
  impl(std::make_unique<Impl>())
{
	// Until it is realised over its anchor's window, the overlay collects what it must repaint;
	// it takes the size of its anchor, however small.
	keepDirtyList(true);
	initMinimumSize({0, 0});
	setCanBecomeKey(false);
	setCanBecomeMain(false);
	if(IPtr<Graphics::IDrawingRecording> service = UOverlayWindowDetail::recordingService())
		impl->player = owned(service->createPlayer());
}

UOverlayWindow::UOverlayWindow(const Rect& rect, uint32 style) : UOverlayWindow(static_cast<UView*>(nullptr), style)
{
	setRect(rect, false);
}

UOverlayWindow::~UOverlayWindow()
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(asUnknown());
	watchAnchor(false);
}

size_t UOverlayWindow::getPictureCount() const
{
	return impl->pictures.size();
}

bool UOverlayWindow::usesOffsetLayer() const
{
	return impl->useOffsetLayer;
}

void UOverlayWindow::followAnchor()
{
	UView* anchorView = anchor.get();
	if(!anchorView)
		return;
	UWindow* anchorWindow = anchorView->getWindow();
	double scale = anchorWindow ? anchorWindow->getRenderScaleFactor() : 1.0;
	Rect target = UOverlayWindowDetail::screenAreaOf(anchorView);
	// The scale is applied anew, so that the platform window takes it again at its new frame.
	if(std::abs(getRenderScaleFactor() - scale) <= std::numeric_limits<double>::epsilon())
		setRenderScaleFactor(1.0);
	if(target != getFrameRect())
	{
		setRect(target, true);
		// An overlay's platform window reports no frame back: it is placed from here.
		if(UI::Platform::IWindow* platform = getPlatformWindow())
			platform->setFrame(target.left, target.top, target.getWidth(), target.getHeight());
	}
	setRenderScaleFactor(scale);
}

void UOverlayWindow::watchAnchor(bool on)
{
	if(on == impl->watching)
		return;
	impl->watching = on;
	// Dependents are kept by the update handler: it must exist.
	if(on)
		UpdateHandler::instance(true);
	UView* anchorView = anchor.get();
	UView* scroller = on ? (anchorView ? anchorView->findParentScrollView(UOverlayWindowDetail::kScrollViewLevels)
	                                   : nullptr)
	                     : impl->scrollView.get();
	auto each = [&](FObject* object) {
		if(!object)
			return;
		if(on)
			object->addDependent(this);
		else
			object->removeDependent(this);
	};
	if(anchorView)
		each(anchorView);
	if(auto* scrollView = static_cast<UScrollView*>(scroller))
	{
		each(scrollView);
		// Scrolling moves the client below the scroll view, not the scroll view: its values tell.
		each(scrollView->getHScrollValue());
		each(scrollView->getVScrollValue());
	}
	impl->scrollView = on ? scroller : nullptr;
}

void UOverlayWindow::update(FUnknown* changedUnknown, int32 message)
{
	using UOverlayWindowDetail::keyOf;
	const UView* anchorAddress = anchor.address();
	const bool fromAnchor = anchorAddress && changedUnknown == keyOf(anchorAddress);
	if(fromAnchor && message == kDestroyed)
	{
		// The anchor is gone: nothing more to follow, and the overlay stays where it is.
		watchAnchor(false);
		return;
	}
	bool follows = false;
	if(impl->watching)
	{
		auto* scrollView = static_cast<UScrollView*>(impl->scrollView.get());
		const bool fromScrollView = scrollView && changedUnknown == keyOf(scrollView);
		const bool moved = message == kSizedMessage || message == kMovedMessage;
		follows = ((fromAnchor || fromScrollView) && moved) ||
		          (scrollView && message == kChanged &&
		           (changedUnknown == keyOf(scrollView->getHScrollValue()) ||
		            changedUnknown == keyOf(scrollView->getVScrollValue())));
	}
	if(follows)
		followAnchor();
	else
		UWindow::update(changedUnknown, message);
}

bool UOverlayWindow::open()
{
	IPtr<UOverlayWindow> keep(this);
	if(!getPlatformWindow())
	{
		followAnchor();
		UView* anchorView = anchor.get();
		UWindow* host = anchorView ? anchorView->getWindow() : nullptr;
		IPtr<UI::Platform::IWindow> window =
		    owned(UI::Platform::createWindow(this, nullptr, host ? host->getNativeWindow() : nullptr, 0));
		setPlatformWindow(window);
		if(UI::Platform::IWindow* made = getPlatformWindow())
		{
			made->setCanBecomeMain(false);
			made->setCanBecomeKey(false);
			made->setOpacity(getOpacity());
		}
	}
	if(anchor.get())
	{
		watchAnchor(true);
		followAnchor();
	}
	return UWindow::open();
}

bool UOverlayWindow::close()
{
	IPtr<UOverlayWindow> keep(this);
	watchAnchor(false);
	impl->pictures.clear();
	return UWindow::close();
}

void UOverlayWindow::didDraw()
{
	impl->pictures.clear();
	impl->useOffsetLayer = false;
}

void UOverlayWindow::drawBackground(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	port.clearRect(updateRect);
}

int32 UOverlayWindow::draw(const Rect& updateRect)
{
	// What the children record now is replayed below, in this pass: it asks for no other.
	bool wasDrawing = impl->drawingChildren;
	impl->drawingChildren = true;
	int32 result = UWindow::draw(updateRect);
	impl->drawingChildren = wasDrawing;
	if(const UI::ViewDrawData* data = getDrawData())
		drawOnTopOfChildren(*data);
	return result;
}

void UOverlayWindow::drawOnTopOfChildren(const UI::ViewDrawData& data)
{
	if(impl->pictures.empty())
		return;
	// Drawing may end the last other reference.
	IPtr<UOverlayWindow> keep(this);
	// Playing adds and removes no picture.
	const std::vector<IPtr<Graphics::IPicture>>& pictures = impl->pictures;
	if(impl->player)
	{
		GTK::PortDevice port(this);
		port.drawWithDevice(false, [&](Graphics::IDrawDevice& device) {
			IPtr<Graphics::IDrawDevice> target(&device);
			if(impl->useOffsetLayer)
				target = owned(static_cast<Graphics::IDrawDevice*>(new Graphics::DrawDeviceOffsetLayer(&device)));
			for(const IPtr<Graphics::IPicture>& picture : pictures)
			{
				Graphics::RectF bounds;
				picture->getBounds(bounds);
				if(UOverlayWindowDetail::meets(bounds, data.updateRect))
					impl->player->play(picture, target, -1);
			}
		});
	}
	// A platform pass may bring more areas: its pictures go when it ends. A pass of the
	// caller's own draws once.
	if(!isDrawingNow())
		impl->pictures.clear();
}

void UOverlayWindow::attachPort(AttachRequest& request)
{
	if(!impl->pendingRecording)
	{
		UWindow::attachPort(request);
		return;
	}
	request.physicalDevice =
	    Core::ReferencePtr<GTK::IPhysicalDevice>::adopt(new GTK::PhysicalDevice(impl->pendingRecording));
	request.physicalDevice->getClipRect(request.savedClip);
	Rect clip = getClientBounds();
	Point origin;
	if(UView* view = impl->originView)
	{
		// The view's place in the anchor's window, less where the overlay lies in it.
		view->getWindowOffset(origin);
		if(UView* anchorView = anchor.get())
		{
			Point anchorOffset;
			anchorView->getWindowOffset(anchorOffset);
			Rect anchorArea = anchorView->getVisibleClientRect();
			origin = {saturateInt32(int64(origin.x) - anchorOffset.x - anchorArea.left),
			          saturateInt32(int64(origin.y) - anchorOffset.y - anchorArea.top)};
		}
		clip = view->getVisibleClientRect();
	}
	request.bounds = clip;
	request.origin = {double(origin.x), double(origin.y)};
	request.visible = {double(clip.left), double(clip.top), double(clip.getWidth()), double(clip.getHeight())};
}

Core::ReferencePtr<UOverlayWindow::OverlayRecordPort> UOverlayWindow::createRecordPort(UView* view)
{
	if(view)
	{
		const Geometry::Rect& frame = view->getPreciseFrameRect();
		if(std::abs(frame.origin.x) >= UOverlayWindowDetail::kOffsetLayerThreshold ||
		   std::abs(frame.origin.y) >= UOverlayWindowDetail::kOffsetLayerThreshold)
			impl->useOffsetLayer = true;
		impl->originView = view;
	}
	else
		impl->originView = nullptr;
	IPtr<Graphics::IDrawDevice> recording;
	if(IPtr<Graphics::IDrawingRecording> service = UOverlayWindowDetail::recordingService())
		recording = owned(service->createRecordingDevice(getWidth(), getHeight()));
	impl->pendingRecording = recording;
	auto port = Core::ReferencePtr<OverlayRecordPort>::adopt(new OverlayRecordPort(this, recording));
	impl->pendingRecording = nullptr;
	impl->originView = nullptr;
	return port;
}

void UOverlayWindow::addPicture(Graphics::IPicture* picture)
{
	if(!picture)
		return;
	impl->pictures.emplace_back(picture);
	Graphics::RectF bounds;
	picture->getBounds(bounds);
	if(bounds.width > 0 && bounds.height > 0 && !impl->drawingChildren)
		invalidRect(UOverlayWindowDetail::roundedOut(bounds));
}

UOverlayWindow::OverlayRecordPort::OverlayRecordPort(UOverlayWindow* overlayWindow, Graphics::IDrawDevice* device)
: GTK::PortDevice(device ? overlayWindow : nullptr), overlay(overlayWindow), recording(device)
{
}

UOverlayWindow::OverlayRecordPort::~OverlayRecordPort()
{
	if(!recording)
		return;
	// What the port still has to put back lands in the recording before it ends.
	undoTranslation();
	IPtr<Graphics::IDrawingRecording> service = UOverlayWindowDetail::recordingService();
	IPtr<Graphics::IPicture> picture = service ? owned(service->endRecording(recording)) : IPtr<Graphics::IPicture>();
	overlay->addPicture(picture);
}

} // namespace Quillmark
