#pragma once
// Parties that want to know when the application enters and leaves modal mode register with
// the desktop (directly or through the application controller).

#include "base/FUnknown.h"

namespace Quillmark {

class IModalModeNotification : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3E6B1C52, 0x9A7D4F08, 0xB21C5E93, 0x0D47A6F1)

	// The first modal loop, modal state or platform modal period began.
	virtual void modalModeEntered() = 0;
	// The last one ended.
	virtual void modalModeLeft() = 0;

protected:
	~IModalModeNotification() = default;
};

} // namespace Quillmark
