#pragma once
// The process-wide catalogue of reflected value types: sizes, bases, interfaces, value
// functions, fields, functions, default instances and serializers, by type name.

#include "base/Types.h"
#include "core/IIO.h"
#include "core/String.h"
#include "core/StringView.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Quillmark::Core {

struct FieldDescription;
struct FunctionDescription;
class MappedFields;
class MappedFuncs;
struct MappedField;
struct TypeDetails;

using CastFunction = void* (*)(void* value);

// A base type or interface of a type with the conversion of a pointer to the type into a
// pointer to it.
struct TypeCast
{
	const char8* name = nullptr;
	CastFunction cast = nullptr;
};

// What a module hands over to register a type. The texts of the bases and interfaces lists and
// the alias are kept by pointer: they must live as long as the registry.
struct TypeDescription
{
	static constexpr size_t kAttributeBlockSize = 344;

	const char8* name = nullptr;
	uint64 size = 0;
	const char8* base = nullptr;
	CastFunction primaryCast = nullptr;
	const TypeCast* bases = nullptr;
	size_t basesCount = 0;
	const TypeCast* interfaces = nullptr;
	size_t interfacesCount = 0;
	void* (*create)() = nullptr;
	void (*destroy)(void* value) = nullptr;
	void (*copy)(const void* source, void* target) = nullptr;
	void (*move)(void* source, void* target) = nullptr;
	bool (*equal)(const void* a, const void* b) = nullptr;
	bool (*less)(const void* a, const void* b) = nullptr;
	const void* attributeBlock = nullptr;
	uintptr_t hookWord1 = 0;
	uintptr_t hookWord2 = 0;
	void (*hookFunction)() = nullptr;
	const char8* context = nullptr;
	const char8* alias = nullptr;
};

struct TypeHook
{
	uintptr_t word1 = 0;
	uintptr_t word2 = 0;
	void (*function)() = nullptr;
};

// One per name. Entries never move, so pointers to them stay valid for the registry's life.
struct TypeEntry
{
	const String* name = nullptr;
	uint64 size = 0;
	const String* base = nullptr;
	CastFunction primaryCast = nullptr;
	const TypeCast* bases = nullptr;
	size_t basesCount = 0;
	const TypeCast* interfaces = nullptr;
	size_t interfacesCount = 0;
	const FieldDescription* fields = nullptr;
	size_t fieldsCount = 0;
	const FunctionDescription* functions = nullptr;
	size_t functionsCount = 0;
	void* (*create)() = nullptr;
	void (*destroy)(void* value) = nullptr;
	void (*copy)(const void* source, void* target) = nullptr;
	void (*move)(void* source, void* target) = nullptr;
	bool (*equal)(const void* a, const void* b) = nullptr;
	bool (*less)(const void* a, const void* b) = nullptr;
	const String* context = nullptr;
	uint8* attributeBlock = nullptr;
	TypeHook* hook = nullptr;
	void* defaultInstance = nullptr;
	uint8 ownsDefault = 0;
	DataIO* dataIO = nullptr;
	TextIO* textIO = nullptr;
	int64 layoutOffset = 0;
	TypeDetails* details = nullptr;

	StringView getName() const { return name ? StringView(*name) : StringView(); }
	StringView getFullName() const { return getName(); }
	StringView getShortName() const;
	StringView getNamespace() const;
	StringView getDisplayName() const;
	StringView getQualifiedName() const;
	bool hasAttributeBlock() const { return attributeBlock != nullptr; }
	const uint8* getAttributeBlock() const { return attributeBlock; }
	bool isRegistered() const { return details != nullptr; }

	// Type tests over the entry's own lists only; a base's bases are not consulted.
	bool isA(StringView typeName) const;
	bool implements(StringView typeName) const;
	void* castTo(StringView typeName, void* value) const;
	void* queryInterface(StringView typeName, void* value) const;
};

// Names hash with 64-bit FNV-1a.
struct NameHash
{
	size_t operator()(StringView name) const;
};

// An owned value of a registered type or a borrowed one: the holder calls the deleter with
// the pointer when it lets go.
struct ObjectHandle
{
	StringView typeName;
	void* object = nullptr;
	void (*deleter)(void* object) = nullptr;
};

template <class T>
struct FieldList
{
	const T* items = nullptr;
	size_t count = 0;
};

class TypeRegistry
{
public:
	// Creates the registry on first call and fills it with the framework's own value types.
	static TypeRegistry& instance();
	static TypeEntry* registerType(const TypeDescription& description);
	// Exact-name look-up through the process registry; with `add` a missing name gets an empty entry.
	static TypeEntry* find(StringView name, bool add = false);

	TypeEntry* addType(const TypeDescription& description);
	TypeEntry* getEntry(StringView name, bool create);
	TypeEntry* findType(StringView name) const;
	TypeEntry* findByQualifiedName(StringView name) const;
	bool removeType(StringView name);
	bool isRegistered(StringView name) const;

	uint64 sizeOf(StringView name) const;
	FieldList<FieldDescription> fieldsOf(StringView name) const;
	FieldList<FunctionDescription> functionsOf(StringView name) const;

	// The serializers are owned by the serializer table; unknown names are ignored.
	void setDataIO(StringView name, DataIO* serializer);
	void setTextIO(StringView name, TextIO* serializer);

	ObjectHandle createObject(StringView name);
	ObjectHandle wrapObject(StringView name, void* object);
	static ObjectHandle referObject(StringView name, void* object);

	// Views made on first request and kept with the entry.
	MappedFields* fieldView(StringView name, int mode);
	MappedFields* fieldView(TypeEntry* entry, int mode);
	MappedFuncs* functionView(StringView name);
	MappedFuncs* functionView(TypeEntry* entry);
	// The first element of the mode-1 view whose field is marked as key, or null.
	const MappedField* keyField(TypeEntry* entry);

	// Number of names the registry has ever owned.
	size_t ownedNameCount() const { return ownedNames.size(); }

	TypeRegistry(const TypeRegistry&) = delete;
	TypeRegistry& operator=(const TypeRegistry&) = delete;

private:
	TypeRegistry();
	~TypeRegistry();
	void registerBuiltInTypes();
	static void destroyEntry(TypeEntry* entry);

	std::vector<String*> ownedNames;
	std::unordered_map<StringView, TypeEntry*, NameHash> byName;
	std::unordered_map<StringView, TypeEntry*, NameHash> byQualifiedName;
};

} // namespace Quillmark::Core
