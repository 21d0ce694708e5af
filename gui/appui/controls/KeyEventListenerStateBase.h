#pragma once
// A state that hears the keyboard while it is open: opening it puts a hook in front of the
// application controller's keyboard hooks, closing it takes the hook away. A key handler may
// leave the state: the hook and the state live until the handler returned.

#include "base/FObject.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/appui/controls/StateBase.h"

#include <functional>

namespace Quillmark {
class UKeyCode;
}

namespace Quillmark::AppUI::Controls::Behaviors {

class KeyEventListenerStateBase : public StateBase
{
public:
	using KeyFunction = std::function<bool(Behavior&, const UKeyCode&)>;

	// Adds itself to the controller's hooks when made, and takes itself away when it goes.
	class KeyboardHook : public FObject, public IKeyboardHook
	{
	public:
		SW_OBJECT_CLASS_NAMED("KeyEventListenerStateBase::KeyboardHook", FObject)

		KeyboardHook(Behavior& behavior, KeyFunction onKeyDown, KeyFunction onKeyUp);
		~KeyboardHook() override;

		tresult queryInterface(const FUID& iid, void** obj) override;
		uint32 addRef() override { return FObject::addRef(); }
		uint32 release() override { return FObject::release(); }
		// False without a handler.
		bool onKeyDown(const UKeyCode& key) override;
		bool onKeyUp(const UKeyCode& key) override;

	private:
		Behavior* behavior; // not held: the behaviour outlives its states' hooks
		KeyFunction keyDownFunction;
		KeyFunction keyUpFunction;

		bool call(const KeyFunction& function, const UKeyCode& key);
	};

	~KeyEventListenerStateBase() override;

	void stateOpened(Behavior& behavior, Event& event) override;
	void stateClosed(Behavior& behavior, Event& event) override;

	// True consumes the key.
	virtual bool keyDown(Behavior& behavior, const UKeyCode& key) = 0;
	virtual bool keyUp(Behavior&, const UKeyCode&) { return false; }

private:
	IPtr<KeyboardHook> keyboardHook;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
