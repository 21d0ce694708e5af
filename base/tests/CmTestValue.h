/*
 * Overrides what containers ask of an element, namely comparing, hashing, cloning and archiving,
 * and bases all of it on one public number.
 */
#pragma once
// A small archivable value used by the container tests: equal and ordered by its number.

#include "base/CmObject.h"

namespace Quillmark::Testing {

class CmTestValue : public CmObject
{
public:
	SW_OBJECT_CLASS(CmTestValue, CmObject)
	SW_CLASS_RECORD

	explicit CmTestValue(int32 value = 0) : value(value) {}
	CmTestValue(const CmTestValue& other) : CmObject(other), value(other.value) {}

	bool isEqual(const CmObject* other) const override
	{
		// The class test must come before the cast; it also accepts derived classes.
		return other && other->isTypeOf(kClassName, true) && static_cast<const CmTestValue*>(other)->value == value;
	}
	int32 compare(const CmObject* other) const override
	{
		// Needs a CmTestValue that is not null, as neither is tested.
		int32 that = static_cast<const CmTestValue*>(other)->value;
		return value < that ? -1 : value > that ? 1 : 0;
	}
	// The size must not be 0. Negative numbers wrap first: -1 counts as 4294967295.
	uint32 hash(uint32 size) const override { return static_cast<uint32>(value) % size; }
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new CmTestValue(*this); }

	int32 value;
};

} // namespace Quillmark::Testing
