#pragma once
// The on/off value of a control that runs a command instead of editing data: an edit committed
// with the value on runs the command a little later, through the event queue, and only while
// the value still lives.

#include "base/values/Value.h"
#include "core/WeakAddressRef.h"

namespace Quillmark {

class GCommand;

namespace AppUI::Values {

class FireCommandValue : public Binding::Value, public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Values::FireCommandValue", Binding::Value)

	// Retained: the manager may drop the command before the job runs.
	explicit FireCommandValue(GCommand* command);
	~FireCommandValue() override;

	// Posts the command's run instead of telling the listener; the value stays on.
	void commit() override;

	GCommand* getCommand() const { return command; }

private:
	GCommand* command = nullptr;
};

// Null for a null command.
IPtr<FireCommandValue> createFireCommandValue(GCommand* command);

} // namespace AppUI::Values
} // namespace Quillmark
