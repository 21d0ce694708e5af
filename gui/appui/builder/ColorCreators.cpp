/*
 * Composes colour controls from two templates: buildColorView for those that only show a colour
 * and createColorMenuControl for those that open something. Each public creator just picks the
 * gadget or the behaviour for its template. In both, the node's title and the locale's gadget
 * alignment select the layout, and an untitled node gets a layout without a title. Title and
 * gadget hang on the control itself, whereas the menu mark and a custom-draw renderer hang inside
 * the gadget.
 */
#include "gui/appui/builder/ColorCreators.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CustomDrawRenderer.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/ColorGadget.h"
#include "gui/appui/layouts/BoundedGadgetLayouts.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/controls/UControl.h"

namespace Quillmark::AppUI::Controls {

namespace colorcreators_detail {

// Only "left" puts the gadget first.
bool gadgetFirst(const CreatorParams& params) { return params.getLocaleData().gadgetAlignment == 1; }

void addTitle(ControlBuilder& builder, const CreatorParams& params)
{
	builder.addRenderer(makeRenderer<Strings::Title>(makeTextStyle(0, params.getTitleJust(1), 30, 31)).get());
}

// The gadget class is the whole difference between display and swatch.
template <class Gadget>
UControl* buildColorView(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::EmptyBehavior>().get());
	if(params.hasTitle())
	{
		if(gadgetFirst(params))
			builder.setLayout(makePart<Layouts::EmptyGadgetTitle>().get());
		else
			builder.setLayout(makePart<Layouts::TitleEmptyGadget>().get());
		// Added before the gadget under either layout; the side on which it shows comes from the
		// layout alone.
		addTitle(builder, params);
	}
	else
		builder.setLayout(makePart<Layouts::Gadget>().get());
	builder.addRenderer(makeRenderer<Gadget>().get());
	return asCreatedControl(builder.getControl());
}

template <class Behavior>
UControl* createColorMenuControl(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behavior>().get());
	const bool customDrawn = params.hasAttribute("custom-draw");
	if(params.hasTitle())
	{
		if(gadgetFirst(params))
			builder.setLayout(makePart<Layouts::GadgetWidgetTitle>().get());
		else
			builder.setLayout(makePart<Layouts::TitleGadgetWidget>().get());
		addTitle(builder, params);
	}
	else
		builder.setLayout(makePart<Layouts::GadgetValueWidget>().get());
	const Renderers::RendererPtr gadget = makeRenderer<Gadgets::ColorGadget>();
	// The gadget joins the control first and is filled afterwards through the pointer kept here.
	builder.addRenderer(gadget.get());
	gadget->addRenderer(makeRenderer<Widgets::ColorMenuWidget>());
	// The attribute is no promise of a renderer: when createCustomDrawRenderer gives null, the
	// gadget keeps just the menu mark and no error is reported.
	if(customDrawn)
		if(Renderers::RendererPtr custom = createCustomDrawRenderer(params))
			gadget->addRenderer(custom);
	return asCreatedControl(builder.getControl());
}

} // namespace colorcreators_detail

using namespace colorcreators_detail;

UControl* createColorDisplay(const CreatorParams& params) { return buildColorView<Gadgets::ColorGadget>(params); }

UControl* createColorSwatch(const CreatorParams& params) { return buildColorView<Gadgets::ColorSwatchGadget>(params); }

UControl* createColorSelector(const CreatorParams& params)
{
	return createColorMenuControl<Behaviors::OptionColorSelector>(params);
}

UControl* createColorSelectorCustom(const CreatorParams& params)
{
	return createColorMenuControl<Behaviors::OptionCustom>(params);
}

UControl* createColorAdjuster(const CreatorParams& params)
{
	return createColorMenuControl<Behaviors::OptionColorAdjuster>(params);
}

} // namespace Quillmark::AppUI::Controls
