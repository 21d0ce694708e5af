#pragma once
// A controller face that names focus targets: a zone that carries a "focus-id" asks its
// controller for the target of that id, and while the zone is its window's active zone the
// target's controller is the window's focus controller.

#include "base/FUnknown.h"
#include "core/IReference.h"

namespace Quillmark {

class FController;

// Counted; its first operation answers the controller that takes the focus.
class IFocusTarget : public Core::IReference
{
public:
	// Null for none.
	virtual FController* getFocusController() = 0;
};

class IFocusTargetProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0A7C13, 0x2B9F4D61, 0x8C3E17A4, 0xD06B92F5)

	// The target of the id with one reference for the caller, null when the id names none.
	virtual IFocusTarget* lookupFocusTarget(const char8* focusId) = 0;

protected:
	virtual ~IFocusTargetProvider() = default;
};

} // namespace Quillmark
