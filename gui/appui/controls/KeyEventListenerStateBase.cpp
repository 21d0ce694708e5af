/*
 * Routes the controller's key events to an open state. Opening the state makes a KeyboardHook with
 * two closures over keyDown and keyUp, and the hook registers itself. A key then passes from the
 * hook through call and the closure to the virtual handler, whose result goes back to the
 * controller.
 */
#include "gui/appui/controls/KeyEventListenerStateBase.h"

#include "gui/app/UController.h"
#include "gui/appui/controls/BehaviorCommon.h"

namespace Quillmark::AppUI::Controls::Behaviors {

KeyEventListenerStateBase::KeyboardHook::KeyboardHook(Behavior& behavior, KeyFunction onKeyDown, KeyFunction onKeyUp)
: behavior(&behavior), keyDownFunction(std::move(onKeyDown)), keyUpFunction(std::move(onKeyUp))
{
	UController::instance().addKeyboardHook(this);
}

KeyEventListenerStateBase::KeyboardHook::~KeyboardHook()
{
	UController::instance().removeKeyboardHook(this);
}

tresult KeyEventListenerStateBase::KeyboardHook::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IKeyboardHook)
	return FObject::queryInterface(iid, obj);
}

bool KeyEventListenerStateBase::KeyboardHook::onKeyDown(const UKeyCode& key)
{
	return call(keyDownFunction, key);
}

bool KeyEventListenerStateBase::KeyboardHook::onKeyUp(const UKeyCode& key)
{
	return call(keyUpFunction, key);
}

bool KeyEventListenerStateBase::KeyboardHook::call(const KeyFunction& function, const UKeyCode& key)
{
	if(!function || !behavior)
		return false;
	// The handler may close the state, which lets go of this hook.
	IPtr<KeyboardHook> keep(this);
	Core::ReferencePtr<BehaviorCommon> keepBehavior(behavior);
	const KeyFunction handler = function;
	return handler(*keepBehavior, key);
}

KeyEventListenerStateBase::~KeyEventListenerStateBase() = default;

void KeyEventListenerStateBase::stateOpened(Behavior& behavior, Event&)
{
	// Held while the hook calls it: a key may change the state.
	auto bind = [this](bool down) {
		// The state is captured as a plain pointer: it owns the hook, so a counted reference here
		// would form a cycle while the state is open.
		return [this, down](Behavior& caller, const UKeyCode& key) {
			Core::ReferencePtr<StateBase> keep(this);
			return down ? keyDown(caller, key) : keyUp(caller, key);
		};
	};
	keyboardHook = owned(new KeyboardHook(behavior, bind(true), bind(false)));
}

void KeyEventListenerStateBase::stateClosed(Behavior&, Event&)
{
	// Gives up only this state's reference. When a key handler closes the state, the reference
	// held in call delays the hook's destructor, and with it the removal from the controller,
	// until the handler has returned.
	keyboardHook.reset();
}

} // namespace Quillmark::AppUI::Controls::Behaviors
