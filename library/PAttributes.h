#pragma once
// A media attribute set: entries kept in byte order of their names, reached through the
// attribute interface, saved to and loaded from byte streams, and persisted in attribute trees
// as the object list "PAttr". Also the helpers that copy, merge and compare such sets.

#include "base/CmObject.h"
#include "library/IAttributes.h"
#include "library/IStreamable.h"

namespace Quillmark {
class CmOrderedArray;
}

namespace Quillmark::QuMedia {

class PStringIDMediaAttribute;

class PAttributes : public CmObject, public IAttributes, public IStreamable
{
public:
	SW_OBJECT_CLASS_NAMED("QuMedia::PAttributes", CmObject)
	SW_CLASS_RECORD

	enum Options : int32
	{
		kKeepEmptyValues = 0x01,
		kShareObjects = 0x02,
		kEraseOnRemove = 0x04,
		kPersistTransient = 0x08
	};

	PAttributes() = default;
	// The same options and a copy of every entry whose value may be copied.
	PAttributes(const PAttributes& other);
	PAttributes& operator=(const PAttributes&) = delete;
	~PAttributes() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	CmObject* clone() const override { return new PAttributes(*this); }
	// 0 for equal sets; unequal ones are ordered by address.
	int32 compare(const CmObject* other) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

	// IAttributes
	bool has(const char8* name) override;
	tresult get(const char8* name, FVariant& value) override;
	tresult set(const char8* name, const FVariant& value, uint32 flags) override;
	tresult remove(const char8* name) override;
	int32 count() override;
	const char8* getIDAt(int32 index) override;
	const char8* getAt(int32 index, uint32& flags, FVariant* value) override;
	tresult getFlags(const char8* name, uint32& flags) override;
	tresult setFlags(const char8* name, uint32 flags) override;

	// IStreamable
	tresult saveToStream(IBStream* stream) override;
	tresult loadFromStream(IBStream* stream) override;

	int32 getOptions() const { return options; }
	void setOptions(int32 value) { options = value; }
	// The index of the first entry of that name, -1 when there is none.
	int32 indexOf(const char8* name) const;
	// The other set's entries (transient ones only when asked).
	bool copyFrom(PAttributes& other, bool withTransient);
	// One live entry of another set, its object cloned; false when the source lacks it.
	bool copyAttribute(const char8* name, PAttributes& source);

private:
	PStringIDMediaAttribute* find(const char8* name) const;
	PStringIDMediaAttribute* entryAt(int32 index) const;
	CmOrderedArray& madeEntries();
	void insert(PStringIDMediaAttribute* entry);

	CmOrderedArray* entries = nullptr;
	int32 options = 0;
};

// Copies every live entry whose flags share no bit with the mask; CmObject values are cloned.
bool copyAttributes(IAttributes* source, IAttributes* destination, uint32 skipMask);
// The same for the entries of the given names (count of names); how many were copied.
int32 copyNamedAttributes(IAttributes* source, IAttributes* destination, const char8* const* names, int32 count);
// Mode 0x02 updates the destination's entries from the source, 0x04 removes those the source
// lacks, 0x01 applies every source entry; with 0x01 the result is the source's entry count.
int32 mergeAttributes(IAttributes* source, IAttributes* destination, uint32 mode);
// Whether both sets hold the same live entries with equal values; the receivers, each
// optional, collect the entries found the same, changed, differing in flags or only in one
// set. A difference whose receiver is missing ends the comparison at once.
bool compareAttributes(IAttributes* a, IAttributes* b, IAttributes* same, IAttributes* changedA,
                       IAttributes* changedB, IAttributes* flagsA, IAttributes* flagsB, IAttributes* onlyA,
                       IAttributes* onlyB);

} // namespace Quillmark::QuMedia
