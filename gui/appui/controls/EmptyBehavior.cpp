/*
 * Presses go to the receiver first, and those it leaves become clicks if they hit the chosen
 * layout part.
 */
#include "gui/appui/controls/EmptyBehavior.h"

#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"

namespace Quillmark::AppUI::Controls::Behaviors {

void EmptyBehavior::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	IProduct* product = behavior.getConnect();
	// Only the answer 1 ends the press here; 0, for no receiver, goes on to the hit test.
	if(!product || offerPress(*product) == 1)
		return;
	if(behavior.hitRect(Renderers::kLayoutChosenPart, event))
		behavior.handleClick(event);
}

bool EmptyBehavior::acceptsMouse()
{
	IProduct* product = getConnect();
	// Without custom params the control takes no mouse input at all.
	return product && product->getCustomParams();
}

void EmptyBehavior::initState()
{
	auto state = Core::ReferencePtr<NeutralState>::adopt(new NeutralState);
	setInitialState(state);
}

void EmptyBehavior::resetState()
{
	auto state = Core::ReferencePtr<NeutralState>::adopt(new NeutralState);
	UI::MouseEvent event = makeSyntheticEvent();
	changeState(state, event);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
