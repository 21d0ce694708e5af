/*
 * Keeps a list of GObjects with the ids of signal handlers connected on them, and takes both down
 * in one sweep. connectLiveHandler enters the object and its handler while tracking is on; a weak
 * reference takes the entry out again when GObject disposes the object. releaseLiveObjects empties
 * the list, disconnects the handlers and then destroys the widgets.
 */
#include "platform/gtk3/Gtk3LiveObjects.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3LiveObjectsDetail {

struct LiveObject
{
	// Borrowed: the entry rests on a weak reference and does not keep the object alive.
	GObject* object = nullptr;
	std::vector<unsigned long> handlers;
};

bool tracking = false;

std::vector<LiveObject>& liveObjects()
{
	static std::vector<LiveObject> objects;
	return objects;
}

LiveObject* findLive(GObject* object)
{
	auto& objects = liveObjects();
	auto found = std::find_if(objects.begin(), objects.end(), [object](const LiveObject& entry) { return entry.object == object; });
	return found == objects.end() ? nullptr : &*found;
}

void forgetFinalized(gpointer, GObject* finalized)
{
	auto& objects = liveObjects();
	objects.erase(std::remove_if(objects.begin(), objects.end(),
	                             [finalized](const LiveObject& entry) { return entry.object == finalized; }),
	              objects.end());
}

} // namespace Gtk3LiveObjectsDetail

using namespace Gtk3LiveObjectsDetail;

void setLiveObjectTracking(bool on)
{
	tracking = on;
}

bool isLiveObjectTracking()
{
	return tracking;
}

void registerLiveObject(GObject* object)
{
	if(!tracking || !object || findLive(object))
		return;
	g_object_weak_ref(object, &forgetFinalized, nullptr);
	liveObjects().push_back({object, {}});
}

void unregisterLiveObject(GObject* object)
{
	if(!object || !findLive(object))
		return;
	// The notification goes first; left in place, it would still run for an object no longer
	// listed.
	g_object_weak_unref(object, &forgetFinalized, nullptr);
	forgetFinalized(nullptr, object);
}

unsigned long connectLiveHandler(GObject* object, const char* signal, void (*callback)(), void* data, bool after)
{
	if(!object || !signal || !callback)
		return 0;
	const unsigned long handler =
	    g_signal_connect_data(object, signal, G_CALLBACK(callback), data, nullptr, after ? G_CONNECT_AFTER : GConnectFlags(0));
	if(tracking && handler)
	{
		// Does nothing for an object already listed, so a second handler joins the same entry.
		registerLiveObject(object);
		if(LiveObject* entry = findLive(object))
			entry->handlers.push_back(handler);
	}
	return handler;
}

size_t getLiveObjectCount()
{
	return liveObjects().size();
}

void releaseLiveObjects()
{
	tracking = false;
	// Taken out first: destroying a widget may finalize others of the list.
	std::vector<LiveObject> objects;
	objects.swap(liveObjects());
	for(LiveObject& entry : objects)
	{
		g_object_weak_unref(entry.object, &forgetFinalized, nullptr);
		// The weak reference is gone, so a strong one keeps the object valid until the second loop
		// reaches it, even when destroying an earlier widget drops its last other reference.
		g_object_ref(entry.object);
		for(unsigned long handler : entry.handlers)
			if(g_signal_handler_is_connected(entry.object, handler))
				g_signal_handler_disconnect(entry.object, handler);
	}
	for(LiveObject& entry : objects)
	{
		if(GTK_IS_WIDGET(entry.object))
			gtk_widget_destroy(GTK_WIDGET(entry.object));
		g_object_unref(entry.object);
	}
}

} // namespace Quillmark::UI::Platform::Gtk3
