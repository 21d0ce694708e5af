#pragma once
// The text controls with a label: three text entries that edit the control's value in place
// (one as the skin's "focus" words ask, one that always updates while typing, one whose press
// runs the custom action instead), and the info text, which shows the value in italics.

namespace Quillmark {
class UControl;
}

namespace Quillmark::AppUI {
class CreatorParams;
}

namespace Quillmark::AppUI::Controls {

UControl* createLabelTextEntry(const CreatorParams& params);
UControl* createLabelTextEntryCustom(const CreatorParams& params);
UControl* createLabelTextEntryImmediate(const CreatorParams& params);
// No gadget, title or symbol: the element's title is not shown.
UControl* createInfoText(const CreatorParams& params);

} // namespace Quillmark::AppUI::Controls
