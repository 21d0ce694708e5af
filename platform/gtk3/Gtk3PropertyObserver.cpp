/*
 * Keeps one record per watched property, backed by a notify handler and a weak reference on the
 * object. addObserve() sets up both, and forget() drops the record and undoes them while the
 * object lives. If the object dies first, objectGone() only drops the record.
 */
#include "platform/gtk3/Gtk3PropertyObserver.h"

#include <glib-object.h>

namespace Quillmark::UI::Platform::Gtk3 {

Gtk3PropertyObserver::~Gtk3PropertyObserver()
{
	removeAll();
}

void Gtk3PropertyObserver::addObserve(GObject* object, const std::string& property)
{
	// An unknown property is turned away here, because GLib would accept the connection and the
	// handler would simply never fire.
	if(!object || property.empty() || !g_object_class_find_property(G_OBJECT_GET_CLASS(object), property.c_str()))
		return;
	const std::string signal = "notify::" + property;
	const unsigned long handler = g_signal_connect(object, signal.c_str(), G_CALLBACK(notified), this);
	// One weak reference per record: each record lets go of its own.
	g_object_weak_ref(object, reinterpret_cast<GWeakNotify>(objectGone), this);
	observed.push_back({object, property, handler});
}

void Gtk3PropertyObserver::removeObserve(GObject* object, const std::string& property)
{
	for(size_t index = 0; index < observed.size(); index++)
		if(observed[index].object == object && observed[index].property == property)
		{
			forget(index, true);
			return;
		}
}

void Gtk3PropertyObserver::removeAll()
{
	while(!observed.empty())
		forget(0, true);
}

void Gtk3PropertyObserver::forget(size_t index, bool disconnect)
{
	// A copy, because erasing destroys the element whose handler id is still needed below.
	const Observed record = observed[index];
	observed.erase(observed.begin() + long(index));
	if(!disconnect)
		return;
	g_signal_handler_disconnect(record.object, record.handler);
	g_object_weak_unref(record.object, reinterpret_cast<GWeakNotify>(objectGone), this);
}

void Gtk3PropertyObserver::notified(GObject* object, void* specification, void* self)
{
	auto* observer = static_cast<Gtk3PropertyObserver*>(self);
	const auto* spec = static_cast<GParamSpec*>(specification);
	if(observer->callback && spec)
	{
		// Called through a copy, so a callback that replaces itself with setCallback() does not
		// destroy the function being run.
		Callback call = observer->callback;
		call(g_param_spec_get_name(const_cast<GParamSpec*>(spec)), object);
	}
}

void Gtk3PropertyObserver::objectGone(void* self, GObject* object)
{
	// The object is being finalized: its handlers go with it; one record per weak reference.
	auto* observer = static_cast<Gtk3PropertyObserver*>(self);
	for(size_t index = 0; index < observer->observed.size(); index++)
		if(observer->observed[index].object == object)
		{
			observer->forget(index, false);
			return;
		}
}

} // namespace Quillmark::UI::Platform::Gtk3
