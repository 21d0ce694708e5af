#pragma once
// Asked by a colour picker for the allowed range of each of its component values: the
// provider may change the component's minimum and maximum.

#include "base/FUnknown.h"

namespace Quillmark {
class IValue2;
}

namespace Quillmark::AppUI::Colors::Pickers {

class IColorPickerInfoProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x06A34707, 0x90454C8C, 0x911C0AF6, 0x2EDE5191)

	// The component value, the value the picker edits, and the picker's model kind.
	virtual void applyPickerRange(IValue2* component, IValue2* source, int8 modelKind) = 0;

protected:
	~IColorPickerInfoProvider() = default;
};

} // namespace Quillmark::AppUI::Colors::Pickers
