/*
 * Supplies the window for a root view's full-screen state and keeps it tied to one monitor. A
 * static initializer registers makeForRootView with the base view, which can then create the
 * window without naming this class. Moving only records a monitor index; the window takes up that
 * monitor when shouldActivateOnShow runs.
 */
#include "gui/views/UFullScreenWindow.h"

#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/dialogs/UMonitors.h"
#include "gui/menus/UKeyCode.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark {

namespace UFullScreenWindowDetail {

Rect desktopBounds()
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop ? desktop->getBounds() : Rect();
}

// The first monitor whose whole rectangle holds the point (right and bottom excluded).
int32 monitorAt(int64 x, int64 y)
{
	UI::IMonitors* monitors = UMonitors::instance();
	if(!monitors)
		return -1;
	const int32 count = monitors->getCount();
	for(int32 index = 0; index < count; index++)
	{
		Rect rect;
		// A result of 0 means the rectangle was delivered; a monitor that fails is skipped. With
		// two monitors 1920 wide side by side, x = 1920 belongs to the second.
		if(monitors->getMonitorRect(index, false, rect) == 0 && x >= rect.left && x < rect.right && y >= rect.top &&
		   y < rect.bottom)
			return index;
	}
	return -1;
}

const bool gMakerInstalled = (UBaseView::setFullScreenMaker(&UFullScreenWindow::makeForRootView), true);

} // namespace UFullScreenWindowDetail

UFullScreenWindow::UFullScreenWindow(uint32 style, int32 monitorIndex)
: UWindow(UFullScreenWindowDetail::desktopBounds(), style & ~kDroppedStyles, u"FullScreen")
{
	setCanBecomeMain(true);
	setCanBecomeKey(true);
	// The qualified call makes plain that no override runs during construction. Any negative index
	// becomes 0 here.
	UFullScreenWindow::moveToMonitor(monitorIndex <= 0 ? 0 : monitorIndex);
}

IPtr<UWindow> UFullScreenWindow::makeForRootView(const Rect& rect, int32 style, const char16*, int32 monitor)
{
	// The centre is summed in 64 bits so that large edges cannot overflow. A centre on no monitor
	// gives -1, which the constructor turns into 0.
	if(monitor < 0)
		monitor = UFullScreenWindowDetail::monitorAt((int64(rect.left) + rect.right) / 2, (int64(rect.top) + rect.bottom) / 2);
	IPtr<UFullScreenWindow> window = owned(new UFullScreenWindow(uint32(style), monitor));
	Rect area;
	if(UI::IMonitors* monitors = UMonitors::instance(); monitors && monitors->getMonitorRect(window->getMonitor(), false, area) == 0)
	{
		window->setFrameOrigin(Point(area.left, area.top));
		window->setSize(Point(area.getWidth(), area.getHeight()));
	}
	// The returned pointer takes its own reference before the local one lets go.
	return IPtr<UWindow>(window.get());
}

bool UFullScreenWindow::onKeyDown(const UKeyCode& key)
{
	if(hasStyle(kEscapeStyles) && key.virtualKey == UKeyCode::kEscape)
	{
		// The close is deferred because the window is still handling this key.
		closeDeferred();
		return true;
	}
	return UWindow::onKeyDown(key);
}

bool UFullScreenWindow::moveToMonitor(int32 index)
{
	// A negative index is stored too; placeOnMonitor later falls back to the first monitor.
	monitor = index;
	return index >= 0;
}

void UFullScreenWindow::setPosition(const Point& where)
{
	UWindow::setPosition(where);
	moveToMonitor(UFullScreenWindowDetail::monitorAt(where.x, where.y));
}

void UFullScreenWindow::placeOnMonitor()
{
	if(monitor < 0)
		monitor = 0;
	if(UI::Platform::IWindow* platform = getPlatformWindow())
	{
		void* face = nullptr;
		if(platform->queryInterface(UI::Platform::IWindowFullScreen::iid, &face) == ResultOk && face)
		{
			// The query handed over a reference, which owned takes charge of releasing.
			IPtr<UI::Platform::IWindowFullScreen> fullScreen = owned(static_cast<UI::Platform::IWindowFullScreen*>(face));
			// If the platform accepts, the size constraints and rectangle stay untouched.
			if(fullScreen->requestFullScreen(monitor))
				return;
		}
	}
	UI::IMonitors* monitors = UMonitors::instance();
	Rect area;
	if(!monitors || monitors->getMonitorRect(monitor, false, area) != 0)
		return;
	const int32 width = area.getWidth(), height = area.getHeight();
	// The user cannot resize a window that covers its monitor.
	setSizeConstraints(Rect(width, height, width, height));
	// Set after the constraints, so limits left from a previous monitor do not apply to the new
	// size.
	setRect(area, true);
}

bool UFullScreenWindow::shouldActivateOnShow()
{
	// Runs before the base class answers, so a monitor chosen since the last show takes effect
	// now.
	placeOnMonitor();
	return UWindow::shouldActivateOnShow();
}

} // namespace Quillmark
