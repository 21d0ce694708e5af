/*
 * Holds one reference and one listener registration on the current undo manager and passes its
 * actions to the callback; every switch, down to the final one to null in the destructor, goes
 * through setUndoManager.
 */
#include "gui/appui/controls/UndoManagerAdapterBase.h"

#include "gui/undo/GAction.h"

namespace Quillmark::AppUI::Controls {

UndoManagerAdapterBase::~UndoManagerAdapterBase()
{
	setUndoManager(nullptr);
}

void UndoManagerAdapterBase::setUndoManager(UndoRedo::IUndoManager* manager)
{
	if(manager == undoManager)
		return;
	if(UndoRedo::IUndoManager* old = undoManager)
	{
		// Cleared before the calls out, so a nested switch during removeListener finds no manager
		// and cannot release the old one twice.
		undoManager = nullptr;
		old->removeListener(this);
		old->release();
	}
	if(manager)
	{
		manager->addRef();
		undoManager = manager;
		manager->addListener(this);
	}
}

void UndoManagerAdapterBase::report(GAction* action)
{
	if(action && callback)
	{
		// The callback may replace itself while it runs.
		Callback run = callback;
		run(*action);
	}
}

DefaultUndoManagerAdapter::DefaultUndoManagerAdapter()
{
	setUndoManager(getActiveUndoManager());
	addGlobalUndoListener(&activeListener);
}

DefaultUndoManagerAdapter::~DefaultUndoManagerAdapter()
{
	removeGlobalUndoListener(&activeListener);
}

} // namespace Quillmark::AppUI::Controls
