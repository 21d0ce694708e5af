#pragma once
// One entry of a tree: a member of its parent's sub-entry list, with an optional data object,
// its own name, flags, the viewers' row-count cache and the sort key of its sub-entries.

#include "base/CmIDLinkedList.h"
#include "base/String.h"

#include <functional>

namespace Quillmark {

class GTree;

class GTreeEntry : public CmIDLink
{
public:
	SW_OBJECT_CLASS(GTreeEntry, CmIDLink)
	SW_CLASS_RECORD

	enum Flags : uint16
	{
		kOwnsData = 0x1,
		kSorted = 0x2,
		kOpened = 0x8,
		kExpanded = 0x10,
		kMovable = 0x20,
		kAcceptsEntries = 0x40,
		kLoaded = 0x100,
		kFolder = 0x200,
		kDependent = 0x400,
		kStoresLoaded = 0x800,
		kMoved = 0x1000,
		kReloading = 0x2000
	};

	using Predicate = std::function<bool(GTreeEntry*)>;

	// The registry's empty entry: a movable, accepting folder without tree or parent.
	GTreeEntry();
	// Flags and the reference on the data object follow the tree's flags; without a parent
	// the tree is the parent.
	GTreeEntry(GTree* tree, const char16* name, GTreeEntry* parent, CmObject* data);
	~GTreeEntry() override;
	GTreeEntry& operator=(const GTreeEntry&) = delete;

	// A deep copy: every sub-entry copied below it, its own reference on the data object and
	// its own registration as dependent; the copy is linked nowhere and has no parent.
	CmObject* clone() const override;
	bool isEqual(const CmObject* other) const override;
	using CmObject::update;
	void update(CmObject* changed, int32 message) override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

	GTree* getTree() const;
	int32 getDepth() const;
	CmObject* getParent() const { return parent; }
	GTreeEntry* getParentEntry() const { return dynamic_cast<GTreeEntry*>(parent); }
	void setParent(CmObject* newParent) { parent = newParent; }
	CmObject* getData() const { return data; }
	int32 getID() const { return id; }
	void setID(int32 value) { id = value; }
	uint16 getFlags() const { return flags; }
	bool hasFlag(uint16 bits) const { return (flags & bits) != 0; }
	void setFlag(uint16 bits, bool on) { flags = on ? uint16(flags | bits) : uint16(flags & ~bits); }
	int16 getRowCount() const { return rowCount; }
	void setRowCount(int16 value) { rowCount = value; }
	bool isEnabled() const { return enabled != 0; }
	void setEnabled(bool on) { enabled = on ? 1 : 0; }
	int16 getSortKey() const { return sortKey; }
	void setSortKey(int16 key) { sortKey = key; }
	// The absolute sort key minus one; -1 without one.
	int32 getSortColumn() const { return (sortKey < 0 ? -sortKey : sortKey) - 1; }

	bool setName(const char16* text);
	const char16* getName() const;
	// The own name, whatever the data object.
	const String& getOwnName() const { return name; }

	bool hasChildren() const { return hasSubEntries() || hasFlag(kFolder); }
	bool hasSubEntries() const { return subEntries && subEntries->count() > 0; }
	bool isLast() const { return getNext() == nullptr; }
	// In its parent's list, or the root of its tree.
	bool isLinked() const;
	CmIDLinkedList* getSubEntryList() const { return subEntries; }
	GTreeEntry* getFirstSubEntry() const;
	GTreeEntry* getLastSubEntry() const;
	GTreeEntry* getSubEntry(int32 index) const;
	GTreeEntry* getNextSibling() const { return static_cast<GTreeEntry*>(getNext()); }
	GTreeEntry* getPreviousSibling() const { return static_cast<GTreeEntry*>(getPrevious()); }
	int32 getSubEntryIndex(const GTreeEntry* entry) const;

	int32 countSubEntries(bool recursive) const;
	int32 countFolders(bool recursive) const;
	int32 countObjects(bool recursive) const;
	bool isDescendant(const GTreeEntry* entry, bool recursive) const;
	bool containsEqual(CmObject* object, bool recursive) const;
	GTreeEntry* findSubEntry(CmObject* object) const;
	GTreeEntry* findSubEntry(const Predicate& predicate, bool recursive) const;
	bool forEachSubEntry(const Predicate& predicate, const Predicate& action, bool recursive) const;

	// The list takes the caller's reference; an entry still linked elsewhere joins as a deep
	// copy, and the caller's reference on it is given back.
	bool insertSubEntry(GTree* tree, GTreeEntry* entry, int32 position);
	bool removeSubEntry(GTreeEntry* entry);
	bool insertSorted(GTree* tree, GTreeEntry* entry);
	void sortSubEntries(GTree* tree);
	void resortSubEntry(GTree* tree, GTreeEntry* entry);
	void reverseSortOrder();

	void resetRowCount();
	// Makes the list (owning) when there is none.
	CmIDLinkedList& ensureSubEntryList();
	// Releases the sub-entry list and its entries.
	void releaseSubEntries();

	// The next entry of a pre-order walk of top's subtree (top itself excluded), null after the
	// last; no recursion and no stack, through the parent links.
	static GTreeEntry* nextBelow(const GTreeEntry* entry, const GTreeEntry* top);
	// How deep an archive may nest entries before a read is refused.
	static constexpr int32 kMaxStoredDepth = 1000;

	// Marks an object's read as under way on this thread for its lifetime. Archives hand out
	// back references to objects read before, also to those still reading: one of those taken
	// as a sub-entry or a data object would close a circle.
	class ReadScope
	{
	public:
		explicit ReadScope(CmObject* object);
		~ReadScope();
		ReadScope(const ReadScope&) = delete;
		ReadScope& operator=(const ReadScope&) = delete;
		static bool isReading(const CmObject* object);
		// Entries and trees reading at the moment, the outermost included.
		static int32 depth();
	};

private:
	// Takes an entry of this list out (with the list's reference) and clears its parent, so
	// that an entry held elsewhere never names a freed parent; null for any other entry.
	CmIDLink* takeOut(GTreeEntry* entry);
	// A read data object: held with 0x1 whatever the stored flags claim, and watched with 0x400
	// only when there is one.
	void adoptData(CmObject* object, bool referenceHandedIn);
	void attachDependency();
	// A sub-entry handed out by an archive may join this entry: it is placed nowhere yet, and
	// neither this entry nor one whose read is under way.
	bool joinsAsRead(const GTreeEntry* entry) const;

	int32 id = 0;
	CmObject* data = nullptr;
	CmIDLinkedList* subEntries = nullptr;
	CmObject* parent = nullptr;
	String name;
	int16 rowCount = -1;
	uint16 flags = kMovable | kAcceptsEntries | kFolder;
	int16 sortKey = 0;
	uint8 enabled = 1;
};

} // namespace Quillmark
