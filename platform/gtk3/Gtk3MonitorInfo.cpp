/*
 * Answers the toolkit's questions about the screens from GDK's current state, keeping no list of
 * its own. An index goes through monitorAt, which puts the primary monitor first; the frame, rate
 * and model queries build on it, and the desktop union and main screen areas build on the frame
 * query in turn. An index is therefore good only for the monitor set at the time of the call.
 * Screen capture stands apart: it reads the X11 root window by coordinates and needs no monitor.
 */
#include "platform/gtk3/Gtk3MonitorInfo.h"

#include "base/FAttributeValue.h"
#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3Display.h"
#include "ui/platform/IFactory.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3MonitorInfoDetail {

Geometry::Rect toRect(const GdkRectangle& area)
{
	return {{double(area.x), double(area.y)}, {double(area.width), double(area.height)}};
}

// Goes by the area, so one zero side is enough: 1920 by 0 counts as empty.
bool isEmpty(const Geometry::Rect& rect)
{
	return std::fabs(rect.size.width * rect.size.height) <= 2.220446049250313e-16;
}

} // namespace Gtk3MonitorInfoDetail

using namespace Gtk3MonitorInfoDetail;

tresult Gtk3MonitorInfo::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IMonitorInfo::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IMonitorInfo*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

GdkMonitor* Gtk3MonitorInfo::monitorAt(int32 index)
{
	GdkDisplay* display = gdk_display_get_default();
	if(!display || index < 0)
		return nullptr;
	const int count = gdk_display_get_n_monitors(display);
	if(index >= count)
		return nullptr;
	GdkMonitor* primary = gdk_display_get_primary_monitor(display);
	// Without a primary monitor GDK's own order is used unchanged, and index 0 is simply its first
	// monitor.
	if(!primary)
		return gdk_display_get_monitor(display, index);
	if(index == 0)
		return primary;
	// The others keep GDK's order, without the primary one.
	int32 seen = 0;
	for(int i = 0; i < count; i++)
	{
		GdkMonitor* monitor = gdk_display_get_monitor(display, i);
		if(monitor == primary)
			continue;
		// Counts only the non-primary monitors. With GDK's order A, B, C and B primary, index 0
		// gives B, 1 gives A and 2 gives C.
		if(++seen == index)
			return monitor;
	}
	return nullptr;
}

int32 Gtk3MonitorInfo::getMonitorCount()
{
	GdkDisplay* display = gdk_display_get_default();
	return display ? gdk_display_get_n_monitors(display) : 0;
}

bool Gtk3MonitorInfo::getMonitorRect(int32 index, int32 areaKind, Geometry::Rect& rect)
{
	GdkMonitor* monitor = monitorAt(index);
	if(!monitor)
		return false;
	GdkRectangle area{};
	if(areaKind != 0)
		gdk_monitor_get_workarea(monitor, &area);
	else
		gdk_monitor_get_geometry(monitor, &area);
	rect = toRect(area);
	return true;
}

double Gtk3MonitorInfo::getRefreshRate(int32 index)
{
	GdkMonitor* monitor = monitorAt(index);
	if(!monitor)
		return 0;
	const int milliHertz = gdk_monitor_get_refresh_rate(monitor);
	// GDK reports thousandths of a hertz, so 59940 becomes 59.94.
	return milliHertz > 0 ? milliHertz / 1000.0 : -1.0;
}

tresult Gtk3MonitorInfo::getMonitorAttributes(int32 index, IAttributeList* attributes)
{
	GdkMonitor* monitor = monitorAt(index);
	const char* model = monitor ? gdk_monitor_get_model(monitor) : nullptr;
	if(!attributes || !model || !*model)
		return ResultFalse;
	glong length = 0;
	gunichar2* name = g_utf8_to_utf16(model, -1, nullptr, &length, nullptr);
	if(!name)
		return ResultFalse;
	// The length counts UTF-16 units without the terminator. The copy lets GLib's buffer be freed
	// right away.
	const std::u16string text(reinterpret_cast<const char16_t*>(name), size_t(length));
	g_free(name);
	attributes->setString("name", text.c_str());
	return ResultOk;
}

bool Gtk3MonitorInfo::getDesktopRect(Geometry::Rect& rect)
{
	const int32 count = getMonitorCount();
	for(int32 index = 0; index < count; index++)
	{
		Geometry::Rect frame;
		if(!getMonitorRect(index, 0, frame) || isEmpty(frame))
			continue;
		// The caller's rectangle is input as well as output. An empty one is replaced, not united,
		// so its origin cannot stretch the result: frames of 1920x1080 at 0,0 and 1280x1024 at
		// 1920,0 give 3200x1080.
		rect = isEmpty(rect) ? frame : Geometry::unite(rect, frame);
	}
	return true;
}

bool Gtk3MonitorInfo::getMainScreenAreas(Geometry::Rect& frame, Geometry::Rect& visible)
{
	Geometry::Rect full;
	Geometry::Rect work;
	if(!getMonitorRect(0, 0, full) || !getMonitorRect(0, 1, work))
		return false;
	// Written only after both queries succeeded, so a failure leaves both outputs as they were.
	frame = full;
	visible = work;
	return true;
}

FUnknown* Gtk3MonitorInfo::captureScreenRect(FUnknown*, const Geometry::Rect& rect)
{
	if(!isX11())
		return nullptr;
	const double width = std::round(rect.size.width);
	const double height = std::round(rect.size.height);
	// These limits must come before the casts below, since converting a NaN or an out-of-range
	// double to int is undefined. Sizes are rounded first: a width of 0.4 becomes 0 and is
	// refused.
	if(!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(width) ||
	   !std::isfinite(height) || width < 1 || height < 1 || width > 32767 || height > 32767 ||
	   std::fabs(rect.origin.x) > 1e6 || std::fabs(rect.origin.y) > 1e6)
		return nullptr;
	GdkWindow* root = gdk_get_default_root_window();
	GdkPixbuf* pixels = root ? gdk_pixbuf_get_from_window(root, int(std::round(rect.origin.x)), int(std::round(rect.origin.y)),
	                                                     int(width), int(height))
	                         : nullptr;
	if(!pixels)
		return nullptr;
	Graphics::IPlatformBitmap* bitmap = bitmapFromPixbuf(getFactory()->getGraphicsFactory(), pixels);
	g_object_unref(pixels);
	return bitmap;
}

} // namespace Quillmark::UI::Platform::Gtk3
