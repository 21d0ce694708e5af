#include "gui/appui/builder/ControlTypeRegistry.h"

#include "gui/appui/builder/AccordionCreators.h"
#include "gui/appui/builder/CaptionCreators.h"
#include "gui/appui/builder/ColorCreators.h"
#include "gui/appui/builder/CommandMenuCreator.h"
#include "gui/appui/builder/ControlTypeCreators.h"
#include "gui/appui/builder/DisplayCreators.h"
#include "gui/appui/builder/DragCreators.h"
#include "gui/appui/builder/ExposureCreators.h"
#include "gui/appui/builder/ForwardingCreators.h"
#include "gui/appui/builder/LabelTextEntryCreators.h"
#include "gui/appui/builder/MeterCreators.h"
#include "gui/appui/builder/PresetMenuCreator.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/builder/SwitchInstanceCreators.h"
#include "gui/appui/builder/SymbolSwitchCreators.h"
#include "gui/appui/builder/TabCreators.h"
#include "gui/appui/core/AppCreatorRegistry.h"

#include <mutex>

namespace Quillmark::AppUI::Controls {

namespace controltypes_detail {

struct ControlType
{
	const char8* name;
	UControl* (*create)(const CreatorParams& params);
};

// In registration order.
constexpr ControlType kControlTypes[] = {
    {"accordion-header", &createAccordionHeader},
    {"accordion-onoff-switch", &createAccordionOnOffSwitch},
    {"accordion-push-switch", &createAccordionPushSwitch},
    {"accordion-symbol", &createAccordionSymbol},
    {"check-box", &createCheckBox},
    {"check-box-block", &createCheckBoxBlock},
    {"check-box-indeterminate", &createCheckBoxIndeterminate},
    {"check-box-indeterminate-block", &createCheckBoxIndeterminateBlock},
    {"color-display", &createColorDisplay},
    {"color-selector", &createColorSelector},
    {"color-swatch", &createColorSwatch},
    {"color-selector-custom", &createColorSelectorCustom},
    {"color-adjuster", &createColorAdjuster},
    {"color-component-slider", &createColorComponentSlider},
    {"command-menu", &createCommandMenu},
    {"cross-box", &createCrossBox},
    {"cross-box-block", &createCrossBoxBlock},
    {"dialog-button", &createDialogButton},
    {"drag-marker", &createDragMarker},
    {"drag-widget", &createDragWidget},
    {"drag-starter", &createDragStarter},
    {"drag-token", &createDragToken},
    {"exclusive-group", &createExclusiveGroup},
    {"exclusive-group-legacy", &createExclusiveGroupLegacy},
    {"expand-caption", &createExpandCaption},
    {"expand-caption-legacy", &createExpandCaptionLegacy},
    {"expand-caption-transit", &createExpandCaptionTransit},
    {"expand-heading", &createExpandHeading},
    {"exposure", &createExposure},
    {"hyperlink-switch", &createHyperlinkSwitch},
    {"increment-switch", &createIncrementSwitch},
    {"info-text", &createInfoText},
    {"label-color-component-slider", &createLabelColorComponentSlider},
    {"label-option-custom", &createLabelOptionCustom},
    {"label-option-menu", &createLabelOptionMenu},
    {"label-option-tree", &createLabelOptionTree},
    {"label-strip-value-slider", &createLabelStripValueSlider},
    {"label-text-entry", &createLabelTextEntry},
    {"label-text-entry-custom", &createLabelTextEntryCustom},
    {"label-text-entry-immediate", &createLabelTextEntryImmediate},
    {"label-value-box", &createLabelValueBox},
    {"label-wheel-box", &createLabelWheelBox},
    {"meter-display", &createMeterDisplay},
    {"notify-switch", &createNotifySwitch},
    {"off-immediate-switch", &createOffImmediateSwitch},
    {"off-switch", &createOffSwitch},
    {"on-immediate-switch", &createOnImmediateSwitch},
    {"onoff-hold-switch", &createOnOffHoldSwitch},
    {"onoff-immediate-hold-switch", &createOnOffImmediateHoldSwitch},
    {"onoff-immediate-hold-latch-switch", &createOnOffImmediateHoldLatchSwitch},
    {"onoff-immediate-switch", &createOnOffImmediateSwitch},
    {"onoff-switch", &createOnOffSwitch},
    {"onoff-symbol", &createOnOffSymbol},
    {"on-switch", &createOnSwitch},
    {"toggle-switch", &createToggleSwitch},
    {"option-custom", &createOptionCustom},
    {"option-menu", &createOptionMenu},
    {"option-tree", &createOptionTree},
    {"preset-menu", &createPresetMenu},
    {"progress-bar", &createProgressBar},
    {"progress-bar-indeterminate", &createProgressBarIndeterminate},
    {"push-button", &createPushButton},
    {"push-immediate-switch", &createPushImmediateSwitch},
    {"push-switch", &createPushSwitch},
    {"push-switch-custom", &createPushSwitchCustom},
    {"push-symbol", &createPushSymbol},
    {"push-symbol-custom", &createPushSymbolCustom},
    {"radio-button", &createRadioButton},
    {"radio-button-block", &createRadioButtonBlock},
    {"radio-group-container", &createRadioGroupContainer},
    {"radio-group", &createRadioGroup},
    {"repeat-switch", &createRepeatSwitch},
    {"state-symbol", &createStateSymbol},
    {"state-text-value", &createStateTextValue},
    {"status-line-display", &createStatusLineDisplay},
    {"status-line-onoff-display", &createStatusLineOnoffDisplay},
    {"strip-value-slider", &createStripValueSlider},
    {"substitute", &createSubstitute},
    {"substitute-target", &createNoControl},
    {"symbol-on-tile", &createSymbolOnTile},
    {"symbol-onoff-tile", &createSymbolOnOffTile},
    {"symbol-push-tile", &createSymbolPushTile},
    {"nav-tab-top", &createNavTabTop},
    {"nav-tab-side", &createNavTabSide},
    {"text-display", &createTextDisplay},
    {"text-display-block", &createTextDisplayBlock},
    {"text-display-markdown-block", &createTextDisplayMarkdownBlock},
    {"text-entry", &createTextEntry},
    {"text-entry-custom", &createTextEntryCustom},
    {"text-entry-immediate", &createTextEntryImmediate},
    {"text-search", &createTextSearch},
    {"text-value", &createTextValue},
    {"text-value-block", &createTextValueBlock},
    {"text-value-bold", &createTextValueBold},
    {"tool-switch", &createToolSwitch},
    {"transport-hold-switch", &createTransportHoldSwitch},
    {"transport-onoff-switch", &createTransportOnOffSwitch},
    {"transport-on-switch", &createTransportOnSwitch},
    {"transport-push-switch", &createTransportPushSwitch},
    {"transport-stop-switch", &createTransportStopSwitch},
    {"value-box", &createValueBox},
    {"value-dial", &createValueDial},
    {"variant-handle", &createVariantHandle},
    {"wheel-box", &createWheelBox},
    {"time-entry", &createNoControl},
    {"time-display", &createNoControl},
    {"transport-time-entry", &createNoControl},
    {"status-line-time-display", &createNoControl},
    {"zone-tab-handle", &createZoneTabHandle},
    {"zone-option-menu", &createZoneOptionMenu},
    {"zone-push-switch", &createZonePushSwitch},
    {"warning-text-legacy", &createWarningText},
    {"warning-text", &createWarningText},
};

FTagNode* createControlNode()
{
	return new AppControlNode;
}

} // namespace controltypes_detail

void registerControlTypes()
{
	using namespace controltypes_detail;
	static std::once_flag once;
	std::call_once(once, [] {
		for(const ControlType& type : kControlTypes)
			registerAppControl(type.name, type.create, &createControlNode);
		registerAppAlias("check-box-indeterminate", "block-box");
	});
}

} // namespace Quillmark::AppUI::Controls
