#pragma once
// The parsed form of a skin "viewlist" element and of its "item" children: which templates the
// list shows, the values that switch them, and the limits of their extents along the list.

#include "base/FObject.h"
#include "base/String.h"
#include "gui/view/UView.h"

#include <string>
#include <vector>

namespace Quillmark {

class FTagNode;

namespace Binding {
class Value;
}

class UViewListItem : public FObject
{
public:
	SW_OBJECT_CLASS(UViewListItem, FObject)

	enum Flags : int32
	{
		kSizable = 0x1,
		kCompressible = 0x2,
		kOptional = 0x4,
		kDefaultHide = 0x8,
		kInvert = 0x10
	};

	UViewListItem(const char8* name, int32 flags);
	~UViewListItem() override;

	// From an "item" node: "style", "condition", "value", "min", "max", "default",
	// "compress-order" and the title.
	static UViewListItem* createFromNode(const FTagNode* node);

	bool isSizable() const { return (flags & kSizable) != 0; }
	bool isCompressible() const { return (flags & kCompressible) != 0; }

	int32 flags;
	std::string name;
	String title;
	std::string valueName;
	std::string condition;
	int32 minSize = -1;
	int32 maxSize = -1;
	int32 defaultSize = -1;
	int32 bestSize = -1;
	int32 compressOrder = 0;

	UView* getView() const { return view.get(); }
	void setView(UView* newView) { view = newView; }
	Binding::Value* getValue() const;
	void setValue(Binding::Value* newValue);

private:
	IPtr<UView> view;
	Binding::Value* value = nullptr;
};

class UViewListDescription : public FObject
{
public:
	SW_OBJECT_CLASS(UViewListDescription, FObject)

	enum Style : int32
	{
		kHorizontal = 0,
		kVertical = 0x1,
		kSizeToContent = 0x2,
		kSizeUpstream = 0x4
	};

	UViewListDescription(const char8* controllerId, int32 style, int32 spacing, const char16* title);

	// Null when the node keeps no attributes. Children that are no "item" are left out.
	static UViewListDescription* createFromNode(const FTagNode* node);

	void addItem(UViewListItem* item) { items.emplace_back(item); }
	const std::vector<IPtr<UViewListItem>>& getItems() const { return items; }
	const std::string& getControllerId() const { return controllerId; }
	int32 getStyle() const { return style; }
	bool isVertical() const { return (style & kVertical) != 0; }
	int32 getSpacing() const { return spacing; }
	const String& getTitle() const { return title; }

private:
	std::vector<IPtr<UViewListItem>> items;
	std::string controllerId;
	int32 style;
	int32 spacing;
	String title;
};

// Decides the extents of a view list's item views along its axis. Built anew for every
// question from the items that have a placed view.
class UViewListItemSizeCalculator
{
public:
	struct Item
	{
		UViewListItem* item;
		int32 size;
	};

	explicit UViewListItemSizeCalculator(const UViewListDescription& description);

	void add(UViewListItem* item);
	// Fills the bounds' extent; with upstream the bounds' far edge may move instead.
	void distribute(Rect& bounds, bool upstream, UViewListItem* keep, bool restoreBest);

	int32 getMinimumTotal() const;
	// -1 when an item has no maximum (or there is none).
	int32 getMaximumTotal() const;
	int32 getMinimumBefore(const UViewListItem* item) const;
	int32 getMinimumAfter(const UViewListItem* item) const;
	int32 getTotal() const;

	const std::vector<Item>& getItems() const { return items; }
	int32 getSize(const UViewListItem* item) const;
	bool isHorizontal() const { return horizontal; }

private:
	static int32 minimumOf(const Item& entry);

	bool horizontal;
	std::vector<Item> items;
};

} // namespace Quillmark
