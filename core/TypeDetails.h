#pragma once
// The part of a type entry that registration builds; private to the registry and its views.

#include "core/MappedFuncs.h"

#include <deque>
#include <memory>
#include <vector>

namespace Quillmark::Core {

// What registration builds for an entry.
struct TypeDetails
{
	std::vector<TypeCast> bases;
	std::vector<TypeCast> interfaces;
	// Views keep pointers to the descriptions: the deques never move them, the vectors give
	// the entry its contiguous lists.
	std::deque<FieldDescription> fieldStore;
	std::vector<FieldDescription> fields;
	std::deque<FunctionDescription> functionStore;
	std::vector<FunctionDescription> functions;
	std::unique_ptr<MappedFields> fieldViews[4];
	std::unique_ptr<MappedFuncs> functionView;
	StringView shortName;
	StringView namespaceName;
	StringView displayName;
	String qualifiedName;
	int keyFieldIndex = 257;

	void refresh(TypeEntry& entry)
	{
		entry.bases = bases.data();
		entry.basesCount = bases.size();
		entry.interfaces = interfaces.data();
		entry.interfacesCount = interfaces.size();
		entry.fields = fields.data();
		entry.fieldsCount = fields.size();
		entry.functions = functions.data();
		entry.functionsCount = functions.size();
	}
};

} // namespace Quillmark::Core
