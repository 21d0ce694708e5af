/*
 * Ties a window's platform window to a native parent that may change as the view moves between
 * hosts. Attaching finds the native parent, makes the platform window in it, copies the host's
 * scales and lists the window with the desktop; removing undoes the listing and drops both
 * platform window and handle. Drawing switches the parent-drawn flag on for the window's own pass
 * only.
 */
#include "gui/window/UChildWindow.h"

#include "base/Saturate.h"

#include "gui/app/UDesktop.h"
#include "gui/window/WindowPeer.h"
#include "ui/context/IWindowContext.h"
#include "ui/context/WindowContext.h"
#include "ui/platform/IWindow.h"

#include <algorithm>
#include <limits>

namespace Quillmark {

SW_DEFINE_CLASS(UChildWindow, UWindow)

namespace UChildWindowDetail {

// The view flags every embedded view sets: it hears when an ancestor is resized or moved, so
// that its platform view follows.
constexpr uint32 kEmbeddedViewFlags = UView::kWantsAncestorSize | UView::kWantsAncestorMove;

} // namespace UChildWindowDetail

// Stored size and parent handle keep their member defaults; the zero minimum and the int32 maximum
// let a host pick any size.
UChildWindow::UChildWindow() : UWindow()
{
	setCanBecomeMain(true);
	setCanBecomeKey(true);
	initMinimumSize({0, 0});
	setSizeConstraints(Rect(0, 0, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::max()));
	setFlag(UChildWindowDetail::kEmbeddedViewFlags, true);
	setParentDrawn(false);
}

UChildWindow::UChildWindow(void* parentHandle, const Rect& rect, uint32 style, const char16* title)
: UWindow(rect, style, title), parentHandle(parentHandle), storedWidth(rect.getWidth()), storedHeight(rect.getHeight())
{
	setCanBecomeMain(true);
	setCanBecomeKey(true);
	setFlag(UChildWindowDetail::kEmbeddedViewFlags, true);
	setParentDrawn(false);
}

CmObject* UChildWindow::clone() const
{
	// The copy is a window of its own: no platform window, not open, attached or listed.
	auto* copy = new UChildWindow(parentHandle, getFrameRect(), getStyle(), getTitle().text16());
	copy->setName(getName().text16());
	static_cast<FStrIDAttributeList&>(*copy) = static_cast<const FStrIDAttributeList&>(*this);
	constexpr uint32 kWindowState = kOpen | kAttached | kRegisteredWithWindow;
	// Clearing first matters: the constructor has set flags of its own, and one that the source
	// has off must end up off in the copy.
	copy->setFlag(~kWindowState, false);
	copy->setFlag(getFlags() & ~kWindowState, true);
	copy->storedWidth = storedWidth;
	copy->storedHeight = storedHeight;
	return copy;
}

void UChildWindow::realizeEmbedded(uint8 openFlag)
{
	// Without a native parent the platform window would show as a window of its own.
	if(!getPlatformWindow() && parentHandle)
	{
		IPtr<UI::Platform::IWindow> made = owned(UI::Platform::createWindow(this, parentHandle, nullptr, openFlag));
		setPlatformWindow(made);
	}
	followHostScales();
}

// Changes nothing without a host. The second scale needs a context on both sides, while the render
// scale is taken over even when either context is absent.
void UChildWindow::followHostScales()
{
	UView* parentView = getParent();
	UWindow* host = parentView ? parentView->getWindow() : nullptr;
	if(!host || host == this)
		return;
	UI::View* hostRoot = host->getUIView();
	UI::View* ownRoot = getUIView();
	if(hostRoot && ownRoot)
	{
		UI::IWindowContext* hostContext = UI::getWindowContext(*hostRoot);
		UI::IWindowContext* ownContext = UI::getWindowContext(*ownRoot);
		if(hostContext && ownContext)
			ownContext->setSecondScale(hostContext->getSecondScale());
	}
	setRenderScaleFactor(host->getRenderScaleFactor());
}

bool UChildWindow::open()
{
	// With no native parent there is nothing to embed in, so UWindow's opening is bypassed.
	if(!parentHandle)
		return UView::open();
	IPtr<UChildWindow> keep(this);
	realizeEmbedded(1);
	return UWindow::open();
}

bool UChildWindow::attached(UView* parentView)
{
	IPtr<UChildWindow> keep(this);
	// Must come before realizeEmbedded, which makes no platform window without a handle. A handle
	// given beforehand is kept.
	if(parentView && !parentHandle)
		if(UWindow* host = parentView->getWindow(); host && host != this)
			parentHandle = host->getNativeWindow();
	realizeEmbedded(0);
	if(parentView)
		if(UDesktop* desktop = UDesktop::getInstance(); desktop && !desktop->containsWindow(this))
			desktop->windowAdded(this);
	return UWindow::attached(parentView);
}

bool UChildWindow::removed(UView* parentView)
{
	IPtr<UChildWindow> keep(this);
	if(parentView)
		if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop->containsWindow(this))
			desktop->windowRemoved(this);
	setPlatformWindow(nullptr);
	// Forgetting the handle makes the next attach take the native window of its new host instead
	// of this one.
	parentHandle = nullptr;
	return UWindow::removed(parentView);
}

void UChildWindow::willDraw(const std::vector<Geometry::Rect>& rects)
{
	UWindow::willDraw(rects);
	// If the flag is on already, as during rendering into a bitmap, this pass does not own it and
	// didDraw must leave it on.
	drawingOwnPass = !isParentDrawn();
	if(drawingOwnPass)
		setParentDrawn(true);
}

void UChildWindow::didDraw()
{
	if(drawingOwnPass)
		setParentDrawn(false);
	drawingOwnPass = false;
	UWindow::didDraw();
}

bool UChildWindow::setStoredSize(int32 width, int32 height)
{
	// The comparison is with the stored size, not the frame, so a frame resized by other means is
	// not put back by repeating the same size.
	if(width == storedWidth && height == storedHeight)
		return true;
	const Rect& frame = getFrameRect();
	// A frame at left 10 with width 300 gets right 310; the sum is made in 64 bits and clamped, so
	// a huge width cannot wrap round.
	setRect(Rect(frame.left, frame.top, saturateInt32(int64(frame.left) + width),
	             saturateInt32(int64(frame.top) + height)),
	        true);
	storedWidth = width;
	storedHeight = height;
	return true;
}

} // namespace Quillmark
