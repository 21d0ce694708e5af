#include "core/MappedFields.h"

#include "core/MappedFuncs.h"
#include "core/SerializerTable.h"
#include "core/TypeDetails.h"

#include <algorithm>

namespace Quillmark::Core {

AnyProxyChain::ContextPtr AnyProxyChain::build(const std::vector<CastFunction>& functions, bool reverse)
{
	auto context = std::make_shared<Context>();
	context->functions.reserve(functions.size());
	context->functions.assign(functions.begin(), functions.end());
	if(reverse)
		std::reverse(context->functions.begin(), context->functions.end());
	return context;
}

void* AnyProxyChain::apply(Context* context, void* object)
{
	if(!context)
		return object;
	if(context->cached.load(std::memory_order_acquire))
		return static_cast<char*>(object) + context->offset.load(std::memory_order_relaxed);
	void* result = object;
	for(CastFunction function : context->functions)
		result = function(result);
	context->offset.store(static_cast<char*>(result) - static_cast<char*>(object), std::memory_order_relaxed);
	context->cached.store(true, std::memory_order_release);
	return result;
}

MappedFields::MappedFields(TypeEntry* type, int mode) : typeEntry(type), mode(mode), fields(std::make_shared<std::vector<Field>>())
{
	std::vector<CastFunction> chain;
	flatten(type, chain, true);
}

void MappedFields::flatten(TypeEntry* type, std::vector<CastFunction>& chain, bool top)
{
	if(!type || !type->details)
		return;
	TypeRegistry& registry = TypeRegistry::instance();
	if(top)
	{
		for(size_t i = type->basesCount; i-- > 0;)
		{
			std::vector<CastFunction> baseChain{type->bases[i].cast};
			flatten(registry.findType(type->bases[i].name), baseChain, false);
		}
	}
	// Fields added while this view is built are not part of it.
	const size_t fieldCount = type->details->fieldStore.size();
	for(size_t i = 0; i < fieldCount; i++)
	{
		const FieldDescription* description = &type->details->fieldStore[i];
		uint8 flags = description->flags;
		if(mode == 2 && (flags & FieldDescription::kHiddenInMode2))
			continue;
		if(flags & FieldDescription::kEmbedded)
		{
			TypeEntry* embedded = description->typeName ? registry.findType(description->typeName) : nullptr;
			// A record that embeds itself would never end.
			if(embedded == type)
				continue;
			chain.push_back(description->addressOf);
			flatten(embedded, chain, false);
			chain.pop_back();
			continue;
		}
		if((mode == 3) != ((flags & FieldDescription::kOnlyInMode3) != 0))
			continue;
		Field element;
		element.owner = typeEntry;
		element.fieldType = description->typeName ? registry.findType(description->typeName) : nullptr;
		element.description = description;
		element.index = static_cast<uint8>(fields->size());
		element.chain = AnyProxyChain::build(chain, false);
		fields->push_back(std::move(element));
	}
}

FieldList<MappedFields::Field> MappedFields::elements() const
{
	if(!fields)
		return {};
	return {fields->data(), fields->size()};
}

const MappedFields::Field* MappedFields::findByName(StringView name) const
{
	for(size_t i = 0; i < count(); i++)
		if(StringView((*fields)[i].description->name) == name)
			return &(*fields)[i];
	return nullptr;
}

const MappedFields::Field* MappedFields::findByAddress(void* object, void* field) const
{
	for(size_t i = 0; i < count(); i++)
	{
		const FieldDescription* description = (*fields)[i].description;
		if(description->addressOf && description->addressOf(object) == field)
			return &(*fields)[i];
	}
	return nullptr;
}

const MappedFields::Field* MappedFields::findByOffset(uint64 memberOffset) const
{
	for(size_t i = 0; i < count(); i++)
		if((*fields)[i].description->memberOffset == memberOffset)
			return &(*fields)[i];
	return nullptr;
}

void* MappedFields::fieldAddress(const Field& element, void* object)
{
	void* holder = AnyProxyChain::apply(element.chain.get(), object);
	return element.description->addressOf ? element.description->addressOf(holder) : nullptr;
}

void MappedFields::setField(const Field& element, void* object, const void* value)
{
	void* field = fieldAddress(element, object);
	if(field && element.description->copyInto)
		element.description->copyInto(field, value);
}

TypeEntry* MappedFields::fieldType(const Field& element)
{
	if(!element.description->typeName)
		return nullptr;
	return TypeRegistry::instance().findType(element.description->typeName);
}

DataIO* MappedFields::dataIO(const Field& element)
{
	TypeEntry* type = fieldType(element);
	if(!type)
		return nullptr;
	if(!type->dataIO)
		type->dataIO = SerializerTable::instance().dataIO(type->getName());
	return type->dataIO;
}

TextIO* MappedFields::textIO(const Field& element)
{
	TypeEntry* type = fieldType(element);
	if(!type)
		return nullptr;
	if(!type->textIO)
		type->textIO = SerializerTable::instance().textIO(type->getName());
	return type->textIO;
}

MappedFuncs::MappedFuncs(TypeEntry* type) : typeEntry(type), funcs(std::make_shared<std::vector<Func>>())
{
	std::vector<CastFunction> chain;
	flatten(type, chain, true);
}

void MappedFuncs::flatten(TypeEntry* type, std::vector<CastFunction>& chain, bool top)
{
	if(!type || !type->details)
		return;
	TypeRegistry& registry = TypeRegistry::instance();
	if(top)
	{
		for(size_t i = type->interfacesCount; i-- > 0;)
		{
			std::vector<CastFunction> link{type->interfaces[i].cast};
			flatten(registry.findType(type->interfaces[i].name), link, false);
		}
		for(size_t i = type->basesCount; i-- > 0;)
		{
			std::vector<CastFunction> link{type->bases[i].cast};
			flatten(registry.findType(type->bases[i].name), link, false);
		}
	}
	const size_t functionCount = type->details->functionStore.size();
	for(size_t i = 0; i < functionCount; i++)
	{
		Func element;
		element.owner = typeEntry;
		element.description = &type->details->functionStore[i];
		element.index = static_cast<uint8>(funcs->size());
		element.chain = AnyProxyChain::build(chain, false);
		funcs->push_back(std::move(element));
	}
}

FieldList<MappedFuncs::Func> MappedFuncs::elements() const
{
	if(!funcs)
		return {};
	return {funcs->data(), funcs->size()};
}

const MappedFuncs::Func* MappedFuncs::findByName(StringView name) const
{
	if(!funcs)
		return nullptr;
	for(const Func& element : *funcs)
		if(StringView(element.description->name) == name)
			return &element;
	return nullptr;
}

const MappedFuncs::Func* MappedFuncs::findByIdentity(uintptr_t identity) const
{
	if(!funcs)
		return nullptr;
	for(const Func& element : *funcs)
		if(element.description->identity == identity)
			return &element;
	return nullptr;
}

void MappedFuncs::invoke(const Func& element, void* object, void* firstArgument, const ArgumentNode* arguments)
{
	if(!element.description->callable)
		return;
	element.description->callable(AnyProxyChain::apply(element.chain.get(), object), firstArgument, arguments);
}

void MappedFuncs::call(const CallRecord& record)
{
	if(!record.element)
		return;
	ArgumentNode nodes[3];
	const ArgumentNode* head = nullptr;
	size_t used = 0;
	while(used < 3 && record.values[used])
	{
		nodes[used].value = record.values[used];
		used++;
	}
	for(size_t i = used; i-- > 0;)
	{
		nodes[i].next = head;
		head = &nodes[i];
	}
	invoke(*record.element, record.object, record.firstArgument, head);
}

} // namespace Quillmark::Core
