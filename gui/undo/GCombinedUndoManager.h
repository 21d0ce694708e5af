#pragma once
// Undo managers that own no history. A combined manager presents several managers as one:
// new actions go to its main member, undo and redo act on the member that did the most recent
// step. A filtered manager steps through one history only along the actions that concern an
// object (selective undo). The factory makes all three kinds.

#include "gui/undo/GUndoManager.h"

#include <vector>

namespace Quillmark {

class GCombinedUndoManager : public GUndoManagerBase, public UndoRedo::ICombinedUndoManager
{
public:
	SW_OBJECT_CLASS(GCombinedUndoManager, GUndoManagerBase)
	SW_CLASS_RECORD

	GCombinedUndoManager() = default;
	~GCombinedUndoManager() override;
	GCombinedUndoManager& operator=(const GCombinedUndoManager&) = delete;

	// The copy holds the same members and hears their changes too.
	CmObject* clone() const override;

	// Refuses itself, a member twice, a manager that is not an undo manager of this framework
	// and one whose members (at any depth) include this manager.
	bool addUndoManager(UndoRedo::IUndoManager* manager) override;
	// A main manager that is not a member yet becomes one (unless refused; then none is set).
	void setMainUndoManager(UndoRedo::IUndoManager* manager) override;
	UndoRedo::IUndoManager* getMainUndoManager() const override { return mainManager; }

	bool addAction(GAction* action) override;
	bool undo() override;
	bool redo() override;
	GAction* getUndoAction() override;
	GAction* getRedoAction() override;
	bool clear() override;
	bool removeAction(GAction* action) override;
	bool removeActions(CmObjectFilter* filter) override;
	void lock(bool on) override;
	bool isLocked() const override;
	UndoRedo::ICombinedUndoManager* getCombinedUndoManager() override { return this; }

	GAction* findAction(CmObjectFilter* filter) override;
	bool collectActions(CmObjectFilter* filter, ActionList& out) override;

	using CmObject::update;
	void update(CmObject* changed, int32 message) override;

	int32 countMembers() const { return int32(members.size()); }

private:
	GCombinedUndoManager(const GCombinedUndoManager& other);
	bool isMember(const GUndoManagerBase* manager) const;
	// Whether this manager is among the members of the manager, at any depth.
	bool reachesMe(GUndoManagerBase* manager) const;
	static void removeLatest(std::vector<GUndoManagerBase*>& order, GUndoManagerBase* manager);

	std::vector<GUndoManagerBase*> members;
	// Tops at the back.
	std::vector<GUndoManagerBase*> undoOrder;
	std::vector<GUndoManagerBase*> redoOrder;
	UndoRedo::IUndoManager* mainManager = nullptr;
};

class GFilteredUndoManager : public GUndoManagerBase
{
public:
	SW_OBJECT_CLASS(GFilteredUndoManager, GUndoManagerBase)
	SW_CLASS_RECORD

	// Without a source the manager counts as locked.
	GFilteredUndoManager() = default;
	// Holds the source; the filter passes to this manager.
	GFilteredUndoManager(GUndoManager* source, CmObjectFilter* filter);
	~GFilteredUndoManager() override;
	GFilteredUndoManager& operator=(const GFilteredUndoManager&) = delete;

	// Not copied: two managers would own one filter.
	CmObject* clone() const override { return nullptr; }

	bool addAction(GAction* action) override;
	bool undo() override;
	bool redo() override;
	GAction* getUndoAction() override;
	GAction* getRedoAction() override;
	// Empties the whole source history.
	bool clear() override;
	bool removeAction(GAction* action) override;
	bool removeActions(CmObjectFilter* filter) override;
	void lock(bool on) override;
	bool isLocked() const override;
	// The filtered view has no listeners of its own.
	void addListener(UndoRedo::IUndoManagerListener* listener) override {}
	UndoRedo::IMacroManager* getMacroManager() override;
	UndoRedo::IUndoBranchManager* getBranchManager() override;
	UndoRedo::IUndoBulkManager* getBulkManager() override;

	GAction* findAction(CmObjectFilter* filter) override;
	bool collectActions(CmObjectFilter* filter, ActionList& out) override;

	// The source's changes, told again to this manager's dependents.
	using CmObject::update;
	void update(CmObject* changed, int32 message) override;

	GUndoManager* getSource() const { return source; }

private:
	GUndoManager* source = nullptr;
	CmObjectFilter* filter = nullptr;
};

class GUndoManagerFactory : public Core::ReferenceImpl<UndoRedo::IUndoManagerFactory, std::atomic<int>>
{
public:
	UndoRedo::IUndoManager* createUndoManager() override;
	// Null (the filter deleted) without a source that is a history-owning manager.
	UndoRedo::IUndoManager* createFilteredUndoManager(UndoRedo::IUndoManager* source, CmObjectFilter* filter) override;
	UndoRedo::IUndoManager* createCombinedUndoManager(UndoRedo::IUndoManager* main, UndoRedo::IUndoManager* other) override;
};

// Makes a factory and installs it as the process-wide one; the uninstall removes and deletes
// it (nothing when none is installed).
void installUndoManagerFactory();
void uninstallUndoManagerFactory();

} // namespace Quillmark
