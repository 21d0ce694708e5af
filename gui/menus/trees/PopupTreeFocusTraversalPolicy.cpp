/*
 * Links the filter field and the tree without owning either: both are plain pointers, kept valid
 * by listening for the destruction of the views. Both ways down, traversal and key, ask
 * treeClientView for the target at that moment, so a tree that is gone or is no GTreeView simply
 * yields no target.
 */
#include "gui/menus/trees/PopupTreeFocusTraversalPolicy.h"

#include "gui/menus/UKeyCode.h"
#include "gui/trees/GTreeView.h"
#include "gui/view/UView.h"
#include "ui/context/View.h"

namespace Quillmark::MenuTrees {

namespace {

uint64 idOf(UView* view)
{
	UI::View* core = view ? view->getUIView() : nullptr;
	return core ? core->id : 0;
}

} // namespace

PopupTreeFocusTraversalPolicy::PopupTreeFocusTraversalPolicy(UView* filter, UView* tree)
	: filterView(filter), treeView(tree), filterId(idOf(filter)), treeId(idOf(tree))
{
	if(filterView)
	{
		filterView->addViewListener(this);
		filterView->addKeyListener(this);
	}
	if(treeView)
		treeView->addViewListener(this);
}

PopupTreeFocusTraversalPolicy::~PopupTreeFocusTraversalPolicy()
{
	dropFilterView();
	dropTreeView();
}

UView* PopupTreeFocusTraversalPolicy::treeClientView() const
{
	auto* tree = dynamic_cast<GTreeView*>(treeView);
	return tree ? tree->getClientView() : nullptr;
}

UView* PopupTreeFocusTraversalPolicy::getNextFocusView(UView* current, int32 direction)
{
	// A null answer names no view of this policy's own; the field itself is compared through its
	// parent.
	if(direction != 5 || !current || !filterView || !current->isChild(filterView))
		return nullptr;
	return treeClientView();
}

UView* PopupTreeFocusTraversalPolicy::getDefaultFocusView()
{
	return filterView;
}

void PopupTreeFocusTraversalPolicy::keyPressed(UI::KeyEvent& event)
{
	if(event.kind != UI::KeyEvent::kKeyDown || UKeyCode(event.keyCode).virtualKey != UKeyCode::kDownArrow)
		return;
	if(UView* client = treeClientView())
		client->takeFocus();
}

void PopupTreeFocusTraversalPolicy::viewDestroyed(const UI::ViewEvent& event)
{
	// Destruction is matched by the ids taken at construction, as the event carries an id and not
	// a view.
	if(filterView && event.viewId == filterId)
		dropFilterView();
	else if(treeView && event.viewId == treeId)
		dropTreeView();
}

void PopupTreeFocusTraversalPolicy::dropFilterView()
{
	if(!filterView)
		return;
	// The field has two registrations, the tree one. Clearing the pointer afterwards makes a
	// second drop, from the destructor, do nothing.
	filterView->removeViewListener(this);
	filterView->removeKeyListener(this);
	filterView = nullptr;
}

void PopupTreeFocusTraversalPolicy::dropTreeView()
{
	if(!treeView)
		return;
	treeView->removeViewListener(this);
	treeView = nullptr;
}

} // namespace Quillmark::MenuTrees
