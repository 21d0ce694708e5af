#pragma once
// Objects that carry the registered name of their concrete type, so that code which knows
// them only through a base can ask the type registry for their fields and check their type.

#include "base/Types.h"
#include "core/StringView.h"

namespace Quillmark::Core {

// Checks a tag against the type registry.
struct RTTRChecker
{
	// True when the registered type `tag` is `typeName`, derives from it (through any number of
	// registered bases) or implements it.
	static bool isType(const char8* tag, StringView typeName);
};

class TypeTag
{
public:
	// Empty until the creator of the object sets it; the text is the registry's and is kept by pointer.
	const char8* getTypeName() const { return typeName; }
	void setTypeName(const char8* name) { typeName = name; }

protected:
	const char8* typeName = nullptr;
};

// `Name` is the kind of text the tag holds; `Checker` answers the type tests.
template <class Name, class Checker>
class ItemObject : public TypeTag
{
public:
	bool isType(StringView name) const { return typeName && Checker::isType(typeName, name); }
};

} // namespace Quillmark::Core
