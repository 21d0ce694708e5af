#include "core/Reflection.h"

namespace Quillmark::RTK {

Field::Field(const char8* name, int32 typeCode, std::unique_ptr<IFieldResolver> resolver, int32 flags)
: nameText(name ? name : ""), resolver(std::move(resolver)), code(typeCode), owner(this), flagBits(flags)
{
}

Field::Field(const char8* name, int32 typeCode, int64 offset, int32 flags)
: nameText(name ? name : ""), memberOffset(offset), code(typeCode), owner(this), flagBits(flags)
{
}

Field::Field(const Field& ownerField, int64 baseOffset)
: nameText(ownerField.nameText),
  memberOffset(ownerField.memberOffset),
  code(ownerField.code),
  description(ownerField.description),
  baseDistance(baseOffset),
  owner(&ownerField),
  flagBits(ownerField.flagBits),
  namingRule(ownerField.namingRule)
{
}

const void* Field::address(const void* instance) const
{
	return static_cast<const char*>(instance) + baseDistance + memberOffset;
}

void* Field::address(void* instance) const
{
	return static_cast<char*>(instance) + baseDistance + memberOffset;
}

void Field::resolve(const void* instance)
{
	if(!resolver)
	{
		if(owner && owner != this)
			memberOffset = owner->offset();
		return;
	}
	if(!instance)
		return;
	memberOffset = static_cast<const char*>(resolver->addressIn(instance)) - static_cast<const char*>(instance);
	resolver.reset();
}

namespace Fields {

namespace {

std::string proxyName(const Field& outer, const Field& inner)
{
	switch(outer.naming())
	{
	case kNamingOuter:
		return outer.name();
	case kNamingInner:
		return inner.name();
	case kNamingJoined:
		return std::string(outer.name()) + "-" + inner.name();
	default:
		return std::string();
	}
}

} // namespace

EmbeddedProxy::EmbeddedProxy(Field* outer, const Field* inner, bool ownsOuter)
: Field("", inner->typeCode(), int64(0), 0), outer(outer), inner(inner), ownsOuter(ownsOuter ? 1 : 0)
{
	setName(proxyName(*outer, *inner));
	setTypeDescription(inner->typeDescription());
}

EmbeddedProxy::~EmbeddedProxy()
{
	if(ownsOuter == 1)
		delete outer;
}

const void* EmbeddedProxy::address(const void* instance) const
{
	return inner->address(outer->address(instance));
}

void* EmbeddedProxy::address(void* instance) const
{
	return inner->address(outer->address(instance));
}

void EmbeddedProxy::resolve(const void* instance)
{
	outer->resolve(instance);
	if(instance)
		const_cast<Field*>(inner)->resolve(outer->address(instance));
}

} // namespace Fields

ReflectedType::~ReflectedType()
{
	for(IField* field : all)
		if(field->isOwnedByType())
			delete field;
}

void ReflectedType::addBase(IReflectedType* base, int64 offset)
{
	baseList.push_back(base);
	baseOffsetList.push_back(offset);
}

Field* ReflectedType::addField(std::unique_ptr<Field> field)
{
	Field* raw = field.get();
	declared.push_back(raw);
	declaredIndex[raw->name()] = raw;
	ownedFields.push_back(std::move(field));
	return raw;
}

IMethod* ReflectedType::addMethod(std::unique_ptr<IMethod> method)
{
	IMethod* raw = method.get();
	declaredMethodList.push_back(raw);
	declaredMethodIndex[raw->name()] = raw;
	ownedMethods.push_back(std::move(method));
	return raw;
}

void ReflectedType::resolveDeclaredFields()
{
	if(fieldsResolved)
		return;
	for(Field* field : declared)
		field->resolve(nullptr);
	fieldsResolved = true;
}

void ReflectedType::collect(const IReflectedType& type, int64 offset, bool isSelf)
{
	const std::vector<IReflectedType*>& typeBases = type.bases();
	const std::vector<int64>& offsets = type.baseOffsets();
	for(size_t i = 0; i < typeBases.size(); i++)
		collect(*typeBases[i], offset + offsets[i], false);

	for(Field* field : type.declaredFields())
	{
		auto* outer = new Field("", 0, offset);
		outer->setNaming(kNamingInner);
		auto* proxy = new Fields::EmbeddedProxy(outer, field, true);
		all.push_back(proxy);
		allIndex[proxy->name()] = proxy;
	}
	for(IMethod* method : type.declaredMethods())
	{
		IMethod* entry = method;
		if(!isSelf)
		{
			ownedMethods.push_back(std::make_unique<Methods::MethodDelegate>(method, offset));
			entry = ownedMethods.back().get();
		}
		allMethodList.push_back(entry);
		allMethodIndex[entry->name()] = entry;
	}
	baseOffsetIndex[type.typeCode()] = offset;
	if(!isSelf)
		typeCodes.push_back(type.typeCode());
}

void ReflectedType::complete(const void* instance)
{
	if(completed)
		return;
	completed = true;
	collect(*this, 0, true);
	if(instance)
		for(IField* field : all)
			field->resolve(instance);
	for(IField* field : all)
		if(field->isCollected())
			collected.push_back(field);
	typeCodesPresent = !typeCodes.empty();
	instanceGiven = instance != nullptr;
}

Field* ReflectedType::declaredField(const std::string& name) const
{
	auto it = declaredIndex.find(name);
	return it == declaredIndex.end() ? nullptr : it->second;
}

IMethod* ReflectedType::method(const std::string& name) const
{
	auto it = allMethodIndex.find(name);
	return it == allMethodIndex.end() ? nullptr : it->second;
}

IField* ReflectedType::field(const std::string& name) const
{
	auto it = allIndex.find(name);
	return it == allIndex.end() ? nullptr : it->second;
}

bool ReflectedType::baseOffsetFor(int64 code, int64& offset) const
{
	auto it = baseOffsetIndex.find(code);
	if(it == baseOffsetIndex.end())
		return false;
	offset = it->second;
	return true;
}

bool ReflectedType::hasBase(int64 code) const
{
	for(int64 known : typeCodes)
		if(known == code)
			return true;
	return false;
}

} // namespace Quillmark::RTK
