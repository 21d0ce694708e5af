#include "archive/FAttributeArchiveBase.h"

#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"

namespace Quillmark {

FAttributeArchiveBase::~FAttributeArchiveBase()
{
	if(rootObjects)
		rootObjects->release();
	if(rootAttributeOwners)
		rootAttributeOwners->release();
}

FAttributes*& FAttributeArchiveBase::made(FAttributes*& list)
{
	if(!list)
		list = new FAttributes;
	return list;
}

bool FAttributeArchiveBase::addRootObject(const char8* name, CmObject* object)
{
	return made(rootObjects)->setObject(name, object, FAttributes::kBorrowed);
}

bool FAttributeArchiveBase::addRootAttributeOwner(const char8* name, CmObject* object)
{
	return made(rootAttributeOwners)->setObject(name, object, FAttributes::kBorrowed);
}

CmObject* FAttributeArchiveBase::getRootObject(const char8* name, const char8* className)
{
	return rootObjects ? rootObjects->getObject(name, className) : nullptr;
}

bool FAttributeArchiveBase::loadRootAttributes(const char8* name, CmObject* object)
{
	FAttributes* section = rootAttributeOwners ? rootAttributeOwners->getAttributes(name) : nullptr;
	return section && object && object->readAttributes(*section);
}

} // namespace Quillmark
