#pragma once
// A pointer that travels with the name of its type ("UI::View", "UView", "FViewNode", ...),
// so that code which cannot know the type checks it before use. A null pointer means none.

#include "base/Types.h"

#include <cstring>

namespace Quillmark::UI {

struct TypedHandle
{
	const char8* type = nullptr;
	void* object = nullptr;

	// The object when the handle holds one of exactly that type name.
	void* as(const char8* typeName) const
	{
		return object && type && typeName && std::strcmp(type, typeName) == 0 ? object : nullptr;
	}
};

} // namespace Quillmark::UI
