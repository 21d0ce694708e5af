#pragma once
// The policy that decides where keyboard focus goes next inside a view; views keep one with a
// reference.

#include "base/Types.h"
#include "core/IReference.h"

namespace Quillmark {
class UView;
}

namespace Quillmark::UI {

class IFocusTraversalPolicy : public Core::IReference
{
public:
	// The view that takes the focus from `current` in the direction (0 backward, 1 forward,
	// 2 left, 3 right, 4 up, 5 down, 6 page up, 7 page down, 8 first, 9 last); null for none.
	virtual UView* getNextFocusView(UView* current, int32 direction) { return nullptr; }
	virtual UView* getDefaultFocusView() { return nullptr; }
	virtual void traversalStarted() {}
	virtual bool acceptsTraversal() { return true; }
	virtual void traversalEnded() {}
};

} // namespace Quillmark::UI
