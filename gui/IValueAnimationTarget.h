#pragma once
// What value animations drive: every step hands the target the animation's index (the tag its
// starter chose) and the step's value.

#include "base/FUnknown.h"

namespace Quillmark {

class IValueAnimationTarget : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0353E500, 0x94A2493B, 0xBA50C7A0, 0x5A431C08)

	virtual void setAnimatedValue(int32 index, double value) = 0;

protected:
	~IValueAnimationTarget() = default;
};

} // namespace Quillmark
