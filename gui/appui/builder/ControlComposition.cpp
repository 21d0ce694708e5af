#include "gui/appui/builder/ControlComposition.h"

#include "base/values/Value.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/appui/builder/ComposingBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/builder/ValueTextComposition.h"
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

const SwitchKind kPushSwitch{&newBehavior<Behaviors::PushSwitch>, &newRenderer<Gadgets::SwitchGadget>, {62, 63, 64}};

// The node's value of that name as the controller gives it, behind any proxy; held so that
// what the proxy hands out stays alive while it is compared.
struct ResolvedValue
{
	IPtr<Binding::Value> held;
	Binding::Value* target = nullptr;
};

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

template <class Behavior, class Widget>
UControl* createToggleWithTitle(const CreatorParams& params, bool block)
{
	ComposingBuilder builder(params);
	builder.template makeBehavior<Behavior>();
	if(block)
	{
		builder.makeLayout<Layouts::WidgetTitleBlock>();
		builder.addNew<Hilites::Hilite>();
		builder.template addNew<Widget>();
		builder.addNew<Strings::TitleLines>(makeTextStyle(0, 0x41, 30, 31));
		builder.setState(kStateAutoHeight, true);
	}
	else
	{
		builder.bindTitle();
		// Compared without the flag that tells whether a "locale" element gave the alignment.
		if(params.getLocaleData().gadgetAlignment == 2)
			builder.makeLayout<Layouts::TitleWidget>();
		else
			builder.makeLayout<Layouts::WidgetTitle>();
		builder.addNew<Hilites::Hilite>();
		builder.template addNew<Widget>();
		builder.addTitle(makeTextStyle(0, 1, 30, 31));
	}
	return builder.createControl();
}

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

UControl* createRadioButtonControl(const CreatorParams& params, bool block)
{
	return createToggleWithTitle<Behaviors::OnSwitch, Widgets::RadioButtonWidget>(params, block);
}

UControl* createPushSwitchControl(const CreatorParams& params)
{
	return createSwitchControl(params, composition_detail::kPushSwitch);
}

template <class Behavior>
UControl* createOptionControl(const CreatorParams& params, bool label)
{
	ComposingBuilder builder(params);
	builder.template makeBehavior<Behavior>();
	if(!params.hasAttribute("gadget-color"))
		builder.setClearedState(kStateValueOn, true);
	const bool hasSymbol = builder.hasSymbol();
	const bool custom = builder.hasCustomDraw();
	builder.bindTitle();
	label = label && builder.hasTitle();
	Binding::Value* value = builder.getValue();
	const bool upDown = value && (value->getFlags() & Binding::Value::kClientFlagA) != 0;
	const Symbols::SymbolColorIds symbolColors = composition_detail::kPopupSymbolColors;

	// Below 1.75 compact; 1.75, above and NaN take the full form.
	if(builder.getAspectRatio() < 1.75f && (hasSymbol || custom))
	{
		builder.makeLayout<Layouts::GadgetSymbol>();
		const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ValueGadget>();
		if(hasSymbol)
			builder.addSymbol(symbolColors, gadget.get());
		else
			builder.addCustomDraw(gadget.get());
		return builder.createControl();
	}
	if(label)
		builder.makeLayout<Layouts::GadgetOptSymbolOptTitleValueWidget>(true);
	else
	{
		builder.makeLayout<Layouts::OptTitleGadgetOptSymbolValueWidget>(true);
		builder.addTitle(makeTextStyle(0, params.getTitleJust(1), 30, 31));
	}
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ValueGadget>();
	if(label)
		builder.addTitle(makeTextStyle(0, 1, 73, 31), gadget.get());
	if(custom)
		builder.addCustomDraw(gadget.get());
	else
	{
		if(hasSymbol)
			builder.addSymbol(symbolColors, gadget.get());
		const int32 valueJust = label ? 2 : params.getValueJust(1);
		builder.add(makeRenderer<Strings::Value>(makeTextStyle(0, valueJust, 71, 72)), gadget.get());
	}
	if(upDown)
		builder.add(makeRenderer<Widgets::OptionMenuValueUpDownWidget>(), gadget.get());
	else
		builder.add(makeRenderer<Widgets::OptionMenuWidget>(), gadget.get());
	return builder.createControl();
}

template UControl* createOptionControl<Behaviors::OptionCustom>(const CreatorParams&, bool);
template UControl* createOptionControl<Behaviors::OptionMenu>(const CreatorParams&, bool);
template UControl* createOptionControl<Behaviors::OptionTree>(const CreatorParams&, bool);

UControl* createColorComponentSliderControl(const CreatorParams& params, bool label)
{
	IPtr<Colors::IColorComponentProvider> provider =
	    GTK::queryInterfaceOf<Colors::IColorComponentProvider>(params.getController());
	const auto custom =
	    Core::ReferencePtr<Custom::Params>::adopt(Custom::Params::fromAttribute(params, "custom-draw"));
	const std::string component = custom ? std::string(custom->getText(0)) : std::string();
	Binding::Value* value =
	    provider && !component.empty() ? provider->findComponentValue(component.c_str()) : nullptr;
	if(!value)
	{
		// Without the component's value the strip would draw a colour it cannot follow.
		ComposingBuilder builder(params);
		builder.reportError("No Custom Draw ID?");
		return builder.createControl();
	}

	ComposingBuilder builder(params, value);
	const bool hasSymbol = builder.hasSymbol();
	builder.bindTitle();
	const bool titled = builder.hasTitle();
	label = label && titled;
	builder.makeBehavior<Behaviors::ValueHorizScaler>(focusCaptureParams(params));
	builder.makeLayout<Layouts::OptTitleGadgetOptSymbolWidgetOptValue>(uint8(label ? 1 : 0));
	if(!label && titled)
		builder.addTitle(makeTextStyle(0, params.getTitleJust(1), 30, 31));
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ValueGadget>();
	if(label)
		builder.addTitle(makeTextStyle(0, 1, 73, 31), gadget.get());
	if(hasSymbol)
		builder.addSymbol(composition_detail::kDefaultSymbolColors, gadget.get());
	builder.add(makeRenderer<Strings::Value>(makeTextStyle(0, params.getValueJust(2), 30, 31)), gadget.get());
	builder.add(makeRenderer<Widgets::ColorComponentWidget>(), gadget.get());
	return builder.createControl();
}

UControl* createStripValueSliderControl(const CreatorParams& params, bool label)
{
	ComposingBuilder builder(params);
	const bool hasSymbol = builder.hasSymbol();
	builder.bindTitle();
	const bool titled = builder.hasTitle();
	label = label && titled;
	const int32 extent = parseExtent(params);
	const Symbols::SymbolColorIds symbolColors = composition_detail::kDefaultSymbolColors;

	if(builder.getAspectRatio() > composition_detail::kGoldenRatio)
	{
		using composition_detail::resolveUnwrapped;
		const composition_detail::ResolvedValue main = resolveUnwrapped(params, params.getValueName());
		const composition_detail::ResolvedValue aux = resolveUnwrapped(params, params.getAttribute("aux-value"));
		const bool duo = main.target && aux.target && main.target != aux.target;
		if(duo)
			builder.makeBehavior<Behaviors::ValueDuoHorizScaler>(focusCaptureParams(params));
		else
			builder.makeBehavior<Behaviors::ValueHorizScaler>(focusCaptureParams(params));
		builder.makeLayout<Layouts::OptTitleGadgetOptSymbolWidgetOptValue>(uint8(label ? 1 : 0));
		if(!label && titled)
			builder.addTitle(makeTextStyle(0, params.getTitleJust(1), 30, 31));
		const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ValueGadget>();
		if(label)
			builder.addTitle(makeTextStyle(0, 1, 73, 31), gadget.get());
		if(hasSymbol)
			builder.addSymbol(symbolColors, gadget.get());
		if(duo)
			builder.add(makeRenderer<Widgets::SlimSliderDuoStripHorizWidget>(extent), gadget.get());
		else
		{
			builder.add(makeRenderer<Strings::Value>(makeTextStyle(0, params.getValueJust(2), 30, 31)), gadget.get());
			builder.add(makeRenderer<Widgets::SlimSliderStripHorizWidget>(extent), gadget.get());
		}
		return builder.createControl();
	}

	builder.makeBehavior<Behaviors::ValueVertiScaler>(focusCaptureParams(params));
	builder.makeLayout<Layouts::OptTitleGadgetWidgetOverOptSymbol>(uint8(label ? 1 : 0));
	// One unit's font whatever the slider's height.
	auto centred = [](uint16 colorId) {
		Strings::TextStyle style = makeTextStyle(0, 0, colorId, 31);
		style.sizeFactor = 1.0f;
		return style;
	};
	if(!label && titled)
		builder.addTitle(centred(30));
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ValueGadget>();
	if(label)
		builder.addTitle(centred(73), gadget.get());
	if(hasSymbol)
		builder.addSymbol(symbolColors, gadget.get());
	builder.add(makeRenderer<Widgets::SlimSliderStripVertiWidget>(extent), gadget.get());
	return builder.createControl();
}

} // namespace Quillmark::AppUI::Controls
