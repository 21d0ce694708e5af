#pragma once
// Whether turning the mouse wheel over a control changes its parameter: a list preference of
// three modes, and the chosen mode kept for the controls' wheel handling to ask.

#include "base/Types.h"

namespace Quillmark::MouseWheelMode {

enum Mode : int32
{
	kEnable = 0,
	kDisableInScrollableAreas = 1,
	kDisable = 2
};

// Files the preference with the installed preference manager; nothing without one.
void initializePreference();
// True for "Disable", and for "Disable in Scrollable Areas" when the control lies in one.
bool isDisabled(bool inScrollableArea);
int32 getMode();

} // namespace Quillmark::MouseWheelMode
