#pragma once
// The creators of the controls that show a value as a filled strip: the level meter and the two
// progress bars. Each puts a value gadget into the control with a meter strip inside it, laid
// out side by side when the control is wider than the golden ratio, else as the gadget alone.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// "meter-display": its strip's extent from "extent", its scale lines from "segments"; an
// OffSwitch for the extent "clip", else a CustomBehavior with "custom-data", else none that
// takes input. Wide and titled, the title goes into the gadget before the strip.
UControl* createMeterDisplay(const CreatorParams& params);
// "progress-bar": wide, the title at the root and the strip from the left with the value text
// in the gadget; else a strip from the bottom alone.
UControl* createProgressBar(const CreatorParams& params);
// "progress-bar-indeterminate": the strip its behaviour animates, without any text.
UControl* createProgressBarIndeterminate(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
