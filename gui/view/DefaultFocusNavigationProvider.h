#pragma once
// The focus navigation every window's root offers: next and previous in depth-first order of
// the accepted views, wrapping; an arrow the nearest accepted view whose centre lies that way;
// page and top/bottom moves the farthest one that way; the start view when there is none.

#include "ui/context/IFocusNavigationProvider.h"

#include <vector>

namespace Quillmark {

class DefaultFocusNavigationProvider : public UI::IFocusNavigationProvider
{
public:
	// One process-wide instance; it holds no state, so its count is not kept.
	static DefaultFocusNavigationProvider& instance();

	int32 retain() override { return 2; }
	int32 release() override { return 1; }

	UView* getNextFocusView(UView* start, int32 direction, const ViewFilter& accept) override;
	// The index-th accepted view (from 0) of the tree around `from`, in depth-first order.
	UView* getTargetView(UView* from, int32 index, const ViewFilter& accept) override;

	// Every view below the root, a view before its children, children in order.
	static std::vector<UView*> collectInTreeOrder(UView* root);
};

} // namespace Quillmark
