/*
 * Builds four tab-like controls from the parameters of their node, each through a ComposingBuilder
 * that lives for the one call. The behaviour goes in first, then the layout, then a gadget with
 * the title, symbol and further parts, and createControl ends the recipe. A part added with the
 * gadget as its second argument becomes the gadget's child; one added without it belongs to the
 * control itself. The side tab and the zone handle check their node before the layout is made and
 * leave early through createControl once an error is reported.
 */
#include "gui/appui/builder/TabCreators.h"

#include "base/values/Value.h"
#include "gui/appui/builder/ComposingBuilder.h"
#include "gui/appui/builder/NavTabLayouts.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/gadgets/ZoneControlGadget.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/widgets/GlyphWidgets.h"

namespace Quillmark::AppUI::Controls {

namespace tabcreators_detail {

constexpr Symbols::SymbolColorIds kTabSymbolColors{62, 63, 64};
constexpr Symbols::SymbolColorIds kZoneMenuSymbolColors{74, 75, 76};
// Below it a zone option menu with a symbol or custom drawing shows only that.
constexpr float kCompactRatio = 1.75f;

// Plain, bold while the tab is on.
Strings::TextStyle tabTitleStyle(uint8 sizePercent)
{
	// Style 1 is the bold one; setting it as styleOn alone leaves the off state at plain style 0.
	Strings::TextStyle style = makeTextStyle(0, 1, 30, 31, sizePercent);
	style.styleOn = 1;
	return style;
}

} // namespace tabcreators_detail

using namespace tabcreators_detail;

UControl* createNavTabTop(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	// Navigation tabs name their page by the node's own title, never by a title value.
	const bool hasTitle = params.hasTitle();
	if(hasTitle)
		builder.makeBehavior<Behaviors::OnSwitch>();
	else
		builder.makeBehavior<Behaviors::EmptyBehavior>();
	builder.makeLayout<NavTabTopLayout>();
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::NavTabTopGadget>();
	builder.addTitle(tabTitleStyle(80), gadget.get());
	// An untitled tab has no switch behaviour, so a symbol in its node is left out as well.
	if(hasTitle && builder.hasSymbol())
		builder.addSymbol(kTabSymbolColors, gadget.get());
	// With no parent given, the widget sits beside the gadget and not in it.
	builder.addNew<Widgets::NavTabTopWidget>();
	return builder.createControl();
}

UControl* createNavTabSide(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.makeBehavior<Behaviors::OnSwitch>();
	const bool hasTitle = params.hasTitle(), hasSymbol = builder.hasSymbol();
	// One of the two is enough: a tab with just a symbol or just a title is built.
	if(!hasTitle && !hasSymbol)
	{
		builder.reportErrors({"No Title?", "No Symbol?"});
		return builder.createControl();
	}
	builder.makeLayout<NavTabSideLayout>();
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::NavTabSideGadget>();
	if(hasSymbol)
		builder.addSymbol(kTabSymbolColors, gadget.get());
	if(hasTitle)
		builder.addTitle(tabTitleStyle(100), gadget.get());
	return builder.createControl();
}

UControl* createZoneTabHandle(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.makeBehavior<Behaviors::ZoneTabSwitch>();
	builder.setState(kStateAutoWidth, true);
	// Only a title of the node's own counts: the handle names its zone.
	if(!params.hasTitle())
	{
		builder.reportError("No Title?");
		return builder.createControl();
	}
	builder.makeLayout<Layouts::GadgetSymbolTitleWidget>();
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ZoneTabGadget>();
	builder.addTitle(makeTextStyle(0, 0, 30, 31), gadget.get());
	if(builder.hasSymbol())
		builder.addSymbol(Symbols::SymbolColorIds(), gadget.get());
	// The zone's menu opens from the arrow only where an aux-value proxy carries its choices.
	if(Values::getAuxValueProxyAccessor(builder.getValue()))
		builder.add(makeRenderer<Widgets::OptionMenuWidget>(), gadget.get());
	return builder.createControl();
}

UControl* createZoneOptionMenu(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.makeBehavior<Behaviors::OptionMenu>();
	if(!params.hasAttribute("gadget-color"))
		builder.setClearedState(0x200, true);
	const bool hasSymbol = builder.hasSymbol(), hasCustomDraw = builder.hasCustomDraw();
	builder.bindTitle();
	Binding::Value* value = builder.getValue();
	// A missing value counts as not stepped and gets the plain arrow.
	const bool stepped = value && value->getClientFlagA();

	// A control 60 wide and 40 high has the ratio 1.5 and turns compact; 70 by 40 gives exactly
	// 1.75 and stays wide. Without symbol and custom drawing the wide form is kept at any ratio,
	// because the compact one leaves out title, value text and arrow and would have nothing to
	// show.
	if(builder.getAspectRatio() < kCompactRatio && (hasSymbol || hasCustomDraw))
	{
		builder.makeLayout<Layouts::GadgetSymbol>();
		const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ZoneControlGadget>();
		// With both present the symbol wins here, whereas the wide form below prefers the custom
		// drawing.
		if(hasSymbol)
			builder.addSymbol(kZoneMenuSymbolColors, gadget.get());
		else
			builder.addCustomDraw(gadget.get());
		return builder.createControl();
	}
	// The first flag keeps room for a widget; the recipe ends by adding either the arrow or the
	// stepper.
	builder.makeLayout<Layouts::OptTitleGadgetOptSymbolValueWidget>(true, false);
	builder.addTitle(makeTextStyle(0, params.getTitleJust(1), 30, 31));
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ZoneControlGadget>();
	// Custom drawing takes the place of both the symbol and the value text.
	if(hasCustomDraw)
		builder.addCustomDraw(gadget.get());
	else
	{
		if(hasSymbol)
			builder.addSymbol(kZoneMenuSymbolColors, gadget.get());
		builder.add(makeRenderer<Strings::Value>(makeTextStyle(0, params.getValueJust(1), 71, 72)), gadget.get());
	}
	if(stepped)
		builder.add(makeRenderer<Widgets::OptionMenuValueUpDownWidget>(), gadget.get());
	else
		builder.add(makeRenderer<Widgets::OptionMenuWidget>(), gadget.get());
	return builder.createControl();
}

} // namespace Quillmark::AppUI::Controls
