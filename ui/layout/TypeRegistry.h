#pragma once
// The layout engine's process-wide table of types: made on first use, it registers the
// geometry and layout value types, the layout and mapping classes with their attribute
// fields and the enumeration texts, and turns layout and mapping kind numbers into objects.

#include "ui/layout/LayoutBase.h"

namespace Quillmark::UI::Layout {

class TypeRegistry
{
public:
	enum Category : uint8
	{
		kLayoutKind = 1,
		kMappingKind = 2
	};

	// What a kind number stands for.
	struct KindRecord
	{
		const char8* typeName = nullptr;
		uint32 creator = 0; // index into the creator table of its category
		const char8* kindText = nullptr;
		uint8 category = 0;
		bool filled = false;
	};

	static constexpr int32 kLayoutKindCount = 8;
	static constexpr int32 kMappingKindCount = 6;

	// Makes the registry on the first call (thread-safe) and keeps it until process exit.
	static TypeRegistry& instance();

	// A new layout of the kind with its defaults; empty for a number that names no layout.
	Core::RefPtr<LayoutBase> createLayout(int32 kind) const;
	// A new mapping of the kind; a plain mapping for a number that names none.
	Core::RefPtr<MappingBase> createMapping(int32 kind) const;

	// Null for a number without record.
	const KindRecord* layoutKind(int32 kind) const;
	const KindRecord* mappingKind(int32 kind) const;

	TypeRegistry(const TypeRegistry&) = delete;
	TypeRegistry& operator=(const TypeRegistry&) = delete;

private:
	using LayoutCreator = LayoutBase* (*)();
	using MappingCreator = MappingBase* (*)();
	template <class T>
	struct CreatorEntry
	{
		const char8* typeName = nullptr;
		T create = nullptr;
	};

	TypeRegistry();
	template <class T>
	void addLayoutKind(int32 kind, const char8* text);
	template <class T>
	void addMappingKind(int32 kind, const char8* text);

	// Entry 0 of each creator table stays empty.
	CreatorEntry<LayoutCreator> layoutCreators[7];
	CreatorEntry<MappingCreator> mappingCreators[5];
	uint32 layoutCreatorCount = 0;
	uint32 mappingCreatorCount = 0;
	KindRecord layoutKinds[kLayoutKindCount];
	KindRecord mappingKinds[kMappingKindCount];
};

} // namespace Quillmark::UI::Layout
