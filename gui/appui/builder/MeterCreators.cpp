/*
 * Builds the meter and progress controls from a skin node in one fixed order: behaviour, layout,
 * value gadget with the strip inside it, then the forced state. The width to height test picks the
 * layout and, for the progress bars, the direction of the strip as well. The creators keep no
 * state between calls; the extent numbers are what ties them to the attribute parser and the strip
 * widgets.
 */
#include "gui/appui/builder/MeterCreators.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/CustomBehavior.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/IndeterminateMeterScaler.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/layouts/BoundedGadgetLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/widgets/MeterStripWidget.h"
#include "gui/controls/UControl.h"

namespace Quillmark::AppUI::Controls {

namespace metercreators_detail {

// Extent codes in the numbering of parseExtent, whose result is compared with kExtentClip and
// handed unchanged to the strip; a renumbering there has to be followed here.
constexpr int32 kExtentLeft = 2;
constexpr int32 kExtentBottom = 7;
constexpr int32 kExtentClip = 9;

// The single-precision ratio against the double: 8 × 5 units (1.6) are not wide, 5 × 3 are.
bool isWide(const ControlBuilder& builder) { return builder.getAspectRatio() > 1.61803398875; }

// Returns the gadget already added to the builder, so that the caller can still put children into
// it.
Renderers::RendererPtr addValueGadget(ControlBuilder& builder)
{
	Renderers::RendererPtr gadget = makeRenderer<Gadgets::ValueGadget>();
	builder.addRenderer(gadget.get());
	return gadget;
}

} // namespace metercreators_detail

using namespace metercreators_detail;

UControl* createMeterDisplay(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	const int32 extent = parseExtent(params);
	const int32 segments = params.getIntAttribute("segments", 0);
	// Clip is tested first, so a node with both the clip extent and "custom-data" gets the
	// OffSwitch.
	if(extent == kExtentClip)
		builder.setBehavior(makePart<Behaviors::OffSwitch>().get());
	else if(params.hasAttribute("custom-data"))
		builder.setBehavior(makePart<Behaviors::CustomBehavior>().get());
	else
		builder.setBehavior(makePart<Behaviors::EmptyBehavior>().get());
	// Both conditions are needed: a titled meter of 8 × 5 units takes the other branch and gets no
	// title renderer.
	if(isWide(builder) && params.hasTitle())
	{
		builder.setLayout(makePart<Layouts::TitleGadgetMeter>().get());
		const Renderers::RendererPtr gadget = addValueGadget(builder);
		gadget->addRenderer(makeRenderer<Strings::Title>(makeTextStyle(0, params.getTitleJust(1), 30, 31)));
		gadget->addRenderer(makeRenderer<Widgets::MeterStripWidget>(extent, segments));
	}
	else
	{
		builder.setLayout(makePart<Layouts::GadgetMeter>().get());
		addValueGadget(builder)->addRenderer(makeRenderer<Widgets::MeterStripWidget>(extent, segments));
	}
	builder.setState(kStateForced1, true);
	return asCreatedControl(builder.getControl());
}

UControl* createProgressBar(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	const int32 segments = params.getIntAttribute("segments", 0);
	builder.setBehavior(makePart<Behaviors::EmptyBehavior>().get());
	// The ratio alone decides here: a wide bar without a title keeps TitleGadgetValue, and a
	// narrow one gets neither title nor value text even if the node has a title.
	if(isWide(builder))
	{
		builder.setLayout(makePart<Layouts::TitleGadgetValue>().get());
		if(params.hasTitle())
			builder.addRenderer(makeRenderer<Strings::Title>(makeTextStyle(0, params.getTitleJust(1), 30, 31)).get());
		const Renderers::RendererPtr gadget = addValueGadget(builder);
		gadget->addRenderer(makeRenderer<Widgets::MeterStripWidget>(kExtentLeft, segments));
		gadget->addRenderer(makeRenderer<Strings::ValueHiddenWhenInactive>(makeTextStyle(0, 0, 30, 31)));
	}
	else
	{
		builder.setLayout(makePart<Layouts::GadgetMeter>().get());
		addValueGadget(builder)->addRenderer(makeRenderer<Widgets::MeterStripWidget>(kExtentBottom, segments));
	}
	builder.setState(kStateForced1, true);
	return asCreatedControl(builder.getControl());
}

UControl* createProgressBarIndeterminate(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::IndeterminateMeterScaler>().get());
	// Kept in a variable because layout and strip direction must agree: 5 × 3 units (1.67) give
	// TitleGadgetValue with extent 2, 8 × 5 give GadgetMeter with 7.
	const bool wide = isWide(builder);
	if(wide)
		builder.setLayout(makePart<Layouts::TitleGadgetValue>().get());
	else
		builder.setLayout(makePart<Layouts::GadgetMeter>().get());
	addValueGadget(builder)->addRenderer(
	    makeRenderer<Widgets::IndeterminateMeterStripWidget>(wide ? kExtentLeft : kExtentBottom));
	builder.setState(kStateForced1, true);
	return asCreatedControl(builder.getControl());
}

} // namespace Quillmark::AppUI::Controls
