/*
 * Maps each control type to a behaviour class and lets createSwitchControl do the rest. A creator
 * names its behaviour as a template argument; gadget and colours have defaults that the two symbol
 * creators replace. No control state is stored here: the kind is put together anew for each call.
 */
#include "gui/appui/builder/SwitchInstanceCreators.h"

#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/ImmediateSwitchBase.h"
#include "gui/appui/controls/OnOffHoldSwitch.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/gadgets/SwitchGadget.h"

namespace Quillmark::AppUI::Controls {

namespace switchinstances_detail {

constexpr Symbols::SymbolColorIds kSwitchColors{62, 63, 64};
constexpr Symbols::SymbolColorIds kSymbolColors{115, 114, 116};

// The kind is a temporary that lives until createSwitchControl returns, which is enough as its
// makers are called inside that call. Both makers use a plain new T, so a behaviour or gadget that
// must be given constructor arguments does not fit here.
template <class Behavior, class Gadget = Gadgets::SwitchGadget>
UControl* createInstance(const CreatorParams& params, const Symbols::SymbolColorIds& colors = kSwitchColors)
{
	return createSwitchControl(params, SwitchKind{&newBehavior<Behavior>, &newRenderer<Gadget>, colors});
}

} // namespace switchinstances_detail

using namespace switchinstances_detail;

UControl* createIncrementSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::IncrementSwitch>(params);
}

UControl* createNotifySwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::NotifySwitch>(params);
}

UControl* createOffImmediateSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::OffSwitchImmediate>(params);
}

UControl* createOffSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::OffSwitch>(params);
}

UControl* createOnImmediateSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::OnSwitchImmediate>(params);
}

UControl* createOnOffHoldSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::OnOffHoldSwitch>(params);
}

UControl* createOnOffImmediateHoldSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::OnOffImmediateHoldSwitch>(params);
}

UControl* createOnOffImmediateHoldLatchSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::OnOffImmediateHoldLatchSwitch>(params);
}

UControl* createOnOffImmediateSwitch(const CreatorParams& params)
{
	// The transport on/off switch pairs this same behaviour with another gadget.
	return createInstance<Behaviors::OnOffSwitchImmediate>(params);
}

UControl* createOnOffSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::OnOffSwitch>(params);
}

UControl* createOnOffSymbol(const CreatorParams& params)
{
	// Gadget and colours are separate choices: without the second argument the symbol gadget would
	// get the colours 62, 63, 64.
	return createInstance<Behaviors::OnOffSwitch, Gadgets::SymbolSwitchGadget>(params, switchinstances_detail::kSymbolColors);
}

UControl* createOnSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::OnSwitch>(params);
}

UControl* createPushImmediateSwitch(const CreatorParams& params)
{
	return createInstance<Behaviors::PushSwitchImmediate>(params);
}

UControl* createPushSwitchCustom(const CreatorParams& params)
{
	// createPushSymbolCustom has the same behaviour, but with SymbolSwitchGadget and the symbol
	// colours.
	return createInstance<Behaviors::PushSwitchCustom>(params);
}

UControl* createPushSymbol(const CreatorParams& params)
{
	return createInstance<Behaviors::PushSwitch, Gadgets::SymbolSwitchGadget>(params, switchinstances_detail::kSymbolColors);
}

} // namespace Quillmark::AppUI::Controls
