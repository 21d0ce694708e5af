/*
 * Answers the toolkit's questions about monitors, colours, icons and cursors. Monitor answers are
 * read from the controller's table at each call, and scheme answers from the host's appearance,
 * whose switch is passed on to one listener. Icons are drawn on demand as coloured squares by the
 * graphics back end, so they are null without one. The services have a fixed reference count and
 * are handed out uncounted, while the cursors and bitmaps they create belong to the caller. A
 * screen capture first collects the pictures of the windows and then draws them into one bitmap.
 */
#include "platform/headless/HeadlessSystemServices.h"

#include "base/FAttributeValue.h"
#include "platform/headless/Controller.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/host/HostAppearance.h"
#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/flatcanvas/IFactory.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "ui/platform/CursorCreatorBase.h"
#include "ui/platform/IFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace Quillmark::UI::Platform::Headless {

namespace HeadlessSystemServicesDetail {

// Serves the objects whose `addRef` and `release` only return a constant, so the pointer goes out
// without counting. A refused query sets the result to null, and a null result pointer is reported
// before anything is written.
template <class I>
tresult answerStatic(I* face, const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == I::iid || iid == FUnknown::iid)
	{
		*object = face;
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

// A square bitmap of the graphics back end filled with the colour; null without a back end.
FUnknown* makeIconBitmap(uint32 argb)
{
	Graphics::IFactory* graphics = getFactory()->getGraphicsFactory();
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	if(!service)
		return nullptr;
	Graphics::IPlatformBitmap* bitmap = service->createBitmap(32, 32);
	if(!bitmap)
		return nullptr;
	// The device lives only inside this block, so drawing has ended when the bitmap is returned.
	// If no device can be made, the bitmap is returned undrawn.
	if(IPtr<Graphics::IDrawDevice> device = owned(graphics->createDrawDevice(bitmap)))
	{
		device->setFillColor(argb);
		// The rectangle is x, y, width, height: the fill covers pixels 2 to 29 and leaves a border
		// of two pixels on each side of the 32.
		device->drawRect({2, 2, 28, 28}, Graphics::kDrawFill);
	}
	return bitmap;
}

struct IconName
{
	const char8* name;
	uint32 argb;
};

// Each colour has 0xFF in its top byte, so the squares are fully opaque. `iconColor` searches the
// table in order and compares names exactly, including case.
constexpr IconName kIconNames[] = {
    {"kIconApplication", 0xFF3D84F7},     {"kIconDesktop", 0xFF6A9955},   {"kIconGenericOpenFolder", 0xFF71B1E6},
    {"kIconGenericClosedFolder", 0xFF5B9BD5}, {"kIconMyComputer", 0xFF808080}, {"kIconTrash", 0xFFA0A0A0},
    {"kIconFullTrash", 0xFF707070},
};

} // namespace HeadlessSystemServicesDetail

using namespace HeadlessSystemServicesDetail;

// ---------------------------------------------------------------------------------------------

tresult HeadlessMonitorInfo::queryInterface(const FUID& iid, void** object)
{
	return answerStatic<IMonitorInfo>(this, iid, object);
}

int32 HeadlessMonitorInfo::getMonitorCount()
{
	return int32(controller.getMonitors().size());
}

bool HeadlessMonitorInfo::getMonitorRect(int32 index, int32 areaKind, Geometry::Rect& rect)
{
	const auto& monitors = controller.getMonitors();
	if(index < 0 || size_t(index) >= monitors.size())
		return false;
	// Every non-zero kind gives the work area, not just 1.
	rect = areaKind != 0 ? monitors[size_t(index)].workArea : monitors[size_t(index)].frame;
	return true;
}

tresult HeadlessMonitorInfo::getMonitorAttributes(int32 index, IAttributeList* attributes)
{
	const auto& monitors = controller.getMonitors();
	if(!attributes || index < 0 || size_t(index) >= monitors.size())
		return ResultFalse;
	// A monitor without a name still answers `ResultOk`; the attribute is simply not set, so
	// callers must allow for its absence.
	if(const std::u16string* name = controller.getMonitorName(size_t(index)))
		attributes->setString("name", name->c_str());
	return ResultOk;
}

double HeadlessMonitorInfo::getRefreshRate(int32 index)
{
	return index >= 0 && index < getMonitorCount() ? 60.0 : 0.0;
}

bool HeadlessMonitorInfo::getDesktopRect(Geometry::Rect& rect)
{
	const auto& monitors = controller.getMonitors();
	if(monitors.empty())
		return false;
	// The union starts from a real frame rather than a default rectangle, so only monitors shape
	// it. Two frames 1920 wide at x 0 and 1920 give a desktop 3840 wide.
	rect = monitors.front().frame;
	for(const Monitor& monitor : monitors)
		rect = Geometry::unite(rect, monitor.frame);
	return true;
}

bool HeadlessMonitorInfo::getMainScreenAreas(Geometry::Rect& frame, Geometry::Rect& visible)
{
	const auto& monitors = controller.getMonitors();
	if(monitors.empty())
		return false;
	frame = monitors.front().frame;
	visible = monitors.front().workArea;
	return true;
}

FUnknown* HeadlessMonitorInfo::captureScreenRect(FUnknown*, const Geometry::Rect& rect)
{
	// Sides are rounded to whole pixels before the check: 0.4 becomes 0 and is refused, 0.5
	// becomes 1 and passes. The finite tests are needed because NaN would slip through every
	// comparison below.
	const double width = std::round(rect.size.width);
	const double height = std::round(rect.size.height);
	if(!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(width) ||
	   !std::isfinite(height) || width < 1 || height < 1 || width > 32767 || height > 32767)
		return nullptr;
	Graphics::IFactory* graphics = controller.getGraphics();
	Graphics::IHiDPIBitmapDrawing* service = graphics ? graphics->getBitmapService() : nullptr;
	if(!service)
		return nullptr;
	IPtr<Graphics::IPlatformBitmap> snapshot = owned(service->createBitmap(width, height));
	if(!snapshot)
		return nullptr;
	// Each window's picture is taken before the snapshot is drawn into: taking it may draw
	// pending areas of that window.
	// Held, as drawing a window may close another.
	std::vector<IPtr<HeadlessWindow>> windows;
	for(HeadlessWindow* window : controller.getWindows())
		windows.emplace_back(window);
	std::vector<std::pair<IPtr<Graphics::IPlatformBitmap>, HeadlessWindow*>> layers;
	// The list is walked from its end so that the layers are collected back to front. A window
	// destroyed while an earlier one was drawn is caught by the first test when its turn comes.
	for(auto it = windows.rbegin(); it != windows.rend(); ++it)
	{
		HeadlessWindow* window = it->get();
		// Overlays come with the window they lie on; minimized windows show nothing.
		if(window->isDestroyed() || !window->isVisible() || window->getParentWindow() ||
		   window->getKind() == kWindowKindOverlay || window->getWindowState() == 1)
			continue;
		if(IPtr<Graphics::IPlatformBitmap> picture = window->capture())
			layers.emplace_back(picture, window);
	}
	IPtr<Graphics::IDrawDevice> device = owned(graphics->createDrawDevice(snapshot));
	if(!device)
		return nullptr;
	// The layers hold plain window pointers; `windows` keeps these alive until the function
	// returns.
	for(const auto& [picture, window] : layers)
	{
		const Geometry::Rect& frame = window->getFrame();
		// Frames are moved into the snapshot's coordinates: a window at (300, 200) in a capture
		// starting at (100, 50) is drawn at (200, 150). Drawing to the frame's size in points also
		// brings a picture of a higher backing scale down to one pixel per point.
		device->drawBitmap(picture,
		                   {frame.origin.x - rect.origin.x, frame.origin.y - rect.origin.y, frame.size.width,
		                    frame.size.height},
		                   window->getOpacity());
	}
	// The device is let go before the snapshot is handed over; `detach` then passes the one
	// reference to the caller.
	device.reset();
	return snapshot.detach();
}

// ---------------------------------------------------------------------------------------------

HeadlessScheme::~HeadlessScheme() = default;

tresult HeadlessScheme::queryInterface(const FUID& iid, void** object)
{
	return answerStatic<IScheme>(this, iid, object);
}

tresult HeadlessScheme::setListener(ISchemeListener* newListener)
{
	listener = newListener;
	return ResultOk;
}

tresult HeadlessScheme::getNamedColor(const char8* name, uint32& argb)
{
	if(!name)
		return ResultInvalidArgument;
	// "Accent" is the toolkit's name for the host's accent colour. If the host has none the answer
	// is `ResultFalse`, which callers can tell from the invalid-argument answer for an unknown
	// name.
	if(std::strcmp(name, "Accent") == 0)
		return Host::appearanceNamedColor("controlAccentColor", argb) ? ResultOk : ResultFalse;
	return Host::appearanceNamedColor(name, argb) ? ResultOk : ResultInvalidArgument;
}

tresult HeadlessScheme::getAppearance(int32& appearance)
{
	appearance = Host::appearance();
	return ResultOk;
}

tresult HeadlessScheme::getSystemColor(int32 index, uint32& argb)
{
	return Host::appearanceColor(index, argb) ? ResultOk : ResultFalse;
}

tresult HeadlessScheme::getMetric(int32 metric, double& value)
{
	return Host::appearanceMetric(metric, value) ? ResultOk : ResultInvalidArgument;
}

bool HeadlessScheme::switchAppearance(int32 appearance)
{
	// A refused value changes nothing, so the listener is not told.
	if(!Host::setAppearance(appearance))
		return false;
	// The local reference keeps the listener alive through its own call, even if it replaces or
	// removes itself with `setListener` meanwhile.
	if(IPtr<ISchemeListener> told = listener)
		told->appearanceChanged();
	return true;
}

// ---------------------------------------------------------------------------------------------

tresult HeadlessIconFactory::queryInterface(const FUID& iid, void** object)
{
	return answerStatic<IIconFactory>(this, iid, object);
}

// Leaves `argb` as it was when the name is null or unknown, so the result must be checked unless
// the name is known to be in the table.
bool HeadlessIconFactory::iconColor(const char8* name, uint32& argb)
{
	if(!name)
		return false;
	// The application's alerts show the application's icon.
	if(std::strcmp(name, "kIconExclamation") == 0 || std::strcmp(name, "kIconAsterisk") == 0 ||
	   std::strcmp(name, "kIconQuestion") == 0)
		name = "kIconApplication";
	for(const IconName& entry : kIconNames)
		if(std::strcmp(entry.name, name) == 0)
		{
			argb = entry.argb;
			return true;
		}
	return false;
}

FUnknown* HeadlessIconFactory::createIcon(const char8* name)
{
	uint32 argb = 0;
	return iconColor(name, argb) ? makeIconBitmap(argb) : nullptr;
}

FUnknown* HeadlessIconFactory::createFileIcon(const char8* path)
{
	struct stat status = {};
	// `stat` follows symbolic links: a link to a folder gets the folder icon, and a link whose
	// target is gone counts as no existing path.
	if(!path || ::stat(path, &status) != 0)
		return nullptr;
	uint32 argb = 0;
	iconColor(S_ISDIR(status.st_mode) ? "kIconGenericClosedFolder" : "kIconDesktop", argb);
	// A folder takes its colour from the table; everything else that exists is drawn opaque white.
	return makeIconBitmap(S_ISDIR(status.st_mode) ? argb : 0xFFFFFFFF);
}

// ---------------------------------------------------------------------------------------------

HeadlessCursor::HeadlessCursor(int32 number, const char8* cursorName)
: standard(number), name(cursorName ? cursorName : "")
{
}

// The number -1 marks a custom cursor and lies outside the standard numbers; the name stays empty.
HeadlessCursor::HeadlessCursor(Geometry::IntSize cursorSize, Geometry::IntPoint cursorHotSpot, std::vector<double> bitmapScales)
: standard(-1), size(cursorSize), hotSpot(cursorHotSpot), scales(std::move(bitmapScales))
{
}

tresult HeadlessCursor::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// Cursors are really counted, so this goes through `answer` and not through `answerStatic`.
	if(iid == IMouseCursor::iid || iid == FUnknown::iid)
		return answer(static_cast<IMouseCursor*>(this), object);
	return refuse(object);
}

int32 HeadlessCursor::standardOf(const char8* cursorName)
{
	return standardCursorNumber(cursorName);
}

IMouseCursor* HeadlessCursorCreator::createCursor()
{
	// A creator that was given no bitmap makes no cursor, so callers must expect null.
	if(entries.empty())
		return nullptr;
	// Only the scales are carried over, in the order of the entries; the bitmaps themselves are
	// not kept by the cursor.
	std::vector<double> scales;
	for(const Entry& entry : entries)
		scales.push_back(entry.scale);
	return new HeadlessCursor(size, hotSpot, std::move(scales));
}

tresult HeadlessCursorFactory::queryInterface(const FUID& iid, void** object)
{
	return answerStatic<IMouseCursorFactory>(this, iid, object);
}

IMouseCursor* HeadlessCursorFactory::createCursor(const char8* name)
{
	// An unknown name gives the arrow's number, yet the cursor keeps the name it was asked for, so
	// the two can differ.
	return new HeadlessCursor(HeadlessCursor::standardOf(name), name);
}

IMouseCursorCreator* HeadlessCursorFactory::createCursorCreator(Geometry::IntSize size, Geometry::IntPoint hotSpot)
{
	return new HeadlessCursorCreator(size, hotSpot);
}

} // namespace Quillmark::UI::Platform::Headless
