/*
 * Registers a dependent and the helper itself on a view, storing the view's id at that moment,
 * because viewDestroyed finds the matching map entry by the id in the event.
 */
#include "gui/trees/GTreeViewerDependencyHelper.h"

#include "gui/view/UView.h"

namespace Quillmark {

GTreeViewerDependencyHelper::~GTreeViewerDependencyHelper()
{
	for(auto& [view, registration] : dependents)
	{
		view->removeDependent(registration.dependent);
		view->removeViewListener(this);
	}
}

void GTreeViewerDependencyHelper::addDependent(UView* view, IDependent* dependent)
{
	if(!view || !dependent || dependents.count(view))
		return;
	UI::View* core = view->getUIView();
	dependents.emplace(view, Registration{dependent, core ? core->id : 0});
	view->addDependent(dependent);
	view->addViewListener(this);
}

void GTreeViewerDependencyHelper::viewDestroyed(const UI::ViewEvent& event)
{
	for(auto it = dependents.begin(); it != dependents.end(); ++it)
		if(it->second.viewId == event.viewId)
		{
			it->first->removeDependent(it->second.dependent);
			// Erasing invalidates the iterator, so the dependent is taken off first and the loop
			// is left at once.
			dependents.erase(it);
			return;
		}
}

} // namespace Quillmark
