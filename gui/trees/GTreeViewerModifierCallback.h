#pragma once
// Which modifiers make a tree viewer's drag a copy and which the other kind: exactly the
// viewer's two modifier values, nothing more or less.

#include "gui/app/UDragPack.h"

namespace Quillmark {

class GTreeViewerModifierCallback : public IModifierCallback
{
public:
	// Option copies; no modifier is the other kind.
	GTreeViewerModifierCallback() = default;
	GTreeViewerModifierCallback(int32 copyModifiers, int32 otherModifiers)
	: copyModifiers(copyModifiers), otherModifiers(otherModifiers)
	{
	}

	bool isCopy(int32 modifiers, UDragPack*) override { return modifiers == copyModifiers; }
	bool isConstrain(int32 modifiers) override { return modifiers == otherModifiers; }

private:
	int32 copyModifiers = 2;
	int32 otherModifiers = 0;
};

} // namespace Quillmark
