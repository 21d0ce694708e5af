#include "archive/FSimpleArchive.h"

#include "base/ClassFactory.h"
#include "base/CmObject.h"
#include "files/FStream.h"

#include <cstdlib>

namespace Quillmark {

namespace {

constexpr int32 kNewClassTag = -1;
constexpr uint32 kClassTagBit = 0x80000000u;

} // namespace

FSimpleArchive::FSimpleArchive(FStream* stream, int32 mode, IArchiveListener* listener)
: FArchive(stream, mode != 0, listener)
{
	if(!storing)
	{
		loaded.reserve(4096);
		loaded.emplace_back();
	}
}

FSimpleArchive::~FSimpleArchive()
{
	for(Loaded& record : loaded)
		if(record.object)
			record.object->release();
}

void FSimpleArchive::abort()
{
	setError(kAborted);
}

int32 FSimpleArchive::getObjectNumber(CmObject* object) const
{
	auto found = numbers.find(object);
	return found == numbers.end() ? 0 : found->second;
}

void FSimpleArchive::registerObject(CmObject* object)
{
	if(storing)
		numbers[object] = nextNumber++;
	else
	{
		Loaded record;
		record.object = object;
		if(object)
			object->addRef();
		loaded.push_back(record);
	}
}

bool FSimpleArchive::writeClass(const MetaClass* metaClass)
{
	auto found = numbers.find(metaClass);
	if(found != numbers.end())
		return stream->writeInt32(static_cast<int32>(kClassTagBit + static_cast<uint32>(found->second)));
	bool ok = stream->writeInt32(kNewClassTag) && stream->writeStr8(metaClass->className) && stream->writeInt16(metaClass->version);
	numbers[metaClass] = nextNumber++;
	return ok;
}

bool FSimpleArchive::writeObject(CmObject* object, bool track)
{
	if(!object)
		return stream->writeInt32(0);
	if(track)
	{
		if(int32 number = getObjectNumber(object))
			return stream->writeInt32(number);
	}
	if(!writeClass(object->getMetaClass()))
		return false;
	if(track)
		numbers[object] = nextNumber++;
	return object->write(*this);
}

const MetaClass* FSimpleArchive::readClass()
{
	int32 tag;
	int16 classVersion;
	return readClass(tag, classVersion);
}

const MetaClass* FSimpleArchive::readClass(int32& tag, int16& classVersion)
{
	classVersion = 0;
	if(!stream->readInt32(tag))
	{
		abort();
		return nullptr;
	}
	if(tag == 0 || tag > 0)
		return nullptr;
	if(tag == kNewClassTag)
	{
		char8* name = stream->readStr8();
		const MetaClass* metaClass = nullptr;
		if(name && !allowsClass(name))
		{
			setError(kAborted, name);
			std::free(name);
			return nullptr;
		}
		if(name)
		{
			if(ClassFactory* factory = ClassFactory::instance())
				metaClass = factory->findByName(name);
			std::free(name);
		}
		else
		{
			abort();
			return nullptr;
		}
		if(!stream->readInt16(classVersion))
		{
			abort();
			return nullptr;
		}
		Loaded record;
		record.version = classVersion;
		record.metaClass = metaClass;
		loaded.push_back(record);
		return metaClass;
	}
	// A class seen before; a damaged tag that names no class record reads as a bad reference.
	uint32 index = static_cast<uint32>(tag) & ~kClassTagBit;
	if(index >= loaded.size() || !loaded[index].metaClass)
		return nullptr;
	classVersion = loaded[index].version;
	return loaded[index].metaClass;
}

CmObject* FSimpleArchive::readObject(const char8* expectedClass, bool track)
{
	resetResult();
	int32 tag = 0;
	int16 classVersion = 0;
	const MetaClass* metaClass = readClass(tag, classVersion);
	if(metaClass)
	{
		CmObject* object = nullptr;
		if(FUnknown* unknown = metaClass->createInstance())
		{
			FObject* created = objectCast(unknown, "CmObject");
			if(created)
				object = static_cast<CmObject*>(created);
			else
				unknown->release();
		}
		// A new object of another class than the one asked for is a bad object, as a back
		// reference to one is: the caller would take it for what it asked for.
		if(object && expectedClass && !object->isTypeOf(expectedClass, true))
		{
			setError(kBadObject, object->isA());
			object->release();
			object = nullptr;
		}
		// The table keeps its own reference, so that a back reference never reaches an object
		// the caller has let go of already.
		size_t recordIndex = loaded.size();
		if(track)
		{
			Loaded record;
			record.object = object;
			if(object)
				object->addRef();
			loaded.push_back(record);
		}
		if(!object)
			return nullptr;
		int32 previousVersion = version;
		version = classVersion;
		// Each object reads the objects it holds through this same call: a crafted stream could
		// nest them until the stack runs out.
		bool ok = false;
		if(depth < kMaxDepth)
		{
			depth++;
			ok = object->read(*this);
			depth--;
		}
		version = previousVersion;
		if(!ok)
		{
			// Its own record, not the last one: the object may have read others meanwhile.
			if(track)
			{
				loaded[recordIndex].object = nullptr;
				object->release();
			}
			object->release();
			abort();
			return nullptr;
		}
		return object;
	}
	if(checkResult() != kOk)
		return nullptr;
	if(tag > 0)
	{
		if(static_cast<size_t>(tag) < loaded.size() && loaded[tag].object)
		{
			CmObject* object = loaded[tag].object;
			if(!expectedClass || object->isTypeOf(expectedClass))
			{
				object->addRef();
				return object;
			}
		}
		setError(kBadObject);
		return nullptr;
	}
	if(tag != 0)
		setError(kBadObject);
	return nullptr;
}

} // namespace Quillmark
