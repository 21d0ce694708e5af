#pragma once
// The flattened view of a registered type's functions, interfaces and bases first.

#include "core/MappedFields.h"

namespace Quillmark::Core {

// The arguments after the first of a reflected call, as a linked list.
struct ArgumentNode
{
	void* value = nullptr;
	const ArgumentNode* next = nullptr;
};

struct FunctionDescription
{
	using Callable = void (*)(void* object, void* firstArgument, const ArgumentNode* arguments);

	const char8* name = nullptr;
	void* words[5] = {};
	uintptr_t identity = 0;
	Callable callable = nullptr;
};

struct MappedFunc
{
	TypeEntry* owner = nullptr;
	const FunctionDescription* description = nullptr;
	uint8 index = 0;
	AnyProxyChain::ContextPtr chain;
};

class MappedFuncs
{
public:
	using Func = MappedFunc;

	struct CallRecord
	{
		const Func* element = nullptr;
		void* object = nullptr;
		void* firstArgument = nullptr;
		void* values[3] = {};
	};

	MappedFuncs() = default;
	explicit MappedFuncs(TypeEntry* type);

	FieldList<Func> elements() const;
	const Func* findByName(StringView name) const;
	const Func* findByIdentity(uintptr_t identity) const;

	static void invoke(const Func& element, void* object, void* firstArgument, const ArgumentNode* arguments);
	static void call(const CallRecord& record);

	static size_t addFunction(TypeEntry* entry, const FunctionDescription& function);

private:
	void flatten(TypeEntry* type, std::vector<CastFunction>& chain, bool top);

	TypeEntry* typeEntry = nullptr;
	std::shared_ptr<std::vector<Func>> funcs;
};

} // namespace Quillmark::Core
