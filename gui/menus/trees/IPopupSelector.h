#pragma once
// A popup that a control opens, steps through and closes by calls rather than by the user's
// hand alone, and that tells its owner when it has closed. The answers are reports: 0 done, 1 not
// now (a close runs) or not served, 2 nothing to do, 4 something needed is missing.

#include "base/Types.h"

namespace Quillmark {

class CmObject;

namespace MenuTrees {

class IPopupSelector
{
public:
	// Told once when the popup closed; the report bits: 1 accepted, 2 the window was closing already.
	using CloseTarget = void (*)(IPopupSelector* selector, int32 report);

	virtual int32 open() = 0;
	// |n| steps down (n > 0) or up (n < 0).
	virtual int32 step(int32 n) = 0;
	// The object of the focus row; null when none.
	virtual CmObject* getFocusObject() = 0;
	// Opens the focus row's entry in the viewer; false without viewer or focus row.
	virtual bool openFocusEntry() = 0;
	virtual int32 close(bool accept) = 0;
	virtual void setCloseTarget(CloseTarget target) = 0;

protected:
	~IPopupSelector() = default;
};

} // namespace MenuTrees

} // namespace Quillmark
