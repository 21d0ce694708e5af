#include "library/MediumImp.h"

#include "library/IAttributes.h"

namespace Quillmark::QuMedia {

MediumImp::~MediumImp()
{
	if(attributes)
		attributes->release();
}

tresult MediumImp::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == IMedium::iid || iid == FUnknown::iid)
	{
		addRef();
		*obj = static_cast<IMedium*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 MediumImp::addRef()
{
	return static_cast<uint32>(++referenceCount);
}

uint32 MediumImp::release()
{
	int32 left = --referenceCount;
	if(left == 0)
	{
		beforeDestruction();
		referenceCount = -1000;
		delete this;
	}
	return static_cast<uint32>(left);
}

} // namespace Quillmark::QuMedia
