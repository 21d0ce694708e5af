#pragma once
// An ordered list of bitmaps with one selected entry (the parts of a bitmap scroll bar, the
// states of an image).

#include "graphics/UBitmap.h"

#include <vector>

namespace Quillmark {

class UBitmapCollection : public CmObject
{
public:
	SW_OBJECT_CLASS(UBitmapCollection, CmObject)
	SW_CLASS_RECORD

	UBitmapCollection() = default;
	// Shares the bitmaps.
	UBitmapCollection(const UBitmapCollection& other) = default;

	// Takes a reference; null is ignored.
	void addBitmap(UBitmap* bitmap);
	void removeAll();
	virtual int32 getCount() const { return int32(bitmaps.size()); }
	// The bitmap at the index; null outside 0 to count - 1.
	virtual IPtr<UBitmap> getBitmap(int32 index) const;
	// An index outside 0 to count - 1 changes nothing.
	virtual void select(int32 index);
	int32 getSelectedIndex() const { return selected; }
	// Null while nothing is selected.
	IPtr<UBitmap> getSelected() const { return getBitmap(selected); }

	CmObject* clone() const override { return new UBitmapCollection(*this); }

protected:
	std::vector<IPtr<UBitmap>> bitmaps;
	int32 selected = -1;
};

} // namespace Quillmark
