/*
 * Each release that the neutral state sees goes to handleMouseRelease, which consumes it and
 * leaves the custom action to an after-release action.
 */
#include "gui/appui/controls/CustomBehavior.h"

#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Controls::Behaviors {

void CustomBehavior::NeutralState::mouseUp(Behavior& behavior, Event& event)
{
	behavior.handleMouseRelease(event);
}

void CustomBehavior::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void CustomBehavior::resetState()
{
	auto state = Core::ReferencePtr<NeutralState>::adopt(new NeutralState);
	UI::MouseEvent event = makeSyntheticEvent();
	changeState(state, event);
}

void CustomBehavior::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	IProduct* product = getConnect();
	// With optionOnly set, a plain click is not offered here; it reaches the receiver first thing
	// inside sendControlCustomActionDEPRECATED instead.
	if(!product || pressHandledByReceiver(*product, true))
		return;
	setAfterReleaseAction([](const IConnect& connect) {
		// The control hands itself to its actions; the action may change it.
		sendControlCustomActionDEPRECATED(const_cast<IConnect&>(connect));
	});
}

} // namespace Quillmark::AppUI::Controls::Behaviors
