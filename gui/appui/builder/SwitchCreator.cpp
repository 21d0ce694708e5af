#include "gui/appui/builder/SwitchCreator.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/builder/CustomDrawRenderer.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/AccordionHeaderGadget.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/layouts/BoundedGadgetLayouts.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/controls/UControl.h"

namespace Quillmark::AppUI {

namespace Controls {

Strings::TextStyle makeTextStyle(uint32 fontStyle, int32 justification, uint16 colorId, uint16 colorId2,
                                 uint8 sizePercent)
{
	Strings::TextStyle style;
	style.style = fontStyle;
	style.styleOn = fontStyle;
	style.alignment = uint32(justification);
	style.colorId = colorId;
	style.colorId2 = colorId2;
	style.sizePercent = sizePercent;
	return style;
}

Renderers::RendererPtr makeTitleRenderer(Binding::Value* titleValue, const Strings::TextStyle& style)
{
	if(titleValue)
		return makeRenderer<Strings::AuxStateTitle>(style, titleValue);
	return makeRenderer<Strings::Title>(style);
}

UControl* asCreatedControl(UView* view) { return dynamic_cast<UControl*>(view); }

UControl* createSwitchControl(const CreatorParams& params, const SwitchKind& kind)
{
	ControlBuilder builder(params, nullptr);
	const auto behavior = Core::ReferencePtr<Behaviors::IBehavior>::adopt(kind.makeBehavior());
	builder.setBehavior(behavior.get());
	const IPtr<Binding::Value> titleValue = builder.bindTitleValue();
	const bool hasSymbol = params.hasSymbol();
	const bool hasTitle = titleValue || params.hasTitle();
	builder.setState(0x10000, params.hasAuxCommand());
	const Strings::TextStyle titleStyle = makeTextStyle(0, params.getTitleJust(0), 30, 31);

	auto addGadget = [&] {
		const auto gadget = Renderers::RendererPtr::adopt(kind.makeGadget());
		builder.addRenderer(gadget.get());
		return gadget;
	};
	if(hasTitle && hasSymbol)
	{
		builder.setLayout(makePart<Layouts::GadgetSymbolAndTitle>().get());
		const Renderers::RendererPtr gadget = addGadget();
		gadget->addRenderer(makeTitleRenderer(titleValue.get(), titleStyle));
		gadget->addRenderer(makeRenderer<Symbols::Symbol>(kind.symbolColors));
	}
	else if(hasSymbol)
	{
		builder.setLayout(makePart<Layouts::GadgetSymbol>().get());
		addGadget()->addRenderer(makeRenderer<Symbols::Symbol>(kind.symbolColors));
	}
	else if(hasTitle)
	{
		if(parseAlign(params, 0) == 2)
			builder.setLayout(makePart<Layouts::SpaceGadgetTitle>().get());
		else
			builder.setLayout(makePart<Layouts::GadgetTitle>().get());
		addGadget()->addRenderer(makeTitleRenderer(titleValue.get(), titleStyle));
	}
	else if(params.hasAttribute("custom-draw"))
	{
		builder.setLayout(makePart<Layouts::Gadget>().get());
		const Renderers::RendererPtr gadget = addGadget();
		if(Renderers::RendererPtr custom = createCustomDrawRenderer(params))
			gadget->addRenderer(custom);
	}
	else
	{
		builder.reportError("No Title?");
		builder.reportError("No Symbol?");
		builder.reportError("No Custom Draw ID?");
	}
	return asCreatedControl(builder.getControl());
}

namespace switchcreator_detail {

const SwitchKind kAccordionOnOffSwitch{&newBehavior<Behaviors::OnOffSwitch>,
                                       &newRenderer<Gadgets::AccordionSwitchGadget>,
                                       {62, 63, 64}};
const SwitchKind kAccordionPushSwitch{&newBehavior<Behaviors::PushSwitch>,
                                      &newRenderer<Gadgets::AccordionSwitchGadget>,
                                      {62, 63, 64}};
const SwitchKind kDialogButton{&newBehavior<Behaviors::PushSwitch>, &newRenderer<Gadgets::DialogButtonGadget>,
                               {62, 63, 64}};

} // namespace switchcreator_detail

UControl* createAccordionOnOffSwitch(const CreatorParams& params)
{
	return createSwitchControl(params, switchcreator_detail::kAccordionOnOffSwitch);
}

UControl* createAccordionPushSwitch(const CreatorParams& params)
{
	return createSwitchControl(params, switchcreator_detail::kAccordionPushSwitch);
}

UControl* createDialogButton(const CreatorParams& params)
{
	return createSwitchControl(params, switchcreator_detail::kDialogButton);
}

} // namespace Controls

} // namespace Quillmark::AppUI
