#include "base/FStringMatcher.h"

#include <algorithm>
#include <climits>
#include <cwctype>

namespace Quillmark {

namespace {

// Lower case of every unit through the C library's wide mapping of the current locale.
std::u16string lowerCased(const char16* text)
{
	std::u16string result;
	if(!text)
		return result;
	for(; *text; text++)
		result += static_cast<char16>(std::towlower(static_cast<wint_t>(*text)));
	return result;
}

} // namespace

// FStringMatchItem

FStringMatchItem::FStringMatchItem(IObjectDescription* object, const FStringMatchResult& result)
: object(object), result(result)
{
	if(object)
		object->addRef();
}

FStringMatchItem::~FStringMatchItem()
{
	if(object)
		object->release();
}

// FStringMatchList

FStringMatchList::FStringMatchList(int32 capacity)
{
	if(capacity > 0)
		items.reserve(static_cast<size_t>(capacity));
}

FStringMatchList::~FStringMatchList()
{
	for(FStringMatchItem* item : items)
		item->release();
}

tresult FStringMatchList::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IStringMatchResultList)
	return FObject::queryInterface(iid, obj);
}

IObjectDescription* FStringMatchList::getObject(int32 index)
{
	if(index < 0 || index >= getCount())
		return nullptr;
	return items[index]->object;
}

const FStringMatchResult* FStringMatchList::getResult(int32 index)
{
	if(index < 0 || index >= getCount())
		return nullptr;
	return &items[index]->result;
}

void FStringMatchList::reduceAndSort(bool hasEqualOrContained, int32 smallestSimilarDistance)
{
	for(size_t i = items.size(); i-- > 0;)
	{
		FStringMatchItem* item = items[i];
		if(item->result.kind == FStringMatchResult::kSimilar &&
		   (hasEqualOrContained || item->result.distance > smallestSimilarDistance))
		{
			items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
			item->release();
		}
	}
	std::stable_sort(items.begin(), items.end(), [](const FStringMatchItem* a, const FStringMatchItem* b) {
		return a->result.distance < b->result.distance;
	});
}

// FStringMatcher

FStringMatcher::FStringMatcher(const char16* pattern, int32 maximumDistance, bool partial)
: maximumDistance(maximumDistance), partial(partial), pattern(lowerCased(pattern))
{
}

IStringMatcher* FStringMatcher::create(const char16* pattern, int32 maximumDistance, bool partial)
{
	return new FStringMatcher(pattern, maximumDistance, partial);
}

tresult FStringMatcher::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IStringMatcher)
	return FObject::queryInterface(iid, obj);
}

bool FStringMatcher::isSimilar(const char16* text, size_t length, int32& distance, BitSet& positions) const
{
	size_t k = pattern.size();
	std::vector<int32> previous(length + 1), current(length + 1);
	for(size_t i = 0; i <= length; i++)
		previous[i] = static_cast<int32>(i);
	BitSet marked(static_cast<uint32>(length));
	int32 markedCount = 0;
	for(size_t i = 1; i <= length; i++)
		if(pattern.find(text[i - 1]) != std::u16string::npos)
		{
			marked.set(static_cast<uint32>(i - 1));
			markedCount++;
		}
	for(size_t j = 1; j <= k; j++)
	{
		current[0] = static_cast<int32>(j);
		for(size_t i = 1; i <= length; i++)
		{
			int32 substitution = previous[i - 1] + (text[i - 1] == pattern[j - 1] ? 0 : 1);
			current[i] = std::min({current[i - 1] + 1, previous[i] + 1, substitution});
		}
		previous.swap(current);
	}
	int32 result = previous[length];
	if(result > maximumDistance || markedCount < 3)
		return false;
	distance = result;
	positions = marked;
	return true;
}

bool FStringMatcher::match(const char16* text, FStringMatchResult* result)
{
	std::u16string lower = lowerCased(text);
	if(lower.empty())
		return false;
	if(lower == pattern)
	{
		if(result)
		{
			result->kind = FStringMatchResult::kEqual;
			result->distance = 0;
		}
		return true;
	}
	size_t found = lower.find(pattern);
	if(found != std::u16string::npos)
	{
		if(result)
		{
			BitSet positions(static_cast<uint32>(lower.size()));
			for(size_t i = 0; i < pattern.size(); i++)
				positions.set(static_cast<uint32>(found + i));
			result->kind = FStringMatchResult::kContains;
			result->positions = positions;
			result->distance = 0;
		}
		return true;
	}
	size_t k = pattern.size();
	if(!partial || lower.size() <= k)
	{
		int32 distance = 0;
		BitSet positions;
		if(isSimilar(lower.data(), lower.size(), distance, positions))
		{
			if(result)
			{
				result->kind = FStringMatchResult::kSimilar;
				result->positions = positions;
				result->distance = distance;
			}
			return true;
		}
	}
	if(partial && lower.size() > k)
	{
		int32 best = maximumDistance < INT_MAX ? maximumDistance + 1 : INT_MAX;
		bool haveBest = false;
		BitSet bestPositions;
		for(size_t start = 0; start + k <= lower.size(); start++)
		{
			int32 distance = 0;
			BitSet positions;
			if(isSimilar(lower.data() + start, k, distance, positions) && distance < best)
			{
				best = distance;
				bestPositions = positions;
				haveBest = true;
			}
		}
		if(haveBest)
		{
			if(result)
			{
				result->kind = FStringMatchResult::kSimilar;
				result->positions = bestPositions;
				result->distance = best;
			}
			return true;
		}
	}
	return false;
}

IStringMatchResultList* FStringMatcher::matchList(IObjectDescriptionList* candidates)
{
	auto* list = new FStringMatchList(candidates ? candidates->getCount() : 0);
	if(!candidates)
		return list;
	bool hasEqualOrContained = false;
	bool hasSimilar = false;
	int32 smallestSimilarDistance = INT_MAX;
	int32 count = candidates->getCount();
	for(int32 i = 0; i < count; i++)
	{
		IObjectDescription* description = candidates->getDescription(i);
		if(!description)
			continue;
		FStringMatchResult result;
		if(!match(description->getTitle(), &result))
			continue;
		list->add(new FStringMatchItem(description, result));
		if(result.kind == FStringMatchResult::kSimilar)
		{
			hasSimilar = true;
			smallestSimilarDistance = std::min(smallestSimilarDistance, result.distance);
		}
		else
			hasEqualOrContained = true;
	}
	if(hasSimilar)
		list->reduceAndSort(hasEqualOrContained, smallestSimilarDistance);
	else
		list->reduceAndSort(false, INT_MAX);
	return list;
}

} // namespace Quillmark
