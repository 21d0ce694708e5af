#pragma once
// Sees key strokes before any view: the controller offers each key to its hooks, the newest
// first. True consumes the key.

#include "base/FUnknown.h"

namespace Quillmark {

class UKeyCode;

class IKeyboardHook : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3E5A9C21, 0x7B644D0E, 0x9F12A6C3, 0x58D07B94)

	virtual bool onKeyDown(const UKeyCode& key) = 0;
	virtual bool onKeyUp(const UKeyCode& key) = 0;

protected:
	~IKeyboardHook() = default;
};

} // namespace Quillmark
