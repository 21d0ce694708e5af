#pragma once
// The tagged value through which texts, numbers and objects are exchanged with attribute
// containers.

#include "base/FUnknown.h"

namespace Quillmark {

class FVariant
{
public:
	enum Type : uint16
	{
		kInteger = 0x01,
		kFloat = 0x02,
		kString8 = 0x04,
		kObject = 0x08,
		kOwner = 0x10,
		kString16 = 0x20
	};

	FVariant() { value.intValue = 0; }
	explicit FVariant(int64 v) : type(kInteger) { value.intValue = v; }
	explicit FVariant(double v) : type(kFloat) { value.floatValue = v; }
	// Texts and objects are borrowed, not owned.
	explicit FVariant(const char8* text) : type(kString8) { value.string8 = text; }
	explicit FVariant(const char16* text) : type(kString16) { value.string16 = text; }
	explicit FVariant(FUnknown* object) : type(kObject) { value.object = object; }
	// A copy owns duplicates of the other's texts and a reference of its object.
	FVariant(const FVariant& other);
	FVariant(FVariant&& other) noexcept;
	~FVariant() { empty(); }

	FVariant& operator=(const FVariant& other);
	FVariant& operator=(FVariant&& other) noexcept;

	// Releases what an owner variant holds; leaves type 0 and a null value.
	void empty();

	uint16 getType() const { return type; }
	bool isOwner() const { return (type & kOwner) != 0; }
	int64 getInt() const { return value.intValue; }
	double getFloat() const { return value.floatValue; }
	const char8* getString8() const { return value.string8; }
	const char16* getString16() const { return value.string16; }
	FUnknown* getObject() const { return value.object; }

	void setInt(int64 v)
	{
		empty();
		type = kInteger;
		value.intValue = v;
	}
	void setFloat(double v)
	{
		empty();
		type = kFloat;
		value.floatValue = v;
	}
	void setString8(const char8* text)
	{
		empty();
		type = kString8;
		value.string8 = text;
	}
	void setString16(const char16* text)
	{
		empty();
		type = kString16;
		value.string16 = text;
	}
	void setObject(FUnknown* object)
	{
		empty();
		type = kObject;
		value.object = object;
	}
	void setOwner(bool state) { type = state ? (type | kOwner) : (type & ~kOwner); }

	uint16 type = 0;
	union
	{
		int64 intValue;
		double floatValue;
		const char8* string8;
		const char16* string16;
		FUnknown* object;
	} value;
};

} // namespace Quillmark
