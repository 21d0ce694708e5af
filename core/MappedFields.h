#pragma once
// Flattened views of a registered type's fields and functions: bases first, embedded records
// expanded in place, each element reaching its member from a pointer to the outermost object.

#include "core/IIO.h"
#include "core/TypeRegistry.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Quillmark::Core {

struct FieldDescription
{
	enum Flags : uint8
	{
		kEmbedded = 0x01,
		kLayoutOnly = 0x02,
		kHiddenInMode2 = 0x04,
		kOnlyInMode3 = 0x08,
		kKey = 0x10
	};

	const char8* name = nullptr;
	const char8* typeName = nullptr;
	uint8 flags = 0;
	void* (*addressOf)(void* object) = nullptr;
	void (*copyInto)(void* field, const void* value) = nullptr;
	void (*moveInto)(void* field, void* value) = nullptr;
	uint8 reserved = 0;
	uint64 memberOffset = 0;
};

// A chain of pointer adjustments whose total effect is computed on first use and then applied
// as a fixed byte offset: the functions must be plain offsets (non-virtual base casts, member
// access).
class AnyProxyChain
{
public:
	struct Context
	{
		// Written on first use; racing first uses write the same values.
		std::atomic<bool> cached{false};
		std::atomic<int64> offset{0};
		std::vector<CastFunction> functions;
	};
	using ContextPtr = std::shared_ptr<Context>;

	static ContextPtr build(const std::vector<CastFunction>& functions, bool reverse);
	static void* apply(Context* context, void* object);
};

struct MappedField
{
	TypeEntry* owner = nullptr;
	TypeEntry* fieldType = nullptr;
	const FieldDescription* description = nullptr;
	uint8 index = 0;
	AnyProxyChain::ContextPtr chain;
};

class MappedFields
{
public:
	using Field = MappedField;

	MappedFields() = default;
	MappedFields(TypeEntry* type, int mode);

	FieldList<Field> elements() const;
	size_t count() const { return fields ? fields->size() : 0; }
	const Field* at(size_t index) const { return index < count() ? &(*fields)[index] : nullptr; }
	TypeEntry* type() const { return typeEntry; }

	const Field* findByName(StringView name) const;
	const Field* findByAddress(void* object, void* field) const;
	const Field* findByOffset(uint64 memberOffset) const;

	static void* fieldAddress(const Field& element, void* object);
	static void setField(const Field& element, void* object, const void* value);
	static TypeEntry* fieldType(const Field& element);
	// The field type's serializers; the serializer table supplies and stores them when the
	// type's entry has none yet. Null for a field whose type is not registered.
	static DataIO* dataIO(const Field& element);
	static TextIO* textIO(const Field& element);

	// Appends a field to a registered type; answers the new field count.
	static size_t addField(TypeEntry* entry, const FieldDescription& field);

private:
	void flatten(TypeEntry* type, std::vector<CastFunction>& chain, bool top);

	TypeEntry* typeEntry = nullptr;
	int mode = 0;
	std::shared_ptr<std::vector<Field>> fields;
};

} // namespace Quillmark::Core
