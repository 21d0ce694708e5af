#pragma once
// Application code that takes the presses and context menus of custom controls: a control asks
// its value's listener, then its value, for this face and offers it a message describing
// itself. Receiver is the mix-in for classes that take only some of them: both answers are 0
// (not handled) until overridden, and the including class brings the FUnknown operations.

#include "base/FUnknown.h"

namespace Quillmark {

class UMenu;

namespace AppUI::Controls {

class IMessage;

class IReceiver : public FUnknown
{
public:
	SW_INTERFACE_IID(0xCFB9DFC4, 0x22FB48CA, 0xA0850CDA, 0x5226A721)

	// 1: handled.
	virtual int32 controlPressed(const IMessage& message) = 0;
	virtual int32 contextMenu(const IMessage& message, UMenu* menu) = 0;

protected:
	~IReceiver() = default;
};

class Receiver : public IReceiver
{
public:
	int32 controlPressed(const IMessage&) override { return 0; }
	int32 contextMenu(const IMessage&, UMenu*) override { return 0; }

protected:
	~Receiver() = default;
};

} // namespace AppUI::Controls
} // namespace Quillmark
