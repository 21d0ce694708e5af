#pragma once
// One entry of a media attribute set: a named value with a word of entry flags that decide
// whether it is persisted and whether it only marks a removed name.

#include "base/FAttributeValue.h"
#include "base/FVariant.h"

namespace Quillmark::QuMedia {

class PStringIDMediaAttribute : public FStringIDAttribute
{
public:
	SW_OBJECT_CLASS_NAMED("QuMedia::PStringIDMediaAttribute", FStringIDAttribute)
	SW_CLASS_RECORD

	enum EntryFlags : uint32
	{
		kTransient = 0x08,       // persisted only while the set persists transient entries
		kRemoved = 0x20,         // a marker: the value is cleared, the name counts as absent
		kNeverPersisted = 0x80,
		kTakeOverObject = 0x40000000 // never stored: the set takes over the caller's reference
	};

	// The value kinds as persisted under "Type".
	enum Kind : int32
	{
		kKindEmpty = 0,
		kKindInteger = 1,
		kKindObject = 2,
		kKindFloat = 4,
		kKindText = 8,
		kKindInterface = 0x100
	};

	explicit PStringIDMediaAttribute(const char8* name = nullptr, uint32 flags = 0);
	// Owned texts are duplicated, objects retained.
	PStringIDMediaAttribute(const PStringIDMediaAttribute& other);

	CmObject* clone() const override { return new PStringIDMediaAttribute(*this); }
	bool writeAttributes(FAttributes& attributes) override;
	// Always true: a missing key leaves its part empty.
	bool readAttributes(FAttributes& attributes) override;

	uint32 getEntryFlags() const { return entryFlags; }
	void setEntryFlags(uint32 flags) { entryFlags = flags & ~uint32(kTakeOverObject); }
	bool isRemoved() const { return (entryFlags & kRemoved) != 0; }
	int32 getKind() const;

	// Stores the value; an object comes with exactly one reference that the entry keeps.
	void storeValue(const FVariant& value, FUnknown* objectReference);
	// Fills the holder; false for an empty value.
	bool fetchValue(FVariant& value);

private:
	uint32 entryFlags = 0;
};

} // namespace Quillmark::QuMedia
