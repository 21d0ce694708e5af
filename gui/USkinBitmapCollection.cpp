#include "gui/USkinBitmapCollection.h"

#include "gui/skin/UIDescription.h"

namespace Quillmark {

USkinBitmapCollection::USkinBitmapCollection(const char8* resourceName) : name(resourceName ? resourceName : "") {}

void USkinBitmapCollection::resolve() const
{
	if(resolved)
		return;
	resolved = true;
	UIWizard* wizard = getWizard();
	UIDescription* description = wizard ? wizard->peekDescription() : nullptr;
	UBitmapCollection* collection =
	    description && !name.empty() ? description->getBitmapCollection(name.c_str()) : nullptr;
	if(!collection)
		return;
	// The bitmaps are held here, so the skin's collection may go with its description.
	auto* self = const_cast<USkinBitmapCollection*>(this);
	for(int32 index = 0; index < collection->getCount(); index++)
		self->bitmaps.push_back(collection->getBitmap(index));
	if(selected >= int32(bitmaps.size()))
		self->selected = -1;
}

int32 USkinBitmapCollection::getCount() const
{
	resolve();
	return UBitmapCollection::getCount();
}

IPtr<UBitmap> USkinBitmapCollection::getBitmap(int32 index) const
{
	resolve();
	return UBitmapCollection::getBitmap(index);
}

void USkinBitmapCollection::select(int32 index)
{
	resolve();
	UBitmapCollection::select(index);
}

void USkinBitmapCollection::skinChanged()
{
	bitmaps.clear();
	resolved = false;
}

} // namespace Quillmark
