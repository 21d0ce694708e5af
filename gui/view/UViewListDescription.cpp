#include "gui/view/UViewListDescription.h"

#include "base/Saturate.h"
#include "base/values/Value.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/SkinNodes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Quillmark {

namespace UViewListDetail {

void readInt(const FTagNode& node, const char8* name, int32& out)
{
	const char8* text = node.findAttribute(name);
	if(!text || !*text)
		return;
	char* end = nullptr;
	const long long value = std::strtoll(text, &end, 10);
	if(end != text)
		out = saturateInt32(value);
}

} // namespace UViewListDetail

using namespace UViewListDetail;

// ---- items ----

UViewListItem::UViewListItem(const char8* name, int32 flags) : flags(flags), name(name ? name : "") {}

UViewListItem::~UViewListItem()
{
	setValue(nullptr);
	view.reset();
}

Binding::Value* UViewListItem::getValue() const
{
	return value;
}

void UViewListItem::setValue(Binding::Value* newValue)
{
	if(newValue == value)
		return;
	if(newValue)
		newValue->addRef();
	if(value)
		value->release();
	value = newValue;
}

UViewListItem* UViewListItem::createFromNode(const FTagNode* node)
{
	if(!node)
		return nullptr;
	int32 style = 0;
	parseKeywordFlags(node->findAttribute("style"), viewListItemStyleKeywords(), style);
	auto* item = new UViewListItem(node->getName(), style);
	if(node->getKind() == kSkinItem)
		item->title = String(static_cast<const FTagItemNode*>(node)->getTitle().getUtf16());
	else if(node->isKind(kSkinView))
		item->title = String(static_cast<const FViewNode*>(node)->getTitle().getUtf16());
	item->condition = node->getAttributeText("condition");
	item->valueName = node->getAttributeText("value");
	readInt(*node, "min", item->minSize);
	readInt(*node, "max", item->maxSize);
	readInt(*node, "default", item->defaultSize);
	readInt(*node, "compress-order", item->compressOrder);
	return item;
}

// ---- description ----

UViewListDescription::UViewListDescription(const char8* controllerId, int32 style, int32 spacing, const char16* title)
: controllerId(controllerId ? controllerId : ""), style(style), spacing(spacing), title(title ? title : u"")
{
}

UViewListDescription* UViewListDescription::createFromNode(const FTagNode* node)
{
	if(!node || !node->getAttributes())
		return nullptr;
	int32 style = 0;
	parseKeywordFlags(node->findAttribute("style"), viewListStyleKeywords(), style);
	int32 spacing = 0;
	readInt(*node, "spacing", spacing);
	const char16* title = node->isKind(kSkinView) ? static_cast<const FViewNode*>(node)->getTitle().getUtf16() : u"";
	auto* description = new UViewListDescription(node->getAttributeText("controller-id"), style, spacing, title);
	for(FTagNode* child : node->getChildren())
	{
		if(child->getKind() != kSkinItem)
			continue;
		UViewListItem* item = UViewListItem::createFromNode(child);
		description->addItem(item);
		item->release();
	}
	return description;
}

// ---- size calculator ----

UViewListItemSizeCalculator::UViewListItemSizeCalculator(const UViewListDescription& description)
: horizontal(!description.isVertical())
{
	for(const IPtr<UViewListItem>& item : description.getItems())
		add(item.get());
}

void UViewListItemSizeCalculator::add(UViewListItem* item)
{
	UView* view = item ? item->getView() : nullptr;
	if(!view || !view->getParent())
		return;
	if(view->isTypeOf("UViewListView") && view->getChildCount() == 0)
		return;
	items.push_back({item, horizontal ? view->getWidth() : view->getHeight()});
}

int32 UViewListItemSizeCalculator::minimumOf(const Item& entry)
{
	if(entry.item->isCompressible())
		return 0;
	if(entry.item->isSizable() && entry.item->minSize > 0)
		return entry.item->minSize;
	return entry.size;
}

int32 UViewListItemSizeCalculator::getMinimumTotal() const
{
	int64 sum = 0;
	for(const Item& entry : items)
		sum += minimumOf(entry);
	return saturateInt32(sum);
}

int32 UViewListItemSizeCalculator::getMaximumTotal() const
{
	if(items.empty())
		return -1;
	int64 sum = 0;
	for(const Item& entry : items)
	{
		if(entry.item->maxSize <= 0)
			return -1;
		sum += entry.item->maxSize;
	}
	return saturateInt32(sum);
}

int32 UViewListItemSizeCalculator::getMinimumBefore(const UViewListItem* item) const
{
	int64 sum = 0;
	for(const Item& entry : items)
	{
		if(entry.item == item)
			break;
		sum += minimumOf(entry);
	}
	return saturateInt32(sum);
}

int32 UViewListItemSizeCalculator::getMinimumAfter(const UViewListItem* item) const
{
	int64 sum = 0;
	bool after = false;
	for(const Item& entry : items)
	{
		if(after)
			sum += minimumOf(entry);
		if(entry.item == item)
			after = true;
	}
	return saturateInt32(sum);
}

int32 UViewListItemSizeCalculator::getTotal() const
{
	int64 sum = 0;
	for(const Item& entry : items)
		sum += entry.size;
	return saturateInt32(sum);
}

int32 UViewListItemSizeCalculator::getSize(const UViewListItem* item) const
{
	for(const Item& entry : items)
		if(entry.item == item)
			return entry.size;
	return 0;
}

void UViewListItemSizeCalculator::distribute(Rect& bounds, bool upstream, UViewListItem* keep, bool restoreBest)
{
	const int64 extent = horizontal ? int64(bounds.right) - bounds.left : int64(bounds.bottom) - bounds.top;
	int64 total = 0;
	for(const Item& entry : items)
		total += entry.size;
	int64 diff = extent - total;
	if(diff == 0 && !restoreBest)
		return;

	// Compressible items first by rank, then the sizable ones; equal ones keep their order.
	std::vector<Item*> candidates;
	for(Item& entry : items)
		if(entry.item != keep && (entry.item->isSizable() || entry.item->isCompressible()))
			candidates.push_back(&entry);
	std::stable_sort(candidates.begin(), candidates.end(), [](const Item* a, const Item* b) {
		const int64 rankA = a->item->isCompressible() ? a->item->compressOrder : std::numeric_limits<int64>::max();
		const int64 rankB = b->item->isCompressible() ? b->item->compressOrder : std::numeric_limits<int64>::max();
		return rankA < rankB;
	});
	const std::vector<Item*> ordered = candidates;
	const bool growing = diff > 0;
	auto resize = [](Item& entry, int64 newSize) {
		const int64 change = newSize - entry.size;
		entry.size = saturateInt32(newSize);
		return change;
	};
	auto hasBest = [](const Item& entry) {
		// Without a best size (none known yet) there is nothing to move toward.
		return (entry.item->isSizable() || entry.item->maxSize > 0) && entry.item->bestSize > 0;
	};

	if(!keep)
	{
		int64 pending = 0;
		for(const Item* entry : candidates)
			if(hasBest(*entry) && entry->size != entry->item->bestSize)
				pending += int64(entry->size) - entry->item->bestSize;
		if((growing && pending <= 0) || (!growing && pending > 0))
			std::reverse(candidates.begin(), candidates.end());
		for(Item* entry : candidates)
		{
			if(!hasBest(*entry))
				continue;
			const int64 d = int64(entry->item->bestSize) - entry->size;
			int64 change = 0;
			if(d < 0 && diff < 0)
				change = std::max(d, diff);
			else if(d > 0 && diff > 0)
				change = std::min(d, diff);
			else if(restoreBest)
				change = d;
			diff -= resize(*entry, int64(entry->size) + change);
			if(diff == 0)
				return;
		}
	}

	if(diff != 0 && !upstream)
	{
		std::vector<Item*> free;
		for(Item* entry : candidates)
			if(!entry->item->isSizable() && entry->item->minSize <= 0 && entry->item->maxSize <= 0)
				free.push_back(entry);
		if(!free.empty())
		{
			const int64 share = diff / int64(free.size());
			for(size_t index = 0; index < free.size(); ++index)
			{
				Item& entry = *free[index];
				const int64 change = index + 1 == free.size() ? diff : share;
				diff -= resize(entry, std::max<int64>(int64(entry.size) + change, 0));
			}
		}
		for(Item* entry : candidates)
		{
			if(diff == 0)
				break;
			const int64 upper = entry->item->maxSize > 0 ? entry->item->maxSize : std::numeric_limits<int32>::max();
			const int64 lower = entry->item->isCompressible() ? 0 : std::max(entry->item->minSize, 0);
			const int64 target = std::max(std::min(int64(entry->size) + diff, upper), lower);
			diff -= resize(*entry, target);
		}
	}

	if(diff == 0)
		return;
	if(upstream)
	{
		if(horizontal)
			bounds.right = saturateInt32(int64(bounds.right) - diff);
		else
			bounds.bottom = saturateInt32(int64(bounds.bottom) - diff);
	}
	else if(!ordered.empty())
	{
		Item& last = *ordered.back();
		resize(last, int64(last.size) + diff);
	}
}

} // namespace Quillmark
