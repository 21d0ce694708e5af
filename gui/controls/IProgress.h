#pragma once
// The progress interface for code that only holds an interface: it is created by its class id
// (the interface's own id) and drives a progress dialog. Results: 0 done, 1 not applicable,
// 4 refused, 5 no dialog.

#include "base/FUnknown.h"

namespace Quillmark {

class IProgress : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5A7E3C21, 0x9B4D4F10, 0xA6C2E81B, 0x3D0F7752)

	enum Kind : int32
	{
		kWithTimeRemaining = 1,
		kMultiStep = 2,
		kAnimated = 3
	};

	// Makes the dialog (still closed): refused while the application quits or a dialog exists.
	virtual tresult start(int32 kind, const char16* title, bool* abortFlag) = 0;
	// The range and value of the bar ("stepprogress" in multi-step mode).
	virtual tresult setMin(int32 minimum) = 0;
	virtual tresult setMax(int32 maximum) = 0;
	// 1 once the user has aborted.
	virtual tresult setValue(int32 value) = 0;
	// The step text in multi-step mode, else the info line.
	virtual tresult setText(const char16* text) = 0;
	// Multi-step mode only.
	virtual tresult setStepCount(int32 count) = 0;
	virtual tresult advance(int32 steps) = 0;
	// Multi-step mode only.
	virtual tresult setInfoText(const char16* text) = 0;
	virtual tresult open() = 0;
	// Closes the dialog and forgets it.
	virtual tresult finish() = 0;

protected:
	~IProgress() = default;
};

} // namespace Quillmark
