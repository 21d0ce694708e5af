#pragma once
// The process-wide hook that hears of archived objects whose class cannot be created.

#include "base/Types.h"

namespace Quillmark {

class IAttributeErrorHook
{
public:
	// Codes: -98, an archived object of the named class could not be created.
	virtual void onError(int32 code, const char8* text) = 0;

protected:
	~IAttributeErrorHook() = default;
};

// Installs the hook and answers the one it replaces; callers pair it with
// restoreAttributeErrorHook around a read, while no other thread reads archives.
IAttributeErrorHook* setAttributeErrorHook(IAttributeErrorHook* hook);
void restoreAttributeErrorHook(IAttributeErrorHook* previous);
// Tells the installed hook, if any.
void reportAttributeError(int32 code, const char8* text);

} // namespace Quillmark
