#include "base/FMessage.h"

#include "archive/FArchive.h"
#include "base/ClassFactory.h"
#include "base/CmContainer.h"
#include "base/CmString.h"
#include "files/FStream.h"

namespace Quillmark {

SW_DEFINE_CLASS(FMessage, CmObject)

namespace {


FUnknown* newMessageFace()
{
	return static_cast<IMessage2*>(new FMessage);
}
MetaClass gMessageFaceClass(nullptr, newMessageFace, &IMessage::iid);
MetaClass gMessage2FaceClass(nullptr, newMessageFace, &IMessage2::iid);

} // namespace

FMessage::FMessage(const char8* text)
{
	name.assign(text);
}

FMessage::FMessage(const FMessage& other) : CmObject(other), IMessage2(), IObjectMessage(), name(other.name),
                                            attributes(other.attributes)
{
}

FMessage::~FMessage()
{
	attributes.releaseContainer();
}

tresult FMessage::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IMessage::iid || iid == IMessage2::iid)
	{
		addRef();
		*obj = static_cast<IMessage2*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

bool FMessage::nameEquals(const char8* text)
{
	if(!text)
		return false;
	return name.compare(ConstString(text), kCaseSensitive) == 0;
}

const char8* FMessage::getName()
{
	return name.text8();
}

tresult FMessage::setName(const char8* text)
{
	name.assign(text);
	return ResultOk;
}

tresult FMessage::setInt(const char8* key, int64 value)
{
	attributes.setInt(key, value);
	return ResultOk;
}

tresult FMessage::getInt(const char8* key, int64& value)
{
	FStringIDAttribute* attribute = attributes.find(key);
	value = attribute ? attribute->getInt() : 0;
	return attribute ? ResultOk : ResultFalse;
}

int64 FMessage::getInt(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	return attribute ? attribute->getInt() : 0;
}

tresult FMessage::setFloat(const char8* key, double value)
{
	attributes.setFloat(key, value);
	return ResultOk;
}

tresult FMessage::getFloat(const char8* key, double& value)
{
	FStringIDAttribute* attribute = attributes.find(key);
	value = attribute ? attribute->getFloat() : 0;
	return attribute ? ResultOk : ResultFalse;
}

double FMessage::getFloat(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	return attribute ? attribute->getFloat() : 0;
}

tresult FMessage::setString8(const char8* key, const char8* text)
{
	attributes.setString8(key, text, false);
	return ResultOk;
}

const char8* FMessage::getString8(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	return attribute ? attribute->getString8() : nullptr;
}

tresult FMessage::setString16(const char8* key, const char16* text)
{
	attributes.setString16(key, text, false);
	return ResultOk;
}

const char16* FMessage::getString16(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	return attribute ? attribute->getString16() : nullptr;
}

tresult FMessage::setUnknown(const char8* key, FUnknown* object)
{
	attributes.setUnknown(key, object, 2);
	return ResultOk;
}

FUnknown* FMessage::getUnknown(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	if(!attribute)
		return nullptr;
	if(attribute->type() == FAttributeValue::kObject)
		return attribute->getObject();
	return attribute->getUnknown();
}

bool FMessage::setObject(const char8* key, CmObject* object, int32 ownership)
{
	return attributes.setObject(key, object, ownership);
}

CmObject* FMessage::getObject(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	if(!attribute)
		return nullptr;
	if(attribute->type() == FAttributeValue::kObject)
		return attribute->getObject();
	if(attribute->type() == FAttributeValue::kInterface)
		return objectCast<CmObject>(attribute->getUnknown());
	return nullptr;
}

void* FMessage::getRawObject(const char8* key) const
{
	FStringIDAttribute* attribute = attributes.find(key);
	return attribute ? attribute->getRawObject() : nullptr;
}

bool FMessage::write(FArchive& archive)
{
	if(!writeStringToArchive(name, &archive))
		return false;
	return attributes.write(archive);
}

bool FMessage::read(FArchive& archive)
{
	if(!readStringFromArchive(name, &archive))
		return false;
	// An attribute whose value is this message would make the two hold each other.
	CmContainer::ReadScope reading(this);
	return attributes.read(archive);
}

void makeNotImplementedResult(DumpResult& result)
{
	result.success = false;
	result.path.assign("");
	result.secondText.assign("");
	result.message.assign("not implemented");
}

} // namespace Quillmark
