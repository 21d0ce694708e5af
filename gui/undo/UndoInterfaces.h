#pragma once
// The interfaces of the undo framework: the action tree's nodes and iterators, undo managers
// with their macro, branch, bulk and combining sides, their listeners and the factory that
// makes them.

#include "base/FUnknown.h"
#include "base/Types.h"
#include "core/IReference.h"

#include <vector>

namespace Quillmark {

class CmObjectFilter;
class GAction;

namespace UndoRedo {

class IActionNode
{
public:
	virtual ~IActionNode() = default;
	// Null for the root.
	virtual GAction* getAction() const = 0;
	virtual int32 countChildren() const = 0;
	virtual IActionNode* getChild(int32 index) const = 0;
};

class IUndoActionIterator
{
public:
	virtual ~IUndoActionIterator() = default;
	// Null for the root and once done.
	virtual GAction* nextAction() = 0;
	virtual bool isDone() const = 0;
	virtual void reset() = 0;
};

class IUndoManager;

// The notifications of an undo manager, first to its own listeners, then to the process-wide
// ones.
class IUndoManagerListener
{
public:
	virtual ~IUndoManagerListener() = default;
	virtual void actionAdding(GAction* action) = 0;
	virtual void actionAdded(GAction* action) = 0;
	virtual void actionUndone(GAction* action, bool fromBranchSwitch) = 0;
	virtual void actionRedone(GAction* action, bool fromBranchSwitch) = 0;
	virtual void activeBranchChanged() = 0;
	virtual void historyChanged() = 0;
	virtual void bulkModeEnded() = 0;
	virtual void historyCleared() = 0;
	virtual void lockChanged(bool locked) = 0;
	// Only the process-wide listeners hear this.
	virtual void activeUndoManagerChanged(IUndoManager* manager) = 0;
};

// Empty notifications, for listeners that need a few.
class UndoManagerAdapter : public IUndoManagerListener
{
public:
	void actionAdding(GAction*) override {}
	void actionAdded(GAction*) override {}
	void actionUndone(GAction*, bool) override {}
	void actionRedone(GAction*, bool) override {}
	void activeBranchChanged() override {}
	void historyChanged() override {}
	void bulkModeEnded() override {}
	void historyCleared() override {}
	void lockChanged(bool) override {}
	void activeUndoManagerChanged(IUndoManager*) override {}
};

class IMacroManager
{
public:
	virtual ~IMacroManager() = default;
	virtual bool beginMacro() = 0;
	virtual bool endMacro(const char16* description) = 0;
	virtual bool isRecordingMacro() const = 0;
	virtual GAction* getMacroAction() const = 0;
	virtual bool beginGlobalMacro() = 0;
	virtual bool endGlobalMacro(const char16* description) = 0;
};

class IUndoBranchManager
{
public:
	virtual ~IUndoBranchManager() = default;
	// A new iterator started past the root; the caller deletes it. Modes: -2 the whole tree,
	// -1 the active path, k >= 0 the path of branch k.
	virtual IUndoActionIterator* createIterator(int32 mode) = 0;
	virtual IActionNode* getRootNode() = 0;
	virtual bool hasTreeChanged() const = 0;
	virtual bool isBranchingEnabled() const = 0;
	virtual void setBranchingEnabled(bool on) = 0;
	virtual bool hasBranchesAnywhere() const = 0;
	virtual int32 getActiveBranch() = 0;
	virtual bool setActiveBranch(int32 branch) = 0;
	virtual int32 countBranches() = 0;
	virtual bool removeInactiveBranches() = 0;
};

class IUndoBulkManager
{
public:
	virtual ~IUndoBulkManager() = default;
	virtual void setBulkMode(bool on) = 0;
	virtual bool isBulkMode() const = 0;
	virtual GAction* findUndoAction(CmObjectFilter* filter, bool untilFork) = 0;
	virtual GAction* findRedoAction(CmObjectFilter* filter, bool untilFork) = 0;
	virtual bool undoTo(CmObjectFilter* filter) = 0;
	virtual bool redoTo(CmObjectFilter* filter) = 0;
};

class ICombinedUndoManager;

// Counted like the framework's objects (addRef and release); dependents hear the change codes
// below.
class IUndoManager
{
public:
	enum ChangeCodes : int32
	{
		kHistoryChanged = 1,
		kActionRecorded = 1000,
		kActionUndone = 1001,
		kActionRedone = 1002,
		kHistoryCleared = 1003,
		kBulkModeEnded = 1004
	};

	virtual uint32 addRef() = 0;
	virtual uint32 release() = 0;
	virtual void addDependent(IDependent* dependent) = 0;
	virtual void removeDependent(IDependent* dependent) = 0;

	virtual bool performAction(GAction* action, const char16* description) = 0;
	virtual bool addAction(GAction* action) = 0;
	virtual bool undo() = 0;
	virtual bool redo() = 0;
	virtual GAction* getUndoAction() = 0;
	virtual GAction* getRedoAction() = 0;
	virtual bool clear() = 0;
	virtual bool removeAction(GAction* action) = 0;
	virtual bool removeActions(CmObjectFilter* filter) = 0;
	virtual bool setActionDescription(CmObjectFilter* filter, const char16* text) = 0;
	virtual void lock(bool on) = 0;
	virtual bool isLocked() const = 0;
	virtual void addListener(IUndoManagerListener* listener) = 0;
	virtual bool removeListener(IUndoManagerListener* listener) = 0;
	virtual bool ownsHistory() const = 0;
	virtual IMacroManager* getMacroManager() = 0;
	virtual IUndoBranchManager* getBranchManager() = 0;
	virtual IUndoBulkManager* getBulkManager() = 0;
	virtual ICombinedUndoManager* getCombinedUndoManager() = 0;

protected:
	~IUndoManager() = default;
};

class ICombinedUndoManager
{
public:
	virtual ~ICombinedUndoManager() = default;
	virtual bool addUndoManager(IUndoManager* manager) = 0;
	virtual void setMainUndoManager(IUndoManager* manager) = 0;
	virtual IUndoManager* getMainUndoManager() const = 0;
};

// Counted; the managers it makes start with one reference for the caller.
class IUndoManagerFactory : public Core::IReference
{
public:
	virtual IUndoManager* createUndoManager() = 0;
	// The filter passes to the new manager, or is deleted when none is made.
	virtual IUndoManager* createFilteredUndoManager(IUndoManager* source, CmObjectFilter* filter) = 0;
	virtual IUndoManager* createCombinedUndoManager(IUndoManager* main, IUndoManager* other) = 0;
};

} // namespace UndoRedo

} // namespace Quillmark
