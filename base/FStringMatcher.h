#pragma once
// Matches texts against one search pattern: equal, containing it, or similar within an edit
// distance.

#include "base/FObject.h"
#include "base/IStringMatcher.h"

#include <string>
#include <vector>

namespace Quillmark {

class FStringMatchItem : public FObject
{
public:
	SW_OBJECT_CLASS(FStringMatchItem, FObject)

	// Holds a reference to the description.
	FStringMatchItem(IObjectDescription* object, const FStringMatchResult& result);
	~FStringMatchItem() override;

	IObjectDescription* object;
	FStringMatchResult result;
};

class FStringMatchList : public FObject, public IStringMatchResultList
{
public:
	SW_OBJECT_CLASS(FStringMatchList, FObject)

	explicit FStringMatchList(int32 capacity = 0);
	~FStringMatchList() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	int32 getCount() override { return static_cast<int32>(items.size()); }
	IObjectDescription* getObject(int32 index) override;
	const FStringMatchResult* getResult(int32 index) override;

	// Takes over the caller's reference.
	void add(FStringMatchItem* item) { items.push_back(item); }
	// Removes the similar matches that closer ones push out, then orders by distance.
	void reduceAndSort(bool hasEqualOrContained, int32 smallestSimilarDistance);

private:
	std::vector<FStringMatchItem*> items;
};

class FStringMatcher : public FObject, public IStringMatcher
{
public:
	SW_OBJECT_CLASS(FStringMatcher, FObject)

	// A new matcher with one reference, handed out through its interface.
	static IStringMatcher* create(const char16* pattern, int32 maximumDistance, bool partial);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	bool match(const char16* text, FStringMatchResult* result) override;
	IStringMatchResultList* matchList(IObjectDescriptionList* candidates) override;

private:
	FStringMatcher(const char16* pattern, int32 maximumDistance, bool partial);

	// The edit distance of the text to the pattern and the text's characters that occur in the
	// pattern; false when the text is not similar.
	bool isSimilar(const char16* text, size_t length, int32& distance, BitSet& positions) const;

	int32 maximumDistance;
	bool partial;
	std::u16string pattern;
};

} // namespace Quillmark
