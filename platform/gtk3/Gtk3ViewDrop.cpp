/*
 * Takes drags that hover over or land on the view and turns them into enter, move, leave and drop
 * records for the window's peer, answering GDK with the action the peer chose. One visit object
 * holds the state of the current drag: the first motion creates it and asks for the data, the
 * data's arrival sends enter, and later motions send moves. A leave is put off by a timer, which a
 * further motion or the drop cancels. The visit ends through that timer, a drop, or a motion from
 * a different drag context.
 */
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3TransferData.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/host/RunLoop.h"
#include "ui/platform/IDataSource.h"

#include <gtk/gtk.h>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ViewDropDetail {

Gtk3View::DropReader dropReader = nullptr;

// A drop reads one target, the first of these that the source offers: our own objects first
// (the private target of this process), then files, pictures, rich and plain text.
const char* const* dropTargets()
{
	// Slot 0 is filled on each call, and the last null ends the list for callers that walk it. The
	// order is the preference: a source offering both text/uri-list and UTF8_STRING is read as
	// files.
	static const char* targets[] = {nullptr, kTargetUriList, kTargetPng, kTargetRtf, kTargetUtf8String, nullptr};
	targets[0] = privateTargetName();
	return targets;
}

int32 currentModifiers()
{
	Gtk3Factory* factory = Gtk3Factory::get();
	return factory ? int32(factory->getGtk3EventHandler().getModifiers()) : 0;
}

} // namespace Gtk3ViewDropDetail

using namespace Gtk3ViewDropDetail;

// One drag over the view, from its first motion to its leave or drop.
Gtk3View::DropVisit::~DropVisit()
{
	// A timer left running would later end whatever visit the view has by then.
	if(leaveTimer)
		Host::RunLoop::main().removeTimer(leaveTimer);
	if(context)
		g_object_unref(context);
}

void Gtk3View::setDropReader(DropReader reader)
{
	dropReader = reader;
}

const char* const* Gtk3View::getDropTargetNames()
{
	return dropTargets();
}

// The result is a single action or none: 1 gives move, 2 gives copy, and 0, 3 or anything else
// gives 0, which GDK shows as a refusal.
int32 Gtk3View::dropActionForEffect(int32 effect, bool)
{
	// GDK has no delete action: only moves and copies are answered, on enter as on over.
	switch(effect)
	{
	case 1: return GDK_ACTION_MOVE;
	case 2: return GDK_ACTION_COPY;
	default: return 0;
	}
}

void Gtk3View::setUpDropTarget()
{
	connectDropSite(widget);
}

void Gtk3View::addDropProxy(GtkWidget* over)
{
	// Only one proxy is taken at a time. The weak pointer nulls the field when that widget is
	// destroyed, so another can be added afterwards.
	if(!over || dropProxy || torn)
		return;
	dropProxy = over;
	g_object_add_weak_pointer(G_OBJECT(dropProxy), reinterpret_cast<gpointer*>(&dropProxy));
	connectDropSite(over);
}

void Gtk3View::connectDropSite(GtkWidget* site)
{
	std::vector<GtkTargetEntry> entries;
	for(const char* const* name = dropTargets(); *name; name++)
		entries.push_back({const_cast<gchar*>(*name), 0, guint(entries.size())});
	// With no default behaviour GTK neither answers motions nor finishes drops itself, so the
	// handlers below must call gdk_drag_status and gtk_drag_finish on their own.
	gtk_drag_dest_set(site, GtkDestDefaults(0), entries.data(), gint(entries.size()),
	                  GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
	// The data is asked for, and arrives, on the view itself.
	GObject* object = G_OBJECT(site);
	connectLiveHandler(object, "drag-motion", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
	                                                       gpointer self) -> gboolean {
		                 return static_cast<Gtk3View*>(self)->dragMotion(context, x, y, time);
	                 }),
	                 this);
	connectLiveHandler(object, "drag-leave", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, guint, gpointer self) {
		                 static_cast<Gtk3View*>(self)->dragLeave(context);
	                 }),
	                 this);
	connectLiveHandler(object, "drag-drop", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gint x, gint y,
	                                                     guint time, gpointer self) -> gboolean {
		                 return static_cast<Gtk3View*>(self)->dragDrop(context, x, y, time);
	                 }),
	                 this);
	if(site != widget)
		return;
	connectLiveHandler(object, "drag-data-received",
	                 G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint,
	                                guint time, gpointer self) {
		                 static_cast<Gtk3View*>(self)->dragDataReceived(context, x, y, data, time);
	                 }),
	                 this);
}

bool Gtk3View::dropRefused() const
{
	// Nothing is dropped behind a modal window.
	Gtk3Window* modal = Gtk3Window::frontModalWindow();
	// A view in the front modal window itself still takes drops.
	return torn || !peerOrNull() || (modal && modal != static_cast<Gtk3BaseWindow*>(&window));
}

int32 Gtk3View::sendDrag(int32 kind, double x, double y, IDataSource* data, bool& accepted)
{
	accepted = false;
	IWindowPeer* peer = peerOrNull();
	if(!peer)
		return 0;
	DragEventRecord record;
	record.kind = kind;
	record.data = data;
	record.x = x;
	record.y = y;
	record.value = currentModifiers();
	int32 effect = 0;
	// The peer may close the window while it handles the record, so references to both are held
	// across the call.
	IPtr<Gtk3BaseWindow> keep(&window);
	accepted = IPtr<IWindowPeer>(peer)->onDragEvent(record, effect) == ResultOk;
	return accepted ? effect : 0;
}

bool Gtk3View::dragMotion(GdkDragContext* context, int x, int y, uint32 time)
{
	if(dropRefused())
	{
		gdk_drag_status(context, GdkDragAction(0), time);
		return true;
	}
	// A new context means another drag has begun, so the old visit gets its leave before the new
	// one starts.
	if(drop && drop->context != context)
		endDropVisit();
	if(!drop)
	{
		drop = std::make_unique<DropVisit>();
		drop->context = GDK_DRAG_CONTEXT(g_object_ref(context));
	}
	if(drop->leaveTimer)
	{
		// GTK leaves and comes back between motions of one drag.
		Host::RunLoop::main().removeTimer(drop->leaveTimer);
		drop->leaveTimer = 0;
	}
	drop->x = x;
	drop->y = y;
	drop->time = time;
	if(!drop->entered)
	{
		// The data comes first, so that the enter message carries it.
		GdkAtom target = gtk_drag_dest_find_target(widget, context, nullptr);
		// The data is requested once per visit. Until it arrives, further motions are answered
		// with no action and the peer hears nothing.
		if(target != GDK_NONE && !drop->requested)
		{
			drop->requested = true;
			gtk_drag_get_data(widget, context, target, time);
			gdk_drag_status(context, GdkDragAction(0), time);
			return true;
		}
		// With no target in common there is nothing to wait for, so enter goes out at once without
		// data.
		if(target == GDK_NONE)
			dragDataReceived(context, x, y, nullptr, time);
		else
			gdk_drag_status(context, GdkDragAction(0), time);
		return true;
	}
	bool accepted = false;
	const int32 effect = sendDrag(DragEventRecord::kMove, x, y, nullptr, accepted);
	gdk_drag_status(context, GdkDragAction(accepted ? dropActionForEffect(effect, false) : 0), time);
	return true;
}

void Gtk3View::dragDataReceived(GdkDragContext* context, int x, int y, GtkSelectionData* data, uint32 time)
{
	// Data that arrives after the visit ended, for another drag, or a second time is ignored.
	if(!drop || drop->context != context || drop->entered)
		return;
	drop->entered = true;
	IPtr<IDataSource> package;
	if(data && dropReader)
		package = owned(dropReader(data));
	bool accepted = false;
	const int32 effect = sendDrag(DragEventRecord::kEnter, x, y, package, accepted);
	// The peer's code ran in between and may have ended the visit, so the status is sent only if
	// this drag is still current.
	if(drop && drop->context == context)
		gdk_drag_status(context, GdkDragAction(accepted ? dropActionForEffect(effect, true) : 0), time);
}

void Gtk3View::dragLeave(GdkDragContext* context)
{
	if(!drop || drop->context != context || drop->leaveTimer)
		return;
	// GTK leaves before every drop as well: only a leave that no drop follows is one.
	drop->leaveTimer = Host::RunLoop::main().addTimer(std::chrono::milliseconds(0), std::chrono::milliseconds(0), [this] {
		// Cleared first, so that destroying the visit does not remove the timer that is just
		// firing.
		if(drop)
			drop->leaveTimer = 0;
		endDropVisit();
	});
}

void Gtk3View::sendLeave()
{
	if(!drop || !drop->entered)
		return;
	drop->entered = false;
	bool accepted = false;
	// The leave signal carries no position, so the last motion's is sent.
	sendDrag(0, drop->x, drop->y, nullptr, accepted);
}

void Gtk3View::endDropVisit()
{
	if(!drop)
		return;
	if(!torn)
		sendLeave();
	drop.reset();
}

bool Gtk3View::dragDrop(GdkDragContext* context, int x, int y, uint32 time)
{
	if(dropRefused() || !drop || drop->context != context)
	{
		gtk_drag_finish(context, false, false, time);
		drop.reset();
		return true;
	}
	if(drop->leaveTimer)
	{
		Host::RunLoop::main().removeTimer(drop->leaveTimer);
		drop->leaveTimer = 0;
	}
	bool accepted = false;
	// A drop before the data arrived never entered the peer, so it is not delivered and finishes
	// as failed.
	const int32 effect = drop->entered ? sendDrag(DragEventRecord::kDrop, x, y, nullptr, accepted) : 0;
	// The drop ended the visit: no leave follows.
	drop.reset();
	// The last flag tells the source to delete its data, so it is set only for an accepted move:
	// effect 1 gives true and true, effect 2 gives true and false.
	gtk_drag_finish(context, accepted, accepted && effect == 1, time);
	return true;
}

} // namespace Quillmark::UI::Platform::Gtk3
