/*
 * Implements a cell that holds one typed value, and two keyed forms of it that add a text or a
 * number as key. One flag word carries the type, the ownership and the marks, and it alone says
 * which member of the union is valid, so payload and flags have to change together. Setters
 * replace payload and type but keep the marks; getters read numbers out of texts and may turn a
 * borrowed text into an owned one. In an archive the key comes first, then the flag word, then the
 * payload, and reading follows the same order.
 */
#include "base/FAttributeValue.h"

#include "archive/FArchive.h"
#include "base/ClassFactory.h"
#include "base/CmArray.h"
#include "base/CmBuffer.h"
#include "base/CmContainer.h"
#include "base/CmOrderedArray.h"
#include "base/CmString.h"
#include "base/CmUID.h"
#include "files/FStream.h"

#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(FAttributeValue, CmObject)
SW_DEFINE_CLASS(FStringIDAttribute, FAttributeValue)
SW_DEFINE_CLASS(FIntIDAttribute, FAttributeValue)

namespace {

FUnknown* newAttributeList()
{
	// The cast picks one of the two FUnknown bases the object has; without it the conversion would
	// be ambiguous.
	return static_cast<IAttributeList2*>(new FAttributeListImp);
}
MetaClass gAttributeListClass(nullptr, newAttributeList, &IAttributeList::iid);
MetaClass gAttributeList2Class(nullptr, newAttributeList, &IAttributeList2::iid);

bool isStringObject(const CmObject* object)
{
	return object && object->isTypeOf(CmString::kClassName, true);
}

// A flag word read from outside names exactly one type the cell can hold; a raw pointer never
// comes from a file.
bool isReadableType(uint16 flags)
{
	// 0x0012 masks to kObject and passes; 0x0003 names two types, matches no case and is refused,
	// as is a word with no type bit.
	uint16 type = flags & FAttributeValue::kTypeMask;
	switch(type)
	{
		case FAttributeValue::kInteger:
		case FAttributeValue::kObject:
		case FAttributeValue::kFloat:
		case FAttributeValue::kText:
		case FAttributeValue::kInterface:
			return true;
		default:
			return false;
	}
}

} // namespace

// FAttributeValue

FAttributeValue::FAttributeValue(const FAttributeValue& other) : CmObject(other)
{
	copyValue(other);
}

FAttributeValue::~FAttributeValue()
{
	clear();
}

// Gives up the payload but leaves the flags: the cell keeps its type with a zero payload until a
// setter or setEmpty changes it. Bit 0x0010 means shared on an object but borrowed on a text,
// which is why the type is tested first.
void FAttributeValue::clear()
{
	uint16 kind = type();
	if((kind == kObject || kind == kInterface) && (flags & kOwnershipMask))
	{
		if(kind == kObject && value.object)
			value.object->release();
		else if(kind == kInterface && value.unknown)
			value.unknown->release();
	}
	else if(kind == kText && !(flags & kBorrowed) && value.string)
		value.string->release();
	value.integer = 0;
}

// Ownership decides the copy: an adopted object is cloned, a shared one gains a reference, a
// borrowed one is only pointed at. Owned texts are cloned, and borrowed texts go on pointing at
// the same outside characters.
void FAttributeValue::copyValue(const FAttributeValue& other)
{
	value.integer = 0;
	flags = 0;
	uint16 kind = other.type();
	if(kind == kObject)
	{
		flags = other.flags;
		if((other.flags & kAdopted) && other.value.object)
			value.object = other.value.object->clone();
		else
			value.object = other.value.object;
		if((flags & kShared) && value.object)
			value.object->addRef();
	}
	else if(kind == kInterface)
	{
		flags = other.flags;
		value.unknown = other.value.unknown;
		if((other.flags & kAdopted) && other.value.unknown)
		{
			// Interfaces offer no copy of themselves here: the copy shares the object.
			flags = uint16((flags & ~kAdopted) | kShared);
		}
		// The change from kAdopted to kShared, 0x0120 to 0x0110, makes this branch add the
		// reference that clear later releases.
		if((flags & kShared) && value.unknown)
			value.unknown->addRef();
	}
	else if(kind == kText)
	{
		flags = other.flags;
		if(other.flags & kBorrowed)
			value.pointer = other.value.pointer;
		else if(other.value.string)
			value.string = static_cast<CmString*>(other.value.string->clone());
	}
	else
	{
		flags = other.flags;
		value = other.value;
	}
	flags = uint16(flags | (other.flags & kMarkMask));
}

void FAttributeValue::setInt(int64 number)
{
	clear();
	value.integer = number;
	// Marks survive a new value: 0x0052, a shared object marked kNotArchived, becomes 0x0041.
	flags = uint16((flags & kMarkMask) | kInteger);
}

void FAttributeValue::setFloat(double number)
{
	clear();
	value.number = number;
	flags = uint16((flags & kMarkMask) | kFloat);
}

void FAttributeValue::setObject(CmObject* object, uint16 ownership)
{
	// Storing the object already held returns early and leaves its ownership as it is; otherwise
	// clear could release the last reference to the very object being stored.
	if(type() == kObject && value.object == object)
		return;
	clear();
	value.object = object;
	ownership &= kOwnershipMask;
	flags = uint16((flags & kMarkMask) | ownership | kObject);
	if((ownership & kShared) && object)
		object->addRef();
}

void FAttributeValue::setUnknown(FUnknown* object, uint16 ownership)
{
	if(type() == kInterface && value.unknown == object)
		return;
	clear();
	value.unknown = object;
	ownership &= kOwnershipMask;
	flags = uint16((flags & kMarkMask) | ownership | kInterface);
	if((ownership & kShared) && object)
		object->addRef();
}

void FAttributeValue::setRawObject(void* pointer)
{
	clear();
	value.pointer = pointer;
	flags = uint16((flags & kMarkMask) | kRawPointer);
}

// Stores a text from one of three starting states. An owned CmString is reused for a new copy, or
// released when the cell turns to borrowing; a borrowed pointer is simply overwritten, since it
// was never the cell's to release; any other type goes through clear first.
void FAttributeValue::setText(const void* text, bool wide, bool borrow)
{
	uint16 kind = type();
	if(kind == kText && !(flags & kBorrowed))
	{
		if(borrow)
		{
			if(value.string)
				value.string->release();
			value.pointer = const_cast<void*>(text);
		}
		else if(value.string)
		{
			if(wide)
				value.string->assign(static_cast<const char16*>(text));
			else
				value.string->assign(static_cast<const char8*>(text));
		}
		else
			value.string = wide ? new CmString(static_cast<const char16*>(text))
			                    : new CmString(static_cast<const char8*>(text));
	}
	else if(kind == kText)
	{
		if(borrow)
			value.pointer = const_cast<void*>(text);
		else
			value.string = wide ? new CmString(static_cast<const char16*>(text))
			                    : new CmString(static_cast<const char8*>(text));
	}
	else
	{
		clear();
		if(borrow)
			value.pointer = const_cast<void*>(text);
		else
			value.string = wide ? new CmString(static_cast<const char16*>(text))
			                    : new CmString(static_cast<const char8*>(text));
	}
	flags = uint16((flags & kMarkMask) | kText | (borrow ? kBorrowed : 0) | (wide ? kWide : 0));
}

void FAttributeValue::setString8(const char8* text, bool borrow)
{
	setText(text, false, borrow);
}

void FAttributeValue::setString16(const char16* text, bool borrow)
{
	setText(text, true, borrow);
}

void FAttributeValue::makeStringOwned()
{
	if(type() != kText || !(flags & kBorrowed))
		return;
	bool wide = flags & kWide;
	// Pointer and string share the union, so the text is saved before value.string is set to null.
	const void* text = value.pointer;
	value.string = nullptr;
	flags = uint16(flags & ~kBorrowed);
	if(text)
		value.string = wide ? new CmString(static_cast<const char16*>(text)) : new CmString(static_cast<const char8*>(text));
	else
		value.string = new CmString;
}

// Makes a borrowed narrow text owned, because the UTF-16 form is taken from a CmString. From then
// on the cell no longer follows the caller's buffer.
const char16* FAttributeValue::textForParsing()
{
	uint16 kind = type();
	if(kind == kText)
	{
		if(flags & kBorrowed)
		{
			if(flags & kWide)
				return value.text16;
			makeStringOwned();
		}
		return value.string ? value.string->text16() : nullptr;
	}
	if(kind == kObject && isStringObject(value.object))
		return static_cast<CmString*>(value.object)->text16();
	return nullptr;
}

int64 FAttributeValue::getInt()
{
	uint16 kind = type();
	if(kind == kInteger)
		return value.integer;
	// Numbers are not converted into each other: a stored 2.5 reads as 0 here, not 2.
	if(kind == kFloat)
		return 0;
	const char16* text = textForParsing();
	if(!text)
		return 0;
	int64 result = 0;
	if(ConstString(text).scanInt64(result, 0, true))
		return result;
	return 0;
}

double FAttributeValue::getFloat()
{
	uint16 kind = type();
	if(kind == kFloat)
		return value.number;
	if(kind == kInteger)
		return 0;
	const char16* text = textForParsing();
	if(!text)
		return 0;
	double result = 0;
	if(ConstString(text).scanFloat(result, 0, true))
		return result;
	return 0;
}

const char8* FAttributeValue::getString8()
{
	uint16 kind = type();
	if(kind == kText)
	{
		if(flags & kBorrowed)
		{
			if(!(flags & kWide))
				return value.text8;
			// The narrow form of a borrowed wide text comes from an owned copy, so the returned
			// pointer belongs to the cell and not to the caller.
			makeStringOwned();
		}
		return value.string ? value.string->text8() : nullptr;
	}
	if(kind == kObject && isStringObject(value.object))
		return static_cast<CmString*>(value.object)->text8();
	return nullptr;
}

const char16* FAttributeValue::getString16()
{
	uint16 kind = type();
	if(kind == kText)
	{
		if(flags & kBorrowed)
		{
			if(flags & kWide)
				return value.text16;
			makeStringOwned();
		}
		return value.string ? value.string->text16() : nullptr;
	}
	if(kind == kObject && isStringObject(value.object))
		return static_cast<CmString*>(value.object)->text16();
	return nullptr;
}

CmObject* FAttributeValue::detachObject()
{
	if(type() != kObject)
		return nullptr;
	CmObject* object = value.object;
	// The type and ownership bits stay, but the null payload keeps clear from releasing what the
	// caller now holds.
	value.object = nullptr;
	return object;
}

bool FAttributeValue::isWideString() const
{
	uint16 kind = type();
	if(kind == kText)
	{
		// kWide describes a borrowed pointer; an owned CmString is asked itself.
		if(flags & kBorrowed)
			return flags & kWide;
		return value.string && value.string->isWideString();
	}
	if(kind == kObject && isStringObject(value.object))
		return static_cast<CmString*>(value.object)->isWideString();
	return false;
}

// Writes the flag word before the payload, because read needs the type to know what follows. Raw
// pointers and cells without a type yield false.
bool FAttributeValue::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	stream->writeInt16u(flags);
	switch(type())
	{
		case kInteger:
			stream->writeInt64(value.integer);
			return true;
		case kFloat:
			stream->writeDouble(value.number);
			return true;
		case kObject:
			archive.writeObject(value.object, !(flags & kAlwaysFull));
			return archive.checkResult() == FArchive::kOk;
		case kText:
			if(flags & kBorrowed)
				return false;
			archive.writeObject(value.string, true);
			return archive.checkResult() == FArchive::kOk;
		case kInterface:
		{
			CmDelegatingUnknown* wrapper = new CmDelegatingUnknown(value.unknown);
			wrapper->write(archive);
			wrapper->release();
			return archive.checkResult() == FArchive::kOk;
		}
		default:
			return false;
	}
}

bool FAttributeValue::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	uint16 word = 0;
	if(!stream || !stream->readInt16u(word))
	{
		archive.addError(FArchive::kValueUnreadable, nullptr);
		return false;
	}
	// The flag word comes from outside: one that claims no type, several types or a raw
	// pointer would make the cell treat a stored number as a pointer.
	if(!isReadableType(word))
	{
		archive.addError(FArchive::kValueUnreadable, nullptr);
		return false;
	}
	// An object is either shared or adopted; a word claiming both would make a copy of the
	// cell hold one reference too many.
	if((word & kOwnershipMask) == kOwnershipMask && (word & (kObject | kInterface)))
		word = uint16(word & ~kShared);
	// The cell is expected to be empty; what it held is dropped, not released.
	value.integer = 0;
	switch(word & kTypeMask)
	{
		case kInteger:
			flags = word;
			stream->readInt64(value.integer);
			return true;
		case kFloat:
			flags = word;
			stream->readDouble(value.number);
			return true;
		case kObject:
		{
			// The reference that readObject hands over becomes the cell's own, so none is added
			// here, even for kShared.
			CmObject* object = archive.readObject(CmObject::kClassName, true);
			// Nothing would ever release a borrowed object that only the reader holds; and an
			// object still reading (the message or container this value lies in) would hold the
			// value that holds it.
			if(object && (!(word & kOwnershipMask) || CmContainer::ReadScope::isReading(object)))
			{
				object->release();
				object = nullptr;
			}
			flags = word;
			value.object = object;
			return archive.checkResult() == FArchive::kOk;
		}
		case kText:
		{
			CmObject* object = archive.readObject(CmString::kClassName, true);
			// Only a text is kept as one, whichever archive handed it out: any other object would
			// be read through as a text.
			if(object && !isStringObject(object))
			{
				archive.setError(FArchive::kBadObject, object->isA());
				object->release();
				return false;
			}
			// What was read is a CmString and not a bare pointer, so the borrowed bit is cleared:
			// 0x0018 becomes 0x0008. With it set, clear would not release the string and the
			// getters would treat the object as characters.
			flags = uint16(word & ~kBorrowed);
			value.string = static_cast<CmString*>(object);
			return archive.checkResult() == FArchive::kOk;
		}
		case kInterface:
		{
			if(!archive.allowsInterfaceValues())
			{
				archive.setError(FArchive::kAborted, nullptr);
				return false;
			}
			CmDelegatingUnknown* wrapper = new CmDelegatingUnknown;
			bool ok = wrapper->read(archive);
			FUnknown* object = ok ? wrapper->getObject() : nullptr;
			if(object && !(word & kOwnershipMask))
				object = nullptr;
			// The reference must be taken before the wrapper is released, since the wrapper may be
			// the only one holding the object.
			if(object)
				object->addRef();
			wrapper->release();
			flags = word;
			value.unknown = object;
			return ok;
		}
		default:
			return false;
	}
}

// FStringIDAttribute

FStringIDAttribute::FStringIDAttribute(const char8* key)
{
	setKey(key);
}

FStringIDAttribute::FStringIDAttribute(const FStringIDAttribute& other) : FAttributeValue(other)
{
	// Copies the characters, so that even a copy of a search key owns its key.
	setKey(other.keyPointer);
}

// keyText stays null and the destructor frees nothing; the caller's text must outlive this key.
FStringIDAttribute::FStringIDAttribute(const char8* key, SearchKey) : keyPointer(key)
{
}

FStringIDAttribute::~FStringIDAttribute()
{
	delete[] keyText;
}

void FStringIDAttribute::setKey(const char8* key)
{
	delete[] keyText;
	size_t length = key ? std::strlen(key) : 0;
	keyText = new char8[length + 1];
	if(length)
		std::memcpy(keyText, key, length);
	keyText[length] = 0;
	keyPointer = keyText;
}

int32 FStringIDAttribute::compare(const CmObject* other) const
{
	// Values play no part: two attributes with the same key compare as equal. getKey turns a null
	// key into an empty one, so strcmp gets a string even then.
	int result = std::strcmp(getKey(), static_cast<const FStringIDAttribute*>(other)->getKey());
	return result < 0 ? -1 : result > 0 ? 1 : 0;
}

bool FStringIDAttribute::isEqual(const CmObject* other) const
{
	return other && compare(other) == 0;
}

bool FStringIDAttribute::write(FArchive& archive)
{
	if(FStream* stream = archive.getStream())
		writeString8ToStream(stream, keyPointer && *keyPointer ? keyPointer : nullptr);
	return FAttributeValue::write(archive);
}

bool FStringIDAttribute::read(FArchive& archive)
{
	String key;
	readStringFromArchive(key, &archive);
	// Keys are held as char8, so a wide one is narrowed before it is stored.
	if(key.isWideString())
		key.toMultiByte(0);
	setKey(key.text8());
	return FAttributeValue::read(archive);
}

// FIntIDAttribute

int32 FIntIDAttribute::compare(const CmObject* other) const
{
	// Ids are ordered as unsigned: -1 becomes 0xFFFFFFFF and sorts after 5.
	uint32 mine = uint32(id);
	uint32 theirs = uint32(static_cast<const FIntIDAttribute*>(other)->id);
	return mine == theirs ? 0 : mine > theirs ? 1 : -1;
}

bool FIntIDAttribute::isEqual(const CmObject* other) const
{
	return other && static_cast<const FIntIDAttribute*>(other)->id == id;
}

bool FIntIDAttribute::write(FArchive& archive)
{
	if(FStream* stream = archive.getStream())
		stream->writeInt32u(uint32(id));
	return FAttributeValue::write(archive);
}

bool FIntIDAttribute::read(FArchive& archive)
{
	uint32 stored = 0;
	if(FStream* stream = archive.getStream())
		stream->readInt32u(stored);
	id = int32(stored);
	return FAttributeValue::read(archive);
}

} // namespace Quillmark
