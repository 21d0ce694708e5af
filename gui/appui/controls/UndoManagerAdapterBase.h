#pragma once
// Hands every action that the undo history adds, undoes or redoes to one callback (the control
// watcher's). The default adapter follows the active undo manager.

#include "base/FObject.h"
#include "gui/undo/UndoInterfaces.h"

#include <functional>

namespace Quillmark {
class GAction;
}

namespace Quillmark::AppUI::Controls {

class UndoManagerAdapterBase : public UndoRedo::UndoManagerAdapter, public FObject
{
public:
	using Callback = std::function<void(const GAction&)>;

	UndoManagerAdapterBase() = default;
	UndoManagerAdapterBase(const UndoManagerAdapterBase&) = delete;
	UndoManagerAdapterBase& operator=(const UndoManagerAdapterBase&) = delete;
	// Leaves its manager.
	~UndoManagerAdapterBase() override;

	void actionAdded(GAction* action) override { report(action); }
	void actionUndone(GAction* action, bool) override { report(action); }
	void actionRedone(GAction* action, bool) override { report(action); }

	// Leaves the old manager and listens to the new one (null allowed), each held once.
	void setUndoManager(UndoRedo::IUndoManager* manager);
	UndoRedo::IUndoManager* getUndoManager() const { return undoManager; }

	void setCallback(Callback given) { callback = std::move(given); }
	bool hasCallback() const { return bool(callback); }

private:
	void report(GAction* action);

	Callback callback;
	UndoRedo::IUndoManager* undoManager = nullptr; // one reference
};

// Starts on the active undo manager and moves with it: the process-wide undo listeners tell it
// of every change of the active manager.
class DefaultUndoManagerAdapter : public UndoManagerAdapterBase
{
public:
	DefaultUndoManagerAdapter();
	~DefaultUndoManagerAdapter() override;

private:
	// A listener of its own: the process-wide listeners also hear every manager's actions, which
	// the adapter hears from its manager already.
	class ActiveManagerListener : public UndoRedo::UndoManagerAdapter
	{
	public:
		explicit ActiveManagerListener(DefaultUndoManagerAdapter& owner) : owner(owner) {}
		void activeUndoManagerChanged(UndoRedo::IUndoManager* manager) override { owner.setUndoManager(manager); }

	private:
		DefaultUndoManagerAdapter& owner;
	};

	ActiveManagerListener activeListener{*this};
};

} // namespace Quillmark::AppUI::Controls
