#pragma once
// Offered by a template's controller that wants to move the focus itself once arrow keys would
// carry it out of its view (into a neighbouring pane, say).

#include "base/FUnknown.h"
#include "base/Types.h"

namespace Quillmark::UI {

class IFocusNavigationHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C0E91A7, 0x3B2D4F16, 0x9A47E0C3, 0x71D85B2E)

	// Side the focus would leave by: 0 top, 2 right, 4 bottom, 6 left. Answers 0 when the
	// handler moved the focus on, anything else to leave it.
	virtual tresult focusLeavingView(int32 side) = 0;

protected:
	virtual ~IFocusNavigationHandler() = default;
};

} // namespace Quillmark::UI
