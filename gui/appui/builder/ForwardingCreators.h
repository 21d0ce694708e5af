#pragma once
// The control types that only hand their node, with fixed options, to a recipe they share: the
// check and cross boxes with and without the block option, the push-button trio (which build
// the same control), the colour component and strip sliders and the option popups with and
// without the label option, and the labelled value and wheel boxes.

namespace Quillmark {
class UControl;
}

namespace Quillmark::AppUI {
class CreatorParams;
}

namespace Quillmark::AppUI::Controls {

UControl* createCheckBox(const CreatorParams& params);
UControl* createCheckBoxBlock(const CreatorParams& params);
UControl* createCheckBoxIndeterminate(const CreatorParams& params);
UControl* createCheckBoxIndeterminateBlock(const CreatorParams& params);
UControl* createColorComponentSlider(const CreatorParams& params);
UControl* createCrossBox(const CreatorParams& params);
UControl* createCrossBoxBlock(const CreatorParams& params);

UControl* createHyperlinkSwitch(const CreatorParams& params);
UControl* createPushButton(const CreatorParams& params);
UControl* createPushSwitch(const CreatorParams& params);
UControl* createLabelColorComponentSlider(const CreatorParams& params);
UControl* createLabelOptionCustom(const CreatorParams& params);
UControl* createLabelOptionMenu(const CreatorParams& params);
UControl* createLabelOptionTree(const CreatorParams& params);
UControl* createLabelStripValueSlider(const CreatorParams& params);
UControl* createLabelValueBox(const CreatorParams& params);
UControl* createLabelWheelBox(const CreatorParams& params);
UControl* createOptionCustom(const CreatorParams& params);
UControl* createOptionMenu(const CreatorParams& params);
UControl* createOptionTree(const CreatorParams& params);

} // namespace Quillmark::AppUI::Controls
