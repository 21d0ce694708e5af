#pragma once
// A typed value as an archivable object: an integer, a float, an 8-bit or UTF-16 text or an
// object, and whether the variant owns the text or the object. Every kind reads as a number
// and as text, and values of different kinds compare.

#include "base/CmObject.h"
#include "base/FVariant.h"
#include "base/IVariantTarget.h"

namespace Quillmark {

class String;

class CmVariant : public CmObject
{
public:
	SW_OBJECT_CLASS(CmVariant, CmObject)
	SW_CLASS_RECORD

	// The type word: exactly one kind bit in a non-empty variant, and the owner bit with an
	// object or a text that the variant frees (texts with free, objects with release).
	enum Type : uint16
	{
		kEmpty = 0,
		kInteger = 1,
		kObject = 2,
		kFloat = 4,
		kString8 = 8,
		kString16 = 16,
		kOwner = 32
	};

	CmVariant() { value.intValue = 0; }
	explicit CmVariant(int64 number) : type(kInteger) { value.intValue = number; }
	explicit CmVariant(double number) : type(kFloat) { value.floatValue = number; }
	// Copies as operator= does: texts are duplicated, an object is cloned.
	CmVariant(const CmVariant& other);
	CmVariant(CmVariant&& other) noexcept;
	~CmVariant() override { empty(); }

	// Assigning a variant to itself changes nothing.
	CmVariant& operator=(const CmVariant& other);
	CmVariant& operator=(CmVariant&& other) noexcept;

	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new CmVariant(*this); }

	uint16 getType() const { return type; }
	uint16 getKind() const { return type & uint16(~kOwner); }
	bool isEmpty() const { return type == kEmpty; }

	// Frees an owned text or releases an owned object; the variant is empty afterwards.
	void empty();
	void setInt(int64 number);
	void setFloat(double number);
	// With copy (and a text) the variant owns a copy, else it holds the pointer.
	void setString8(const char8* text, bool copy);
	void setString16(const char16* text, bool copy);
	// A CmObject is held without a reference; any other object is wrapped in a
	// CmDelegatingUnknown that the variant owns.
	void setObject(FUnknown* object);
	// A borrowed, non-null text becomes an owned copy.
	void makeTextOwned();
	// Sets or clears the owner bit; answers the type without it.
	uint16 setOwner(bool own);

	int64 getInt() const;
	double getFloat() const;
	// False for empty variants and objects other than CmString and CmTime.
	bool toString(String& out) const;
	// The held object when it is of the class (bases asked); no reference added.
	CmObject* getObject(const char8* className) const;
	const char8* getString8() const { return getKind() == kString8 ? value.string8 : nullptr; }
	const char16* getString16() const { return getKind() == kString16 ? value.string16 : nullptr; }

	bool equals(const CmVariant& other) const;
	int32 compareTo(const CmVariant& other) const;

	FVariant toFVariant() const;
	void fromFVariant(const FVariant& variant, bool copy);
	void assignToFVariant(FVariant& out) const;
	// Hands the variant to a bound value: numbers as numbers (floats stay floats for a float
	// value), texts and everything else as text.
	void assignToValue(IVariantTarget* target) const;

private:
	uint16 type = kEmpty;
	union
	{
		int64 intValue;
		double floatValue;
		char8* string8;
		char16* string16;
		CmObject* object;
	} value;
};

// Orders two tagged values: by kind (integers < floats < 8-bit texts < objects < UTF-16 texts),
// then by value; texts without regard to case. With convertText an 8-bit text is compared
// with a UTF-16 one as text, converted from the code page.
int32 compareFVariants(const FVariant& a, const FVariant& b, bool convertText, int32 codePage);

} // namespace Quillmark
