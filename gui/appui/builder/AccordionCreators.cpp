#include "gui/appui/builder/AccordionCreators.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CustomDrawRenderer.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/AccordionHeaderBehavior.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/AccordionHeaderGadget.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/ColorBlendValueProxy.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/controls/UControl.h"
#include "gui/skin/IController.h"

namespace Quillmark::AppUI::Controls {

namespace accordioncreators_detail {

// The controller's value named by the property; null when either is missing.
IPtr<Binding::Value> propertyValue(const CreatorParams& params, const char8* property)
{
	IController* controller = params.getController();
	const char8* name = params.findProperty(property);
	return IPtr<Binding::Value>(controller && name ? controller->getValue(name) : nullptr);
}

} // namespace accordioncreators_detail

UControl* createAccordionHeader(const CreatorParams& params)
{
	using accordioncreators_detail::propertyValue;
	const bool editable = params.findProperty("title-value") && params.findProperty("title-edit");
	ControlBuilder builder(params, nullptr);
	const IPtr<Binding::Value> colorIndex = propertyValue(params, "color-index");
	const IPtr<Binding::Value> colorValue = propertyValue(params, "color-value");
	const IPtr<Binding::Value> titleValue = propertyValue(params, "title-value");
	const IPtr<Binding::Value> subTitleValue = propertyValue(params, "sub-title-value");
	if(colorIndex || colorValue || titleValue || subTitleValue)
		if(IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy(
		       Values::AuxValueSpec(builder.getValue()), Values::AuxValueSpec(colorIndex, "color-index"),
		       Values::AuxValueSpec(colorValue, "color-value"), Values::AuxValueSpec(titleValue, "title-value"),
		       Values::AuxValueSpec(subTitleValue, "sub-title-value")))
			builder.setValue(proxy.get());
	// The common behaviour base is abstract: a header that is not editable gets the header's
	// release switch, which toggles its section like any click on a header.
	if(editable)
		builder.setBehavior(makePart<Behaviors::AccordionHeaderBehavior>().get());
	else
		builder.setBehavior(makePart<Behaviors::AccordionHeaderWithResetOnDragBehavior>().get());
	builder.setState(kStateEnabled, true);

	const bool hasSymbol = params.hasSymbol();
	const bool hasTitle = titleValue || params.hasTitle();
	const bool noWidget = params.getPropertyBool("hide-expand-widget", false);
	const uint16 colorId = titleValue ? 92 : 90, colorId2 = titleValue ? 93 : 91;
	const Strings::TextStyle titleStyle = makeTextStyle(1, 1, colorId, colorId2, 110);
	const Strings::TextStyle subTitleStyle = makeTextStyle(0, 2, colorId, colorId2, 110);
	const Symbols::SymbolColorIds symbolColors{94, 95, 96};
	auto addGadget = [&](Binding::Value* shownColor) {
		Renderers::RendererPtr gadget = makeRenderer<Gadgets::AccordionHeaderGadget>(shownColor);
		builder.addRenderer(gadget.get());
		return gadget;
	};
	auto addSubTitle = [&](Renderers::IRenderer& gadget) {
		if(subTitleValue)
			gadget.addRenderer(makeRenderer<Strings::AuxStateValue>(subTitleStyle, subTitleValue.get()));
	};
	auto setLayout = [&] { builder.setLayout(makePart<Layouts::GadgetOptWidgetOptTitleOptSymbol>(noWidget).get()); };

	if(hasTitle && hasSymbol)
	{
		setLayout();
		const Renderers::RendererPtr gadget = addGadget(nullptr);
		gadget->addRenderer(makeRenderer<Widgets::ExpandTriangleWidget>());
		gadget->addRenderer(makeTitleRenderer(titleValue.get(), titleStyle));
		gadget->addRenderer(makeRenderer<Symbols::Symbol>(symbolColors));
		addSubTitle(*gadget);
	}
	else if(hasTitle)
	{
		IPtr<Values::ColorBlendValueProxy> blend;
		if(colorValue && titleValue)
			blend = Values::createColorBlendValueProxy(colorValue.get(), 11, 100);
		setLayout();
		const Renderers::RendererPtr gadget = addGadget(blend.get());
		gadget->addRenderer(makeRenderer<Widgets::ExpandTriangleWidget>());
		gadget->addRenderer(makeTitleRenderer(titleValue.get(), titleStyle));
		addSubTitle(*gadget);
	}
	else if(hasSymbol)
	{
		setLayout();
		const Renderers::RendererPtr gadget = addGadget(colorValue.get());
		gadget->addRenderer(makeRenderer<Widgets::ExpandTriangleWidget>());
		gadget->addRenderer(makeRenderer<Symbols::Symbol>(symbolColors));
	}
	else if(params.hasAttribute("custom-draw"))
	{
		const Renderers::RendererPtr gadget = addGadget(colorValue.get());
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

UControl* createAccordionSymbol(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::EmptyBehavior>().get());
	builder.setState(kStateEnabled, true);
	builder.setClearedState(kStateValueOn, true);
	if(params.hasSymbol())
	{
		builder.setLayout(makePart<Layouts::GadgetSymbol>().get());
		const Renderers::RendererPtr gadget = makeRenderer<Gadgets::AccordionHeaderGadget>();
		builder.addRenderer(gadget.get());
		gadget->addRenderer(makeRenderer<Symbols::Symbol>(Symbols::SymbolColorIds{137, 138, 139}));
	}
	else
		builder.reportError("No Symbol?");
	return asCreatedControl(builder.getControl());
}

} // namespace Quillmark::AppUI::Controls
