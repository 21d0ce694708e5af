/*
 * Writes objects as nested records and rebuilds them on reading. A record is a class header or a
 * reference to one, a size field, then a body left to the object's own write or read, which may
 * call back into the archive. Offsets count from the stream position at construction: the writer
 * maps pointers to offsets, and the reader turns offsets back into classes and objects through
 * vectors sorted by offset. A reader must therefore use the writer's offset form and begin at the
 * same point. Loaded objects stay referenced until the archive is destroyed.
 */
#include "archive/FNewArchive.h"

#include "base/CmObject.h"
#include "files/FStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

namespace {

const char8* nameOf(const MetaClass* metaClass)
{
	return metaClass ? metaClass->className : nullptr;
}

} // namespace

// Offsets are relative to start, so an archive may begin in the middle of a larger stream.
FNewArchive::FNewArchive(FStream* stream, bool storing, IArchiveListener* listener, int32 offsetForm)
: FArchive(stream, storing, listener), start(stream ? stream->tell() : 0), offsetForm(offsetForm)
{
	if(!storing)
	{
		loadedObjects.reserve(64);
		loadedClasses.reserve(100);
	}
}

// A record's count is the number of references the archive owns: one from creation plus one for
// each successful addObjectReference.
FNewArchive::~FNewArchive()
{
	written.clear();
	for(auto record = loadedObjects.rbegin(); record != loadedObjects.rend(); ++record)
		for(int16 i = 0; i < record->count; i++)
			if(record->object)
				record->object->release();
}

// Words, offsets and sizes

bool FNewArchive::writeOffset(int64 offset)
{
	if(!stream)
		return false;
	if(offsetForm == kOffsets64)
		return stream->writeInt64(offset);
	// The 4-byte form keeps the low 32 bits: -1 becomes 0xFFFFFFFF, and a class reference to 0x120
	// becomes 0x80000120. readOffset extends the sign, so both come back negative, and masking the
	// top bit gives 0x120 again.
	return stream->writeInt32(int32(uint32(uint64(offset))));
}

bool FNewArchive::readOffset(int64* offset)
{
	if(!stream)
		return false;
	if(offsetForm == kOffsets64)
		return stream->readInt64(*offset);
	int32 word = 0;
	bool ok = stream->readInt32(word);
	*offset = word;
	return ok;
}

bool FNewArchive::writeSize(int64 size)
{
	if(!stream || size < 0)
		return false;
	if(offsetForm == kOffsets64)
		return stream->writeInt64(size);
	return stream->writeInt32u(uint32(size));
}

bool FNewArchive::readSize(uint64* size)
{
	if(!stream)
		return false;
	if(offsetForm == kOffsets64)
	{
		int64 value = 0;
		bool ok = stream->readInt64(value);
		*size = uint64(value);
		return ok && value >= 0;
	}
	uint32 value = 0;
	bool ok = stream->readInt32u(value);
	*size = value;
	return ok;
}

bool FNewArchive::findOffset(const void* key, int64* offset) const
{
	auto found = written.find(key);
	if(found == written.end())
	{
		*offset = -1;
		return false;
	}
	*offset = found->second;
	return true;
}

// Classes and objects share this map. In the 4-byte form offsets stay below 0x80000000, because
// the top bit marks a class reference. A key already present keeps its first offset and the result
// is false.
bool FNewArchive::recordOffset(const void* key, int64 offset)
{
	if(offset < 0 || (offsetForm != kOffsets64 && offset >= int64(0x80000000)))
	{
		setError(kOffsetOutOfRange);
		return false;
	}
	return written.emplace(key, offset).second;
}

// Writing

bool FNewArchive::writeHeader(int64 marker, const MetaClass* metaClass)
{
	bool ok = writeOffset(marker);
	ok = ok && stream->writeStr8(nameOf(metaClass));
	ok = ok && stream->writeInt16(metaClass->version);
	return ok;
}

// Stores a class once; a later use costs one word, its offset with the top bit set. New base
// headers come first, nearest base outward, marked -2, then the class itself, marked -1: for C
// over B over A the order is B, A, C. The caller must write a size field next, because the reader
// expects one.
bool FNewArchive::writeClassHeader(const MetaClass* metaClass)
{
	int64 offset = 0;
	if(findOffset(metaClass, &offset))
	{
		if(!writeOffset(offset | topBit()))
		{
			setError(kAborted, nameOf(metaClass));
			return false;
		}
		return true;
	}
	for(const MetaClass* base = metaClass->baseClass; base; base = base->baseClass)
	{
		// A base already written had its own bases written with it, so the walk can stop.
		if(findOffset(base, &offset))
			break;
		if(!recordOffset(base, stream->tell() - start))
			return false;
		if(!writeHeader(-2, base))
		{
			setError(kAborted, nameOf(base));
			return false;
		}
	}
	if(!recordOffset(metaClass, stream->tell() - start))
		return false;
	if(!writeHeader(-1, metaClass))
	{
		setError(kAborted, nameOf(metaClass));
		return false;
	}
	return true;
}

bool FNewArchive::writeClass(const MetaClass* metaClass)
{
	if(!storing || !stream || !metaClass)
		return false;
	if(!writeClassHeader(metaClass))
		return false;
	return writeSize(0);
}

bool FNewArchive::writeObject(CmObject* object, bool shared)
{
	if(!storing || !stream || checkResult() != kOk)
		return false;
	if(!object)
	{
		// The word 0 is free to mean null: a reference to an object points at its size field,
		// which lies behind at least one class word.
		if(!writeOffset(0))
		{
			setError(kAborted);
			return false;
		}
		return true;
	}
	int64 offset = 0;
	if(shared && findOffset(object, &offset))
	{
		if(!writeOffset(offset))
		{
			setError(kAborted, object->isA());
			return false;
		}
		return true;
	}
	const MetaClass* metaClass = object->getMetaClass();
	if(!metaClass)
	{
		setError(kAborted, object->isA());
		return false;
	}
	if(!writeClassHeader(metaClass))
		return false;
	int64 sizePosition = stream->tell();
	if(!writeSize(0))
	{
		setError(kAborted, object->isA());
		return false;
	}
	// Recorded before the body is written, so that an object reached again from inside its own
	// body becomes a back reference instead of endless recursion.
	if(shared && !recordOffset(object, sizePosition - start))
		return false;
	if(!object->write(*this))
	{
		if(result == kOk)
			setError(kAborted, object->isA());
		return false;
	}
	int64 end = stream->tell();
	stream->seek(sizePosition, IBStream::kSeekSet);
	// The size leaves out the size field itself: in 4-byte form a field at 40 and an end at 64
	// give 64 - 40 - 4 = 20.
	bool ok = writeSize(end - sizePosition - getOffsetSize());
	stream->seek(end, IBStream::kSeekSet);
	if(!ok)
	{
		setError(kAborted, object->isA());
		return false;
	}
	return true;
}

// Reading

const FNewArchive::LoadedClass* FNewArchive::findLoadedClass(int64 offset) const
{
	auto found = std::lower_bound(loadedClasses.begin(), loadedClasses.end(), offset,
	                              [](const LoadedClass& record, int64 key) { return record.offset < key; });
	if(found == loadedClasses.end() || found->offset != offset)
		return nullptr;
	return &*found;
}

void FNewArchive::recordClass(int64 offset, const MetaClass* metaClass, int16 classVersion)
{
	// The binary searches need sorted entries, and appending would not keep them so: following a
	// reference forward can record a header at 500 before the one at 200 is read.
	auto place = std::lower_bound(loadedClasses.begin(), loadedClasses.end(), offset,
	                              [](const LoadedClass& record, int64 key) { return record.offset < key; });
	if(place != loadedClasses.end() && place->offset == offset)
		return;
	loadedClasses.insert(place, LoadedClass{offset, metaClass, classVersion});
}

FNewArchive::LoadedObject* FNewArchive::findLoadedObject(int64 offset)
{
	auto found = std::lower_bound(loadedObjects.begin(), loadedObjects.end(), offset,
	                              [](const LoadedObject& record, int64 key) { return record.offset < key; });
	if(found == loadedObjects.end() || found->offset != offset)
		return nullptr;
	return &*found;
}

bool FNewArchive::skipBody(uint64 size)
{
	int64 here = stream->tell();
	// Comparing before adding keeps a huge size from overflowing the position.
	if(size > uint64(INT64_MAX - here))
		return false;
	int64 target = here + int64(size);
	return stream->seek(target, IBStream::kSeekSet) == target;
}

// Reads a class name and its version; false when the name is missing or damaged.
bool FNewArchive::readHeader(const MetaClass*& metaClass, int16& classVersion)
{
	char8* name = stream->readStr8();
	if(!name)
		return false;
	int16 version = 0;
	bool ok = stream->readInt16(version);
	metaClass = nullptr;
	if(ClassFactory* factory = ClassFactory::instance(true))
		metaClass = factory->findByName(name);
	classVersion = version;
	std::free(name);
	return ok;
}

// Reads up to the start of a body. Only kClass leaves metaClass set and the stream at a body; for
// kSkipped the body has been passed over, and for kReference the word is the object's offset. The
// chain argument counts class references followed so far.
FNewArchive::ClassPart FNewArchive::readClassPart(const MetaClass*& metaClass, int16& classVersion, int64& word,
                                                  uint64& size, int32 chain)
{
	metaClass = nullptr;
	classVersion = 0;
	size = 0;
	int64 offset = stream->tell() - start;
	if(!readOffset(&word))
	{
		setError(kAborted);
		return ClassPart::kFailed;
	}
	// Base headers have no size field. They are recorded here so that getClassVersion can answer
	// for them later.
	while(word == -2)
	{
		const MetaClass* base = nullptr;
		int16 baseVersion = 0;
		if(!readHeader(base, baseVersion))
		{
			setError(kAborted);
			return ClassPart::kFailed;
		}
		recordClass(offset, base, base ? baseVersion : int16(-1));
		offset = stream->tell() - start;
		if(!readOffset(&word))
		{
			setError(kAborted);
			return ClassPart::kFailed;
		}
	}
	if(word == 0)
		return ClassPart::kNull;
	if(word > 0)
		return ClassPart::kReference;
	if(word == -1)
	{
		char8* name = stream->readStr8();
		if(!name)
			return ClassPart::kBad;
		int16 version = 0;
		stream->readInt16(version);
		// The size is read before the class is looked up, since an unknown class needs it for
		// skipping.
		if(!readSize(&size))
		{
			std::free(name);
			setError(kAborted);
			return ClassPart::kFailed;
		}
		ClassFactory* factory = ClassFactory::instance(true);
		metaClass = factory ? factory->findByName(name) : nullptr;
		if(metaClass)
		{
			recordClass(offset, metaClass, version);
			classVersion = version;
			std::free(name);
			return ClassPart::kClass;
		}
		setError(kUnknownClass, name);
		// The null entry makes later references to this class skip their bodies too, without
		// seeking to its header again.
		recordClass(offset, nullptr, -1);
		if(!skipBody(size))
		{
			std::free(name);
			setError(kAborted);
			return ClassPart::kFailed;
		}
		setError(kUnknownClass, name);
		std::free(name);
		return ClassPart::kSkipped;
	}

	// A class reference: the offset of a header read before, or one further on in the stream.
	if(!readSize(&size))
	{
		setError(kValueUnreadable);
		return ClassPart::kFailed;
	}
	int64 target = word & (offsetForm == kOffsets64 ? INT64_MAX : int64(0x7FFFFFFF));
	if(const LoadedClass* record = findLoadedClass(target))
	{
		metaClass = record->metaClass;
		classVersion = record->version;
	}
	else if(chain < kMaxDepth)
	{
		// The header is read out of turn for its class and version; the size found there belongs
		// to another record and is dropped. The stream then returns to this record's body.
		int64 back = stream->tell();
		if(stream->seek(start + target, IBStream::kSeekSet) == start + target)
		{
			int64 innerWord = 0;
			uint64 innerSize = 0;
			int16 innerVersion = 0;
			const MetaClass* inner = nullptr;
			if(readClassPart(inner, innerVersion, innerWord, innerSize, chain + 1) == ClassPart::kClass)
			{
				metaClass = inner;
				classVersion = innerVersion;
			}
		}
		stream->seek(back, IBStream::kSeekSet);
		resetResult();
	}
	if(metaClass)
		return ClassPart::kClass;
	setError(kUnknownClass);
	if(!skipBody(size))
	{
		setError(kAborted);
		return ClassPart::kFailed;
	}
	return ClassPart::kSkipped;
}

const MetaClass* FNewArchive::readClass()
{
	if(storing || !stream)
		return nullptr;
	const MetaClass* metaClass = nullptr;
	int16 classVersion = 0;
	int64 word = 0;
	uint64 size = 0;
	if(readClassPart(metaClass, classVersion, word, size, 0) != ClassPart::kClass)
		return nullptr;
	version = classVersion;
	return metaClass;
}

// Returns a reference the caller must release. Null stands for a stored null as well as for a
// failure.
CmObject* FNewArchive::readObject(const char8* expectedClass, bool shared)
{
	if(storing || !stream)
		return nullptr;
	resetResult();
	if(checkResult() != kOk)
		return nullptr;
	// Objects nest inside the bodies of objects; data that nests without end is refused.
	if(depth >= kMaxDepth)
	{
		setError(kAborted, expectedClass);
		return nullptr;
	}

	const MetaClass* metaClass = nullptr;
	int16 classVersion = 0;
	int64 word = 0;
	uint64 size = 0;
	switch(readClassPart(metaClass, classVersion, word, size, 0))
	{
		case ClassPart::kClass:
			break;
		case ClassPart::kNull:
		case ClassPart::kSkipped:
		case ClassPart::kFailed:
			return nullptr;
		case ClassPart::kReference:
		{
			LoadedObject* record = findLoadedObject(word);
			if(!record || !record->object)
			{
				setError(kBadObject, expectedClass);
				return nullptr;
			}
			if(expectedClass && !record->object->isTypeOf(expectedClass, true))
			{
				setError(kBadObject, record->object->isA());
				return nullptr;
			}
			record->object->addRef();
			return record->object;
		}
		case ClassPart::kBad:
			setError(kBadObject, expectedClass);
			return nullptr;
	}

	int64 bodyStart = stream->tell();
	// Goes by the stored size and not by what the object consumed, so the next record is found
	// even when read takes fewer bytes than were written.
	auto skipToEnd = [&]() {
		if(size <= uint64(INT64_MAX - bodyStart) && stream->tell() != bodyStart + int64(size))
			stream->seek(bodyStart + int64(size), IBStream::kSeekSet);
	};

	auto create = metaClass->createFunction;
	FUnknown* unknown = create ? create() : nullptr;
	if(!unknown)
	{
		setError(kBadObject, expectedClass);
		skipToEnd();
		return nullptr;
	}
	CmObject* object = static_cast<CmObject*>(objectCast(unknown, CmObject::kClassName));
	if(!object)
	{
		unknown->release();
		setError(kBadObject, expectedClass);
		skipToEnd();
		return nullptr;
	}
	if(expectedClass && !object->isTypeOf(expectedClass, true))
	{
		setError(kBadObject, object->isA());
		object->release();
		skipToEnd();
		return nullptr;
	}

	// This is the offset of the size field, the one writeObject recorded: with start 0 and 4-byte
	// offsets, a body at 44 gives 40.
	int64 offset = bodyStart - getOffsetSize() - start;
	auto place = std::lower_bound(loadedObjects.begin(), loadedObjects.end(), offset,
	                              [](const LoadedObject& record, int64 key) { return record.offset < key; });
	if(place != loadedObjects.end() && place->offset == offset)
	{
		// Only a class reference chained back onto itself lands here; refuse it.
		setError(kBadObject, object->isA());
		object->release();
		skipToEnd();
		return nullptr;
	}
	// The entry goes in before read runs, so that references from inside the body find the object.
	// Its count of 1 is the reference from creation.
	loadedObjects.insert(place, LoadedObject{offset, object, 1});
	int32 savedVersion = version;
	// version and bodyEnd describe the body being read. Nested objects replace them, so they are
	// put back for the outer object to go on with.
	version = classVersion;
	const int64 savedBodyEnd = bodyEnd;
	bodyEnd = size <= uint64(INT64_MAX - bodyStart) ? bodyStart + int64(size) : INT64_MAX;

	depth++;
	bool ok = object->read(*this);
	depth--;
	bodyEnd = savedBodyEnd;
	if(!ok)
	{
		// Looked up again by offset, because nested reads insert into the vector and may move its
		// elements.
		if(LoadedObject* record = findLoadedObject(offset))
		{
			// The object may have been handed out through back references made while it read
			// itself; those holders keep their own references.
			int16 count = record->count;
			loadedObjects.erase(loadedObjects.begin() + (record - loadedObjects.data()));
			setError(kBadObject, object->isA());
			for(int16 i = 0; i < count; i++)
				object->release();
		}
		skipToEnd();
		version = savedVersion;
		return nullptr;
	}
	object->addRef();
	skipToEnd();
	version = savedVersion;
	return object;
}

// Answers for headers read so far, base classes included; 0 also means not found.
int32 FNewArchive::getClassVersion(const char8* className)
{
	if(!className)
		return 0;
	for(const LoadedClass& record : loadedClasses)
		if(record.metaClass && nameOf(record.metaClass) && std::strcmp(nameOf(record.metaClass), className) == 0)
			return record.version;
	return 0;
}

int64 FNewArchive::getRemainingBodySize() const
{
	if(storing || !stream || bodyEnd < 0)
		return -1;
	const int64 here = stream->tell();
	return here < bodyEnd ? bodyEnd - here : 0;
}

// Takes over one reference the caller already holds: the object's own count is not raised here,
// but the archive will release it once more.
bool FNewArchive::addObjectReference(CmObject* object)
{
	if(storing)
		return false;
	for(auto record = loadedObjects.rbegin(); record != loadedObjects.rend(); ++record)
		if(record->object == object)
		{
			record->count++;
			return true;
		}
	return false;
}

} // namespace Quillmark
