/*
 * Builds the title-beside-widget controls by handing a ControlBuilder a behaviour, a layout and
 * renderers, then returning what getControl gives. The three expand captions share buildCaption
 * and differ in the kind they pass, while the heading and the toggle switch are composed on their
 * own. A title value found by bindTitleValue goes on to makeTitleRenderer; a null one leaves the
 * title to the node's own text. The builder finishes the control in its destructor, after the
 * return value has been computed, so commands, properties and setup follow the parts chosen here.
 */
#include "gui/appui/builder/CaptionCreators.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/ExpandCaptionTransitBehavior.h"
#include "gui/appui/controls/ImmediateSwitchBase.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/CaptionGadget.h"
#include "gui/appui/gadgets/Hilite.h"
#include "gui/appui/layouts/WidgetTitleLayouts.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/controls/UControl.h"

namespace Quillmark::AppUI::Controls {

namespace captioncreators_detail {

// Bold in both states, left, whatever "title-just" says.
Strings::TextStyle captionStyle() { return makeTextStyle(1, 1, 140, 31); }

// Plain and transit differ only in the behaviour, plain and legacy only in where the title comes
// from.
enum class CaptionKind
{
	plain,
	legacy,
	transit
};

UControl* buildCaption(const CreatorParams& params, CaptionKind kind)
{
	ControlBuilder builder(params, nullptr);
	if(kind == CaptionKind::transit)
		builder.setBehavior(makePart<Behaviors::ExpandCaptionTransitBehavior>(std::string(params.getAttribute("persistence"))).get());
	else
		builder.setBehavior(makePart<Behaviors::OnOffSwitchImmediate>().get());
	builder.setLayout(makePart<Layouts::WidgetTitleGadget>().get());
	builder.addRenderer(makeRenderer<Hilites::Hilite>().get());
	builder.addRenderer(makeRenderer<Widgets::ExpandTriangleWidget>().get());
	// Legacy skips the lookup altogether, which also keeps the control on its own value, since
	// bindTitleValue rebinds it to a proxy when it finds a title value.
	const IPtr<Binding::Value> titleValue = kind == CaptionKind::legacy ? IPtr<Binding::Value>() : builder.bindTitleValue();
	builder.addRenderer(makeTitleRenderer(titleValue.get(), captionStyle()).get());
	builder.addRenderer(makeRenderer<Gadgets::CaptionGadget>().get());
	return asCreatedControl(builder.getControl());
}

} // namespace captioncreators_detail

using namespace captioncreators_detail;

UControl* createExpandCaption(const CreatorParams& params) { return buildCaption(params, CaptionKind::plain); }

UControl* createExpandCaptionLegacy(const CreatorParams& params) { return buildCaption(params, CaptionKind::legacy); }

UControl* createExpandCaptionTransit(const CreatorParams& params) { return buildCaption(params, CaptionKind::transit); }

UControl* createExpandHeading(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	// An empty value name leaves nothing to expand: the heading then gets the empty behaviour and
	// neither hilite nor triangle, but it still looks for a title value.
	const bool named = *params.getValueName() != 0;
	if(named)
		builder.setBehavior(makePart<Behaviors::OnOffSwitchImmediate>().get());
	else
		builder.setBehavior(makePart<Behaviors::EmptyBehavior>().get());
	builder.setLayout(makePart<Layouts::WidgetTitleGadget>().get());
	if(named)
	{
		builder.addRenderer(makeRenderer<Hilites::Hilite>().get());
		builder.addRenderer(makeRenderer<Widgets::ExpandTriangleWidget>().get());
	}
	const IPtr<Binding::Value> titleValue = builder.bindTitleValue();
	builder.addRenderer(makeTitleRenderer(titleValue.get(), captionStyle()).get());
	return asCreatedControl(builder.getControl());
}

UControl* createToggleSwitch(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	const IPtr<Binding::Value> titleValue = builder.bindTitleValue();
	// Compared without the flag that tells whether a "locale" element gave the alignment.
	if(params.getLocaleData().gadgetAlignment == 1)
		builder.setLayout(makePart<Layouts::WidgetTitle>().get());
	else
		builder.setLayout(makePart<Layouts::TitleWidget>().get());
	builder.setBehavior(makePart<Behaviors::OnOffSwitch>().get());
	// Both layouts receive the same renderers in the same order, so only the layout decides on
	// which side the toggle stands.
	builder.addRenderer(makeRenderer<Hilites::Hilite>().get());
	builder.addRenderer(makeRenderer<Widgets::ToggleWidget>().get());
	builder.addRenderer(makeTitleRenderer(titleValue.get(), makeTextStyle(0, 1, 30, 31)).get());
	return asCreatedControl(builder.getControl());
}

} // namespace Quillmark::AppUI::Controls
