#pragma once
// Turns GObject property notifications into calls of one function, and undoes all of them on
// demand. It does not hold what it watches: a watched object that goes first drops its records
// by itself (a weak reference), and the observer disconnects every handler before it goes, so
// no notification reaches a dead observer and no disconnect reaches a dead object. Main thread.

#include <functional>
#include <string>
#include <vector>

typedef struct _GObject GObject;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3PropertyObserver
{
public:
	// Told the property's name and the object whose property changed.
	using Callback = std::function<void(const std::string& property, GObject* object)>;

	Gtk3PropertyObserver() = default;
	~Gtk3PropertyObserver();
	Gtk3PropertyObserver(const Gtk3PropertyObserver&) = delete;
	Gtk3PropertyObserver& operator=(const Gtk3PropertyObserver&) = delete;

	void setCallback(Callback function) { callback = std::move(function); }
	// Watches the property ("scale-factor") of the object; a record per call, in order.
	void addObserve(GObject* object, const std::string& property);
	// The first record of that object and property goes; nothing without one.
	void removeObserve(GObject* object, const std::string& property);
	// Every record goes, in order.
	void removeAll();
	size_t getCount() const { return observed.size(); }

private:
	struct Observed
	{
		GObject* object;
		std::string property;
		unsigned long handler;
	};

	static void notified(GObject* object, void* specification, void* self);
	static void objectGone(void* self, GObject* object);
	void forget(size_t index, bool disconnect);

	Callback callback;
	std::vector<Observed> observed;
};

} // namespace Quillmark::UI::Platform::Gtk3
