#pragma once
// Where parties register to hear the application enter and leave modal mode: the desktop, and
// the application controller forwarding to it.

#include "base/FUnknown.h"

namespace Quillmark {

class IModalModeNotification;

class IModalModeNotificationRegistry : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2C84F0D9, 0x6B1E4A73, 0x95D0E2B8, 0x47A13C6F)

	// Not held; one added twice is told twice. Both answer 0.
	virtual tresult addModalModeListener(IModalModeNotification* notification) = 0;
	// Removes the first entry.
	virtual tresult removeModalModeListener(IModalModeNotification* notification) = 0;

protected:
	~IModalModeNotificationRegistry() = default;
};

} // namespace Quillmark
