#pragma once
// A menu model: one menu node tree under a root menu, unique 64-bit ids for every menu and
// item it makes, indexes from ids to nodes and from item names to items, and change events for
// every insertion, move, removal and title change. Insertions, moves and title changes are
// reported after they happened (moves with the parents and indexes from before); removals
// before anything is taken out, so listeners can still read the nodes. A change made from
// inside a notification happens but is reported to nobody. One thread; no lock.

#include "core/ITChangeListener.h"
#include "core/ITIterable.h"
#include "core/ListenerList.h"
#include "gui/menus/MenuNode.h"

#include <memory>
#include <unordered_map>

namespace Quillmark::UI {

class IMenuModel
{
public:
	struct ChangedNode
	{
		IMenuNode* node = nullptr;
		IMenuNode* oldParent = nullptr;
		IMenuNode* newParent = nullptr;
		int32 oldIndex = 0;
		int32 newIndex = 0;
	};

	enum ChangeType : int32
	{
		kAdded = 0,
		kMoved = 1,
		kRemoved = 2,
		kChanged = 3
	};

	// Lives only for the duration of the notification.
	struct ChangeEvent
	{
		IMenuModel* model = nullptr;
		int32 type = kAdded;
		// In the order the request named them.
		const Core::ITIterable<ChangedNode>* nodes = nullptr;
		// The named nodes without those that have an ancestor among them.
		const Core::ITIterable<ChangedNode>* effectiveNodes = nullptr;
		int32 firstPosition = 0;
		int32 secondPosition = 0;
	};

	using Listener = Core::ITChangeListener<ChangeEvent, true>;
	using NodeList = Core::ITIterable<IMenuNode*>;
	using NameList = Core::ITIterable<String>;

	virtual ~IMenuModel() = default;

	virtual const uint64& getNextId() const = 0;
	virtual IMenu* getRoot() const = 0;
	// Parents are found through their id; one the model does not hold makes the operation
	// fail without any change (null, false, nothing).
	virtual IMenu* addMenu(IMenu* parent, const String& title) = 0;
	virtual IMenuItem* addItem(IMenu* parent, const String& title, const char8* name) = 0;
	virtual IMenuNode* addSeparator(IMenu* parent) = 0;
	// Positions beyond the child count, or negative, are refused.
	virtual IMenu* insertMenu(IMenu* parent, const String& title, int32 index) = 0;
	virtual IMenuItem* insertItem(IMenu* parent, int32 index, const String& title, const char8* name) = 0;
	virtual IMenuNode* insertSeparator(IMenu* parent, int32 index) = 0;
	virtual bool moveNode(IMenu* parent, IMenuNode* node, int32 index) = 0;
	virtual bool moveNodes(IMenu* parent, const NodeList& nodes, int32 index) = 0;
	// A reduced copy of the source holding only the named items under copies of their menus,
	// in the source's order and with its separators.
	virtual void copyItems(const IMenuModel& source, const NameList& names) = 0;
	virtual void deleteItem(IMenuItem* item) = 0;
	// The root is never deleted.
	virtual void deleteMenu(IMenu* menu) = 0;
	virtual void deleteSeparator(IMenuNode* separator) = 0;
	virtual void deleteNode(IMenuNode* node) = 0;
	virtual void deleteNodes(const NodeList& nodes) = 0;
	virtual void deleteChildren(IMenu* menu) = 0;
	virtual IMenuItem* findItem(const uint64& id) const = 0;
	// Of two items with one name, the later.
	virtual IMenuItem* findItemByName(const String& name) const = 0;
	virtual IMenuItem* findItem(const IMenuNode* node) const = 0;
	virtual IMenu* findMenu(const uint64& id) const = 0;
	virtual IMenu* findMenu(const IMenuNode* node) const = 0;
	virtual void setTitle(IMenuNode* node, const String& title) = 0;
	// Every node below the root (or the node) gets its position as index; no event.
	virtual void renumberAll() = 0;
	virtual void renumber(IMenuNode* node) = 0;
	// A model with a copy of the whole tree; its root takes this model's next id. No
	// listeners. One for the caller.
	virtual IMenuModel* clone() const = 0;
	// Plain pointers: the model takes no reference.
	virtual bool addListener(Listener* listener) = 0;
	virtual bool removeListener(Listener* listener) = 0;
};

class MenuModel : public IMenuModel
{
public:
	explicit MenuModel(uint64 firstId);
	~MenuModel() override;
	MenuModel(const MenuModel&) = delete;
	MenuModel& operator=(const MenuModel&) = delete;

	const uint64& getNextId() const override { return nextId; }
	IMenu* getRoot() const override { return root; }
	IMenu* addMenu(IMenu* parent, const String& title) override;
	IMenuItem* addItem(IMenu* parent, const String& title, const char8* name) override;
	IMenuNode* addSeparator(IMenu* parent) override;
	IMenu* insertMenu(IMenu* parent, const String& title, int32 index) override;
	IMenuItem* insertItem(IMenu* parent, int32 index, const String& title, const char8* name) override;
	IMenuNode* insertSeparator(IMenu* parent, int32 index) override;
	bool moveNode(IMenu* parent, IMenuNode* node, int32 index) override;
	bool moveNodes(IMenu* parent, const NodeList& nodes, int32 index) override;
	void copyItems(const IMenuModel& source, const NameList& names) override;
	void deleteItem(IMenuItem* item) override;
	void deleteMenu(IMenu* menu) override;
	void deleteSeparator(IMenuNode* separator) override;
	void deleteNode(IMenuNode* node) override;
	void deleteNodes(const NodeList& nodes) override;
	void deleteChildren(IMenu* menu) override;
	IMenuItem* findItem(const uint64& id) const override;
	IMenuItem* findItemByName(const String& name) const override;
	IMenuItem* findItem(const IMenuNode* node) const override;
	IMenu* findMenu(const uint64& id) const override;
	IMenu* findMenu(const IMenuNode* node) const override;
	void setTitle(IMenuNode* node, const String& title) override;
	void renumberAll() override;
	void renumber(IMenuNode* node) override;
	IMenuModel* clone() const override;
	bool addListener(Listener* listener) override { return listeners.addListener(listener); }
	bool removeListener(Listener* listener) override { return listeners.removeListener(listener); }

	// ---- without events, nothing destroyed ----
	// Takes the item out of its parent, renumbers the followers and forgets its id and name.
	void removeItem(IMenuItem* item);
	// The same for a menu and everything below it; the root stays.
	void removeMenu(IMenu* menu);

	// ---- copying (no events, except the separators of copyChildren) ----
	void copyChildren(const IMenuNode& source, IMenuNode& target);
	void copyMenuInto(const IMenuNode& source, IMenuNode& target);
	// The appended copy, or null (then destroyed) when the target is not held here.
	IMenuNode* copyItemInto(const IMenuNode& source, IMenuNode& target);
	void setNextId(uint64 id) { nextId = id; }

	enum CopyMode : int32
	{
		kAppend = 0,
		kOrdered = 1
	};
	void copyItemPath(const IMenuModel& source, const String& name, CopyMode mode);

	// The index sizes, for checks.
	size_t countIndexedIds() const { return idIndex.size(); }
	size_t countIndexedNames() const { return nameIndex.size(); }

private:
	struct NameHash
	{
		size_t operator()(const String& text) const;
	};
	struct NameEqual
	{
		bool operator()(const String& a, const String& b) const;
	};

	IMenu* heldMenu(const IMenuNode* node) const;
	void enterId(IMenuNode* node);
	void enterName(IMenuItem* item);
	void forgetItem(IMenuItem* item);
	void forgetSubtree(IMenuNode* node);
	// Takes a node out of its held parent and renumbers the followers; false when the parent
	// is not held.
	bool detachFromParent(IMenuNode* node);
	using ChangedList = Structures::ArrayList<ChangedNode>;
	void send(int32 type, const ChangedList& nodes, const ChangedList& effective, int32 first, int32 second);
	void reportAdded(IMenuNode* node);
	void reportRemoved(IMenuNode* node);
	void deleteWithoutEvent(IMenuNode* node);
	// A node this model holds under its own id (null when it is not, or is the root).
	bool isHeld(const IMenuNode* node) const;

	uint64 nextId;
	Menu* root;
	std::unordered_map<uint64, IMenuNode*> idIndex;
	std::unordered_map<String, IMenuItem*, NameHash, NameEqual> nameIndex;
	Model::ListenerList<Listener*> listeners;
};

} // namespace Quillmark::UI
