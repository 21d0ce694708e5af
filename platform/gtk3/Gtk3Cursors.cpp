/*
 * Turns cursor names and scaled bitmaps into GdkCursor objects wrapped for the toolkit. The
 * factory maps a name to a number and then to a GDK name; the creator picks one of its collected
 * entries by scale. Both return null without a display, and both pass the new cursor's reference
 * to the wrapper, which gives it up in its destructor.
 */
#include "platform/gtk3/Gtk3Cursors.h"

#include "platform/gtk3/Gtk3Bitmaps.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

Gtk3Cursor::~Gtk3Cursor()
{
	if(cursor)
		g_object_unref(cursor);
}

tresult Gtk3Cursor::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IMouseCursor::iid || iid == FUnknown::iid)
		return answer(static_cast<IMouseCursor*>(this), object);
	if(iid == IGtk3Cursor::iid)
		return answer(static_cast<IGtk3Cursor*>(this), object);
	return refuse(object);
}

IMouseCursor* Gtk3CursorCreator::createCursor()
{
	GdkDisplay* display = gdk_display_get_default();
	if(entries.empty() || !display)
		return nullptr;
	// The display's scale, as the primary monitor has it.
	double wanted = 1.0;
	// GDK may know no primary monitor; the wanted scale then stays 1.
	if(GdkMonitor* monitor = gdk_display_get_primary_monitor(display))
		wanted = gdk_monitor_get_scale_factor(monitor);
	const Entry* best = &entries.front();
	// Only a strictly nearer scale replaces the best one, so a tie keeps the earlier entry: with 1
	// and 3 for a wanted 2, whichever was added first wins.
	for(const Entry& entry : entries)
		if(std::fabs(entry.scale - wanted) < std::fabs(best->scale - wanted))
			best = &entry;
	cairo_surface_t* surface = surfaceFromBitmap(best->bitmap);
	if(!surface)
		return nullptr;
	// The device scale makes the extra pixels detail, not size: 64 pixels at scale 2 give a cursor
	// 32 units wide.
	cairo_surface_set_device_scale(surface, best->scale, best->scale);
	GdkCursor* cursor = gdk_cursor_new_from_surface(display, surface, hotSpot.x, hotSpot.y);
	cairo_surface_destroy(surface);
	return cursor ? new Gtk3Cursor(cursor) : nullptr;
}

tresult Gtk3MouseCursorFactory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IMouseCursorFactory::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IMouseCursorFactory*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

const char8* Gtk3MouseCursorFactory::gdkCursorName(int32 number)
{
	switch(number)
	{
	case 1:
	case 7:
	case 8: return "crosshair";
	case 4: return "text";
	case 5: return "ew-resize";
	case 6: return "ns-resize";
	case 11: return "copy";
	case 12: return "pointer";
	case 13: return "grab";
	default: return "default";
	}
}

IMouseCursor* Gtk3MouseCursorFactory::createCursor(const char8* name)
{
	GdkDisplay* display = gdk_display_get_default();
	if(!display)
		return nullptr;
	GdkCursor* cursor = gdk_cursor_new_from_name(display, gdkCursorName(standardCursorNumber(name)));
	// The cursor theme may lack the name; the plain arrow then stands in.
	if(!cursor)
		cursor = gdk_cursor_new_for_display(display, GDK_LEFT_PTR);
	return cursor ? new Gtk3Cursor(cursor) : nullptr;
}

IMouseCursorCreator* Gtk3MouseCursorFactory::createCursorCreator(Geometry::IntSize size, Geometry::IntPoint hotSpot)
{
	return new Gtk3CursorCreator(size, hotSpot);
}

} // namespace Quillmark::UI::Platform::Gtk3
