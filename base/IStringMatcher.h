#pragma once
// Finding entries by what the user types: exactly, as a contained piece, or roughly.

#include "base/BitSet.h"
#include "base/FUnknown.h"

namespace Quillmark {

struct FStringMatchResult
{
	enum Kind : int32
	{
		kEqual = 0,
		kContains = 1,
		kSimilar = 2
	};

	int32 kind = kEqual;
	// Edit distance of a similar match; 0 otherwise.
	int32 distance = 0;
	// Contained: where the pattern lies. Similar: the compared characters that occur in the pattern.
	BitSet positions;
};

class IObjectDescription : public FUnknown
{
public:
	SW_INTERFACE_IID(0xEFBC3501, 0xF61F4C7B, 0xB1A518C4, 0x7BACC952)

	// No reference is added.
	virtual FUnknown* getObject() = 0;
	virtual const char16* getTitle() = 0;
	virtual const char16* getSecondText() = 0;

protected:
	~IObjectDescription() = default;
};

class IObjectDescriptionList : public FUnknown
{
public:
	SW_INTERFACE_IID(0xCC440AC5, 0xF1DE450F, 0xAC421669, 0xB21DCC07)

	virtual bool addDescription(FUnknown* object, const char16* title, const char16* secondText) = 0;
	virtual void removeAll() = 0;
	virtual int32 getCount() = 0;
	// Null for an index out of range; no reference is added.
	virtual IObjectDescription* getDescription(int32 index) = 0;

protected:
	~IObjectDescriptionList() = default;
};

class IStringMatchResultList : public FUnknown
{
public:
	SW_INTERFACE_IID(0x897D53D5, 0xDB8B4232, 0xA2D72FE3, 0xF83ED9B0)

	virtual int32 getCount() = 0;
	// Both null for an index out of range; no reference is added.
	virtual IObjectDescription* getObject(int32 index) = 0;
	virtual const FStringMatchResult* getResult(int32 index) = 0;

protected:
	~IStringMatchResultList() = default;
};

class IStringMatcher : public FUnknown
{
public:
	SW_INTERFACE_IID(0x58EC8290, 0x8C224BF0, 0x85CDD8D3, 0x67EFA7C1)

	virtual bool match(const char16* text, FStringMatchResult* result) = 0;
	// A new list owned by the caller, best matches first.
	virtual IStringMatchResultList* matchList(IObjectDescriptionList* candidates) = 0;

protected:
	~IStringMatcher() = default;
};

} // namespace Quillmark
