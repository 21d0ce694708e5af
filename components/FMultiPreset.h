#pragma once
// An ordered set of presets that is itself a preset object: a reference multi-preset points at
// its presets, a copy holds copies of them.

#include "base/CmObject.h"

#include <vector>

namespace Quillmark {

class FPresetPointer;

class FMultiPreset : public CmObject
{
public:
	SW_OBJECT_CLASS(FMultiPreset, CmObject)
	SW_CLASS_RECORD

	FMultiPreset() = default;
	// A copy multi-preset holding a clone of every preset of the other.
	FMultiPreset(const FMultiPreset& other);
	~FMultiPreset() override;

	bool isCopy() const { return copy; }
	int32 countPresets() const { return static_cast<int32>(items.size()); }
	// Appends a pointer owned by this multi-preset; takes over the caller's reference.
	void addPreset(CmObject* object);
	// The pointed object (no reference added); none past the end.
	CmObject* getPresetAt(int32 index) const;
	// Replaces the pointed object everywhere; takes over the caller's reference.
	void replacePresetAt(int32 index, CmObject* newObject);
	// Replaces each item by the other's item at the same place, when the counts agree.
	void replaceWith(CmObject* other, CmObject* exceptOwner);
	// Appends the objects reported changed since the last updateDone; true when there were any.
	bool getChangedObjects(std::vector<CmObject*>& out) const;

	bool isEqual(const CmObject* other) const override;
	CmObject* clone() const override { return new FMultiPreset(*this); }
	void update(CmObject* changedObject, int32 message) override;
	void updateDone(int32 message) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	bool write(FArchive& archive) override;
	bool read(FArchive& archive) override;

private:
	// The preset object of an item: the pointed object of a reference, the item of a copy.
	CmObject* presetOf(size_t index) const;
	void append(CmObject* object);

	std::vector<CmObject*> items;
	std::vector<CmObject*> changedObjects;
	bool copy = false;
};

} // namespace Quillmark
