#include "base/FObjectDescription.h"

namespace Quillmark {

FObjectDescription::FObjectDescription(FUnknown* object, const char16* title, const char16* secondText)
: object(object), title(title), secondText(secondText)
{
	if(object)
		object->addRef();
}

FObjectDescription::~FObjectDescription()
{
	if(object)
		object->release();
}

tresult FObjectDescription::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IObjectDescription)
	return FObject::queryInterface(iid, obj);
}

IObjectDescriptionList* FObjectDescriptionList::create()
{
	return new FObjectDescriptionList;
}

tresult FObjectDescriptionList::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IObjectDescriptionList)
	return FObject::queryInterface(iid, obj);
}

bool FObjectDescriptionList::addDescription(FUnknown* object, const char16* title, const char16* secondText)
{
	descriptions.push_back(new FObjectDescription(object, title, secondText));
	return true;
}

void FObjectDescriptionList::removeAll()
{
	std::vector<FObjectDescription*> old;
	old.swap(descriptions);
	for(FObjectDescription* description : old)
		description->release();
}

IObjectDescription* FObjectDescriptionList::getDescription(int32 index)
{
	if(index < 0 || index >= getCount())
		return nullptr;
	return descriptions[index];
}

} // namespace Quillmark
