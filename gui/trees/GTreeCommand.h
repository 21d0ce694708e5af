#pragma once
// The undoable changes of a tree: inserting an entry (or a new entry for a data object),
// removing one and moving one under another parent. Each command holds its tree and every
// entry it names for as long as it lives, so that an undo history that outlives the tree's
// owner never reaches freed entries.

#include "base/CmContainer.h"
#include "base/String.h"
#include "gui/undo/GAction.h"

namespace Quillmark {

class GTree;
class GTreeEntry;

class GTreeCommand : public GActionTarget
{
public:
	SW_OBJECT_CLASS(GTreeCommand, GActionTarget)

	enum Flags : int16
	{
		kKeepUndoable = 0x2
	};

	explicit GTreeCommand(GTree* tree);
	~GTreeCommand() override;
	GTreeCommand& operator=(const GTreeCommand&) = delete;

	GTree* getTree() const { return tree; }

protected:
	GTreeCommand(const GTreeCommand& other);
	// A change under a loaded parent lives in the informer's data: it is not kept for undo.
	void dropFromUndoWhenLoaded(GTreeEntry* parent);
	void announce();
	// Clears the folder mark of an entry whose data object the informer says has no children.
	void checkFolder(GTreeEntry* entry, GTreeEntry* parent);
	static bool asks(CmObjectFilter* filter, CmObject* object) { return object && filter->matches(object); }

	GTree* tree;
	int16 flags = 0;
};

class GTreeInsertCommand : public GTreeCommand
{
public:
	SW_OBJECT_CLASS(GTreeInsertCommand, GTreeCommand)

	// Given is an entry to insert (its reference passes to the command), a data object for a
	// new entry, or null.
	GTreeInsertCommand(GTree* tree, GTreeEntry* parent, CmObject* given, const char16* name, bool keepUndoable);
	~GTreeInsertCommand() override;

	CmObject* clone() const override;
	bool doAction() override;
	bool undoAction() override;
	bool redoAction() override;
	bool accept(CmObjectFilter* filter, int32 mode, TargetList* out) override;

	GTreeEntry* getInserted() const { return inserted; }

private:
	GTreeInsertCommand(const GTreeInsertCommand& other);

	GTreeEntry* parent;
	GTreeEntry* inserted = nullptr;
	CmObject* given;
	String name;
	// The entry handed in is inserted once; the command's own reference stays.
	bool givenReferenceUsed = false;
};

class GTreeRemoveCommand : public GTreeCommand
{
public:
	SW_OBJECT_CLASS(GTreeRemoveCommand, GTreeCommand)

	GTreeRemoveCommand(GTree* tree, GTreeEntry* entry, bool keepUndoable);
	~GTreeRemoveCommand() override;

	CmObject* clone() const override;
	bool doAction() override;
	bool undoAction() override;
	bool redoAction() override { return doAction(); }
	bool accept(CmObjectFilter* filter, int32 mode, TargetList* out) override;

private:
	GTreeRemoveCommand(const GTreeRemoveCommand& other);

	GTreeEntry* entry;
	GTreeEntry* parent = nullptr;
};

class GTreeMoveCommand : public GTreeCommand
{
public:
	SW_OBJECT_CLASS(GTreeMoveCommand, GTreeCommand)

	GTreeMoveCommand(GTree* tree, GTreeEntry* entry, GTreeEntry* target, bool keepUndoable);
	~GTreeMoveCommand() override;

	CmObject* clone() const override;
	bool doAction() override;
	bool undoAction() override { return doAction(); }
	bool redoAction() override { return doAction(); }
	bool accept(CmObjectFilter* filter, int32 mode, TargetList* out) override;

	GTreeEntry* getOtherParent() const { return otherParent; }

private:
	GTreeMoveCommand(const GTreeMoveCommand& other);
	void setOtherParent(GTreeEntry* value);

	GTreeEntry* entry;
	GTreeEntry* otherParent;
};

} // namespace Quillmark
