/*
 * Builds the labelled text entries and the info text with a ControlBuilder. The three entries
 * differ only in the behaviour they bring; one helper reads the focus options and another builds
 * the labelled body around whatever behaviour it is given.
 */
#include "gui/appui/builder/LabelTextEntryCreators.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/controls/TextEntry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/ValueBase.h"

namespace Quillmark::AppUI::Controls {

namespace labeltextentry_detail {

// The behaviour must stay referenced by the caller until this returns; the temporaries passed in
// do.
UControl* createLabelledEntry(const CreatorParams& params, Behaviors::IBehavior* behavior)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(behavior);
	buildTextEntryBody(params, builder, true);
	return asCreatedControl(builder.getControl());
}

UControl* createLabelledTextEntry(const CreatorParams& params, uint8 addedOptions)
{
	TextCapture::Params settings;
	applyFocusOptions(settings, params);
	// Must follow applyFocusOptions(), which fills the record from its defaults and would drop an
	// option set earlier. Adding 0 leaves the options as the node gave them.
	settings.options |= addedOptions;
	return createLabelledEntry(params, makePart<Behaviors::TextEntry>(settings).get());
}

} // namespace labeltextentry_detail

UControl* createLabelTextEntry(const CreatorParams& params)
{
	return labeltextentry_detail::createLabelledTextEntry(params, 0);
}

UControl* createLabelTextEntryImmediate(const CreatorParams& params)
{
	// Whatever the "focus" words say.
	return labeltextentry_detail::createLabelledTextEntry(params, TextCapture::Params::kImmediateUpdate);
}

UControl* createLabelTextEntryCustom(const CreatorParams& params)
{
	// Its press runs the custom action; no "focus" word applies.
	return labeltextentry_detail::createLabelledEntry(params, makePart<Behaviors::OptionCustom>().get());
}

// Shows the value's text through a single renderer at the root, with an empty behaviour and no
// label or gadget.
UControl* createInfoText(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::EmptyBehavior>().get());
	builder.setLayout(makePart<Layouts::Info>().get());
	// Italic whether the value is on or off.
	builder.addRenderer(makeRenderer<Strings::Value>(makeTextStyle(2, params.getValueJust(2), 141, 31)).get());
	return asCreatedControl(builder.getControl());
}

} // namespace Quillmark::AppUI::Controls
