#pragma once
// Undo managers. The base holds what every manager shares: the lock count, the listeners and
// performing an action. GUndoManager is the real one: it keeps the history as an action tree
// and adds macros, branches and bulk mode.

#include "core/ListenerList.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GActionNode.h"

#include <vector>

namespace Quillmark {

using ActionList = std::vector<IPtr<GAction>>;

class GUndoManagerBase : public CmObject, public UndoRedo::IUndoManager
{
public:
	SW_OBJECT_CLASS(GUndoManagerBase, CmObject)
	SW_CLASS_RECORD

	GUndoManagerBase();
	GUndoManagerBase(const GUndoManagerBase& other);
	// A manager that goes leaves every process-wide slot that names it.
	~GUndoManagerBase() override;

	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	void addDependent(IDependent* dependent) override { CmObject::addDependent(dependent); }
	void removeDependent(IDependent* dependent) override { CmObject::removeDependent(dependent); }

	bool performAction(GAction* action, const char16* description) override;
	void lock(bool on) override;
	bool isLocked() const override { return lockCount > 0; }
	void addListener(UndoRedo::IUndoManagerListener* listener) override;
	bool removeListener(UndoRedo::IUndoManagerListener* listener) override;
	bool setActionDescription(CmObjectFilter* filter, const char16* text) override;
	bool ownsHistory() const override { return false; }
	UndoRedo::IMacroManager* getMacroManager() override { return nullptr; }
	UndoRedo::IUndoBranchManager* getBranchManager() override { return nullptr; }
	UndoRedo::IUndoBulkManager* getBulkManager() override { return nullptr; }
	UndoRedo::ICombinedUndoManager* getCombinedUndoManager() override { return nullptr; }

	virtual GAction* findAction(CmObjectFilter* filter) = 0;
	virtual bool collectActions(CmObjectFilter* filter, ActionList& out) = 0;
	virtual void signalHistoryChanged();

	int32 getLockCount() const { return lockCount; }

protected:
	// The manager's own listeners, then the process-wide ones.
	template <class Call>
	void tellListeners(Call call)
	{
		if(listeners.entryCount() != 0)
			listeners.forEach([&call](UndoRedo::IUndoManagerListener* listener) { call(listener); });
		if(hasGlobalUndoListeners())
			forEachGlobalUndoListener([&call](UndoRedo::IUndoManagerListener* listener) { call(listener); });
	}

	int32 lockCount = 0;
	Model::ListenerList<UndoRedo::IUndoManagerListener*> listeners{1};
};

class GUndoManager : public GUndoManagerBase,
                     public UndoRedo::IMacroManager,
                     public UndoRedo::IUndoBranchManager,
                     public UndoRedo::IUndoBulkManager,
                     public Preferences::IPreferenceValueChangedListener
{
public:
	SW_OBJECT_CLASS(GUndoManager, GUndoManagerBase)
	SW_CLASS_RECORD

	GUndoManager();
	~GUndoManager() override;
	GUndoManager& operator=(const GUndoManager&) = delete;

	// A new manager with the lock count and listeners of this one and an empty history.
	CmObject* clone() const override;

	// ---- IUndoManager ----
	bool addAction(GAction* action) override;
	bool undo() override;
	bool redo() override;
	GAction* getUndoAction() override;
	GAction* getRedoAction() override;
	bool clear() override;
	// Only actions of this manager's own history.
	bool removeAction(GAction* action) override;
	bool removeActions(CmObjectFilter* filter) override;
	// Also while a macro is open.
	bool isLocked() const override { return lockCount > 0 || macroAction != nullptr; }
	bool ownsHistory() const override { return true; }
	UndoRedo::IMacroManager* getMacroManager() override { return this; }
	UndoRedo::IUndoBranchManager* getBranchManager() override { return this; }
	UndoRedo::IUndoBulkManager* getBulkManager() override { return this; }

	GAction* findAction(CmObjectFilter* filter) override;
	bool collectActions(CmObjectFilter* filter, ActionList& out) override;

	// Undo and redo of a given action of this history (selective undo moves its node).
	bool undoAction(GAction* action);
	bool redoAction(GAction* action);

	// ---- IMacroManager ----
	bool beginMacro() override;
	bool endMacro(const char16* description) override;
	bool isRecordingMacro() const override { return macroAction != nullptr; }
	GAction* getMacroAction() const override { return macroAction; }
	bool beginGlobalMacro() override;
	bool endGlobalMacro(const char16* description) override;

	// ---- IUndoBranchManager ----
	UndoRedo::IUndoActionIterator* createIterator(int32 mode) override;
	UndoRedo::IActionNode* getRootNode() override { return root; }
	bool hasTreeChanged() const override { return (flags & kTreeChanged) != 0; }
	bool isBranchingEnabled() const override;
	void setBranchingEnabled(bool on) override;
	bool hasBranchesAnywhere() const override;
	int32 getActiveBranch() override;
	bool setActiveBranch(int32 branch) override;
	int32 countBranches() override;
	bool removeInactiveBranches() override;

	// ---- IUndoBulkManager ----
	void setBulkMode(bool on) override;
	bool isBulkMode() const override { return (flags & kBulkMode) != 0; }
	GAction* findUndoAction(CmObjectFilter* filter, bool untilFork) override;
	GAction* findRedoAction(CmObjectFilter* filter, bool untilFork) override;
	bool undoTo(CmObjectFilter* filter) override;
	bool redoTo(CmObjectFilter* filter) override;

	// ---- preferences ----
	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;

	// Clears the tree-changed flag.
	void updateDone(int32 message) override;

	// ---- history ----
	GActionNode* getRoot() const { return root; }
	GActionNode* getCurrentNode() const { return current; }
	// Done actions newest first, the others of the active path in path order; both held.
	void collectUndoRedoActions(ActionList& done, ActionList& undone);
	void collectUndoRedoActionsMatching(CmObjectFilter* filter, ActionList& done, ActionList& undone);
	void removeAllChildren(GActionNode* node);
	GActionNode* getNodeInState(GAction* action, int32 state) const;

	// The process-wide switch, for everyone.
	static bool isBranchingOn();
	// Some manager of the process holds two or more branches.
	static bool anyManagerHasBranches();
	static void setBranchingOn(bool on);

private:
	enum Flags : int32
	{
		kBulkMode = 1,
		kNumbersValid = 2,
		kTreeChanged = 4
	};

	// At the process time given (milliseconds).
	bool recordAction(GAction* action, uint32 now);
	void trimToMaximum(int32 maximum);
	// Deletes the node and its descendants breadth first; the current node moves up out of it.
	void removeSubtree(GActionNode* node);
	void markTreeChanged();
	void renumber();
	// The node of the action when it belongs to this history.
	GActionNode* ownNode(GAction* action) const;
	void forgetDepth() { currentDepth = -1; }

	GActionNode* root;
	GActionNode* current;
	int32 activeBranch = 0;
	int32 branchCount = 1;
	int32 flags = 0;
	uint32 lastRecordTime = 0;
	GAction* macroAction = nullptr;
	int32 macroDepth = 0;
	// Action nodes from the root to the current node, -1 when not known.
	int64 currentDepth = 0;
	TreeShapeCounter shape;
};

// The done and undone actions of the manager's active branch, through its interfaces; false
// without a branch interface.
bool collectUndoRedoActions(UndoRedo::IUndoManager* manager, ActionList& done, ActionList& undone);

} // namespace Quillmark
