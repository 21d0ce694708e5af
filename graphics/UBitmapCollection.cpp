/*
 * Holds references to bitmaps in order, beside a selected index.
 */
#include "graphics/UBitmapCollection.h"

namespace Quillmark {

SW_DEFINE_CLASS(UBitmapCollection, CmObject)

void UBitmapCollection::addBitmap(UBitmap* bitmap)
{
	if(bitmap)
		bitmaps.emplace_back(bitmap);
}

void UBitmapCollection::removeAll()
{
	bitmaps.clear();
	// -1 is outside getBitmap's range, so getSelected gives null again.
	selected = -1;
}

IPtr<UBitmap> UBitmapCollection::getBitmap(int32 index) const
{
	if(index < 0 || index >= getCount())
		return {};
	return bitmaps[size_t(index)];
}

void UBitmapCollection::select(int32 index)
{
	if(index >= 0 && index < getCount())
		selected = index;
}

} // namespace Quillmark
