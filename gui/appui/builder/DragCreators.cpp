/*
 * Builds the controls that start or take part in drags, in two ways. Marker and widget are drag
 * components filled from one description record read off the node. Starter and token go through a
 * ControlBuilder, where behaviour and layout are set before the renderers are added and the
 * finished control is fetched last.
 */
#include "gui/appui/builder/DragCreators.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/DragBehaviourBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/views/DragComponent.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/skin/FViewNode.h"

namespace Quillmark::AppUI::Controls {

namespace dragcreators_detail {

constexpr int32 kStringValueKind = 3;
const Symbols::SymbolColorIds kSymbolColors{137, 138, 139};

Strings::TextStyle textStyle() { return makeTextStyle(0, 1, 30, 31); }

// Collects everything a drag component needs from the node, so that marker and widget differ only
// in the tooltip flag.
DragComponentDesc describe(const CreatorParams& params, bool withTooltip)
{
	DragComponentDesc desc;
	// The rectangle has to be worked out before getRect() is read below. A node that is missing or
	// of another type fails the cast and skips this step.
	if(auto* node = dynamic_cast<FViewNode*>(params.getNode()))
		calcViewRect(*node, params.getLocaleData());
	desc.rect = params.getRect();
	desc.value = Values::createControlValue(params);
	desc.mode = DragComponent::parseMode(params.findAttribute("mode"));
	desc.source = params.getAttribute("source");
	desc.target = params.getAttribute("target");
	desc.cursor = params.getAttribute("cursor");
	if(withTooltip)
		desc.tooltip = String(params.getTooltip());
	return desc;
}

} // namespace dragcreators_detail

using namespace dragcreators_detail;

UControl* createDragMarker(const CreatorParams& params) { return new DragMarker(describe(params, true)); }

UControl* createDragWidget(const CreatorParams& params) { return new DragWidget(describe(params, false)); }

// The symbol is what makes a starter: a title alone adds no gadget and ends in the error branch,
// which still returns a control.
UControl* createDragStarter(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::DragStarter>().get());
	if(params.hasSymbol())
	{
		if(params.hasTitle())
		{
			// The title sits beside the square gadget, at the root.
			builder.setLayout(makePart<Layouts::GadgetSymbolTitle>().get());
			builder.addRenderer(makeRenderer<Strings::Title>(textStyle()).get());
		}
		else
			builder.setLayout(makePart<Layouts::GadgetSymbol>().get());
		// The local reference keeps the gadget alive while the symbol is put into it after it was
		// handed to the builder.
		const Renderers::RendererPtr gadget = makeRenderer<Gadgets::DragStarterGadget>();
		builder.addRenderer(gadget.get());
		gadget->addRenderer(makeRenderer<Symbols::Symbol>(kSymbolColors));
	}
	else
	{
		builder.reportError("No Title?");
		builder.reportError("No Symbol?");
	}
	return asCreatedControl(builder.getControl());
}

// Symbol, "aux-value" property, string value and title are looked up first, then used twice: once
// to choose the layout and once to choose the renderers.
UControl* createDragToken(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::DragToken>().get());
	const bool hasSymbol = params.hasSymbol();
	const bool removable = params.findProperty("aux-value") != nullptr;
	Binding::Value* value = builder.getValue();
	// The null test comes first because a token may have no value; it then counts as one without a
	// string value.
	const bool stringValue = value && value->getValueKind() == kStringValueKind;
	const bool hasTitle = params.hasTitle();
	if(!removable)
		builder.setLayout(makePart<Layouts::GadgetTitle>().get());
	else if(stringValue && hasSymbol)
		builder.setLayout(makePart<Layouts::GadgetOptSymbolOptTitleValueWidget>(true).get());
	else if(hasTitle)
		builder.setLayout(makePart<Layouts::GadgetTitleWidget>().get());

	if(stringValue || hasTitle)
	{
		const Renderers::RendererPtr gadget = makeRenderer<Gadgets::ValueGadget>();
		builder.addRenderer(gadget.get());
		// The string value wins over the title. A token titled "Item" whose value reads "Bass"
		// shows "Bass", and its title is not added.
		if(stringValue)
		{
			gadget->addRenderer(makeRenderer<Strings::Value>(textStyle()));
			if(hasSymbol)
				gadget->addRenderer(makeRenderer<Symbols::Symbol>(kSymbolColors));
		}
		else
			gadget->addRenderer(makeRenderer<Strings::Title>(textStyle()));
		// Reached only when there is something to show, so a token with neither text gets no
		// remove widget even with an "aux-value" property.
		if(removable)
			builder.addRenderer(makeRenderer<Widgets::RemoveWidget>().get());
	}
	else
	{
		builder.reportError("No Title?");
		builder.reportError("No String-Value?");
	}
	return asCreatedControl(builder.getControl());
}

} // namespace Quillmark::AppUI::Controls
