#pragma once
// What a variant is handed to (`CmVariant::assignToValue`): the bound values take a whole number,
// a text, or a float where they keep one.

#include "base/Types.h"

namespace Quillmark {

class IVariantTarget
{
public:
	virtual void takeInteger(int32 value) = 0;
	// False when the target keeps no float; it is then handed the whole number.
	virtual bool takeFloat(float value) = 0;
	virtual void takeText(const char16* text) = 0;

protected:
	~IVariantTarget() = default;
};

} // namespace Quillmark
