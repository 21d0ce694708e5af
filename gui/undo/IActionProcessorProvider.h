#pragma once
// The face through which a controller names the action processor that records its edits and
// the action context its key commands belong to.

#include "base/FUnknown.h"
#include "base/Types.h"

namespace Quillmark {

namespace UndoRedo {
class IUndoManager;
}

class IActionProcessorProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x56C50148, 0x179F4FBB, 0x915FB519, 0x00021A35)

	// Borrowed; null when the controller records nothing.
	virtual UndoRedo::IUndoManager* getActionProcessor() = 0;
	// Null or empty: the default context.
	virtual const char8* getActionContextName() = 0;

protected:
	~IActionProcessorProvider() = default;
};

} // namespace Quillmark
