#pragma once
// The recipes several control types share: toggles with a title beside or under their widget,
// the push switch, option popups, and the colour component and strip sliders. Each builds its
// own control from the node with the variant flags its types pass; the label variants draw the
// title inside the gadget, and fall back to the plain variant for a node with neither a title
// nor a title value.

#include "base/Types.h"

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// Hilite, widget and title; the block variant wraps a multi-line title under the widget and
// fits its height to the layout.
template <class Behavior, class Widget>
UControl* createToggleWithTitle(const CreatorParams& params, bool block);
UControl* createCheckBoxControl(const CreatorParams& params, bool block);
UControl* createCheckBoxIndeterminateControl(const CreatorParams& params, bool block);
UControl* createCrossBoxControl(const CreatorParams& params, bool block);
UControl* createRadioButtonControl(const CreatorParams& params, bool block);

// The switch composition with a push switch, a switch gadget and the push symbol colours.
UControl* createPushSwitchControl(const CreatorParams& params);

// Instantiated for the option behaviours OptionCustom, OptionMenu and OptionTree. Below 1.75
// units wide per unit high, a node with a symbol or custom drawing shows only that.
template <class Behavior>
UControl* createOptionControl(const CreatorParams& params, bool label);

// The strip of the colour component that the first "custom-draw" parameter names, bound to the
// value the controller's colour component provider finds for it. Without a provider, a name
// or a value it reports "No Custom Draw ID?".
UControl* createColorComponentSliderControl(const CreatorParams& params, bool label);

// Horizontal above the golden ratio, with two handles when the node's "aux-value" names another
// value than its own; vertical otherwise, without a value text.
UControl* createStripValueSliderControl(const CreatorParams& params, bool label);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
