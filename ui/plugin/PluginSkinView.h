#pragma once
// Views that a plug-in describes itself: built from its own skin text (with its resources read
// through the plug-in) for its controller, or an older plug view of its own in a base view.
// Offered to plug-ins; the framework's own windows do not use it.

#include "base/Types.h"

namespace Quillmark {

class FUnknown;
class IController;
class UBaseView;

// The plug-in's view of that id (a new base view, one reference for the caller), or null. The
// fallback controller (may be null) answers what the plug-in's controller does not.
UBaseView* createPluginSkinView(FUnknown* plugin, int32 viewId, IController* fallback);

// The longest skin text taken from a plug-in, in bytes.
constexpr int32 kMaxPluginSkinBytes = 16 * 1024 * 1024;

} // namespace Quillmark
