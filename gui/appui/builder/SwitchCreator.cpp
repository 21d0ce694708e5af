/*
 * Turns a skin node and a SwitchKind into a control. createSwitchControl makes the behaviour, asks
 * the builder what the node offers, and from that picks one of five layouts or an error report;
 * the gadget then carries title, symbol or custom drawing as its children. The accordion and
 * dialog types are constant kinds passed to it, and the text style helper also serves other
 * creators.
 */
#include "gui/appui/builder/SwitchCreator.h"

#include "gui/appui/builder/ComposingBuilder.h"
#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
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

// The cast gives null for a null view and for one that is no UControl.
UControl* asCreatedControl(UView* view) { return dynamic_cast<UControl*>(view); }

UControl* createSwitchControl(const CreatorParams& params, const SwitchKind& kind)
{
	ComposingBuilder builder(params);
	// The temporary gives up the maker's reference at the end of this statement, so the behaviour
	// lives on by the builder's own.
	builder.setBehavior(Core::ReferencePtr<Behaviors::IBehavior>::adopt(kind.makeBehavior()).get());
	// Comes before hasTitle, which also counts a title value.
	builder.bindTitle();
	const bool hasSymbol = builder.hasSymbol();
	const bool hasTitle = builder.hasTitle();
	// Set before the node is judged, also for a node that ends in a report.
	builder.setState(0x10000, params.hasAuxCommand());
	const Strings::TextStyle titleStyle = makeTextStyle(0, params.getTitleJust(0), 30, 31);

	// Called after the layout is made and in the accepted branches alone, so a node that ends in
	// the report creates no gadget.
	auto addGadget = [&] { return builder.add(Renderers::RendererPtr::adopt(kind.makeGadget())); };
	if(hasTitle && hasSymbol)
	{
		builder.makeLayout<Layouts::GadgetSymbolAndTitle>();
		const Renderers::RendererPtr gadget = addGadget();
		builder.addTitle(titleStyle, gadget.get());
		builder.addSymbol(kind.symbolColors, gadget.get());
	}
	else if(hasSymbol)
	{
		builder.makeLayout<Layouts::GadgetSymbol>();
		builder.addSymbol(kind.symbolColors, addGadget().get());
	}
	else if(hasTitle)
	{
		// Of the four forms, just the one with a title alone reads the alignment: 2 selects
		// SpaceGadgetTitle, other values select GadgetTitle.
		if(parseAlign(params, 0) == 2)
			builder.makeLayout<Layouts::SpaceGadgetTitle>();
		else
			builder.makeLayout<Layouts::GadgetTitle>();
		builder.addTitle(titleStyle, addGadget().get());
	}
	else if(builder.hasCustomDraw())
	{
		// Reached when there is neither title nor symbol: a node with a title and "custom-draw"
		// gets the title and no custom drawing, unlike in the symbol tiles.
		builder.makeLayout<Layouts::Gadget>();
		builder.addCustomDraw(addGadget().get());
	}
	else
		builder.reportErrors({"No Title?", "No Symbol?", "No Custom Draw ID?"});
	return builder.createControl();
}

namespace switchcreator_detail {

// The two accordion kinds differ in their behaviour alone; gadget and symbol colours are the same.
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
