#pragma once
// The creators of the controls that show a colour value: the colour display and swatch only
// show it, the colour selectors and the adjuster also open a menu or a popup for it. A title
// stands before the gadget unless the locale puts gadgets left.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

UControl* createColorDisplay(const CreatorParams& params);
UControl* createColorSwatch(const CreatorParams& params);
// A colour gadget holding the colour menu mark and, with "custom-draw", the provider's renderer.
UControl* createColorSelector(const CreatorParams& params);
UControl* createColorSelectorCustom(const CreatorParams& params);
UControl* createColorAdjuster(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
