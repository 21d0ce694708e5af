/*
 * Carries layout results over to classic views: layoutArranged marks each arrangement for
 * applying, and applyItem finds the view behind a core, skipping cores that have none.
 */
#include "gui/view/ULayoutCallback.h"

#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"

namespace Quillmark {

ULayoutCallback& ULayoutCallback::instance()
{
	static ULayoutCallback callback;
	return callback;
}

void ULayoutCallback::layoutArranged(UI::ArrangedRecord& record)
{
	record.apply = true;
}

void ULayoutCallback::applyItem(UI::View& child, const UI::Layout::SceneItem& item, uint32)
{
	UView* view = UView::ofCore(&child);
	if(!view)
		return;
	view->setOpen(item.visible);
	view->setRect(truncatedRect(item.bounds), true);
}

} // namespace Quillmark
