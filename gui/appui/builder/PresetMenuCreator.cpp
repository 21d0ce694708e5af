/*
 * Finds the preset list through the node's controller, sets the text it shows without a preset,
 * then builds an option menu bound to it and hands the finished control to the preset hook
 * handler. The checks on controller and list come before the first change, so a node that fails
 * them leaves the list and the handler as they were.
 */
#include "gui/appui/builder/PresetMenuCreator.h"

#include "components/TranslatedString.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/PresetHookHandler.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/layouts/BoundedGadgetLayouts.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinString.h"
#include "gui/skin/UIWizard.h"

#include <string>

namespace Quillmark::AppUI {

const TranslatedString& noPresetText()
{
	// Built on the first call and kept until exit, so the returned reference stays valid.
	static const TranslatedString text(u"No Preset", "AppUI");
	return text;
}

namespace Controls {

UControl* createPresetMenu(const CreatorParams& params)
{
	IController* controller = params.getController();
	if(!controller)
		return nullptr;
	IPtr<IController> presets = GTK::queryInterfaceOf<IController>(controller->getObject("Preset"));
	if(!presets)
		return nullptr;
	// Without a wizard building the tree there is nothing to substitute.
	std::string defaultText = params.getAttribute("default");
	if(UIWizard* wizard = UIWizard::getCurrentWizard())
		defaultText = wizard->substituteVariables(defaultText.c_str(), false);
	Binding::Value* value = presets->getValue("preset list");
	// The static_cast below has no check of its own and relies on this type test.
	if(!value || !value->isTypeOf("UPresetListValue", true))
		return nullptr;
	auto* list = static_cast<UPresetListValue*>(value);
	// Tested after the substitution, so a "default" whose variables expand to nothing also falls
	// back to "No Preset".
	if(defaultText.empty())
		list->setNoPresetText(noPresetText().text());
	else
		list->setNoPresetText(SkinString(defaultText.c_str()).getUtf16());

	ControlBuilder builder(params, value);
	builder.setBehavior(makePart<Behaviors::OptionMenu>().get());
	builder.setLayout(makePart<Layouts::TitleGadgetValueWidget>().get());
	builder.addRenderer(makeRenderer<Strings::Title>(makeTextStyle(0, params.getTitleJust(1), 30, 31)).get());
	const Renderers::RendererPtr gadget = makeRenderer<Gadgets::ValueGadget>();
	builder.addRenderer(gadget.get());
	gadget->addRenderer(makeRenderer<Strings::Value>(makeTextStyle(0, 1, 30, 31)));
	gadget->addRenderer(makeRenderer<Widgets::OptionMenuWidget>());
	UControl* control = asCreatedControl(builder.getControl());
	// Has to follow the building, since the hook needs the control as a view and reads the value
	// bound to it; a null control is ignored there.
	hookPresetController(control);
	return control;
}

} // namespace Controls
} // namespace Quillmark::AppUI
