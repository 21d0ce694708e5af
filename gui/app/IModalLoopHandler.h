#pragma once
// The desktop's modal loops for modules: a blocking loop for a window, a window's non-blocking
// modal state, and a blocking loop for a popup window. Each answers 0 done, 2 for what is not a
// window of the right kind, 4 refused.

#include "base/FUnknown.h"

namespace Quillmark {

class IModalLoopHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x93A5E1C8, 0x0F2D4B67, 0xAC6B39E4, 0x18D07F52)

	virtual tresult runModal(FUnknown* window) = 0;
	virtual tresult setModal(FUnknown* window, bool on) = 0;
	virtual tresult runPopup(FUnknown* popup) = 0;

protected:
	~IModalLoopHandler() = default;
};

} // namespace Quillmark
