#pragma once
// Small view operations the table's views share.

#include "gui/view/UView.h"

namespace Quillmark::TableView {

// Takes the view out of its parent and drops the parent's reference; false without a parent.
inline bool removeFromParent(UView* view)
{
	UView* parent = view ? view->getParent() : nullptr;
	if(!parent || !parent->removeView(view))
		return false;
	view->release();
	return true;
}

} // namespace Quillmark::TableView
