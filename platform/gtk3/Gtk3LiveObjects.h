#pragma once
// Our GObjects inside another GTK program (the hosted mode): while tracking is on, the objects
// we make are recorded with the signal handlers they have into our code. When our code goes
// (teardown, process exit) those handlers are disconnected and our widgets destroyed, so that
// objects the host still holds call nothing of ours. GObject has no class swap: this is the
// whole of it. Main thread only.

#include "base/Types.h"

typedef struct _GObject GObject;

namespace Quillmark::UI::Platform::Gtk3 {

void setLiveObjectTracking(bool on);
bool isLiveObjectTracking();
// Records the object (once) while tracking is on; it is forgotten when it is finalized.
void registerLiveObject(GObject* object);
void unregisterLiveObject(GObject* object);
// Connects the handler (after the signal's class handler with `after`) and, while tracking is
// on, records it with the object. Answers the handler's id.
unsigned long connectLiveHandler(GObject* object, const char* signal, void (*callback)(), void* data, bool after = false);
size_t getLiveObjectCount();
// Disconnects the recorded handlers, destroys the recorded widgets and forgets them all;
// tracking goes off.
void releaseLiveObjects();

} // namespace Quillmark::UI::Platform::Gtk3
