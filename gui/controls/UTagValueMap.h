#pragma once
// Values kept by tag for an owner that they report to (not retained), one reference held per
// value.

#include "base/values/Value.h"

#include <map>

namespace Quillmark {

class UTagValueMap
{
public:
	explicit UTagValueMap(FUnknown* owner = nullptr) : owner(owner) {}
	UTagValueMap(const UTagValueMap&) = delete;
	UTagValueMap& operator=(const UTagValueMap&) = delete;
	~UTagValueMap() { clear(); }

	// Takes over the caller's reference and connects the value to the owner under the tag. A
	// value the tag held before is released and no longer reports to the owner.
	void set(int32 tag, Binding::Value* value);
	Binding::Value* find(int32 tag) const;
	int32 count() const { return int32(values.size()); }
	// Releases every value in ascending tag order.
	void clear();

private:
	FUnknown* owner;
	std::map<int32, Binding::Value*> values;

	void letGo(Binding::Value* value);
};

} // namespace Quillmark
