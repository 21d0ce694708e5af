#pragma once
// The objects of an archived attribute tree while they are not live objects: an instance keeps
// an object's class name and state until someone asks for it, and a reference names an instance
// stored elsewhere in the same archive by its identifier.

#include "base/CmObject.h"
#include "base/String.h"

#include <vector>

namespace Quillmark {

class CmHashTable;
class FAttributes;
class FXmlReference;

class FXmlObject : public CmObject
{
public:
	SW_OBJECT_CLASS(FXmlObject, CmObject)

	explicit FXmlObject(uint64 id = 0) : id(id) {}
	FXmlObject(const FXmlObject& other) : CmObject(other), id(other.id) {}

	// Equal identifiers make equal objects.
	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	uint32 hash(uint32 size) const override;

	// The live object (no reference for the caller), made on first request; null when it
	// cannot be made.
	virtual CmObject* getObject() = 0;
	// The state still waiting for the object, null once the object was asked for.
	virtual FAttributes* getAttributes() = 0;
	virtual bool isClass(const char8* name) const = 0;

	uint64 getId() const { return id; }

	// The bucket function of the tables that keep these objects: by identifier, other objects
	// by address.
	static uint32 hashInTable(CmObject* object, uint32 bucketCount);
	// A table of 50 buckets that adds a reference to what it holds.
	static CmHashTable* newInstanceTable();
	// The identifier under which an object is archived: an archived object's own, else its
	// address.
	static uint64 idOf(const CmObject* object);

	uint64 id;
};

class FXmlInstance : public FXmlObject
{
public:
	SW_OBJECT_CLASS(FXmlInstance, FXmlObject)

	// Takes over the caller's reference of the attributes.
	FXmlInstance(uint64 id, const ConstString& className, FAttributes* attributes);
	FXmlInstance(const FXmlInstance& other);
	~FXmlInstance() override;

	CmObject* clone() const override { return new FXmlInstance(*this); }

	// Creates the object of the class and lets it read the state, once; the state is let go
	// afterwards whatever the outcome. An unknown class is told to the error hook (-98).
	CmObject* getObject() override;
	FAttributes* getAttributes() override { return attributes; }
	bool isClass(const char8* name) const override;

	const String& getClassName() const { return className; }
	// The object made so far, without making it.
	CmObject* peekObject() const { return object; }

	// The class name and state under which an object is archived (a reference for the caller),
	// null when it has none to give. An instance still holding its state gives that; one that
	// made its object stands for that object, which, like any other object, writes its state now.
	static FAttributes* archivedState(CmObject* object, String& className);

private:
	friend class FXmlReference;

	CmObject* object = nullptr;
	FAttributes* attributes;
	String className;
	// References linked without a reference of their own; told when this instance ends.
	std::vector<FXmlReference*> weakReferences;
};

class FXmlReference : public FXmlObject
{
public:
	SW_OBJECT_CLASS(FXmlReference, FXmlObject)

	explicit FXmlReference(uint64 id = 0, FXmlInstance* target = nullptr);
	FXmlReference(const FXmlReference& other);
	~FXmlReference() override;

	CmObject* clone() const override { return new FXmlReference(*this); }

	CmObject* getObject() override { return target ? target->getObject() : nullptr; }
	FAttributes* getAttributes() override { return target ? target->getAttributes() : nullptr; }
	bool isClass(const char8* name) const override { return target && target->isClass(name); }

	FXmlInstance* getTarget() const { return target; }
	// Adds a reference to the instance.
	void link(FXmlInstance* instance);
	// Links without a reference, for a reference that lies inside what the instance holds
	// (an object that refers back to itself); a counted link would keep both alive for ever.
	// The link is cut when the instance ends.
	void linkWeakly(FXmlInstance* instance);
	bool isWeak() const { return weak; }

private:
	friend class FXmlInstance;

	void unlink();

	FXmlInstance* target = nullptr;
	bool weak = false;
};

// Links the references of one read to the instances read with it. A link that would make an
// instance hold itself (its state leads back to the reference) is made weakly, so that objects
// that refer to one another are freed with their tree.
class FXmlObjectLinker
{
public:
	FXmlObjectLinker() = default;
	FXmlObjectLinker(const FXmlObjectLinker&) = delete;
	FXmlObjectLinker& operator=(const FXmlObjectLinker&) = delete;
	~FXmlObjectLinker();

	// Around the reading of an instance's state; the instance is null when reading failed.
	void beginInstance();
	void endInstance(FXmlInstance* instance);
	// Keeps a reference read inside the instance being read (or at the top).
	void addReference(FXmlReference* reference);
	// Links every reference to the instance of its identifier in the table, if any.
	void linkAll(CmHashTable& instances);

private:
	struct Node
	{
		std::vector<int32> children;
		std::vector<int32> references;
		FXmlInstance* instance = nullptr;
	};
	struct Link
	{
		FXmlReference* reference;
		int32 owner;
		int32 targetNode = -1;
	};

	bool reaches(int32 from, int32 goal) const;

	std::vector<Node> nodes;
	std::vector<int32> open;
	std::vector<Link> links;
};

} // namespace Quillmark
