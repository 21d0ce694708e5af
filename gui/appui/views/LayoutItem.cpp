/*
 * Registers views built in code with the layout manager as flow items, and requests layout up the
 * parent chain. Both registration overloads get the manager from one helper and differ only in
 * where the defaults come from; without a manager or a view they do nothing.
 */
#include "gui/appui/views/LayoutItem.h"

#include "gui/skin/FLayoutEnvironment.h"
#include "gui/view/UView.h"
#include "ui/layout/IManager.h"

namespace Quillmark::AppUI {

namespace layoutitem_detail {

constexpr int32 kFlowLayout = 6;

UI::Layout::IManager* manager()
{
	// Asking keeps the skin's layout environment, and with it the view gateway, in the program.
	static const bool environmentInstalled = FLayoutEnvironment::isInstalled();
	(void)environmentInstalled;
	return UI::Layout::getManager();
}

} // namespace layoutitem_detail

void addFlowLayoutItem(UView* view, UI::LayoutPreset preset)
{
	if(UI::Layout::IManager* manager = layoutitem_detail::manager(); manager && view)
		manager->createLayoutWithPreset(layoutitem_detail::kFlowLayout, {UI::Layout::kViewType, view}, preset);
}

void addFlowLayoutItem(UView* view, const UI::Layout::PresetDefaults& defaults)
{
	if(UI::Layout::IManager* manager = layoutitem_detail::manager(); manager && view)
		manager->createLayoutWithDefaults(layoutitem_detail::kFlowLayout, {UI::Layout::kViewType, view}, defaults);
}

void relayoutUp(UView* view)
{
	// The view itself is asked first and its root last; a null view ends the loop at once.
	for(UView* current = view; current; current = current->getParent())
		current->requestLayout();
}

} // namespace Quillmark::AppUI
