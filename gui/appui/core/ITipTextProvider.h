#pragma once
// What an outside component answers, through a control's value or that value's listener, to
// rewrite the title and value parts of the control's tooltip. Each operation may change its text
// and answers whether its part is used at all.

#include "base/FUnknown.h"

namespace Quillmark {

class String;

namespace Binding {
class Value;
}

namespace AppUI {

class ITipTextProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C3E81A2, 0x27D04F9B, 0xA61E0C73, 0x9B4D12E6)

	virtual bool getValueTip(Binding::Value* value, String& text) = 0;
	virtual bool getTitleTip(Binding::Value* value, String& text) = 0;

protected:
	~ITipTextProvider() = default;
};

} // namespace AppUI
} // namespace Quillmark
