#include "core/TypeTag.h"

#include "core/TypeRegistry.h"

namespace Quillmark::Core {

namespace {

// Registered bases may name each other; a chain longer than this is taken as a loop.
constexpr int kMaxBaseDepth = 64;

bool entryIsType(const TypeEntry* entry, StringView typeName, int depth)
{
	if(!entry || depth > kMaxBaseDepth)
		return false;
	if(entry->isA(typeName))
		return true;
	for(size_t i = 0; i < entry->basesCount; i++)
		if(entryIsType(TypeRegistry::find(entry->bases[i].name), typeName, depth + 1))
			return true;
	return false;
}

} // namespace

bool RTTRChecker::isType(const char8* tag, StringView typeName)
{
	if(!tag)
		return false;
	if(StringView(tag) == typeName)
		return true;
	return entryIsType(TypeRegistry::find(tag), typeName, 0);
}

} // namespace Quillmark::Core
