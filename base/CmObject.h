#pragma once
// The common base of the framework's archivable objects: comparison, hashing, binary and
// attribute archiving, named messages, the class record and cloning.

#include "base/ClassFactory.h"
#include "base/FObject.h"

namespace Quillmark {

class FArchive;
class FAttributes;
class FMessage;

// Declares the class record of an archivable class; SW_DEFINE_CLASS in its source file makes
// and registers it.
#define SW_CLASS_RECORD                                                                          \
	static ::Quillmark::MetaClass classRecord;                                                 \
	const ::Quillmark::MetaClass* getMetaClass() const override { return &classRecord; }

// A class created by the registry under its class name, with the record of its base class.
#define SW_DEFINE_CLASS(ClassName, BaseClass)                                                    \
	::Quillmark::MetaClass ClassName::classRecord(ClassName::kClassName, ::Quillmark::newInstanceOf<ClassName>, \
	                                              nullptr, &BaseClass::classRecord);
// As SW_DEFINE_CLASS, for a class whose objects write themselves in form Version (archives store
// it and readers branch on the stored one).
#define SW_DEFINE_CLASS_VERSION(ClassName, BaseClass, Version)                                   \
	::Quillmark::MetaClass ClassName::classRecord(ClassName::kClassName, ::Quillmark::newInstanceOf<ClassName>, \
	                                              nullptr, &BaseClass::classRecord, 0, Version);
// An abstract class: known by name, never created.
#define SW_DEFINE_ABSTRACT_CLASS(ClassName, BaseClass)                                           \
	::Quillmark::MetaClass ClassName::classRecord(ClassName::kClassName, nullptr, nullptr, &BaseClass::classRecord);

class CmObject : public FObject
{
public:
	SW_OBJECT_CLASS(CmObject, FObject)

	CmObject() = default;
	// A fresh object: dependents and registrations of the original are not shared.
	CmObject(const CmObject& other) : FObject(other) {}
	CmObject& operator=(const CmObject&) { return *this; }
	~CmObject() override = default;

	// The object behind an interface, when it is a CmObject still alive; holds no reference.
	static CmObject* fromUnknown(FUnknown* object);

	// Forwards changes of CmObjects to update (CmObject*, message).
	void update(FUnknown* changed, int32 message) override;

	virtual bool isEqual(const CmObject* other) const { return other == this; }
	virtual int32 compare(const CmObject* other) const;
	// A bucket below size (at least 1).
	virtual uint32 hash(uint32 size) const;
	virtual void update(CmObject* changed, int32 message) {}
	virtual bool read(FArchive& archive) { return true; }
	virtual bool write(FArchive& archive) { return true; }
	// The attribute form; the defaults store nothing and report false.
	virtual bool writeAttributes(FAttributes& attributes) { return false; }
	virtual bool readAttributes(FAttributes& attributes) { return false; }
	// Named messages; 0 when the message is not taken up.
	virtual int32 notify(FMessage* message) { return 0; }
	virtual const MetaClass* getMetaClass() const { return &classRecord; }
	// A new object with one reference, owned by the caller.
	virtual CmObject* clone() const { return new CmObject(*this); }

	static MetaClass classRecord;
};

// The object as a T when it is one (a class derived from T included), else null.
template <class T>
T* castTo(CmObject* object)
{
	return object && object->isTypeOf(T::kClassName, true) ? static_cast<T*>(object) : nullptr;
}

} // namespace Quillmark
