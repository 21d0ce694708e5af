#pragma once
// The view inspector's describer of an extensible view's extension.

#include "core/String.h"

namespace Quillmark {

class UView;

// Writes "ext" as the tag of a view that is the extension of an extensible view, yet answers
// false for every view, so the inspector's tree never shows it.
bool describeExtensibleViewExtension(UView* view, Core::String& tag, Core::String& description);

} // namespace Quillmark
