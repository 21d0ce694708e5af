#pragma once
// The class registry: creates objects of classes known only by name or by class id.

#include "base/FObject.h"
#include "base/THashTable.h"

namespace Quillmark {

// One record per registered class, made at static initialisation and never freed.
class MetaClass
{
public:
	// Makes a new instance holding one reference for the caller.
	using CreateFunction = FUnknown* (*)();

	// Registers itself when it has a create function or a base class. The version is the form
	// in which objects of the class write themselves now; object archives store it with the
	// class and hand the stored one back while such an object reads itself.
	MetaClass(const char8* name, CreateFunction createFunction, const FUID* classId = nullptr,
	          const MetaClass* baseClass = nullptr, int32 flags = 0, int16 version = 0);
	// A second name under which an existing class can be created; the existing record then
	// reports that name as its second name.
	MetaClass(MetaClass& existing, const char8* secondName);
	MetaClass(const MetaClass&) = delete;
	MetaClass& operator=(const MetaClass&) = delete;

	bool isTypeOf(const char8* name) const;
	FUnknown* createInstance() const { return createFunction ? createFunction() : nullptr; }

	const char8* className;
	const char8* secondName;
	FUID classId;
	CreateFunction createFunction;
	const MetaClass* baseClass;
	int32 flags;
	int16 version;
};

// The create function of a class that is made with `new`.
template <class T>
FUnknown* newInstanceOf()
{
	return static_cast<IDependent*>(new T);
}

namespace MetaClasses {

struct SorterByName
{
	const MetaClass* entry = nullptr;
	bool operator==(const SorterByName& other) const;
};

struct SorterByCID
{
	const MetaClass* entry = nullptr;
	bool operator==(const SorterByCID& other) const;
};

} // namespace MetaClasses

class ClassFactory : public FObject
{
public:
	SW_OBJECT_CLASS(ClassFactory, FObject)

	ClassFactory();
	~ClassFactory() override;

	// The process's registry; null once the process has begun to end.
	static ClassFactory* instance(bool create = true);

	// True when the entry went into the id table.
	bool registerClass(const MetaClass* entry);
	bool unregisterClass(const MetaClass* entry);
	const MetaClass* findByName(const char8* name);
	const MetaClass* findByCID(const FUID& classId);
	// By class name first, then as a 32-digit id.
	FUnknown* createInstance(const char8* text);
	FUnknown* createByCID(const FUID& classId);

	static constexpr int32 kNameBuckets = 50;
	static constexpr int32 kIdBuckets = 20;
	// The bucket of a class name. Bytes count as unsigned, so that a name with bytes above
	// 0x7F finds a bucket too; plain ASCII names hash as ever.
	static int32 hashName(const char8* name, int32 bucketCount);
	static int32 hashId(const FUID& id, int32 bucketCount);

private:
	struct Registry
	{
		Registry();
		THashTable<MetaClasses::SorterByName> byName;
		THashTable<MetaClasses::SorterByCID> byId;
	};
	Registry* registry;

	static std::atomic<ClassFactory*> gInstance;
};

} // namespace Quillmark
