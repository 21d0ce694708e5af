#pragma once
// The integer value behind maximum-undo settings: its maximum stands for "no limit" and is
// shown as the infinity sign; a text that does not start with a digit asks for no limit.

#include "base/values/IntValue.h"

namespace Quillmark {

class GMaxUndoValue : public Binding::IntValue
{
public:
	SW_OBJECT_CLASS(GMaxUndoValue, Binding::IntValue)

	GMaxUndoValue(int32 minimum, int32 maximum) : IntValue(minimum, maximum) {}
	GMaxUndoValue(const GMaxUndoValue& other) = default;
	CmObject* clone() const override { return new GMaxUndoValue(*this); }

	void toString(String& text) override;
	void fromString(const char16* text) override;
};

} // namespace Quillmark
