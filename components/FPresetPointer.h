#pragma once
// Counted references through which owners point at preset objects, and the process-wide list of
// them, which forwards changes of a pointed object to the owners and replaces an object by
// another everywhere at once.

#include "base/CmObject.h"

#include <vector>

namespace Quillmark {

class FPresetPointer : public CmObject
{
public:
	SW_OBJECT_CLASS(FPresetPointer, CmObject)
	SW_CLASS_RECORD

	// The owner (not owned) receives update for changes of the object.
	explicit FPresetPointer(CmObject* object = nullptr, CmObject* owner = nullptr);
	FPresetPointer(const FPresetPointer&) = delete;
	~FPresetPointer() override;

	CmObject* getObject() const { return object; }
	CmObject* getOwner() const { return owner; }
	// Holds a reference of its own to the object.
	void setObject(CmObject* newObject);
	void reset(CmObject* newObject, CmObject* newOwner);
	// A multi-preset is replaced item by item; any other object everywhere it is pointed at.
	void replaceTarget(CmObject* newObject, CmObject* exceptOwner);

	// A new pointer to the same object with the same owner.
	CmObject* clone() const override { return new FPresetPointer(object, owner); }
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

private:
	friend class FPresetPointerList;

	CmObject* object = nullptr;
	CmObject* owner = nullptr;
};

class FPresetPointerList : public CmObject
{
public:
	SW_OBJECT_CLASS(FPresetPointerList, CmObject)

	// The one list of the process; it lives until the process ends.
	static FPresetPointerList& instance();

	// Listing a pointer twice has no effect.
	void registerPointer(FPresetPointer* pointer);
	void unregisterPointer(FPresetPointer* pointer);
	// Every pointer at old points at new (or none); owners other than except are told of new.
	void replaceObject(CmObject* oldObject, CmObject* newObject, CmObject* exceptOwner);

	bool isListed(const FPresetPointer* pointer) const;
	int32 countPointersTo(const CmObject* object) const;
	int32 countListed() const { return static_cast<int32>(pointers.size()); }
	std::vector<FPresetPointer*> pointersTo(const CmObject* object, const CmObject* exceptOwner) const;

	// Forwards a change of a pointed object to the owners of its pointers.
	void update(CmObject* changedObject, int32 message) override;

private:
	friend class FPresetPointer;

	FPresetPointerList() = default;
	bool isPointedAtByOther(const CmObject* object, const FPresetPointer* except) const;
	void depend(CmObject* object);
	void stopDepending(CmObject* object);

	std::vector<FPresetPointer*> pointers;
	int32 changeCount = 0;
};

} // namespace Quillmark
