#pragma once
// What an aux-value proxy's format decides: the combined text of its values and how an entered
// text is taken apart onto them.

#include "core/IReference.h"

namespace Quillmark {

class String;

namespace AppUI::Values {

class IAuxValueProxyAccessor;

class IAuxValueFormat : public Core::IReference
{
public:
	virtual void fromString(IAuxValueProxyAccessor& accessor, const String& text) = 0;
	virtual void toString(IAuxValueProxyAccessor& accessor, String& text) = 0;
};

} // namespace AppUI::Values
} // namespace Quillmark
