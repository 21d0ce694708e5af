#pragma once
// The view a device draws for: its client, or for a port device without one the client of the
// physical device behind it.

#include "graphics/gtk/IDevice.h"

namespace Quillmark {

class UView;

// Null when the device draws for no view.
UView* getDeviceView(GTK::IDevice* device);

} // namespace Quillmark
