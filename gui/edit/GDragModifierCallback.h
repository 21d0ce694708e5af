#pragma once
// Which held modifiers make a drag of the select tool copy or keep to one axis: the "Drag & Drop"
// set's "Copy", "Shared Copy" and "Constraint Direction" entries (0 = not assigned).

#include "gui/app/UDragPack.h"

namespace Quillmark {

class GDragModifierCallback : public IModifierCallback
{
public:
	GDragModifierCallback(int32 copyModifier, int32 sharedCopyModifier, int32 constraintModifier)
	: copyModifier(copyModifier), sharedCopyModifier(sharedCopyModifier), constraintModifier(constraintModifier)
	{
	}

	// Every bit of the copy entry held, else every bit of the shared-copy entry.
	bool isCopy(int32 modifiers, UDragPack* pack) override
	{
		return holds(modifiers, copyModifier) || holds(modifiers, sharedCopyModifier);
	}
	bool isConstrain(int32 modifiers) override { return holds(modifiers, constraintModifier); }

private:
	static bool holds(int32 modifiers, int32 entry) { return entry != 0 && (modifiers & entry) == entry; }

	int32 copyModifier;
	int32 sharedCopyModifier;
	int32 constraintModifier;
};

} // namespace Quillmark
