#pragma once
// Chooses where keyboard focus goes from a view in a direction. A view core holds one with a
// reference; navigation asks the nearest one up the chain, and every window's root has one.

#include "base/Types.h"
#include "core/IReference.h"

#include <functional>

namespace Quillmark {
class UView;
}

namespace Quillmark::UI {

class IFocusNavigationProvider : public Core::IReference
{
public:
	using ViewFilter = std::function<bool(const UView*)>;

	// Directions: 0 previous, 1 next, 2 left, 3 right, 4 up, 5 down, 6 page up, 7 page down,
	// 8 top, 9 bottom. Answers the next view in that direction that the filter accepts, the
	// start view itself when nothing lies further, or null when the question makes no sense.
	virtual UView* getNextFocusView(UView* start, int32 direction, const ViewFilter& accept) = 0;
	// The view that a target index names, seen from `from`; null for none.
	virtual UView* getTargetView(UView* from, int32 index, const ViewFilter& accept) = 0;
};

} // namespace Quillmark::UI
