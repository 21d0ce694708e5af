#pragma once
// The face of a window controller that keeps state of its own in the window's attribute set.

#include "base/FUnknown.h"

namespace Quillmark {

class FAttributes;
class UWindow;

class IViewStorage : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4D8E2A63, 0x91B54C07, 0xA3F6D15E, 0x2C7B9084)

	virtual void storeWindowAttributes(UWindow* window, FAttributes* attributes) = 0;
	virtual void restoreWindowAttributes(UWindow* window, FAttributes* attributes) = 0;

protected:
	~IViewStorage() = default;
};

} // namespace Quillmark
