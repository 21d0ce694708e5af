#pragma once
// The recipes of the controls that show their value as text: value and wheel boxes edited in
// place, read-only text values, and the layout and renderers around a text-entry behaviour.

#include "base/Types.h"

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

class ControlBuilder;

// A value box (with steppers) or a wheel box (without, and without room for them); the label
// variant draws the title inside the gadget when the node has one.
UControl* createValueBoxControl(const CreatorParams& params, bool label, bool upDown);

// A read-only value text; the block variant wraps it into lines and fits its height to them.
UControl* createTextValueControl(const CreatorParams& params, bool block, bool bold);

// Layout, gadget and texts of a text entry whose behaviour the caller gave the builder; the
// caller finishes. The plain variant always has a title beside the gadget, empty or not.
void buildTextEntryBody(const CreatorParams& params, ControlBuilder& builder, bool label);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
