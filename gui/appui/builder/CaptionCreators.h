#pragma once
// The creators of the controls that show a title beside a widget: the expand captions and the
// expand heading with their triangle, and the toggle switch. The title, a highlight, the widget
// and, for captions, a caption background are renderers of the control side by side.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// "expand-caption": hilite, triangle, a bold title (over the "title-value" when the controller
// has it) and the caption gadget.
UControl* createExpandCaption(const CreatorParams& params);
// "expand-caption-legacy": the same, always with the node's own title.
UControl* createExpandCaptionLegacy(const CreatorParams& params);
// "expand-caption-transit": the same with a behaviour that keeps its state under the
// "persistence" name.
UControl* createExpandCaptionTransit(const CreatorParams& params);
// "expand-heading": without a value name only the title, which takes no input.
UControl* createExpandHeading(const CreatorParams& params);
// "toggle-switch": the toggle before the title when the locale puts gadgets left, else after.
UControl* createToggleSwitch(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI

} // namespace Quillmark
