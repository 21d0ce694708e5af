/*
 * Creates, copies, compares and destroys values through the functions of their registry entry, so
 * no code here needs the concrete type. AnyObject owns one such value and destroys it in reset.
 * AnyProp adds the field the value belongs to and carries it from a record and back. AnyProps
 * keeps a list of props in a shared context: build makes one prop per mapped field and loads them
 * from a record or the type's default instance, and applyTo writes them into another record.
 */
#include "core/AnyObject.h"

namespace Quillmark::Core {

AnyObject::AnyObject(const AnyObject& other) : typeEntry(other.typeEntry)
{
	// Without a create function the copy has the type but no value; without a copy function it
	// keeps the freshly created value.
	if(typeEntry && other.data && typeEntry->create)
	{
		data = typeEntry->create();
		if(data && typeEntry->copy)
			typeEntry->copy(other.data, data);
	}
}

AnyObject::AnyObject(AnyObject&& other) noexcept : typeEntry(other.typeEntry), data(other.data)
{
	other.typeEntry = nullptr;
	other.data = nullptr;
}

AnyObject& AnyObject::operator=(AnyObject&& other) noexcept
{
	if(this != &other)
	{
		// The old value must go while typeEntry still names its type, because reset destroys
		// through that entry.
		reset();
		typeEntry = other.typeEntry;
		data = other.data;
		other.typeEntry = nullptr;
		other.data = nullptr;
	}
	return *this;
}

AnyObject AnyObject::make(TypeEntry* type)
{
	AnyObject object;
	object.typeEntry = type;
	object.ensureValue();
	return object;
}

void AnyObject::assign(const AnyObject& other)
{
	if(this == &other)
		return;
	// A value of the same type is kept and overwritten in place; when the types differ it is
	// destroyed first, under its own type.
	if(typeEntry != other.typeEntry)
	{
		reset();
		typeEntry = other.typeEntry;
	}
	if(!typeEntry)
		return;
	// A source without value empties the target.
	if(!other.data)
	{
		reset();
		return;
	}
	ensureValue();
	if(data && typeEntry->copy)
		typeEntry->copy(other.data, data);
}

void AnyObject::ensureValue()
{
	if(typeEntry && !data && typeEntry->create)
		data = typeEntry->create();
}

void AnyObject::setFrom(const void* value)
{
	if(!value)
	{
		reset();
		return;
	}
	ensureValue();
	if(data && typeEntry->copy)
		typeEntry->copy(value, data);
}

void AnyObject::reset()
{
	if(data && typeEntry && typeEntry->destroy)
		typeEntry->destroy(data);
	data = nullptr;
}

// Moves or copies the other's value into the one held here, then destroys the other's, which keeps
// its type but becomes empty. Both sides must already hold a value of the same type. An untyped
// target answers true and leaves the other untouched.
bool AnyObject::takeValueFrom(AnyObject& other)
{
	if(!typeEntry)
		return true;
	if(typeEntry != other.typeEntry || !typeEntry->destroy || (!typeEntry->move && !typeEntry->copy))
		return false;
	if(!data || !other.data)
		return false;
	if(typeEntry->move)
		typeEntry->move(other.data, data);
	else
		typeEntry->copy(other.data, data);
	typeEntry->destroy(other.data);
	other.data = nullptr;
	return true;
}

bool AnyObject::equals(const AnyObject& other) const
{
	// Two objects without a type do not count as equal; two empty ones of the same type do,
	// provided the type has an equal function.
	if(!typeEntry || typeEntry != other.typeEntry || !typeEntry->equal)
		return false;
	if(!data || !other.data)
		return !data && !other.data;
	return typeEntry->equal(data, other.data);
}

bool AnyObject::less(const AnyObject& other) const
{
	// Different types are ordered by the address of their entries, so the order may change from
	// one run to the next. Within a type, an empty object sorts before a filled one.
	if(typeEntry != other.typeEntry)
		return reinterpret_cast<uintptr_t>(typeEntry) < reinterpret_cast<uintptr_t>(other.typeEntry);
	if(!data || !other.data)
		return !data && other.data;
	if(!typeEntry || !typeEntry->less)
		return false;
	return typeEntry->less(data, other.data);
}

AnyProp& AnyProp::operator=(const AnyProp& other)
{
	assign(other);
	fieldElement = other.fieldElement;
	return *this;
}

AnyProp& AnyProp::operator=(AnyProp&& other) noexcept
{
	// The base operator takes only the type and the value, so other.fieldElement is still intact
	// for the next line.
	AnyObject::operator=(std::move(other));
	fieldElement = other.fieldElement;
	other.fieldElement = nullptr;
	return *this;
}

AnyProp AnyProp::make(const MappedField* field, bool initialise)
{
	AnyProp prop;
	if(!field)
		return prop;
	prop.fieldElement = field;
	prop.typeEntry = MappedFields::fieldType(*field);
	prop.ensureValue();
	if(initialise && field->owner && field->owner->defaultInstance)
	{
		// A null address must not reach setFrom, which would empty the prop instead of leaving its
		// created value.
		if(void* source = MappedFields::fieldAddress(*field, field->owner->defaultInstance))
			prop.setFrom(source);
	}
	return prop;
}

AnyProp AnyProp::make(const MappedField* field, const AnyObject& source)
{
	AnyProp prop = make(field, false);
	if(field && source.value())
		prop.readFrom(source.value());
	return prop;
}

AnyProp AnyProp::make(StringView recordType, StringView fieldName)
{
	MappedFields* view = TypeRegistry::instance().fieldView(recordType, 1);
	if(!view)
		return AnyProp();
	return make(view->findByName(fieldName), true);
}

void AnyProp::readFrom(void* object)
{
	if(!fieldElement || !object)
		return;
	setFrom(MappedFields::fieldAddress(*fieldElement, object));
}

void AnyProp::writeTo(void* object) const
{
	if(!fieldElement || !object || !data)
		return;
	MappedFields::setField(*fieldElement, object, data);
}

void AnyProp::get(void* value) const
{
	if(value && data && typeEntry && typeEntry->copy)
		typeEntry->copy(data, value);
}

AnyProps::Context::~Context()
{
	while(!props.empty())
		props.pop_back();
}

AnyProps::AnyProps(const AnyProps& other) : typeEntry(other.typeEntry)
{
	if(other.context)
		context = std::make_shared<Context>(*other.context);
}

AnyProps& AnyProps::operator=(const AnyProps& other)
{
	if(this != &other)
	{
		typeEntry = other.typeEntry;
		// A new context is made instead of writing into the present one, so holders joined by
		// share keep the old props.
		context = other.context ? std::make_shared<Context>(*other.context) : nullptr;
	}
	return *this;
}

AnyProps AnyProps::build(TypeEntry* type, const void* source)
{
	AnyProps set;
	set.typeEntry = type;
	set.context = std::make_shared<Context>();
	MappedFields* view = TypeRegistry::instance().fieldView(type, 1);
	if(!view)
		return set;
	FieldList<MappedField> elements = view->elements();
	set.context->props.reserve(elements.count);
	for(size_t i = 0; i < elements.count; i++)
		set.context->props.push_back(AnyProp::make(&elements.items[i], false));
	// With no record given, the props start from the type's default instance; if that is missing
	// too, they keep their created values.
	if(!source)
		source = type ? type->defaultInstance : nullptr;
	if(source)
		set.loadFrom(source);
	return set;
}

AnyProps AnyProps::make(TypeEntry* type)
{
	return build(type, nullptr);
}

AnyProps AnyProps::make(StringView typeName)
{
	return build(TypeRegistry::instance().findType(typeName), nullptr);
}

AnyProps AnyProps::make(const AnyObject& source)
{
	return build(source.type(), source.value());
}

AnyProps AnyProps::make(StringView typeName, const void* value)
{
	return build(TypeRegistry::instance().findType(typeName), value);
}

void AnyProps::share(const AnyProps& other)
{
	typeEntry = other.typeEntry;
	context = other.context;
}

FieldList<AnyProp> AnyProps::props() const
{
	if(!context)
		return {};
	return {context->props.data(), context->props.size()};
}

AnyProp* AnyProps::findByFieldName(const char8* name) const
{
	if(!context)
		return nullptr;
	for(AnyProp& prop : context->props)
		if(prop.field() && prop.field()->description->name == name)
			return &prop;
	return nullptr;
}

void AnyProps::applyTo(void* object) const
{
	if(!context)
		return;
	// Props without a value are skipped by writeTo, so those fields of the object stay as they
	// are.
	for(const AnyProp& prop : context->props)
		prop.writeTo(object);
}

void AnyProps::loadFrom(const void* object)
{
	if(!context || !object)
		return;
	for(AnyProp& prop : context->props)
		prop.readFrom(const_cast<void*>(object));
}

} // namespace Quillmark::Core
