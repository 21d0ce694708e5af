/*
 * Links a switch to an editing tool in both directions. A press enters mouseDown, which either
 * lets the state machine raise the bound value to its maximum or, if the value is already nonzero,
 * shows the tool's option menu. In the other direction the tool's notices arrive through the
 * Dependent member at update(), which refreshes the symbol or lets the tool go. Once the tool is
 * gone, presses and tooltips do nothing.
 */
#include "gui/appui/controls/ToolSwitchBehavior.h"

#include "gui/appui/controls/UniControl.h"
#include "gui/appui/controls/ValueBehaviorSupport.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/symbols/SymbolData.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/commands/GCommand.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolOption.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/UWindow.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace {

// Settles which base pointer stands for the tool, since update() recognises the sender by
// comparing addresses.
FUnknown* senderOf(GTool* tool)
{
	return static_cast<FObject*>(tool);
}

UniControl* uniControlOf(IProduct* product)
{
	UView* view = product ? product->getView() : nullptr;
	// The type test is what makes the cast valid; a missing product, a missing view or another
	// kind of view gives null.
	return view && view->isTypeOf("UniControl") ? static_cast<UniControl*>(view) : nullptr;
}

} // namespace

void ToolSwitchBehavior::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	ValueBehaviorSupport::changeTo<TouchedState>(behavior, event);
}

void ToolSwitchBehavior::NeutralState::mouseWheel(Behavior& behavior, Event& event)
{
	behavior.handleMouseWheel(event);
}

void ToolSwitchBehavior::TouchedState::stateOpened(Behavior& behavior, Event&)
{
	// Only a value at its minimum is raised; any other is left as it is.
	if(Binding::Value* value = ValueBehaviorSupport::valueOf(behavior))
		if(value->getValue() == value->getMin())
		{
			IPtr<Binding::Value> keep(value);
			value->performEdit(value->getMax());
		}
}

void ToolSwitchBehavior::TouchedState::mouseUp(Behavior& behavior, Event& event)
{
	ValueBehaviorSupport::changeTo<NeutralState>(behavior, event);
}

ToolSwitchBehavior::ToolSwitchBehavior(GTool* tool, Symbols::SymbolDataBase* symbolData)
: tool(tool), symbolData(symbolData)
{
	if(tool && tool->countOptions() >= 2)
	{
		tool->addDependent(&dependent);
		listening = true;
	}
}

ToolSwitchBehavior::~ToolSwitchBehavior()
{
	// The tool must not keep a pointer to the dependent member, which dies with this object.
	stopListening();
}

void ToolSwitchBehavior::stopListening()
{
	if(tool && listening)
		tool->removeDependent(&dependent);
	// Clearing the flag lets this be called twice, as happens when the tool goes away first and
	// the destructor follows.
	listening = false;
}

void ToolSwitchBehavior::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void ToolSwitchBehavior::resetState()
{
	ValueBehaviorSupport::resetTo<NeutralState>(*this);
}

void ToolSwitchBehavior::attach()
{
	BehaviorCommon::attach();
	if(tool && symbolData)
		showOptionSymbol();
}

void ToolSwitchBehavior::showOptionSymbol()
{
	if(!product_ || !tool || !symbolData)
		return;
	std::string name;
	if(GToolOption* option = tool->getCurrentOption())
		name = option->getIconName();
	// The replacement also happens when the tool has no current option, with an empty name.
	symbolData->replaceEntries(product_, name, 1.0);
}

bool ToolSwitchBehavior::getTooltip(String& text, const Point&)
{
	if(!tool)
		return false;
	text.assign(tool->getTitle());
	// A tool titled "Pen" whose command has the key P gives "Pen (P)"; with no command or an empty
	// first key the title stands alone.
	if(GCommand* command = getCommandManager()->findCommand("Tool", tool->getName()))
		if(command->countKeys() > 0 && !command->getKey(0).isEmpty())
		{
			String key;
			command->getKey(0).getDisplayString(key, true);
			text.append(u" (");
			text.append(key);
			text.append(u")");
		}
	return true;
}

void ToolSwitchBehavior::mouseDown(UI::MouseEvent& event)
{
	if(!tool || !product_)
		return;
	Binding::Value* value = product_->getValue();
	// With a range of 0 to 1, a value of 0 goes on to TouchedState, which edits it to 1, while a
	// value of 1 skips the states and opens the menu.
	if(!value || value->getValue() == 0)
	{
		BehaviorCommon::mouseDown(event);
		return;
	}
	// The menu runs the event loop and the popup window may close under the press: both the
	// behaviour and its control stay until the press is done.
	Core::ReferencePtr<BehaviorCommon> keepSelf(this);
	IPtr<IProduct> keepControl(product_);
	IPtr<GTool> keepTool(tool);
	IPtr<Binding::Value> keepValue(value);
	// A view that is not a UniControl gets no menu, but the steps after it still run.
	if(UniControl* control = uniControlOf(product_))
		tool->showOptionMenu(control);
	// The press has not written the value, yet its dependents are notified as if it had changed,
	// so that they refresh.
	value->deferUpdate(FObject::kChanged);
	// Asked through the held control, because product_ may have changed while the menu was open.
	// Only a popup window is closed.
	if(UView* view = keepControl->getView())
		if(UWindow* window = view->getWindow(); window && window->getWindowType() == UWindow::kPopupWindow)
		{
			IPtr<UWindow> keepWindow(window);
			window->requestClose();
		}
}

void ToolSwitchBehavior::handleMouseWheel(UI::MouseEvent& event)
{
	UniControl* control = uniControlOf(product_);
	if(!control)
		return;
	IPtr<Binding::Value> aux = Values::findAuxValue(control->getValue(), "auxValue0");
	// Without the aux value the event stays unconsumed and is free for others.
	if(!aux)
		return;
	// A negative delta steps down and a positive one up; zero steps nothing but is still consumed.
	if(event.deltaY < 0)
		aux->decrement();
	else if(event.deltaY > 0)
		aux->increment();
	event.consumed = 1;
}

void ToolSwitchBehavior::update(FUnknown* changed, int32 message)
{
	if(!tool || changed != senderOf(tool.get()))
		return;
	if(message == FObject::kDestroyed)
	{
		// Has to precede the reset, since stopListening needs the tool pointer to remove the
		// dependent.
		stopListening();
		tool.reset();
	}
	else if(message == FObject::kChanged && symbolData)
		showOptionSymbol();
}

tresult ToolSwitchBehavior::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IDependent::iid)
	{
		// The dependent has no count of its own: its addRef and release go to the behaviour, so
		// the reference handed out is taken there.
		retain();
		*obj = static_cast<IDependent*>(&dependent);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

} // namespace Quillmark::AppUI::Controls::Behaviors
