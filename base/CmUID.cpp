#include "base/CmUID.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "base/HexDigit.h"
#include "components/FComponentRegistry.h"
#include "components/FModule.h"
#include "files/FStream.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(CmUID, CmObject)
SW_DEFINE_CLASS(CmDelegatingUnknown, CmObject)

namespace {

// The packed form reads the first field of four bytes and the two fields of two bytes
// reversed, the rest as they lie.
constexpr int kPackedOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

// Other characters count 0.
int hexValue(char8 c)
{
	return std::max(0, int(hexDigitValue(c)));
}

char8 packedDigit(int value)
{
	return char8(value < 10 ? '0' + value : 'A' + value - 10);
}

} // namespace

bool CmUID::isEqual(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return false;
	return static_cast<const FUID&>(*static_cast<const CmUID*>(other)) == static_cast<const FUID&>(*this);
}

String& CmUID::toString(String& out) const
{
	char8 text[33];
	FUID::toString(text);
	out.assign(text);
	return out;
}

String& CmUID::toPackedString(String& out) const
{
	char8 text[kPackedLength + 1];
	toPackedString(text);
	out.assign(text);
	return out;
}

bool CmUID::fromString(const char8* text)
{
	if(!text)
		return true;
	size_t n = 0;
	while(n < 32 && text[n])
		n++;
	uint8* data = bytes();
	for(size_t pos = 0; pos < n; pos += 2)
	{
		int high = hexValue(text[pos]);
		int low = pos + 1 < n ? hexValue(text[pos + 1]) : 0;
		data[pos / 2] = uint8(high * 16 + low);
	}
	return true;
}

void CmUID::toPackedString(char8 buffer[kPackedLength + 1]) const
{
	uint8 ordered[16];
	for(int i = 0; i < 16; i++)
		ordered[i] = bytes()[kPackedOrder[i]];
	for(int group = 0; group < kPackedLength; group++)
	{
		int value = 0;
		for(int bit = 0; bit < 5; bit++)
		{
			int n = group * 5 + bit;
			if(n < 128 && (ordered[n / 8] >> (n % 8)) & 1)
				value |= 1 << bit;
		}
		buffer[group] = packedDigit(value);
	}
	buffer[kPackedLength] = 0;
}

bool CmUID::fromPackedString(const char8* text)
{
	uint8 ordered[16] = {};
	for(int group = 0; group < kPackedLength; group++)
	{
		// The text may end early: the groups it lacks count 0. Each character gives exactly five
		// bits, so lower-case letters read as their upper-case forms and nothing spills over.
		if(!text || !text[group])
			break;
		int code = static_cast<unsigned char>(text[group]);
		int value = (code > 64 ? code - 55 : code - 48) & 31;
		for(int bit = 0; bit < 5; bit++)
		{
			int n = group * 5 + bit;
			if(n < 128 && (value >> bit) & 1)
				ordered[n / 8] |= uint8(1 << (n % 8));
		}
	}
	for(int i = 0; i < 16; i++)
		bytes()[kPackedOrder[i]] = ordered[i];
	return true;
}

bool CmUID::write(FArchive& archive)
{
	String text;
	writeStringToArchive(toString(text), &archive);
	return true;
}

bool CmUID::read(FArchive& archive)
{
	String text;
	if(!readStringFromArchive(text, &archive))
		text.assign("");
	if(text.isWideString())
		text.toMultiByte(kCP_System);
	return fromString(text.text8());
}

CmDelegatingUnknown::CmDelegatingUnknown(FUnknown* object, FModule* delegate) : object(object), delegate(delegate)
{
	if(object)
		object->addRef();
}

CmDelegatingUnknown::~CmDelegatingUnknown()
{
	if(object)
		object->release();
	object = nullptr;
	// The module that made the object has one use less.
	if(delegate)
		delegate->releaseUse();
}

tresult CmDelegatingUnknown::queryInterface(const FUID& iid, void** obj)
{
	if(!object)
	{
		if(obj)
			*obj = nullptr;
		return ResultNoInterface;
	}
	return object->queryInterface(iid, obj);
}

namespace {

// The object's persistence interface, with a reference for the caller; null when it has none.
IPtr<IPersistent> persistentOf(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(IPersistent::iid, &face) != ResultOk || !face)
		return IPtr<IPersistent>();
	return owned(static_cast<IPersistent*>(face));
}

IAttributes* faceOf(FAttributes* tree)
{
	return static_cast<IAttributes*>(static_cast<IAttributes2*>(tree));
}

// The component registry makes objects by class id; a class id that no component has counts
// as missing.
FUnknown* createByClassId(const FUID& classId)
{
	return FComponentRegistry::instance()->createByClassID(classId, false);
}

} // namespace

bool CmUID::writeAttributes(FAttributes& attributes)
{
	String text;
	toString(text);
	attributes.setString16("GUID", text.text16(), true);
	return true;
}

bool CmUID::readAttributes(FAttributes& attributes)
{
	const char16* text = attributes.getString16("GUID");
	String plain(text ? text : u"");
	plain.toMultiByte(kCP_System);
	return FUID::fromString(plain.text8());
}

bool CmDelegatingUnknown::write(FArchive& archive)
{
	IPtr<IPersistent> persistent = persistentOf(object);
	if(!persistent)
		return false;
	IPtr<FAttributes> tree = owned(new FAttributes);
	if(persistent->storeAttributes(faceOf(tree)) != ResultOk)
		return false;
	CmUID classId;
	if(persistent->classId(classId.bytes()) != ResultOk)
		return false;
	classId.write(archive);
	return tree->write(archive);
}

bool CmDelegatingUnknown::read(FArchive& archive)
{
	CmUID classId;
	classId.read(archive);
	if(object)
		object->release();
	object = createByClassId(classId);
	if(!object)
		return false;
	IPtr<IPersistent> persistent = persistentOf(object);
	if(!persistent)
		return false;
	IPtr<FAttributes> tree = owned(new FAttributes);
	if(!tree->read(archive))
		return false;
	return persistent->restoreAttributes(faceOf(tree)) == ResultOk;
}

bool CmDelegatingUnknown::writeAttributes(FAttributes& attributes)
{
	IPtr<IPersistent> persistent = persistentOf(object);
	if(!persistent)
		return false;
	CmUID classId;
	if(persistent->classId(classId.bytes()) != ResultOk)
		return false;
	classId.writeAttributes(attributes);
	FAttributes* tree = new FAttributes;
	if(persistent->storeAttributes(faceOf(tree)) != ResultOk)
	{
		tree->release();
		return false;
	}
	attributes.setObject("ObjData", tree, FAttributes::kAdopted);
	return true;
}

bool CmDelegatingUnknown::readAttributes(FAttributes& attributes)
{
	CmUID classId;
	if(!classId.CmUID::readAttributes(attributes))
		return false;
	if(object)
		object->release();
	object = createByClassId(classId);
	if(!object)
		return false;
	IPtr<IPersistent> persistent = persistentOf(object);
	FAttributes* tree = attributes.getAttributes("ObjData");
	if(!persistent || !tree)
		return false;
	return persistent->restoreAttributes(faceOf(tree)) == ResultOk;
}

bool CmDelegatingUnknown::isEqual(const CmObject* other) const
{
	if(other && other->isTypeOf(kClassName, true))
		return static_cast<const CmDelegatingUnknown*>(other)->delegate == delegate;
	return CmObject::isEqual(other);
}

} // namespace Quillmark

