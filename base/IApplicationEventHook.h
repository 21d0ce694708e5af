#pragma once
// Module hooks on application events: commands carried out, undoable actions recorded and
// bound values edited. The senders call the process-wide hook while one is registered.

#include "base/FUnknown.h"

namespace Quillmark {

class IValue2;

class IApplicationEventHook : public FUnknown
{
public:
	SW_INTERFACE_IID(0x68F665EE, 0xF5F74CBA, 0xB9B48E22, 0x0FDB5B1C)

	// A command is about to be carried out.
	virtual tresult onCommandPerformed(const char16* category, const char16* name, const char16* extra) = 0;
	// The undo manager recorded an action.
	virtual tresult onActionPerformed(const char16* category, const char16* name, const char16* extra,
	                                  const char16* description) = 0;
	// A bound value committed an edit.
	virtual tresult onValueChanged(IValue2* value) = 0;
	// A bound value entered or left its editing state.
	virtual tresult onValueEditing(IValue2* value) = 0;
	virtual tresult onReservedEvent(void* first, void* second) = 0;

protected:
	~IApplicationEventHook() = default;
};

// The hub of the registered application hooks; null while none is registered. Read and
// written on the GUI thread only.
extern IApplicationEventHook* gApplicationEventHook;

} // namespace Quillmark
