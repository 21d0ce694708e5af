#include "base/ClassFactory.h"

#include <cstring>

namespace Quillmark {

MetaClass::MetaClass(const char8* name, CreateFunction createFunction, const FUID* classId,
                     const MetaClass* baseClass, int32 flags, int16 version)
: className(name),
  secondName(name),
  classId(classId ? *classId : FUID()),
  createFunction(createFunction),
  baseClass(baseClass),
  flags(flags),
  version(version)
{
	if(createFunction || baseClass)
		if(ClassFactory* factory = ClassFactory::instance(true))
			factory->registerClass(this);
}

MetaClass::MetaClass(MetaClass& existing, const char8* secondName)
: className(secondName),
  secondName(secondName),
  classId(),
  createFunction(existing.createFunction),
  baseClass(nullptr),
  flags(0),
  version(existing.version)
{
	existing.secondName = secondName;
	if(createFunction)
		if(ClassFactory* factory = ClassFactory::instance(true))
			factory->registerClass(this);
}

bool MetaClass::isTypeOf(const char8* name) const
{
	if(!name)
		return false;
	for(const MetaClass* record = this; record; record = record->baseClass)
		if(record->className && std::strcmp(record->className, name) == 0)
			return true;
	return false;
}

namespace MetaClasses {

bool SorterByName::operator==(const SorterByName& other) const
{
	const char8* a = entry ? entry->className : nullptr;
	const char8* b = other.entry ? other.entry->className : nullptr;
	return a && b && std::strcmp(a, b) == 0;
}

bool SorterByCID::operator==(const SorterByCID& other) const
{
	return entry && other.entry && entry->classId == other.entry->classId;
}

} // namespace MetaClasses

namespace {

int32 hashByName(const MetaClasses::SorterByName& sorter, int32 bucketCount)
{
	return ClassFactory::hashName(sorter.entry ? sorter.entry->className : nullptr, bucketCount);
}

int32 hashById(const MetaClasses::SorterByCID& sorter, int32 bucketCount)
{
	return sorter.entry ? ClassFactory::hashId(sorter.entry->classId, bucketCount) : 0;
}

} // namespace

int32 ClassFactory::hashName(const char8* name, int32 bucketCount)
{
	if(!name || bucketCount <= 0)
		return 0;
	uint32 h = 0;
	for(const char8* c = name; *c; c++)
		h = (static_cast<uint8>(*c) + h * 64) % static_cast<uint32>(bucketCount);
	return static_cast<int32>(h);
}

int32 ClassFactory::hashId(const FUID& id, int32 bucketCount)
{
	if(bucketCount <= 0)
		return 0;
	uint32 sum = id.getLong1() + id.getLong2() + id.getLong3() + id.getLong4();
	return static_cast<int32>(sum % static_cast<uint32>(bucketCount));
}

std::atomic<ClassFactory*> ClassFactory::gInstance{nullptr};

ClassFactory::Registry::Registry() : byName(hashByName, kNameBuckets), byId(hashById, kIdBuckets)
{
}

ClassFactory::ClassFactory() : registry(new Registry)
{
}

ClassFactory::~ClassFactory()
{
	registry->byName.removeAll();
	registry->byId.removeAll();
	delete registry;
}

ClassFactory* ClassFactory::instance(bool create)
{
	return Singleton::instance(gInstance, create);
}

bool ClassFactory::registerClass(const MetaClass* entry)
{
	if(!entry)
		return false;
	if(entry->className)
		registry->byName.add({entry});
	if(!entry->classId.isValid())
		return false;
	return registry->byId.add({entry});
}

bool ClassFactory::unregisterClass(const MetaClass* entry)
{
	if(!entry)
		return false;
	if(entry->className)
		registry->byName.remove({entry});
	return entry->classId.isValid() && registry->byId.remove({entry});
}

const MetaClass* ClassFactory::findByName(const char8* name)
{
	if(!name)
		return nullptr;
	MetaClass key(name, nullptr);
	return registry->byName.lookup({&key}).entry;
}

const MetaClass* ClassFactory::findByCID(const FUID& classId)
{
	if(!classId.isValid())
		return nullptr;
	MetaClass key(nullptr, nullptr, &classId);
	return registry->byId.lookup({&key}).entry;
}

FUnknown* ClassFactory::createInstance(const char8* text)
{
	const MetaClass* entry = findByName(text);
	if(!entry)
	{
		FUID id;
		if(!id.fromString(text) || !id.isValid())
			return nullptr;
		entry = findByCID(id);
	}
	return entry ? entry->createInstance() : nullptr;
}

FUnknown* ClassFactory::createByCID(const FUID& classId)
{
	const MetaClass* entry = findByCID(classId);
	return entry ? entry->createInstance() : nullptr;
}

} // namespace Quillmark
