#pragma once
// How view and window contexts keep their listener lists: each list is made on the first add
// and let go of when it has no live listener left; a list that is dispatching at that moment
// (a listener removed itself, or the context is being destroyed) is deleted by its own pass.

#include "core/ListenerList.h"
#include "ui/context/IViewContext.h"

namespace Quillmark::UI::ContextListenerList {

// Nesting rules of Model::ListenerList.
constexpr uint8 kNoNesting = 0;
constexpr uint8 kNestingAllowed = 1;

template <class L>
bool add(Model::ListenerList<L*>*& list, L* listener, uint8 nesting)
{
	if(!list)
	{
		list = new Model::ListenerList<L*>;
		list->setNestingPolicy(nesting);
	}
	return list->addListener(listener);
}

template <class L>
void drop(Model::ListenerList<L*>*& list)
{
	Model::ListenerList<L*>* doomed = list;
	list = nullptr;
	if(!doomed)
		return;
	if(doomed->isIterating())
		doomed->deleteWhenIdle = 1;
	else
		delete doomed;
}

template <class L>
bool remove(Model::ListenerList<L*>*& list, L* listener)
{
	if(!list)
		return false;
	bool removed = list->removeListener(listener);
	if(list->isEmpty())
		drop(list);
	return removed;
}

// The list's dispatch result; 0 when it is missing or has no live entry.
template <class L>
int32 notify(Model::ListenerList<L*>* list, const EventCall<L>& call)
{
	if(!list || list->isEmpty())
		return kNotifyNoListeners;
	return list->forEach([&call](L* listener) { return call(listener); });
}

} // namespace Quillmark::UI::ContextListenerList
