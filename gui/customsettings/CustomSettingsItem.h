/*
 * Describes items by bit fields and strings in ItemDesc, and reaches them through the abstract
 * Item, which ItemImpl implements. An item copies its description at construction; from then on
 * its getters read that private copy, and setters such as setHidden and setPriority write back
 * into it, so those changes travel into copies. Sizes, insert index and extra data lie beside the
 * description and do not travel. Items live by reference counts: a child list keeps its items
 * alive, while parent pointers and the raw item pointers returned by queries keep nothing alive.
 */
#pragma once
// The items of a custom-settings model: the templates, controls, widgets and dividers below a
// root that users may show, hide, reorder and resize, each carrying the description it was
// made from (a "customitem" of the skin or a run-time builder's record).

#include "base/FUnknown.h"
#include "base/Types.h"
#include "core/IReference.h"
#include "gui/menus/UKeyCode.h"

#include <string>
#include <vector>

namespace Quillmark {
class CmArray;
class FAttributes;
} // namespace Quillmark

namespace Quillmark::CustomSettings {

namespace Filters {
class ItemFilter;
}

// Bits of ItemDesc::style.
enum ItemStyle : int32
{
	// Independent bits that may be combined. ItemImpl changes only the hidden and selected bits
	// after construction; the others stay as the description gave them.
	kItemFixed = 0x1,
	kItemHidden = 0x2,
	kItemSizable = 0x4,
	kItemFloating = 0x8,
	kItemNotListed = 0x10,
	kItemExpanded = 0x20,
	kItemSelected = 0x40,
};

// Bits of ItemDesc::type: the kind, the control kind, the alignment and the provided mark.
enum ItemType : int32
{
	// Each group has bits and a mask of its own, so one int32 holds them side by side. 0x2044 is a
	// left-aligned push control: kind 0x4, control kind 0x40, alignment 0x2000.
	kItemRoot = 0x1,
	kItemTemplate = 0x2,
	kItemControl = 0x4,
	kItemWidget = 0x8,
	kItemDivider = 0x10,
	kItemKindMask = 0x3f,
	kItemPush = 0x40,
	kItemOn = 0x80,
	kItemOff = 0x100,
	kItemOnOff = 0x200,
	kItemMenu = 0x400,
	kItemCommandMenu = 0x800,
	kItemFireCommand = 0x1000,
	kItemControlKindMask = 0x1fc0,
	kItemLeft = 0x2000,
	kItemRight = 0x4000,
	kItemTop = 0x8000,
	kItemBottom = 0x10000,
	kItemAlignmentMask = 0x1e000,
	// Lies outside the three masks, so getKind, getControlKind and getAlignment never show it.
	kItemProvided = 0x20000,
};

// What an item is made from; copying deep-copies the attribute list.
struct ItemDesc
{
	ItemDesc() = default;
	ItemDesc(const ItemDesc& other);
	ItemDesc& operator=(const ItemDesc& other);
	~ItemDesc();

	std::u16string title;
	std::u16string tooltip;
	std::string name; // the target the item stands for; the key of its stored state
	std::string id;   // tells apart siblings of one name
	std::string extra;
	std::string condition;
	std::string controller;
	std::string family;
	std::string symbol;
	std::string command;
	std::string help;
	UKeyCode shortcut;
	int32 style = 0;
	int32 type = 0;
	int32 priority = 0;
	// Serves as the item's name when name is empty and the item is no root.
	std::string focusID;
	uint64 tag = 0;
	int32 number = 0; // handed on unchanged from a zone component's registration
	std::vector<std::string> idPath;
	// One reference belongs to this description and the destructor releases it; storing a borrowed
	// list here needs an addRef first.
	CmArray* attributes = nullptr; // owned
};

class Item;
using ItemPtr = Core::ReferencePtr<Item>;
using ItemList = std::vector<ItemPtr>;

// A counted list of counted item references: what the collecting operations hand out.
class ItemNode : public Core::ReferenceImpl<Core::IReference>
{
public:
	ItemNode() = default;
	explicit ItemNode(ItemList list) : items(std::move(list)) {}

	// The order counts: the move operations place the items in this order. The visible-children
	// queries clear the list before filling it.
	ItemList items;
};
using ItemNodePtr = Core::ReferencePtr<ItemNode>;

class Item : public Core::IReference
{
public:
	// Turns a borrowed pointer into a counted one; take it before an operation such as removeChild
	// that may drop the last reference.
	virtual ItemPtr share() = 0;
	virtual int32 getKind() const = 0;
	// The nearest root above, or null; the search starts at the parent, so a top-level root gets
	// null for itself.
	virtual Item* getRootItem() const = 0;
	virtual Item* getParent() const = 0;
	virtual Item* getChild(int32 index) const = 0;
	virtual const ItemList& getChildren() const = 0;
	// Looks only at direct children and their own hidden bit. Both forms return false when nothing
	// is left to show.
	virtual bool getVisibleChildren(ItemNode& out) const = 0;
	virtual bool getVisibleChildren(const Filters::ItemFilter& filter, ItemNode& out) const = 0;
	virtual const std::u16string& getTitle() const = 0;
	virtual const std::u16string& getTooltip() const = 0;
	virtual const std::string& getHelp() const = 0;
	virtual const std::string& getCommand() const = 0;
	virtual const std::string& getCondition() const = 0;
	virtual void setCondition(const std::string& condition) = 0;
	virtual const std::string& getExtra() const = 0;
	virtual const std::string& getFamily() const = 0;
	virtual const std::string& getFocusID() const = 0;
	virtual const std::string& getID() const = 0;
	virtual const std::string& getController() const = 0;
	virtual const std::string& getSymbol() const = 0;
	virtual const std::string& getName() const = 0;
	virtual std::vector<std::string>& getIDPath() = 0;
	virtual const std::vector<std::string>& getIDPath() const = 0;
	// Adds a reference of its own, so the caller keeps the one it has; setAttributes below does
	// the opposite.
	virtual void setExtraData(FAttributes* data) = 0;
	virtual FAttributes* getExtraData() const = 0;
	virtual bool isFixed() const = 0;
	virtual bool isFloating() const = 0;
	virtual bool isHidden() const = 0;
	virtual bool isSizable() const = 0;
	virtual bool isNotListed() const = 0;
	virtual bool isExpanded() const = 0;
	virtual bool isProvided() const = 0;
	virtual bool isRoot() const = 0;
	virtual bool isTemplate() const = 0;
	virtual bool isControl() const = 0;
	virtual bool isWidget() const = 0;
	virtual bool isDivider() const = 0;
	virtual int32 getPriority() const = 0;
	virtual void setPriority(int32 priority) = 0;
	// True when any one bit matches: a mask of left and top, 0xa000, accepts an item aligned only
	// left.
	virtual bool hasAlignment(int32 mask) const = 0;
	virtual int32 getAlignment() const = 0;
	virtual int32 getControlKind() const = 0;
	virtual int32 getTypeFlags() const = 0;
	// The four sizes are stored as given; limits have to be applied by the code that uses them.
	virtual void setMinSize(int32 size) = 0;
	virtual int32 getMinSize() const = 0;
	virtual void setMaxSize(int32 size) = 0;
	virtual int32 getMaxSize() const = 0;
	virtual void setDefaultSize(int32 size) = 0;
	virtual int32 getDefaultSize() const = 0;
	virtual void setUserSize(int32 size) = 0;
	virtual int32 getUserSize() const = 0;
	virtual void setInsertIndex(int32 index) = 0;
	virtual int32 getInsertIndex() const = 0;
	virtual void setHidden(bool hidden) = 0;
	virtual void setSelected(bool selected) = 0;
	virtual bool isSelected() const = 0;
	virtual CmArray* getAttributes() const = 0;
	// Takes the list over.
	virtual void setAttributes(CmArray* attributes) = 0;
	virtual bool hasChildren() const = 0;
	virtual bool isChild(const Item* item) const = 0;
	virtual bool isDescendant(const Item* item) const = 0;
	virtual int32 countChildren() const = 0;
	virtual Item* findChild(const Filters::ItemFilter& filter) const = 0;
	// Depth first: a child is tested before its own children, and its whole branch before the next
	// sibling.
	virtual Item* findDescendant(const Filters::ItemFilter& filter) const = 0;
	// New lists, owned by the caller.
	virtual ItemNodePtr collectChildren(const Filters::ItemFilter& filter) const = 0;
	virtual ItemNodePtr collectDescendants(const Filters::ItemFilter& filter) const = 0;
	// Steps below the root, counted from 0 for its direct children; -1 when there is no root
	// above.
	virtual int32 getLevel() const = 0;
	// The child operations refuse the item itself and its ancestors, which would make every
	// walk up or down the tree endless; they answer whether the item was taken.
	virtual bool addChild(Item* item) = 0;
	// Ignores an item that is not in the list. It may destroy the item if nobody else holds it.
	virtual void removeChild(Item* item) = 0;
	virtual bool insertChild(Item* item, int32 index) = 0;
	virtual bool insertChildBefore(Item* item, Item* before) = 0;
	virtual void moveChildBefore(Item* key, Item* item) = 0;
	virtual void moveChildAfter(Item* key, Item* item) = 0;
	// The items land as one block in the order of the list, whatever their order was before.
	virtual void moveChildrenBefore(Item* key, const ItemNode& items) = 0;
	virtual void moveChildrenAfter(Item* key, const ItemNode& items) = 0;
	// Parent links are not touched.
	virtual void setChildren(const ItemList& children) = 0;

	// For the child lists of other items only: sets or clears the raw parent link.
	virtual void setParentLink(Item* parent) = 0;

protected:
	~Item() override = default;
};

class ItemImpl : public Core::ReferenceImpl<Item>
{
public:
	explicit ItemImpl(const ItemDesc& description);
	// Copies the description as it is now and deep-copies the children; the run-time fields
	// start from their defaults.
	explicit ItemImpl(const Item& other);
	ItemImpl(const ItemImpl&) = delete;
	ItemImpl& operator=(const ItemImpl&) = delete;

	// adopt takes over the reference the new item starts with, so the returned pointer is its only
	// holder.
	static ItemPtr make(const ItemDesc& description) { return ItemPtr::adopt(new ItemImpl(description)); }
	static ItemPtr copyOf(const Item& other) { return ItemPtr::adopt(new ItemImpl(other)); }

	// The live description, including what the setters have changed, not the one passed in at
	// construction.
	const ItemDesc& getDescription() const { return desc; }

	ItemPtr share() override { return ItemPtr(this); }
	int32 getKind() const override { return desc.type & kItemKindMask; }
	Item* getRootItem() const override;
	Item* getParent() const override { return parent; }
	Item* getChild(int32 index) const override;
	const ItemList& getChildren() const override { return children; }
	bool getVisibleChildren(ItemNode& out) const override;
	bool getVisibleChildren(const Filters::ItemFilter& filter, ItemNode& out) const override;
	const std::u16string& getTitle() const override { return desc.title; }
	const std::u16string& getTooltip() const override { return desc.tooltip; }
	const std::string& getHelp() const override { return desc.help; }
	const std::string& getCommand() const override { return desc.command; }
	const std::string& getCondition() const override { return desc.condition; }
	void setCondition(const std::string& condition) override { desc.condition = condition; }
	const std::string& getExtra() const override { return desc.extra; }
	const std::string& getFamily() const override { return desc.family; }
	const std::string& getFocusID() const override { return desc.focusID; }
	const std::string& getID() const override { return desc.id; }
	const std::string& getController() const override { return desc.controller; }
	const std::string& getSymbol() const override { return desc.symbol; }
	const std::string& getName() const override { return desc.name; }
	std::vector<std::string>& getIDPath() override { return desc.idPath; }
	const std::vector<std::string>& getIDPath() const override { return desc.idPath; }
	void setExtraData(FAttributes* data) override;
	FAttributes* getExtraData() const override { return extraData; }
	bool isFixed() const override { return desc.style & kItemFixed; }
	bool isFloating() const override { return desc.style & kItemFloating; }
	// Tells of this item alone: a child of a hidden item still answers false unless its own bit is
	// set.
	bool isHidden() const override { return desc.style & kItemHidden; }
	bool isSizable() const override { return desc.style & kItemSizable; }
	bool isNotListed() const override { return desc.style & kItemNotListed; }
	bool isExpanded() const override { return desc.style & kItemExpanded; }
	bool isProvided() const override { return desc.type & kItemProvided; }
	bool isRoot() const override { return desc.type & kItemRoot; }
	bool isTemplate() const override { return desc.type & kItemTemplate; }
	bool isControl() const override { return desc.type & kItemControl; }
	bool isWidget() const override { return desc.type & kItemWidget; }
	bool isDivider() const override { return desc.type & kItemDivider; }
	int32 getPriority() const override { return desc.priority; }
	void setPriority(int32 priority) override { desc.priority = priority; }
	bool hasAlignment(int32 mask) const override { return (mask & getAlignment()) != 0; }
	int32 getAlignment() const override { return desc.type & kItemAlignmentMask; }
	int32 getControlKind() const override { return desc.type & kItemControlKindMask; }
	int32 getTypeFlags() const override { return desc.type; }
	void setMinSize(int32 size) override { minSize = size; }
	int32 getMinSize() const override { return minSize; }
	void setMaxSize(int32 size) override { maxSize = size; }
	int32 getMaxSize() const override { return maxSize; }
	void setDefaultSize(int32 size) override { defaultSize = size; }
	int32 getDefaultSize() const override { return defaultSize; }
	void setUserSize(int32 size) override { userSize = size; }
	int32 getUserSize() const override { return userSize; }
	void setInsertIndex(int32 index) override { insertIndex = index; }
	int32 getInsertIndex() const override { return insertIndex; }
	// Changes only the bit; telling listeners or rebuilding views is left to the caller.
	void setHidden(bool hidden) override { setStyleBit(kItemHidden, hidden); }
	void setSelected(bool selected) override { setStyleBit(kItemSelected, selected); }
	bool isSelected() const override { return desc.style & kItemSelected; }
	CmArray* getAttributes() const override { return desc.attributes; }
	void setAttributes(CmArray* attributes) override;
	bool hasChildren() const override { return !children.empty(); }
	bool isChild(const Item* item) const override;
	bool isDescendant(const Item* item) const override;
	int32 countChildren() const override { return static_cast<int32>(children.size()); }
	Item* findChild(const Filters::ItemFilter& filter) const override;
	Item* findDescendant(const Filters::ItemFilter& filter) const override;
	ItemNodePtr collectChildren(const Filters::ItemFilter& filter) const override;
	ItemNodePtr collectDescendants(const Filters::ItemFilter& filter) const override;
	int32 getLevel() const override;
	bool addChild(Item* item) override;
	void removeChild(Item* item) override;
	bool insertChild(Item* item, int32 index) override;
	bool insertChildBefore(Item* item, Item* before) override;
	void moveChildBefore(Item* key, Item* item) override;
	void moveChildAfter(Item* key, Item* item) override;
	void moveChildrenBefore(Item* key, const ItemNode& items) override;
	void moveChildrenAfter(Item* key, const ItemNode& items) override;
	// Skips the loop check that addChild makes, so the caller must pass items that belong here,
	// such as the present children in a new order. Items left out lose this list's reference.
	void setChildren(const ItemList& list) override { children = list; }
	// Changes no child list; the caller keeps the link and the list in step.
	void setParentLink(Item* link) override { parent = link; }

protected:
	// Protected, so items are made on the heap and end with their last reference, not by delete or
	// at the end of a scope.
	~ItemImpl() override;

private:
	// With style 0x5, switching kItemHidden on gives 0x7 and off gives 0x5 again; other bits stay.
	void setStyleBit(int32 bit, bool on) { desc.style = on ? desc.style | bit : desc.style & ~bit; }
	// False for the item itself and its ancestors: taking them as children would close a loop.
	bool mayAdopt(const Item* item) const;
	void moveChildren(Item* key, const ItemNode& items, bool after);

	ItemDesc desc;
	// Raw because the parent already holds a counted reference to this item; a counted link back
	// would keep both alive for good. The parent's destructor clears it for a child that outlives
	// the parent.
	Item* parent = nullptr;
	ItemList children;
	// At -1, the start value, passing it to insertChild appends.
	int32 insertIndex = -1;
	int32 userSize = 0;
	int32 defaultSize = 0;
	int32 minSize = 0;
	int32 maxSize = 0;
	// Counted through setExtraData, which the destructor calls with null to let it go.
	FAttributes* extraData = nullptr;
};

} // namespace Quillmark::CustomSettings
