#include "gui/app/UStdDataPackage.h"

#include "files/FPath.h"
#include "graphics/UBitmap.h"

namespace Quillmark {

IDataPackage* UStdDataPackage::create()
{
	return static_cast<IDataPackage*>(new UStdDataPackage);
}

UStdDataPackage::~UStdDataPackage() = default;

tresult UStdDataPackage::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IDataSource::iid || iid == IDataPackage::iid)
	{
		addRef();
		*obj = static_cast<IDataPackage*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

FUnknown* UStdDataPackage::getFile(uint32 index)
{
	FPath* path = getPathObject(int32(index));
	return path ? static_cast<FUnknown*>(static_cast<CmObject*>(path)) : nullptr;
}

FUnknown* UStdDataPackage::getBitmap()
{
	if(!bitmap)
		return nullptr;
	representation = bitmap->getDefaultRepresentation().bitmap;
	return representation.get();
}

bool UStdDataPackage::addObject(CmObject* object)
{
	if(object)
		objects.emplace_back(object);
	return true;
}

bool UStdDataPackage::setString(const String& value)
{
	if(!text)
		text = owned(new CmString);
	text->assign(value);
	return true;
}

bool UStdDataPackage::setRTF(const String& value)
{
	if(!rtf)
		rtf = owned(new CmString);
	rtf->assign(value);
	return true;
}

bool UStdDataPackage::addPath(CmObject* path)
{
	if(path)
		paths.push_back(owned(path));
	return true;
}

bool UStdDataPackage::setBitmap(UBitmap* value)
{
	bitmap = value;
	representation = nullptr;
	return true;
}

CmObject* UStdDataPackage::getCmObject(int32 index)
{
	return index >= 0 && index < int32(objects.size()) ? objects[size_t(index)].get() : nullptr;
}

bool UStdDataPackage::getText(String& value)
{
	if(!text)
		return false;
	value.assign(*text);
	return true;
}

bool UStdDataPackage::getRTFText(String& value)
{
	if(!rtf)
		return false;
	value.assign(*rtf);
	return true;
}

FPath* UStdDataPackage::getPathObject(int32 index)
{
	if(index < 0 || index >= int32(paths.size()))
		return nullptr;
	CmObject* element = paths[size_t(index)].get();
	return element->isTypeOf(FPath::kClassName) ? static_cast<FPath*>(element) : nullptr;
}

} // namespace Quillmark
