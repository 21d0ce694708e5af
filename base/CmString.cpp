#include "base/CmString.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmArray.h"
#include "files/FStream.h"

#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(CmString, CmObject)

namespace {

// Asking the class registry for the IString id gives a string object.
FUnknown* newStringInterface()
{
	return static_cast<IString*>(new CmString);
}

MetaClass gStringById(nullptr, newStringInterface, &IString::iid);

// Counts of 50001 and more are not texts the archives write.
constexpr int32 kMaxStoredCount = 50000;

const uint8 kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

const CmString* asString(const CmObject* object)
{
	return object && object->isTypeOf(CmString::kClassName, true) ? static_cast<const CmString*>(object) : nullptr;
}

bool writeBytes(FStream* stream, const void* bytes, int32 count)
{
	return stream->writeRaw(bytes, count) == count;
}

} // namespace

// CmString

tresult CmString::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IStringResult)
	SW_QUERY_INTERFACE(iid, obj, IString)
	return FObject::queryInterface(iid, obj);
}

bool CmString::isEqual(const CmObject* other) const
{
	if(const CmString* text = asString(other))
		return ConstString::compare(*text, kCaseSensitive) == 0;
	return CmObject::isEqual(other);
}

int32 CmString::compare(const CmObject* other) const
{
	if(const CmString* text = asString(other))
		return ConstString::compare(*text, kCaseSensitive);
	return CmObject::compare(other);
}

uint32 CmString::hash(uint32 tableSize) const
{
	if(!buffer)
		return 0;
	return isWide ? hashString16(buffer16, tableSize) : hashString8(buffer8, tableSize);
}

bool CmString::read(FArchive& archive)
{
	return readStringFromArchive(*this, &archive);
}

bool CmString::write(FArchive& archive)
{
	return writeStringToArchive(*this, &archive);
}

bool CmString::writeAttributes(FAttributes& attributes)
{
	return attributes.setString("s", *this);
}

bool CmString::readAttributes(FAttributes& attributes)
{
	return attributes.getString("s", *this);
}

// CmTmpString

CmTmpString::~CmTmpString()
{
	if(!ownsText)
		forget();
}

void CmTmpString::borrow(const char8* text)
{
	forget();
	buffer8 = const_cast<char8*>(text);
	isWide = 0;
	updateLength();
}

void CmTmpString::borrow(const char16* text)
{
	forget();
	buffer16 = const_cast<char16*>(text);
	isWide = 1;
	updateLength();
}

void CmTmpString::forget()
{
	if(ownsText)
	{
		resize(0, isWide);
		ownsText = false;
	}
	buffer = nullptr;
	len = 0;
}

CmObject* CmTmpString::clone() const
{
	auto* copy = new CmTmpString;
	copy->assign(*this);
	copy->ownsText = true;
	return copy;
}

// The binary text form

bool writeString8ToStream(FStream* stream, const char8* text, int32 n)
{
	if(!stream)
		return false;
	if(!text)
		n = 0;
	else if(n < 0)
		n = static_cast<int32>(strnlen(text, ConstString::kMaxLength));
	int32 count = n > 0 ? n + 1 : 0;
	if(!stream->writeInt32(count))
		return false;
	return count == 0 || writeBytes(stream, text, count);
}

bool writeWideStringToStream(FStream* stream, const char16* text, int32 n)
{
	if(!stream)
		return false;
	if(n < 0 && text)
		n = static_cast<int32>(strlen16(text));
	if(!text || n <= 0)
		return stream->writeInt32(0);
	// The whole text goes out, whatever n says.
	String utf8(text);
	if(!utf8.toMultiByte(kCP_UTF8))
		return false;
	int32 length = utf8.length();
	int32 count = length > 0 ? length + 1 : 0;
	stream->writeInt32(count + 3);
	if(count > 0 && !writeBytes(stream, utf8.rawData(), count))
		return false;
	return writeBytes(stream, kByteOrderMark, 3);
}

bool writeStringToStream(const String& text, FStream* stream)
{
	if(text.isWideString())
		return writeWideStringToStream(stream, static_cast<const char16*>(text.rawData()), text.length());
	if(!stream)
		return false;
	int32 count = text.rawData() && text.length() ? text.length() + 1 : 0;
	if(!stream->writeInt32(count))
		return false;
	return count == 0 || writeBytes(stream, text.rawData(), count);
}

bool readStringFromStream(String& text, FStream* stream)
{
	return readStringFromStream(text, stream, kMaxStoredCount);
}

bool readStringFromStream(String& text, FStream* stream, int32 maxCount)
{
	if(!stream)
		return false;
	int32 count = 0;
	if(!stream->readInt32(count) || count > maxCount)
	{
		if(count > 0)
			stream->seek(count, 1);
		return false;
	}
	text.resize(0, false);
	if(count <= 0)
		return true;
	if(!text.resize(static_cast<uint32>(count), false))
		return false;
	auto* bytes = static_cast<uint8*>(text.rawData());
	if(stream->readRaw(bytes, count) < count)
	{
		text.resize(0, false);
		return false;
	}
	// The bytes of the text itself, its 0 byte included when it was stored with one.
	int32 length = count;
	bool wide = false;
	if(count >= 4 && std::memcmp(bytes + count - 3, kByteOrderMark, 3) == 0)
	{
		length = count - 3;
		wide = true;
	}
	else if(count >= 3 && std::memcmp(bytes, kByteOrderMark, 3) == 0)
	{
		// The mark alone, without a 0 byte, is an empty UTF-8 text.
		length = count - 3;
		std::memmove(bytes, bytes + 3, static_cast<size_t>(length));
		wide = true;
	}
	// A text stored without its 0 byte still fits: the block has one byte more.
	const int32 end = length > 0 && bytes[length - 1] == 0 ? length - 1 : length;
	bytes[end] = 0;
	text.updateLength();
	if(wide)
		return text.toWideString(kCP_UTF8);
	return true;
}

bool readStringFromArchive(String& text, FArchive* archive)
{
	return archive && readStringFromStream(text, archive->getStream());
}

bool writeStringToArchive(const String& text, FArchive* archive)
{
	return archive && writeStringToStream(text, archive->getStream());
}

// Splitting

namespace {

template <class Char>
int32 splitToArray(const Char* text, CmArray* array, Char separator, bool trim, bool skipEmptyLast)
{
	if(!array)
		return 0;
	array->setOwnership(1);
	String rest(text);
	for(int32 at = rest.findNext(0, separator); at >= 0; at = rest.findNext(0, separator))
	{
		auto* piece = new CmString(rest, at);
		if(trim)
			piece->trim(kSpace);
		if(piece->length() > 0)
			array->add(piece);
		else
			piece->release();
		rest.remove(0, at + 1);
	}
	if(trim)
		rest.trim(kSpace);
	if(!(rest.length() == 0 && skipEmptyLast))
		array->add(new CmString(rest));
	return array->count();
}

} // namespace

int32 splitStringToArray(const char16* text, CmArray* array, char16 separator, bool trim, bool skipEmptyLast)
{
	return splitToArray(text, array, separator, trim, skipEmptyLast);
}

int32 splitString8ToArray(const char8* text, CmArray* array, char8 separator, bool trim, bool skipEmptyLast)
{
	return splitToArray(text, array, separator, trim, skipEmptyLast);
}

} // namespace Quillmark
