/*
 * Builds the type and field descriptions that tests register for their record types. Each
 * operation is a lambda without captures that casts untyped pointers back to the type fixed by the
 * template arguments, so callers must pass objects of exactly that type.
 */
#pragma once
// Record types and registration helpers shared by the reflection and serializer tests.

#include "core/MappedFields.h"
#include "core/String.h"

namespace Quillmark::CoreTest {

template <class T>
Core::TypeDescription recordDescription(const char8* name)
{
	Core::TypeDescription description;
	description.name = name;
	description.size = sizeof(T);
	description.primaryCast = [](void* value) { return value; };
	description.create = []() -> void* { return new T(); };
	description.destroy = [](void* value) { delete static_cast<T*>(value); };
	// Copy and move assign, so the target must already be a constructed T.
	description.copy = [](const void* source, void* target) { *static_cast<T*>(target) = *static_cast<const T*>(source); };
	description.move = [](void* source, void* target) { *static_cast<T*>(target) = std::move(*static_cast<T*>(source)); };
	description.context = "void";
	return description;
}

// Member is a template argument, which lets addressOf reach it without capturing anything.
template <class Owner, class T, T Owner::*Member>
Core::FieldDescription fieldOf(const char8* name, const char8* typeName, uint8 flags = 0)
{
	Core::FieldDescription field;
	field.name = name;
	field.typeName = typeName;
	field.flags = flags;
	field.addressOf = [](void* object) -> void* { return &(static_cast<Owner*>(object)->*Member); };
	field.copyInto = [](void* target, const void* value) { *static_cast<T*>(target) = *static_cast<const T*>(value); };
	field.moveInto = [](void* target, void* value) { *static_cast<T*>(target) = std::move(*static_cast<T*>(value)); };
	return field;
}

// Takes the field's name from the member; the ## drops the comma when no flags are given.
#define SW_TEST_FIELD(Owner, member, typeName, ...) \
	::Quillmark::CoreTest::fieldOf<Owner, decltype(Owner::member), &Owner::member>(#member, typeName, ##__VA_ARGS__)

} // namespace Quillmark::CoreTest
