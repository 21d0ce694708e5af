#pragma once
// The interface through which modules that only create objects by class id show a short
// notice in the application's informer, and the record they hand it.

#include "base/FUnknown.h"

namespace Quillmark {

// Laid out as modules pass it: 32 bytes on a 64-bit build.
struct UINotificationRecord
{
	uint16 version = 0; // must be 0
	uint16 size = 32;   // must be 32
	uint32 reserved1 = 0;
	const char16* text = nullptr; // UTF-16, not terminated
	int32 length = 0;             // characters
	uint32 reserved2 = 0;
	double duration = 0; // seconds
};

class IUINotification : public FUnknown
{
public:
	// The two 64-bit halves 0x784a19ebe094dd7a and 0x94865dfe05864dae, low half first.
	SW_INTERFACE_IID(0x7ADD94E0, 0xEB194A78, 0xAE4D8605, 0xFE5D8694)

	// 0 when shown, 2 for a record that is not understood.
	virtual tresult notify(const UINotificationRecord* record) = 0;

protected:
	~IUINotification() = default;
};

} // namespace Quillmark
