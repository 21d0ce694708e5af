/*
 * Creates switches, symbol tiles, a value dial and a tool switch. The plain switches pass a
 * constant kind to createSwitchControl; the tiles and the dial compose their own layout, with a
 * title beside or under a square gadget depending on the ratio. The tool switch first looks for a
 * tool by the node's value name and falls back to an ordinary on switch.
 */
#include "gui/appui/builder/SymbolSwitchCreators.h"

#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/appui/builder/ComposingBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/ImmediateSwitchBase.h"
#include "gui/appui/controls/MomentarySwitchBase.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/controls/RepeatSwitch.h"
#include "gui/appui/controls/ToolSwitchBehavior.h"
#include "gui/appui/controls/ValueDialer.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/gadgets/ZoneControlGadget.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/appui/symbols/SymbolData.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/widgets/ValueDialWidget.h"
#include "gui/controls/UControl.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolOption.h"
#include "gui/edit/IToolAccess.h"
#include "gui/skin/IController.h"

namespace Quillmark::AppUI::Controls {

namespace symbolswitchcreators_detail {

constexpr double kGoldenRatio = 1.61803398875;
constexpr uint32 kStateTile = 0x8000;
constexpr uint32 kToolHidden = 0x40;
const Symbols::SymbolColorIds kDefaultSymbolColors{137, 138, 139};
const Symbols::SymbolColorIds kSwitchSymbolColors{62, 63, 64};

// Width ÷ height in units, in double: a ratio of exactly the golden one is not wider.
bool isWiderThanGolden(const CreatorParams& params)
{
	// 13 × 8 units (1.625) are wider, 21 × 13 (1.615) are not.
	const UnitSize size = unitSizeOf(params);
	return size.width / size.height > kGoldenRatio;
}

// One constant kind for each pair of behaviour and gadget named below, all in the switch colours;
// a kind with other colours needs a constant of its own, such as kPushSymbolCustom.
template <class Behavior, class Gadget>
const SwitchKind kSymbolSwitch{&newBehavior<Behavior>, &newRenderer<Gadget>, kSwitchSymbolColors};

// The normal id is the higher of the first two.
const SwitchKind kPushSymbolCustom{&newBehavior<Behaviors::PushSwitchCustom>,
                                   &newRenderer<Gadgets::SymbolSwitchGadget>,
                                   {115, 114, 116}};

// Unlike createSwitchControl, this needs a symbol or a custom drawing: a node with a title alone
// ends in the report, for which no behaviour is made here. With both a symbol and a custom
// drawing, the symbol wins.
template <class Behavior>
UControl* createSymbolTile(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.bindTitle();
	const bool hasTitle = builder.hasTitle();
	const bool hasSymbol = builder.hasSymbol();
	const bool hasCustomDraw = builder.hasCustomDraw();
	auto addTile = [&] {
		const Renderers::RendererPtr gadget = builder.addNew<Gadgets::SymbolTileGadget>();
		if(hasSymbol)
			builder.addSymbol(kDefaultSymbolColors, gadget.get());
		else
			builder.addCustomDraw(gadget.get());
	};
	if(hasTitle && (hasSymbol || hasCustomDraw))
	{
		// One result drives layout and justification: 13 × 8 units put the title beside the gadget
		// and pass 1 (left), a square tile puts it under the gadget and passes 0 (centre).
		const bool wide = isWiderThanGolden(params);
		builder.makeBehavior<Behavior>();
		if(wide)
			builder.makeLayout<Layouts::TitleGadgetSquare>();
		else
			builder.makeLayout<Layouts::GadgetSquareOverTitle>();
		builder.addTitle(makeTextStyle(0, params.getTitleJust(wide ? 1 : 0), 30, 31, builder.percentPerUnit(0)));
		addTile();
	}
	else if(hasSymbol || hasCustomDraw)
	{
		builder.makeBehavior<Behavior>();
		builder.makeLayout<Layouts::GadgetSquare>();
		addTile();
	}
	else
		builder.reportErrors({"No Symbol?", "No Custom Draw ID?"});
	builder.setState(kStateTile, true);
	return builder.createControl();
}

IPtr<IToolAccess> toolAccessOf(const CreatorParams& params)
{
	return GTK::queryInterfaceOf<IToolAccess>(params.getController());
}

UControl* createToolControl(const CreatorParams& params, GTool& tool)
{
	ComposingBuilder builder(params);
	// Stays empty when the tool has no current option; the symbol data is made all the same.
	std::string optionName;
	if(GToolOption* option = tool.getCurrentOption())
		optionName = option->getIconName();
	const Symbols::SymbolDataPtr symbolData = Symbols::createSymbolDataFromText(optionName, kDefaultSymbolColors);
	// Behaviour and symbol renderer get the same data object, so both work on one symbol.
	builder.makeBehavior<Behaviors::ToolSwitchBehavior>(&tool, symbolData.get());
	builder.makeLayout<Layouts::GadgetSymbol>();
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::SwitchGadget>();
	builder.add(makeRenderer<Symbols::Symbol>(symbolData), gadget.get());

	const char8* first = params.getAttribute("auxValue0");
	const char8* second = params.getAttribute("auxValue1");
	// Both names are needed; a node with just one keeps the plain value. The test reads the first
	// character, so it counts on a non-null string for a missing attribute.
	if(*first && *second)
	{
		// Not tested for null, because the tool was found through this same controller.
		IController* controller = params.getController();
		IPtr<Binding::Value> firstValue(controller->getValue(first));
		IPtr<Binding::Value> secondValue(controller->getValue(second));
		// The proxy joins the builder's present value with the two others and then replaces it;
		// when none is made, the present value stays.
		if(IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy(
		       Values::AuxValueSpec(builder.getValue()), Values::AuxValueSpec(firstValue, "auxValue0"),
		       Values::AuxValueSpec(secondValue, "auxValue1")))
			builder.setValue(proxy.get());
	}
	return builder.createControl();
}

} // namespace symbolswitchcreators_detail

using namespace symbolswitchcreators_detail;

UControl* createPushSymbolCustom(const CreatorParams& params) { return createSwitchControl(params, kPushSymbolCustom); }

UControl* createRepeatSwitch(const CreatorParams& params)
{
	return createSwitchControl(params, kSymbolSwitch<Behaviors::RepeatSwitch, Gadgets::SwitchGadget>);
}

UControl* createTransportHoldSwitch(const CreatorParams& params)
{
	return createSwitchControl(params, kSymbolSwitch<Behaviors::OnOffSwitchMomentary, Gadgets::TransportSwitchGadget>);
}

UControl* createTransportOnOffSwitch(const CreatorParams& params)
{
	return createSwitchControl(params, kSymbolSwitch<Behaviors::OnOffSwitchImmediate, Gadgets::TransportSwitchGadget>);
}

UControl* createTransportOnSwitch(const CreatorParams& params)
{
	return createSwitchControl(params, kSymbolSwitch<Behaviors::OnSwitchImmediate, Gadgets::TransportSwitchGadget>);
}

UControl* createTransportPushSwitch(const CreatorParams& params)
{
	return createSwitchControl(params, kSymbolSwitch<Behaviors::PushSwitchImmediate, Gadgets::TransportSwitchGadget>);
}

UControl* createTransportStopSwitch(const CreatorParams& params)
{
	return createSwitchControl(params,
	                           kSymbolSwitch<Behaviors::OnAlwaysSwitchImmediate, Gadgets::TransportSwitchGadget>);
}

UControl* createZonePushSwitch(const CreatorParams& params)
{
	return createSwitchControl(params, kSymbolSwitch<Behaviors::PushSwitch, Gadgets::ZoneControlGadget>);
}

UControl* createSymbolOnTile(const CreatorParams& params) { return createSymbolTile<Behaviors::OnSwitch>(params); }

UControl* createSymbolOnOffTile(const CreatorParams& params)
{
	return createSymbolTile<Behaviors::OnOffSwitch>(params);
}

UControl* createSymbolPushTile(const CreatorParams& params) { return createSymbolTile<Behaviors::PushSwitch>(params); }

UControl* createValueDial(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.bindTitle();
	const bool wide = isWiderThanGolden(params);
	TextCapture::Params capture;
	// Settled before the behaviour is made, because that takes the capture settings in its
	// constructor. A titled dial of 5 × 5 units asks for percentPerUnit(-1); an untitled one, or a
	// titled one of 13 × 8, passes 0.
	capture.sizePercent = builder.percentPerUnit(builder.hasTitle() && !wide ? -1 : 0);
	builder.makeBehavior<Behaviors::ValueDialer>(capture);
	if(builder.hasTitle())
	{
		if(wide)
			builder.makeLayout<Layouts::TitleGadgetSquare>();
		else
			builder.makeLayout<Layouts::GadgetSquareOverTitle>();
		builder.addTitle(makeTextStyle(0, params.getTitleJust(wide ? 1 : 0), 30, 31, builder.percentPerUnit(0)));
	}
	else
		builder.makeLayout<Layouts::GadgetSquare>();
	// Gadget and widget are both added to the builder itself, whereas the meter creators put their
	// strip inside the gadget.
	builder.addNew<Gadgets::ValueDialGadget>();
	builder.addNew<Widgets::ValueDialWidget>(parseExtent(params));
	return builder.createControl();
}

UControl* createToolSwitch(const CreatorParams& params)
{
	// A controller without tool access and an unknown tool name both lead on to the plain switch
	// below.
	if(IPtr<IToolAccess> tools = toolAccessOf(params))
		if(GTool* tool = tools->findTool(params.getValueName()))
		{
			// Ends here rather than falling through, so a hidden tool does not turn up as a plain
			// switch.
			if(tool->getFlags() & kToolHidden)
				return nullptr;
			return createToolControl(params, *tool);
		}
	IPtr<Binding::Value> value = Values::createControlValue(params);
	if(!value)
		return nullptr;
	ComposingBuilder builder(params, value);
	builder.makeBehavior<Behaviors::OnSwitch>();
	// Asks the node and not the builder: no title value is bound here, and the title stands
	// outside the gadget with a fixed left justification.
	if(params.hasTitle())
	{
		builder.makeLayout<Layouts::GadgetSymbolTitle>();
		builder.add(makeRenderer<Strings::Title>(makeTextStyle(0, 1, 30, 31)));
	}
	else
		builder.makeLayout<Layouts::GadgetSymbol>();
	builder.addSymbol(kDefaultSymbolColors, builder.addNew<Gadgets::SwitchGadget>().get());
	return builder.createControl();
}

} // namespace Quillmark::AppUI::Controls
