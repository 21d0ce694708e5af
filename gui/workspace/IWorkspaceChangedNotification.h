#pragma once
// Told after each switch to another workspace.

#include "base/FUnknown.h"

namespace Quillmark {

class IWorkspaceChangedNotification : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0D7B2E94, 0x51C64A38, 0xA2F97E13, 0x6C48B5D0)

	virtual void onWorkspaceChanged() = 0;
};

} // namespace Quillmark
