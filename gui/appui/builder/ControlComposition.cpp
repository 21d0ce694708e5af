/*
 * Composes toggles with titles, a push switch, option controls and sliders, mostly through a
 * ControlBuilder that gets a behaviour, a layout and renderers in drawing order. Templates take
 * the behaviour, and for toggles the widget, as parameters. For option controls and sliders the
 * label flag moves the title from beside the gadget into it. Aspect ratio, symbol, title and
 * custom drawing choose among the layouts and parts. The result of getControl is returned first,
 * and the builder finishes the control on leaving scope.
 */
#include "gui/appui/builder/ControlComposition.h"

#include "base/values/Value.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/builder/CustomDrawRenderer.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/controls/ValueDuoHorizScaler.h"
#include "gui/appui/controls/ValueHorizScaler.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/LocaleData.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/gadgets/Hilite.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/layouts/WidgetTitleLayouts.h"
#include "gui/appui/strings/MultiLineRenderers.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/widgets/ColorComponentWidget.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/appui/widgets/SliderStripWidgets.h"
#include "gui/controls/UControl.h"
#include "gui/skin/IController.h"

#include <string>

namespace Quillmark::AppUI::Controls {

namespace composition_detail {

constexpr Symbols::SymbolColorIds kDefaultSymbolColors{137, 138, 139};
constexpr Symbols::SymbolColorIds kPopupSymbolColors{74, 75, 76};
constexpr double kGoldenRatio = 1.61803398875;

// Lets createSwitchControl build the push switch from data: a function that makes the behaviour,
// one that makes the gadget, and the symbol's colour ids.
const SwitchKind kPushSwitch{&newBehavior<Behaviors::PushSwitch>, &newRenderer<Gadgets::SwitchGadget>, {62, 63, 64}};

TextCapture::Params focusParams(const CreatorParams& params)
{
	TextCapture::Params capture;
	applyFocusOptions(capture, params);
	return capture;
}

// The node's value of that name as the controller gives it, behind any proxy; held so that
// what the proxy hands out stays alive while it is compared.
struct ResolvedValue
{
	IPtr<Binding::Value> held;
	Binding::Value* target = nullptr;
};

// An empty or null name gives a null target, which the caller's comparison treats as no value. The
// target is a plain pointer, so it is to be used only while the returned struct is in scope.
ResolvedValue resolveUnwrapped(const CreatorParams& params, const char8* name)
{
	ResolvedValue resolved;
	if(!name || !*name)
		return resolved;
	resolved.held = Values::resolveControlValue(params.getController(), name);
	resolved.target = Values::unwrapValueProxy(resolved.held.get());
	return resolved;
}

} // namespace composition_detail

using namespace composition_detail;

// The block form uses a multi-line title renderer and asks for automatic height; it neither looks
// up "title-value" nor reads the locale's alignment. The other form does both.
template <class Behavior, class Widget>
UControl* createToggleWithTitle(const CreatorParams& params, bool block)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behavior>().get());
	if(block)
	{
		builder.setLayout(makePart<Layouts::WidgetTitleBlock>().get());
		builder.addRenderer(makeRenderer<Hilites::Hilite>().get());
		builder.addRenderer(makeRenderer<Widget>().get());
		builder.addRenderer(makeRenderer<Strings::TitleLines>(makeTextStyle(0, 0x41, 30, 31)).get());
		builder.setState(kStateAutoHeight, true);
	}
	else
	{
		// Alignment 2 puts the title first and every other value the widget; the renderers are the
		// same either way.
		const IPtr<Binding::Value> titleValue = builder.bindTitleValue();
		// Compared without the flag that tells whether a "locale" element gave the alignment.
		if(params.getLocaleData().gadgetAlignment == 2)
			builder.setLayout(makePart<Layouts::TitleWidget>().get());
		else
			builder.setLayout(makePart<Layouts::WidgetTitle>().get());
		builder.addRenderer(makeRenderer<Hilites::Hilite>().get());
		builder.addRenderer(makeRenderer<Widget>().get());
		builder.addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, 1, 30, 31)).get());
	}
	return asCreatedControl(builder.getControl());
}

// The template's body is in this source file, so a new pair of behaviour and widget used from
// elsewhere needs its own line here.
template UControl* createToggleWithTitle<Behaviors::OnOffSwitch, Widgets::CheckBoxWidget>(const CreatorParams&, bool);
template UControl* createToggleWithTitle<Behaviors::OnOffSwitch, Widgets::CheckBoxPartialWidget>(const CreatorParams&,
                                                                                                 bool);
template UControl* createToggleWithTitle<Behaviors::OnOffSwitch, Widgets::CrossBoxWidget>(const CreatorParams&, bool);
template UControl* createToggleWithTitle<Behaviors::OnSwitch, Widgets::RadioButtonWidget>(const CreatorParams&, bool);

UControl* createCheckBoxControl(const CreatorParams& params, bool block)
{
	return createToggleWithTitle<Behaviors::OnOffSwitch, Widgets::CheckBoxWidget>(params, block);
}

UControl* createCheckBoxIndeterminateControl(const CreatorParams& params, bool block)
{
	return createToggleWithTitle<Behaviors::OnOffSwitch, Widgets::CheckBoxPartialWidget>(params, block);
}

UControl* createCrossBoxControl(const CreatorParams& params, bool block)
{
	return createToggleWithTitle<Behaviors::OnOffSwitch, Widgets::CrossBoxWidget>(params, block);
}

// OnSwitch in place of OnOffSwitch: the one toggle here whose behaviour differs.
UControl* createRadioButtonControl(const CreatorParams& params, bool block)
{
	return createToggleWithTitle<Behaviors::OnSwitch, Widgets::RadioButtonWidget>(params, block);
}

UControl* createPushSwitchControl(const CreatorParams& params) { return createSwitchControl(params, kPushSwitch); }

// Compact or full is decided first, then title inside or beside the gadget. At 40 by 25 the ratio
// is 1.6, and a node with a symbol or custom drawing becomes compact; without either it takes the
// full form at any ratio.
template <class Behavior>
UControl* createOptionControl(const CreatorParams& params, bool label)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behavior>().get());
	// Without a gadget colour the control is kept from showing as on.
	if(!params.hasAttribute("gadget-color"))
		builder.setClearedState(kStateValueOn, true);
	const bool hasSymbol = params.hasSymbol();
	const bool custom = Custom::hasCustomDraw(params);
	const IPtr<Binding::Value> titleValue = builder.bindTitleValue();
	// A label with no title to show falls back to the form with the title beside the gadget.
	label = label && (params.hasTitle() || titleValue);
	// Read after bindTitleValue, so this can be the proxy rather than the node's own value, and
	// the flag is asked of whichever is bound now.
	Binding::Value* value = builder.getValue();
	const bool upDown = value && (value->getFlags() & Binding::Value::kClientFlagA) != 0;

	const Renderers::RendererPtr gadget = makeRenderer<Gadgets::ValueGadget>();
	// Below 1.75 compact; 1.75, above and NaN take the full form.
	if(builder.getAspectRatio() < 1.75f && (hasSymbol || custom))
	{
		// The compact form has neither title, value text nor menu mark; a symbol goes before
		// custom drawing when a node has both.
		builder.setLayout(makePart<Layouts::GadgetSymbol>().get());
		builder.addRenderer(gadget.get());
		if(hasSymbol)
			gadget->addRenderer(makeRenderer<Symbols::Symbol>(kPopupSymbolColors));
		else if(Renderers::RendererPtr drawn = createCustomDrawRenderer(params))
			gadget->addRenderer(drawn);
		return asCreatedControl(builder.getControl());
	}
	if(label)
		builder.setLayout(makePart<Layouts::GadgetOptSymbolOptTitleValueWidget>(true).get());
	else
	{
		// The title renderer is added here even for an untitled node, unlike in the sliders below.
		builder.setLayout(makePart<Layouts::OptTitleGadgetOptSymbolValueWidget>(true).get());
		builder.addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, params.getTitleJust(1), 30, 31)).get());
	}
	builder.addRenderer(gadget.get());
	if(label)
		gadget->addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, 1, 73, 31)));
	// Custom drawing takes the place of symbol and value text in the full form, even when no
	// renderer comes back.
	if(custom)
	{
		if(Renderers::RendererPtr drawn = createCustomDrawRenderer(params))
			gadget->addRenderer(drawn);
	}
	else
	{
		if(hasSymbol)
			gadget->addRenderer(makeRenderer<Symbols::Symbol>(kPopupSymbolColors));
		// Inside a labelled gadget the title has alignment 1 and the value 2, so the node's value
		// alignment counts only without a label.
		gadget->addRenderer(makeRenderer<Strings::Value>(makeTextStyle(0, label ? 2 : params.getValueJust(1), 71, 72)));
	}
	if(upDown)
		gadget->addRenderer(makeRenderer<Widgets::OptionMenuValueUpDownWidget>());
	else
		gadget->addRenderer(makeRenderer<Widgets::OptionMenuWidget>());
	return asCreatedControl(builder.getControl());
}

template UControl* createOptionControl<Behaviors::OptionCustom>(const CreatorParams&, bool);
template UControl* createOptionControl<Behaviors::OptionMenu>(const CreatorParams&, bool);
template UControl* createOptionControl<Behaviors::OptionTree>(const CreatorParams&, bool);

// The value comes from the controller's colour component provider, looked up by the first text of
// "custom-draw", and not from the node's value name. A missing provider, an empty text or an
// unknown component each end in the report control.
UControl* createColorComponentSliderControl(const CreatorParams& params, bool label)
{
	IPtr<Colors::IColorComponentProvider> provider =
	    GTK::queryInterfaceOf<Colors::IColorComponentProvider>(params.getController());
	const auto custom =
	    Core::ReferencePtr<Custom::Params>::adopt(Custom::Params::fromAttribute(params, "custom-draw"));
	const std::string component = custom ? std::string(custom->getText(0)) : std::string();
	Binding::Value* value = provider && !component.empty() ? provider->findComponentValue(component.c_str()) : nullptr;
	if(!value)
	{
		// Without the component's value the strip would draw a colour it cannot follow.
		ControlBuilder builder(params, nullptr);
		builder.reportError("No Custom Draw ID?");
		return asCreatedControl(builder.getControl());
	}

	ControlBuilder builder(params, value);
	const bool hasSymbol = params.hasSymbol();
	const IPtr<Binding::Value> titleValue = builder.bindTitleValue();
	const bool titled = params.hasTitle() || titleValue;
	builder.setBehavior(makePart<Behaviors::ValueHorizScaler>(focusParams(params)).get());
	builder.setLayout(makePart<Layouts::OptTitleGadgetOptSymbolWidgetOptValue>(uint8(label ? 1 : 0)).get());
	const Renderers::RendererPtr gadget = makeRenderer<Gadgets::ValueGadget>();
	// The title has one place at most: before the gadget without a label, inside it with one.
	if(!label && titled)
		builder.addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, params.getTitleJust(1), 30, 31)).get());
	builder.addRenderer(gadget.get());
	if(label && titled)
		gadget->addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, 1, 73, 31)));
	if(hasSymbol)
		gadget->addRenderer(makeRenderer<Symbols::Symbol>(kDefaultSymbolColors));
	gadget->addRenderer(makeRenderer<Strings::Value>(makeTextStyle(0, params.getValueJust(2), 30, 31)));
	gadget->addRenderer(makeRenderer<Widgets::ColorComponentWidget>());
	return asCreatedControl(builder.getControl());
}

// Above the golden ratio the slider is horizontal, otherwise vertical: 50 by 25 gives 2.0 and lies
// flat, 40 by 25 gives 1.6 and stands up. A ratio that is NaN fails the comparison and goes
// vertical as well.
UControl* createStripValueSliderControl(const CreatorParams& params, bool label)
{
	ControlBuilder builder(params, nullptr);
	const bool hasSymbol = params.hasSymbol();
	const IPtr<Binding::Value> titleValue = builder.bindTitleValue();
	const bool titled = params.hasTitle() || titleValue;
	const Renderers::RendererPtr gadget = makeRenderer<Gadgets::ValueGadget>();
	const int32 extent = parseExtent(params);

	if(builder.getAspectRatio() > kGoldenRatio)
	{
		const ResolvedValue main = resolveUnwrapped(params, params.getValueName());
		const ResolvedValue aux = resolveUnwrapped(params, params.getAttribute("aux-value"));
		// Two distinct values are needed for the double slider. When "aux-value" names the same
		// value, or a proxy around it, the targets are equal and the single slider is built.
		const bool duo = main.target && aux.target && main.target != aux.target;
		if(duo)
			builder.setBehavior(makePart<Behaviors::ValueDuoHorizScaler>(focusParams(params)).get());
		else
			builder.setBehavior(makePart<Behaviors::ValueHorizScaler>(focusParams(params)).get());
		builder.setLayout(makePart<Layouts::OptTitleGadgetOptSymbolWidgetOptValue>(uint8(label ? 1 : 0)).get());
		if(!label && titled)
			builder.addRenderer(
			    makeTitleRenderer(titleValue.get(), makeTextStyle(0, params.getTitleJust(1), 30, 31)).get());
		builder.addRenderer(gadget.get());
		if(label && titled)
			gadget->addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, 1, 73, 31)));
		if(hasSymbol)
			gadget->addRenderer(makeRenderer<Symbols::Symbol>(kDefaultSymbolColors));
		// The double strip goes without the value text that the single one shows.
		if(duo)
			gadget->addRenderer(makeRenderer<Widgets::SlimSliderDuoStripHorizWidget>(extent));
		else
		{
			gadget->addRenderer(makeRenderer<Strings::Value>(makeTextStyle(0, params.getValueJust(2), 30, 31)));
			gadget->addRenderer(makeRenderer<Widgets::SlimSliderStripHorizWidget>(extent));
		}
		return asCreatedControl(builder.getControl());
	}

	// The vertical form does not look at "aux-value" and shows no value text.
	builder.setBehavior(makePart<Behaviors::ValueVertiScaler>(focusParams(params)).get());
	builder.setLayout(makePart<Layouts::OptTitleGadgetWidgetOverOptSymbol>(uint8(label ? 1 : 0)).get());
	// One unit's font whatever the slider's height.
	auto centred = [](uint16 colorId) {
		// Alignment 0 is fixed here; the node's own title alignment is not read in this form.
		Strings::TextStyle style = makeTextStyle(0, 0, colorId, 31);
		style.sizeFactor = 1.0f;
		return style;
	};
	if(!label && titled)
		builder.addRenderer(makeTitleRenderer(titleValue.get(), centred(30)).get());
	builder.addRenderer(gadget.get());
	if(label && titled)
		gadget->addRenderer(makeTitleRenderer(titleValue.get(), centred(73)));
	if(hasSymbol)
		gadget->addRenderer(makeRenderer<Symbols::Symbol>(kDefaultSymbolColors));
	gadget->addRenderer(makeRenderer<Widgets::SlimSliderStripVertiWidget>(extent));
	return asCreatedControl(builder.getControl());
}

} // namespace Quillmark::AppUI::Controls
