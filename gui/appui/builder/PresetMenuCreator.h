#pragma once
// The creator of the preset menu: a control bound to the preset list of its template's "Preset"
// controller, showing the current preset and opening the menu of the presets, which keeps the
// list hooked to its preset controller while the control's view exists.

namespace Quillmark {

class TranslatedString;
class UControl;

namespace AppUI {

class CreatorParams;

// What a preset list shows while no preset is current, unless the skin says otherwise.
const TranslatedString& noPresetText();

namespace Controls {

// Null without controller, without its "Preset" controller or when that one's "preset list" is
// no preset list value; the list then shows the node's "default" text (or "No Preset") while no
// preset is current, whichever menu on it was built last.
UControl* createPresetMenu(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
