#include "gui/appui/controls/StateBase.h"

#include "gui/appui/controls/BehaviorCommon.h"

namespace Quillmark::AppUI::Controls::Behaviors {

void StateBase::setProductState(Behavior& behavior, uint32 bits, bool on)
{
	behavior.setProductState(bits, on);
}

ErrorState& ErrorState::instance()
{
	// Never released: every behaviour without a state may reach it, up to the end of the run.
	static ErrorState* state = new ErrorState;
	return *state;
}

} // namespace Quillmark::AppUI::Controls::Behaviors
