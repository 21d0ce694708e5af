#pragma once
// The creators of the control types that compose nothing of their own: those that pass their
// node on to a composition, the types known to the skin that make no control, the deprecated
// types that show their report, the substitute and the variant handle, and the radio groups,
// whose first look follows their value once the model event queue gets to them.

#include "base/Types.h"

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// "substitute-target", "time-entry", "time-display", "transport-time-entry" and
// "status-line-time-display": null, and no report control either.
UControl* createNoControl(const CreatorParams& params);
// "warning-text-legacy" and "warning-text": the report control "Deprecated Control!".
UControl* createWarningText(const CreatorParams& params);
// "substitute": the node's pixel rectangle and limits are stored in the node first.
UControl* createSubstitute(const CreatorParams& params);
// "variant-handle" over the control value.
UControl* createVariantHandle(const CreatorParams& params);
// "radio-group-container": a URadioGroupContainer with the node's title over the control
// value, not given the node's rectangle.
UControl* createRadioGroupContainer(const CreatorParams& params);
// "radio-group": a URadioGroup in a row when "direction" contains "horizontal", else a column,
// with items and spacing sized by the locale's unit; "distribution" containing "compact"
// leaves no spacing.
UControl* createRadioGroup(const CreatorParams& params);

// The types that only pass their node on to a composition with their variant flags.
UControl* createRadioButton(const CreatorParams& params);
UControl* createRadioButtonBlock(const CreatorParams& params);
UControl* createStripValueSlider(const CreatorParams& params);
UControl* createTextValue(const CreatorParams& params);
UControl* createTextValueBlock(const CreatorParams& params);
UControl* createTextValueBold(const CreatorParams& params);
UControl* createValueBox(const CreatorParams& params);
UControl* createWheelBox(const CreatorParams& params);

// The pixels of a size in units of 25 pixels: a unit that is not finite or not above 0
// counts as 1, and the result is kept within 0..32767.
int32 radioGroupPixels(double unit, double pixelsPerUnit);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
