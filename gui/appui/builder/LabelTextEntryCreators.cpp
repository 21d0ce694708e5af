#include "gui/appui/builder/LabelTextEntryCreators.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/ValueBase.h"

namespace Quillmark::AppUI::Controls {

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
