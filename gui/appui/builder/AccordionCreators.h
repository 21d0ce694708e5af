#pragma once
// The creators of accordion headers, the clickable bars above foldable sections with an expand
// triangle, a bold title that may be an editable value, a sub-title, a symbol and a colour
// mark, and of the accordion symbol, the same gadget with a symbol alone.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// "accordion-header": the "color-index", "color-value", "title-value" and "sub-title-value"
// properties name values of the controller that an aux-value proxy carries; "title-edit" with a
// title value makes the title editable.
UControl* createAccordionHeader(const CreatorParams& params);
// "accordion-symbol": always enabled and off; "No Symbol?" without a symbol.
UControl* createAccordionSymbol(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
