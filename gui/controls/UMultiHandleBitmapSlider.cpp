#include "gui/controls/UMultiHandleBitmapSlider.h"

namespace Quillmark {

UMultiHandleBitmapSlider::UMultiHandleBitmapSlider(const Rect& rect, int32 style, Binding::Value* value, UBitmap* first,
                                                   UBitmap* background, const Point& offset)
: UBitmapSlider(rect, style, value, first, background, offset)
{
	if(first)
		handles.emplace_back(first);
	selectHandle(0);
}

UMultiHandleBitmapSlider::UMultiHandleBitmapSlider(const UMultiHandleBitmapSlider& other)
: UBitmapSlider(other), handles(other.handles), selectors(other.selectors)
{
	// The copy hears its selectors as the original does.
	for(const IPtr<Binding::Value>& selector : selectors)
		selector->addDependent(this);
}

UMultiHandleBitmapSlider::~UMultiHandleBitmapSlider()
{
	for(const IPtr<Binding::Value>& selector : selectors)
		selector->removeDependent(this);
	selectors.clear();
	handles.clear();
}

void UMultiHandleBitmapSlider::addHandle(UBitmap* bitmap)
{
	if(bitmap)
		handles.emplace_back(bitmap);
}

void UMultiHandleBitmapSlider::addSelector(Binding::Value* selector)
{
	if(!selector)
		return;
	selector->addDependent(this);
	selectors.emplace_back(selector);
	selectHandle(selectedIndex());
}

int32 UMultiHandleBitmapSlider::selectedIndex() const
{
	if(selectors.size() == 1)
		return selectors.front()->getValue();
	uint32 index = 0;
	for(size_t i = 0; i < selectors.size(); i++)
		if(selectors[i]->getValue() >= 1)
			index |= 1u << (i % 32);
	return int32(index);
}

void UMultiHandleBitmapSlider::selectHandle(int32 index)
{
	if(index < 0 || size_t(index) >= handles.size() || !handles[size_t(index)] || !getHandleBitmap())
		return;
	setHandleBitmap(handles[size_t(index)].get());
}

void UMultiHandleBitmapSlider::update(CmObject* changed, int32 message)
{
	for(auto it = selectors.begin(); it != selectors.end(); ++it)
		if(changed == static_cast<CmObject*>(it->get()))
		{
			if(message == 2 || message == 3)
			{
				Binding::Value* dying = it->detach();
				selectors.erase(it);
				dying->removeDependent(this);
				if(dying->getRefCount() >= 2)
					dying->release();
				return;
			}
			if(message == 1)
				selectHandle(selectedIndex());
			return;
		}
	UBitmapSlider::update(changed, message);
}

} // namespace Quillmark
