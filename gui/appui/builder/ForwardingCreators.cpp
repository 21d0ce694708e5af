/*
 * Maps control types onto a few shared recipes by fixing the recipe's options. The node passes
 * through untouched and the recipe's control is returned as it is, so nothing is kept here between
 * calls. A change to a recipe therefore reaches every control type that forwards to it.
 */
#include "gui/appui/builder/ForwardingCreators.h"

#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/controls/PopupBehaviorBase.h"

namespace Quillmark::AppUI::Controls {

// The flag is the block option; the block variant below differs in nothing else.
UControl* createCheckBox(const CreatorParams& params)
{
	return createCheckBoxControl(params, false);
}

UControl* createCheckBoxBlock(const CreatorParams& params)
{
	return createCheckBoxControl(params, true);
}

UControl* createCheckBoxIndeterminate(const CreatorParams& params)
{
	return createCheckBoxIndeterminateControl(params, false);
}

UControl* createCheckBoxIndeterminateBlock(const CreatorParams& params)
{
	return createCheckBoxIndeterminateControl(params, true);
}

UControl* createColorComponentSlider(const CreatorParams& params)
{
	return createColorComponentSliderControl(params, false);
}

UControl* createCrossBox(const CreatorParams& params)
{
	return createCrossBoxControl(params, false);
}

UControl* createCrossBoxBlock(const CreatorParams& params)
{
	return createCrossBoxControl(params, true);
}

// Builds the same control as the push button and the push switch, since the recipe is not told
// which type asked.
UControl* createHyperlinkSwitch(const CreatorParams& params)
{
	return createPushSwitchControl(params);
}

UControl* createPushButton(const CreatorParams& params)
{
	return createPushSwitchControl(params);
}

UControl* createPushSwitch(const CreatorParams& params)
{
	return createPushSwitchControl(params);
}

UControl* createLabelColorComponentSlider(const CreatorParams& params)
{
	return createColorComponentSliderControl(params, true);
}

// The template argument fixes the popup behaviour at compile time, and the flag turns the label
// on; createOptionCustom is the same without it.
UControl* createLabelOptionCustom(const CreatorParams& params)
{
	return createOptionControl<Behaviors::OptionCustom>(params, true);
}

UControl* createLabelOptionMenu(const CreatorParams& params)
{
	return createOptionControl<Behaviors::OptionMenu>(params, true);
}

UControl* createLabelOptionTree(const CreatorParams& params)
{
	return createOptionControl<Behaviors::OptionTree>(params, true);
}

UControl* createLabelStripValueSlider(const CreatorParams& params)
{
	return createStripValueSliderControl(params, true);
}

// The first flag asks for the label. The second separates the value box from the wheel box, which
// passes false.
UControl* createLabelValueBox(const CreatorParams& params)
{
	return createValueBoxControl(params, true, true);
}

UControl* createLabelWheelBox(const CreatorParams& params)
{
	return createValueBoxControl(params, true, false);
}

UControl* createOptionCustom(const CreatorParams& params)
{
	return createOptionControl<Behaviors::OptionCustom>(params, false);
}

UControl* createOptionMenu(const CreatorParams& params)
{
	return createOptionControl<Behaviors::OptionMenu>(params, false);
}

UControl* createOptionTree(const CreatorParams& params)
{
	return createOptionControl<Behaviors::OptionTree>(params, false);
}

} // namespace Quillmark::AppUI::Controls
