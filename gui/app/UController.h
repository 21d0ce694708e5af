#pragma once
// The application's controller, as far as views need it so far: the input state (mouse
// buttons and modifier keys) it last read from the platform's event handling. Host views hand
// that state to their clients with every mouse call.

#include "base/Types.h"

namespace Quillmark {

class UController
{
public:
	// The process's controller.
	static UController& instance();

	uint32 getInputState() const { return inputState; }
	// Called where platform events are read.
	void setInputState(uint32 state) { inputState = state; }

private:
	UController() = default;

	uint32 inputState = 0;
};

} // namespace Quillmark
