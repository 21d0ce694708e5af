#pragma once
// A small run-time reflection kit: descriptions of types, their data members and member
// functions, with member tables that include the members inherited from the bases.

#include "base/Types.h"
#include "core/NonCopyable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::RTK {

class IReflected
{
public:
	virtual ~IReflected() = default;
	virtual int32 kind() const = 0;
	virtual const char8* name() const = 0;
};

class Reflected : public IReflected
{
public:
	Reflected() = default;
	Reflected(int32 kind, const char8* name) { assign(kind, name); }
	int32 kind() const override { return kindValue; }
	const char8* name() const override { return nameText.c_str(); }
	void assign(int32 kind, const char8* name)
	{
		kindValue = kind;
		nameText = name ? name : "";
	}

private:
	int32 kindValue = 0;
	std::string nameText;
};

class ReflectedEntity : public Reflected, public Core::NonCopyable
{
public:
	explicit ReflectedEntity(intptr_t word = 0) : words{0, 0, word, 0} {}
	intptr_t word(int index) const { return words[index]; }

private:
	intptr_t words[4];
};

// Objects that point at their description (none by default).
class ReflectBase
{
public:
	virtual ~ReflectBase() = default;
	virtual void setReflected(IReflected* description) { reflected = description; }
	IReflected* getReflected() const { return reflected; }

private:
	IReflected* reflected = nullptr;
};

class IReflectedType;

// How an embedded proxy names itself after its outer field.
enum FieldNaming : int32
{
	kNamingNone = 0,
	kNamingOuter = 1, // the outer field's own name
	kNamingInner = 2, // the inner field's name
	kNamingJoined = 3, // outer name, "-", inner name
};

// Gives the address of a member inside an instance; used once to learn the member's offset.
class IFieldResolver
{
public:
	virtual ~IFieldResolver() = default;
	virtual const void* addressIn(const void* instance) = 0;
};

class Field;

class IField
{
public:
	virtual ~IField() = default;
	virtual int32 naming() const = 0;
	virtual const void* address(const void* instance) const = 0;
	virtual void* address(void* instance) const = 0;
	virtual const char8* name() const = 0;
	virtual int32 typeCode() const = 0;
	virtual const IReflectedType* typeDescription() const = 0;
	virtual void resolve(const void* instance) = 0;
	virtual void setTypeDescription(const IReflectedType* description) = 0;
	virtual void setTypeCode(int32 code) = 0;
	virtual int64 offset() const = 0;
	virtual bool sameOwner(const IField& other) const = 0;
	virtual int32 flags() const = 0;
	// Fields answering true are collected into their type's subset list.
	virtual bool isCollected() const = 0;
	// True for fields that their type deletes.
	virtual bool isOwnedByType() const { return false; }
	virtual const Field* ownerField() const = 0;
};

class Field : public Core::NonCopyable, public IField
{
public:
	Field(const char8* name, int32 typeCode, std::unique_ptr<IFieldResolver> resolver, int32 flags = 0);
	// A field at a known offset.
	Field(const char8* name, int32 typeCode, int64 offset, int32 flags = 0);
	// A copy that takes its offset from `owner` when resolved.
	Field(const Field& owner, int64 baseOffset);

	int32 naming() const override { return namingRule; }
	void setNaming(int32 rule) { namingRule = rule; }
	const void* address(const void* instance) const override;
	void* address(void* instance) const override;
	const char8* name() const override { return nameText.c_str(); }
	int32 typeCode() const override { return code; }
	const IReflectedType* typeDescription() const override { return description; }
	void resolve(const void* instance) override;
	void setTypeDescription(const IReflectedType* newDescription) override { description = newDescription; }
	void setTypeCode(int32 newCode) override { code = newCode; }
	int64 offset() const override { return memberOffset; }
	bool sameOwner(const IField& other) const override { return ownerField() == other.ownerField(); }
	int32 flags() const override { return flagBits; }
	bool isCollected() const override { return false; }
	const Field* ownerField() const override { return owner; }
	int64 baseOffset() const { return baseDistance; }

protected:
	void setName(std::string name) { nameText = std::move(name); }

private:
	std::string nameText;
	std::unique_ptr<IFieldResolver> resolver;
	int64 memberOffset = 0;
	int32 code = 0;
	const IReflectedType* description = nullptr;
	int64 baseDistance = 0;
	const Field* owner;
	int32 flagBits = 0;
	int32 namingRule = kNamingNone;
};

namespace Fields {

// A field reached through another field.
class EmbeddedProxy : public Field
{
public:
	EmbeddedProxy(Field* outer, const Field* inner, bool ownsOuter);
	~EmbeddedProxy() override;

	const void* address(const void* instance) const override;
	void* address(void* instance) const override;
	int32 typeCode() const override { return inner->typeCode(); }
	int32 flags() const override { return outer->flags() ? outer->flags() : inner->flags(); }
	bool isCollected() const override { return inner->isCollected(); }
	bool isOwnedByType() const override { return true; }
	void resolve(const void* instance) override;
	const Field* innerField() const { return inner; }

private:
	Field* outer;
	const Field* inner;
	uint8 ownsOuter;
};

} // namespace Fields

class IMethod
{
public:
	virtual ~IMethod() = default;
	// Calls the method on the instance with an argument block of the declaring code.
	virtual void invoke(void* instance, void* arguments) const = 0;
	virtual const char8* name() const = 0;
	virtual int32 kind() const = 0;
	virtual bool isDelegate() const = 0;
};

class Method : public Core::NonCopyable, public IMethod
{
public:
	using Function = void (*)(void* instance, void* arguments);
	Method(const char8* name, int32 kind, Function function = nullptr) : nameText(name ? name : ""), kindValue(kind), function(function) {}

	void invoke(void* instance, void* arguments) const override
	{
		if(function)
			function(instance, arguments);
	}
	const char8* name() const override { return nameText.c_str(); }
	int32 kind() const override { return kindValue; }
	bool isDelegate() const override { return false; }

private:
	std::string nameText;
	int32 kindValue;
	Function function;
};

namespace Methods {

// A base's method called on a derived instance: the base's offset is added first.
class MethodDelegate : public IMethod
{
public:
	MethodDelegate(const IMethod* method, int64 offset) : method(method), delta(offset) {}
	void invoke(void* instance, void* arguments) const override
	{
		method->invoke(static_cast<char*>(instance) + delta, arguments);
	}
	const char8* name() const override { return method->name(); }
	int32 kind() const override { return method->kind(); }
	bool isDelegate() const override { return true; }
	int64 offset() const { return delta; }

private:
	const IMethod* method;
	int64 delta;
};

} // namespace Methods

class IReflectedType
{
public:
	virtual ~IReflectedType() = default;
	virtual const std::vector<IField*>& allFields() const = 0;
	virtual const std::vector<Field*>& declaredFields() const = 0;
	virtual const std::vector<IMethod*>& declaredMethods() const = 0;
	virtual const std::vector<IField*>& collectedFields() const = 0;
	virtual const std::vector<int64>& baseOffsets() const = 0;
	virtual const std::vector<IReflectedType*>& bases() const = 0;
	virtual size_t declaredFieldCount() const = 0;
	virtual Field* declaredField(size_t index) const = 0;
	virtual Field* declaredField(const std::string& name) const = 0;
	virtual const std::vector<IMethod*>& allMethods() const = 0;
	virtual IMethod* method(const std::string& name) const = 0;
	virtual size_t fieldCount() const = 0;
	virtual IField* field(size_t index) const = 0;
	virtual IField* field(const std::string& name) const = 0;
	virtual size_t typeCodeCount() const = 0;
	virtual const int64* typeCodeAt(size_t index) const = 0;
	virtual bool baseOffsetFor(int64 typeCode, int64& offset) const = 0;
	virtual bool hasBase(int64 typeCode) const = 0;
	virtual int32 counter() const = 0;
	virtual int32 incrementCounter() = 0;
	virtual int64 typeCode() const = 0;
};

class ReflectedType : public Reflected, public Core::NonCopyable, public IReflectedType
{
public:
	// The kind is the type's code in the base-offset index.
	ReflectedType(int32 kind, const char8* name) : Reflected(kind, name) {}
	~ReflectedType() override;

	void addBase(IReflectedType* base, int64 offset);
	// The type owns its declared members; a later member takes over an indexed name.
	Field* addField(std::unique_ptr<Field> field);
	IMethod* addMethod(std::unique_ptr<IMethod> method);
	void setBaseOffset(int64 typeCode, int64 offset) { baseOffsetIndex[typeCode] = offset; }
	// Resolves the declared fields once, without an instance.
	void resolveDeclaredFields();
	// Builds the complete member tables, bases included (once).
	void complete(const void* instance = nullptr);
	bool isCompleted() const { return completed; }
	bool hasTypeCodes() const { return typeCodesPresent; }
	bool hadInstance() const { return instanceGiven; }

	const std::vector<IField*>& allFields() const override { return all; }
	const std::vector<Field*>& declaredFields() const override { return declared; }
	const std::vector<IMethod*>& declaredMethods() const override { return declaredMethodList; }
	const std::vector<IField*>& collectedFields() const override { return collected; }
	const std::vector<int64>& baseOffsets() const override { return baseOffsetList; }
	const std::vector<IReflectedType*>& bases() const override { return baseList; }
	size_t declaredFieldCount() const override { return declared.size(); }
	Field* declaredField(size_t index) const override { return declared[index]; }
	Field* declaredField(const std::string& name) const override;
	const std::vector<IMethod*>& allMethods() const override { return allMethodList; }
	IMethod* method(const std::string& name) const override;
	size_t fieldCount() const override { return all.size(); }
	IField* field(size_t index) const override { return all[index]; }
	IField* field(const std::string& name) const override;
	size_t typeCodeCount() const override { return typeCodes.size(); }
	const int64* typeCodeAt(size_t index) const override { return &typeCodes[index]; }
	bool baseOffsetFor(int64 typeCode, int64& offset) const override;
	bool hasBase(int64 typeCode) const override;
	int32 counter() const override { return count; }
	int32 incrementCounter() override { return ++count; }
	int64 typeCode() const override { return kind(); }

private:
	void collect(const IReflectedType& type, int64 offset, bool isSelf);

	std::vector<IReflectedType*> baseList;
	std::vector<int64> baseOffsetList;
	std::vector<Field*> declared;
	std::map<std::string, Field*> declaredIndex;
	std::vector<IMethod*> declaredMethodList;
	std::map<std::string, IMethod*> declaredMethodIndex;
	std::vector<IField*> all;
	std::map<std::string, IField*> allIndex;
	std::vector<IField*> collected;
	std::vector<IMethod*> allMethodList;
	std::map<std::string, IMethod*> allMethodIndex;
	std::vector<int64> typeCodes;
	std::map<int64, int64> baseOffsetIndex;
	std::vector<std::unique_ptr<Field>> ownedFields;
	std::vector<std::unique_ptr<IMethod>> ownedMethods;
	int32 count = 0;
	bool completed = false;
	bool fieldsResolved = false;
	bool typeCodesPresent = false;
	bool instanceGiven = false;
};

} // namespace Quillmark::RTK
