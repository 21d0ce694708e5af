#pragma once
// The service objects a plug-in (or any code holding only interfaces) can create by class id:
// a comparer of framework objects, a list of interface pointers, the process's memory
// allocator, a loader of dynamic libraries and the process's update handler.

#include "base/CmObject.h"
#include "base/IList.h"

#include <vector>

namespace Quillmark {

class FDynLibrary;
class IPath2;

class IHostClasses : public FUnknown
{
public:
	SW_INTERFACE_IID(0xEEC89683, 0x80DB4336, 0x9177273E, 0x138A763B)

	// An object of any class ClassFactory knows by that id; 0 when one came back, else 1.
	virtual tresult createInstance(const FUID& classId, void** obj) = 0;

protected:
	~IHostClasses() = default;
};

class IComparer : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0407EB04, 0x37134E28, 0x9A8234AB, 0x4877B109)

	// 0 when a and b are the same object, else 1.
	virtual tresult equals(FUnknown* a, FUnknown* b) = 0;
	// 2 unless both are framework objects; then result = a compared with b and 0.
	virtual tresult compare(FUnknown* a, FUnknown* b, int32* result) = 0;

protected:
	~IComparer() = default;
};

class IMemoryAllocator : public FUnknown
{
public:
	SW_INTERFACE_IID(0x306627A6, 0x94D04879, 0x828E0215, 0x647EA9A3)

	virtual void* allocate(uint32 size) = 0;
	virtual void* reallocate(void* block, uint32 size) = 0;
	virtual void free(void* block) = 0;

protected:
	~IMemoryAllocator() = default;
};

class IDynamicLibrary : public FUnknown
{
public:
	SW_INTERFACE_IID(0x77A13DE6, 0x5D2A4653, 0x9C0E58C1, 0xE1102A6A)

	// 4 when a library is held already; 0 when it loaded, else 1.
	virtual tresult load(IPath2* path) = 0;
	virtual void* getHandle() = 0;
	virtual void* getProcAddress(const char8* name) = 0;

protected:
	~IDynamicLibrary() = default;
};

// The id under which the process's update handler is made.
constexpr FUID kUpdateHandlerClassId{0xF5246D56, 0x86544D60, 0xB026AFB5, 0x7B697B37};

class UComparer : public IComparer
{
public:
	static UComparer& instance();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult equals(FUnknown* a, FUnknown* b) override;
	tresult compare(FUnknown* a, FUnknown* b, int32* result) override;
};

class FMemoryAllocatorImp : public IMemoryAllocator
{
public:
	static FMemoryAllocatorImp& instance();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	void* allocate(uint32 size) override;
	void* reallocate(void* block, uint32 size) override;
	void free(void* block) override;
};

class UHostList : public CmObject, public IList
{
public:
	SW_OBJECT_CLASS(UHostList, CmObject)
	SW_CLASS_RECORD

	UHostList() = default;
	// Holds its own reference to every element of the other list.
	UHostList(const UHostList& other);
	~UHostList() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	int32 compare(const CmObject* other) const override;
	CmObject* clone() const override { return new UHostList(*this); }

	int32 getCount() override { return int32(elements.size()); }
	FUnknown* getAt(int32 index) override;
	void append(FUnknown* object) override;
	void remove(FUnknown* object) override;

private:
	std::vector<FUnknown*> elements;
};

class FDynLibHostClass : public CmObject, public IDynamicLibrary
{
public:
	SW_OBJECT_CLASS(FDynLibHostClass, CmObject)

	FDynLibHostClass() = default;
	~FDynLibHostClass() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	CmObject* clone() const override { return nullptr; }

	tresult load(IPath2* path) override;
	void* getHandle() override;
	void* getProcAddress(const char8* name) override;

private:
	FDynLibrary* library = nullptr;
};

class FHostClasses : public IHostClasses
{
public:
	tresult createInstance(const FUID& classId, void** obj) override;
};

class LocalHostClasses : public FObject, public FHostClasses
{
public:
	SW_OBJECT_CLASS(LocalHostClasses, FObject)

	// A new object with a reference count of 1, as its host-classes interface.
	static IHostClasses* create();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
};

} // namespace Quillmark
