/*
 * A two-state machine serves the option controls: gaining the focus swaps the rest state for the
 * focus state, losing it swaps back, and only the focus state turns a press or focus action 3 into
 * a popup. The wheel works in both states. Subclasses choose the routine they hand to runPopup.
 * Taking the focus or running a popup can replace the state or the product, so references are held
 * across such calls.
 */
#include "gui/appui/controls/PopupBehaviorBase.h"

#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"
#include "gui/appui/popups/ColorPopup.h"
#include "gui/appui/popups/MenuPopups.h"
#include "gui/appui/popups/OptionTreePopupHandler.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace Support = ValueBehaviorSupport;

// Entering and leaving the rest state brackets no edit: a focused option control is no gesture.
class PopupBehaviorBase::NeutralState : public CaptureStateBase
{
public:
	void stateEntered(Behavior&, Event&) override {}
	void stateLeft(Behavior&, Event&) override {}
	void mouseWheel(Behavior& behavior, Event& event) override { behavior.handleMouseWheel(event); }
	Structures::UInt32List getFocusActions() override { return {}; }
	int32 performFocusAction(Behavior&, int32, int32) override { return 1; }
	void focusGained(Behavior& behavior, int32 reason) override;
};

class PopupBehaviorBase::FocusState : public StateBase
{
public:
	void mouseDown(Behavior& behavior, Event& event) override
	{
		if(!behavior.hitRect(Renderers::kGadgetPart, event))
			return;
		// Set before the popup opens, because this state may already be replaced when the modal
		// call returns.
		event.consumed = 1;
		behavior.openPopupAt();
	}
	void mouseWheel(Behavior& behavior, Event& event) override { behavior.handleMouseWheel(event); }
	Structures::UInt32List getFocusActions() override { return {3}; }
	int32 performFocusAction(Behavior& behavior, int32 action, int32) override
	{
		if(action != 3)
			return 1;
		behavior.openPopup();
		return 0;
	}
	void focusLost(Behavior& behavior, int32) override { Support::resetTo<NeutralState>(behavior); }
};

void PopupBehaviorBase::NeutralState::focusGained(Behavior& behavior, int32 reason)
{
	// resetTo replaces the state whose method is running, so only locals and the parameters are
	// used from here on, and the behaviour is held until the new state has had its focusGained.
	Core::ReferencePtr<BehaviorCommon> keep(&behavior);
	Support::resetTo<FocusState>(behavior);
	Core::ReferencePtr<StateBase> now(&behavior.getState());
	now->focusGained(behavior, reason);
}

void PopupBehaviorBase::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void PopupBehaviorBase::resetState()
{
	Support::resetTo<NeutralState>(*this);
}

bool PopupBehaviorBase::isWheelEditable()
{
	Binding::Value* value = product_ ? product_->getValue() : nullptr;
	return value && value->getClientFlagA();
}

void PopupBehaviorBase::handleMouseWheel(UI::MouseEvent& event)
{
	if(!product_ || !isWheelEditable())
		return;
	// Keeps the control alive while its view takes the focus, even if product_ is cleared
	// meanwhile.
	IPtr<IProduct> keep(product_);
	if(UView* view = product_->getView())
		view->takeFocus();
	// Taking the focus may have cost the control its value or its product.
	if(product_)
		editControlValueByWheelInverted(*product_, event);
}

void PopupBehaviorBase::runPopup(void (*routine)(IConnect& connect))
{
	if(!product_)
		return;
	// Both locals live until the modal routine returns, so neither the behaviour nor the control
	// is destroyed under it.
	Core::ReferencePtr<BehaviorCommon> self(this);
	IPtr<IProduct> control(product_);
	routine(*control);
}

void OptionMenu::openPopupAt()
{
	// Keyboard activation arrives here too, through openPopup, so the receiver is offered that as
	// well as a mouse press.
	if(product_ && offerPress(*product_) == 1)
		return;
	runPopup(Popups::runOptionMenuPopup);
}

void CommandMenu::openPopupAt()
{
	runPopup(Popups::runCommandMenuPopup);
}

void OptionTree::openPopupAt()
{
	runPopup(Popups::runOptionTreePopup);
}

void OptionCustom::openPopupAt()
{
	runPopup([](IConnect& connect) { sendControlCustomActionDEPRECATED(connect); });
}

void OptionColorSelector::openPopupAt()
{
	// The lambda captures nothing, so it converts to the plain function pointer runPopup takes.
	runPopup([](IConnect& connect) { Popups::runColorPopup(connect); });
}

void OptionColorAdjuster::openPopupAt()
{
	runPopup([](IConnect& connect) { Popups::runColorPopup(connect); });
}

} // namespace Quillmark::AppUI::Controls::Behaviors
