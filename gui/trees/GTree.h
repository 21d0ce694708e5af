#pragma once
// The editing framework's generic tree: a root entry with sub-entries to any depth, loaded on
// demand from the tree's informer, which also names, compares and guards them; the whole-tree
// walks and the binary and attribute forms.

#include "gui/trees/GTreeEntry.h"

namespace Quillmark {

class CmContainer;
class CmLinkedList;
class GTreeInformer;

// The entry filter of findEntries: one yes or no for an entry.
class GTreeFilter
{
public:
	virtual ~GTreeFilter() = default;
	virtual bool accepts(GTreeEntry* entry) = 0;
};

class GTree : public CmObject
{
public:
	SW_OBJECT_CLASS(GTree, CmObject)
	SW_CLASS_RECORD

	enum Flags : uint32
	{
		kTakesDataReference = 0x1,
		kAddsDataReference = 0x2,
		kSortsEntries = 0x4,
		kFollowsData = 0x8,
		kStoresLoaded = 0x10,
		kModified = 0x100
	};

	GTree();
	GTree(const char16* rootName, CmObject* rootData, uint32 flags);
	~GTree() override;
	GTree& operator=(const GTree&) = delete;

	// A deep copy of the root; the copy has no informer.
	CmObject* clone() const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	virtual bool hasSubEntries(GTreeEntry* entry, bool foldersOnly);

	uint32 getFlags() const { return flags; }
	void setFlags(uint32 value) { flags = value; }
	bool isModified() const { return (flags & kModified) != 0; }
	void setModified(bool on) { flags = on ? flags | kModified : flags & ~uint32(kModified); }
	int32 getLastID() const { return lastID; }
	// Advances the counter and answers the new ID; it stays at the largest int32.
	int32 nextID();
	GTreeEntry* getRoot() const { return root; }
	GTreeInformer* getInformer() const { return informer; }
	void setInformer(GTreeInformer* newInformer) { informer = newInformer; }

	void setRoot(CmObject* data);
	void takeRoot(GTree& other);
	GTreeEntry* addEntry(GTreeEntry* parent, const char16* name, CmObject* data, int32 position);
	bool loadSubEntries(GTreeEntry* entry);
	bool setExpanded(GTreeEntry* entry, bool expand);
	void setOpened(GTreeEntry* entry, bool open);
	bool reloadEntry(GTreeEntry* entry);
	void unloadSubEntries(GTreeEntry* entry);
	void unloadRoot();
	// The informer's name for an entry with a data object, else its own; null for none.
	const char16* getEntryName(GTreeEntry* entry) const;
	bool getPath(GTreeEntry* entry, String& out, char16 separator, GTreeEntry* stop) const;
	GTreeEntry* findPath(const char16* path, char16 separator, GTreeEntry* start, bool dontLoad);
	int32 compareEntries(GTreeEntry* a, GTreeEntry* b) const;
	bool collectSelectedObjects(CmLinkedList& objects);

	// ---- removing, moving and inserting ----
	// An entry that still has a parent arrives as a deep copy.
	bool insertEntry(GTreeEntry* parent, GTreeEntry* entry, int32 position);
	bool insertObjects(GTreeEntry* parent, CmContainer& objects);
	bool removeEntry(GTreeEntry* entry);
	bool removeEntries(CmContainer& entries);
	// Refuses a new parent that is the entry or lies below it.
	bool moveEntry(GTreeEntry* entry, GTreeEntry* newParent, int32 position);
	bool moveEntries(CmContainer& entries, GTreeEntry* target);
	bool canInsertInto(GTreeEntry* target, CmObject* object) const;
	bool canMoveEntry(GTreeEntry* entry, GTreeEntry* target, bool excludeCurrentParent) const;
	bool canMoveInto(GTreeEntry* entry, GTreeEntry* target) const;
	bool canRemoveEntry(GTreeEntry* entry, bool recursing) const;

	// ---- operations over walks ----
	GTreeEntry* findEntry(CmObject* data) const;
	GTreeEntry* findEqualEntry(CmObject* object) const;
	GTreeEntry* findEqualParent(CmObject* object) const;
	GTreeEntry* findEntryByID(int32 id) const;
	bool removeEntryOf(CmObject* data);
	bool removeEqualEntry(CmObject* object);
	bool findEntries(GTreeFilter& filter, CmContainer& found) const;
	bool containsEqual(CmObject* object) const;
	int32 countEntries(int32 visitFlags) const;
	GTreeEntry* getEntryAt(int32 index, int32 visitFlags) const;
	CmObject* getObjectAt(int32 index, int32 visitFlags) const;
	int32 getEntryIndex(GTreeEntry* entry, int32 visitFlags) const;
	int32 getObjectIndex(CmObject* data, int32 visitFlags) const;
	bool expandAll(bool expand);
	void loadAll();
	void unloadAll();
	void resetRowCounts();
	void sortAll();
	void updateLastID();
	bool renumber(bool keep);

protected:
	// Puts the new root (or none) in and releases the old one.
	void replaceRoot(GTreeEntry* newRoot);
	// Flags, the ID counter and a deep copy of the root; no informer.
	void copyInto(GTree& copy) const;

	uint32 flags = 0;
	int32 lastID = 0;
	GTreeEntry* root = nullptr;
	GTreeInformer* informer = nullptr;
};

// A tree under a class name of its own.
class GContainerTree : public GTree
{
public:
	SW_OBJECT_CLASS(GContainerTree, GTree)
	SW_CLASS_RECORD

	GContainerTree() = default;
	CmObject* clone() const override;
};

} // namespace Quillmark
