#pragma once
// Values whose type is known only by its registry entry: a held value, a value bound to a
// field of a record type, and a property set with one such value per field.

#include "core/MappedFields.h"

#include <memory>
#include <vector>

namespace Quillmark::Core {

class AnyObject
{
public:
	AnyObject() = default;
	// Takes over the given value, which must have been made by the type's create.
	AnyObject(TypeEntry* type, void* value) : typeEntry(type), data(value) {}
	AnyObject(const AnyObject& other);
	AnyObject(AnyObject&& other) noexcept;
	AnyObject& operator=(const AnyObject& other)
	{
		assign(other);
		return *this;
	}
	AnyObject& operator=(AnyObject&& other) noexcept;
	~AnyObject() { reset(); }

	static AnyObject make(TypeEntry* type);

	void assign(const AnyObject& other);
	void ensureValue();
	void setFrom(const void* value);
	void reset();
	bool takeValueFrom(AnyObject& other);
	bool equals(const AnyObject& other) const;
	bool less(const AnyObject& other) const;

	TypeEntry* type() const { return typeEntry; }
	void* value() const { return data; }

protected:
	TypeEntry* typeEntry = nullptr;
	void* data = nullptr;
};

class AnyProp : public AnyObject
{
public:
	AnyProp() = default;
	AnyProp(const AnyProp& other) : AnyObject(other), fieldElement(other.fieldElement) {}
	AnyProp(AnyProp&& other) noexcept : AnyObject(std::move(other)), fieldElement(other.fieldElement)
	{
		other.fieldElement = nullptr;
	}
	AnyProp& operator=(const AnyProp& other);
	AnyProp& operator=(AnyProp&& other) noexcept;

	// A fresh value for the field; with `initialise` it takes the field's value in the record
	// type's default instance.
	static AnyProp make(const MappedField* field, bool initialise);
	static AnyProp make(const MappedField* field, const AnyObject& source);
	static AnyProp make(StringView recordType, StringView fieldName);

	void readFrom(void* object);
	void writeTo(void* object) const;
	void set(const void* value) { setFrom(value); }
	void get(void* value) const;
	const MappedField* field() const { return fieldElement; }
	void reset()
	{
		AnyObject::reset();
	}

private:
	friend class AnyProps;
	const MappedField* fieldElement = nullptr;
};

class AnyProps
{
public:
	struct Context
	{
		std::vector<AnyProp> props;
		~Context();
	};

	AnyProps() = default;
	AnyProps(const AnyProps& other);
	AnyProps(AnyProps&& other) noexcept = default;
	AnyProps& operator=(const AnyProps& other);
	AnyProps& operator=(AnyProps&& other) noexcept = default;

	static AnyProps make(TypeEntry* type);
	static AnyProps make(StringView typeName);
	static AnyProps make(const AnyObject& source);
	static AnyProps make(StringView typeName, const void* value);

	// A second holder of the same properties.
	void share(const AnyProps& other);
	void reset() { context.reset(); }

	size_t count() const { return context ? context->props.size() : 0; }
	bool isEmpty() const { return count() == 0; }
	AnyProp* at(size_t index) const { return index < count() ? &context->props[index] : nullptr; }
	FieldList<AnyProp> props() const;
	// The property whose field name is that very text object (not a copy of it).
	AnyProp* findByFieldName(const char8* name) const;

	void applyTo(void* object) const;
	void loadFrom(const void* object);
	void loadFrom(const AnyObject& object) { loadFrom(object.value()); }

	TypeEntry* type() const { return typeEntry; }

private:
	static AnyProps build(TypeEntry* type, const void* source);

	TypeEntry* typeEntry = nullptr;
	std::shared_ptr<Context> context;
};

} // namespace Quillmark::Core
