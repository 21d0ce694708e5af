/*
 * Composes the controls that show a value as text. Value boxes and text entries share
 * composeValueGadget, which sets the layout and nests symbol and value text in one gadget; the box
 * creator then adds its steppers to that gadget. Read-only texts skip the gadget and put a single
 * text renderer straight into the control. The creators make and finish their own builder, while
 * buildTextEntryBody works on one that the caller owns.
 */
#include "gui/appui/builder/ValueTextComposition.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/controls/ValueBox.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/MultiLineRenderers.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/controls/UControl.h"

namespace Quillmark::AppUI::Controls {

namespace valuetext_detail {

// What a value box and a text entry share: the layout for the label rule, the title beside or
// inside the gadget, an optional symbol and the value text; the gadget is answered for what
// follows. The widget flag tells the layout whether to keep room for a widget.
Renderers::RendererPtr composeValueGadget(const CreatorParams& params, ControlBuilder& builder, bool label,
                                          bool widget, const Symbols::SymbolColorIds& symbolColors,
                                          uint16 valueColorId, uint16 valueColorId2, int32 valueJust)
{
	const bool hasSymbol = params.hasSymbol();
	const IPtr<Binding::Value> titleValue = builder.bindTitleValue();
	// The label form needs something to write: with neither a title nor a title value it falls
	// back to the plain form, with its layout and its title beside the gadget.
	label = label && (params.hasTitle() || titleValue);
	if(label)
		builder.setLayout(makePart<Layouts::GadgetOptSymbolOptTitleValueWidget>(widget).get());
	else
	{
		builder.setLayout(makePart<Layouts::OptTitleGadgetOptSymbolValueWidget>(widget).get());
		builder.addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, params.getTitleJust(1), 30, 31)).get());
	}
	const Renderers::RendererPtr gadget = makeRenderer<Gadgets::ValueGadget>();
	// The gadget joins the control before it has children; the parts added to it below still
	// belong to the same object.
	builder.addRenderer(gadget.get());
	if(label)
		gadget->addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, 1, 73, 31)));
	if(hasSymbol)
		gadget->addRenderer(makeRenderer<Symbols::Symbol>(symbolColors));
	// In the label form the title has justification 1 inside the gadget and the value is fixed at
	// 2, so the node's own value justification counts in the plain form alone.
	gadget->addRenderer(makeRenderer<Strings::Value>(
	    makeTextStyle(0, label ? 2 : params.getValueJust(valueJust), valueColorId, valueColorId2)));
	return gadget;
}

} // namespace valuetext_detail

UControl* createValueBoxControl(const CreatorParams& params, bool label, bool upDown)
{
	ControlBuilder builder(params, nullptr);
	builder.setClearedState(kStateValueOn, true);
	TextCapture::Params capture;
	// The options have to be in the capture before the behaviour is made from it.
	applyFocusOptions(capture, params);
	builder.setBehavior(makePart<Behaviors::ValueBox>(capture).get());
	// The upDown flag goes to the layout here and decides on the widget below; the two must agree,
	// or room is kept for nothing or the steppers get none.
	const Renderers::RendererPtr gadget =
	    valuetext_detail::composeValueGadget(params, builder, label, upDown, {74, 75, 76}, 71, 72, 2);
	if(upDown)
		gadget->addRenderer(makeRenderer<Widgets::ValueUpDownWidget>());
	return asCreatedControl(builder.getControl());
}

UControl* createTextValueControl(const CreatorParams& params, bool block, bool bold)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::EmptyBehavior>().get());
	Strings::TextStyle style = makeTextStyle(bold ? 1 : 0, params.getValueJust(2), 71, 72);
	builder.setLayout(makePart<Layouts::Value>().get());
	if(block)
	{
		// The wrap flag must be in the style before the renderer is made from it.
		style.alignment |= Strings::kAlignWordWrap;
		builder.addRenderer(makeRenderer<Strings::ValueLines>(style).get());
		builder.setState(kStateAutoHeight, true);
	}
	else
		builder.addRenderer(makeRenderer<Strings::Value>(style).get());
	return asCreatedControl(builder.getControl());
}

void buildTextEntryBody(const CreatorParams& params, ControlBuilder& builder, bool label)
{
	builder.setClearedState(kStateValueOn, true);
	// No widget follows, so the layout is told to keep no room for one. A node without a value
	// justification gets 1 here, against 2 in a value box.
	valuetext_detail::composeValueGadget(params, builder, label, false, {137, 138, 139}, 30, 31, 1);
}

} // namespace Quillmark::AppUI::Controls
