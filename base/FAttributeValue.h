#pragma once
// Typed, named properties: the value cell, its keyed forms, the list that keeps keyed
// attributes in a container, and the object that offers a list through interfaces.

#include "base/CmObject.h"

namespace Quillmark {

class CmString;
class Point;
class Rect;
class CmArray;
class CmOrderedArray;

class FAttributeValue : public CmObject
{
public:
	SW_OBJECT_CLASS(FAttributeValue, CmObject)
	SW_CLASS_RECORD

	enum Flags : uint16
	{
		kInteger = 0x0001,
		kObject = 0x0002,
		kFloat = 0x0004,
		kText = 0x0008,
		// Objects and interfaces: a reference was added when stored. Texts: borrowed pointer.
		kShared = 0x0010,
		kBorrowed = 0x0010,
		// Objects and interfaces: the caller's reference passed to the cell.
		kAdopted = 0x0020,
		kNotArchived = 0x0040,
		kNotCopied = 0x0080,
		kInterface = 0x0100,
		kRawPointer = 0x0200,
		kWide = 0x0400,
		kAlwaysFull = 0x0800,

		kTypeMask = kInteger | kObject | kFloat | kText | kInterface | kRawPointer,
		kOwnershipMask = kShared | kAdopted,
		kMarkMask = kNotArchived | kNotCopied | kAlwaysFull
	};

	FAttributeValue() = default;
	FAttributeValue(const FAttributeValue& other);
	~FAttributeValue() override;
	FAttributeValue& operator=(const FAttributeValue&) = delete;

	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new FAttributeValue(*this); }

	void setInt(int64 value);
	void setFloat(double value);
	// ownership: 0 borrowed, kShared or kAdopted.
	void setObject(CmObject* object, uint16 ownership);
	void setUnknown(FUnknown* object, uint16 ownership);
	void setString8(const char8* text, bool borrow);
	void setString16(const char16* text, bool borrow);
	void setRawObject(void* pointer);
	void clear();
	// Releases the value and leaves the cell without a type (its marks stay).
	void setEmpty()
	{
		clear();
		flags &= kMarkMask;
	}

	int64 getInt();
	double getFloat();
	const char8* getString8();
	const char16* getString16();
	CmObject* getObject() const { return type() == kObject ? value.object : nullptr; }
	FUnknown* getUnknown() const { return type() == kInterface ? value.unknown : nullptr; }
	void* getRawObject() const { return type() == kRawPointer ? value.pointer : nullptr; }
	// Hands the object out without releasing it; the cell is left empty.
	CmObject* detachObject();
	bool isWideString() const;
	// A borrowed text becomes an owned copy of the same width.
	void makeStringOwned();

	uint16 getFlags() const { return flags; }
	uint16 type() const { return flags & kTypeMask; }
	void setMarks(uint16 marks) { flags = uint16((flags & ~kMarkMask) | (marks & kMarkMask)); }

protected:
	// Copies the other's value into this empty cell.
	void copyValue(const FAttributeValue& other);

private:
	void setText(const void* text, bool wide, bool borrow);
	// The text as a UTF-16 string for number parsing; owned or borrowed by the cell.
	const char16* textForParsing();

	union Cell
	{
		int64 integer;
		double number;
		CmObject* object;
		FUnknown* unknown;
		CmString* string;
		const char8* text8;
		const char16* text16;
		void* pointer;
	} value{0};
	uint16 flags = 0;
};

class FStringIDAttribute : public FAttributeValue
{
public:
	SW_OBJECT_CLASS(FStringIDAttribute, FAttributeValue)
	SW_CLASS_RECORD

	explicit FStringIDAttribute(const char8* key = nullptr);
	FStringIDAttribute(const FStringIDAttribute& other);
	// A look-up key that points at the caller's text without copying it.
	struct SearchKey
	{
	};
	FStringIDAttribute(const char8* key, SearchKey);
	~FStringIDAttribute() override;

	int32 compare(const CmObject* other) const override;
	bool isEqual(const CmObject* other) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new FStringIDAttribute(*this); }

	const char8* getKey() const { return keyPointer ? keyPointer : ""; }
	void setKey(const char8* key);

private:
	char8* keyText = nullptr;
	const char8* keyPointer = nullptr;
};

class FIntIDAttribute : public FAttributeValue
{
public:
	SW_OBJECT_CLASS(FIntIDAttribute, FAttributeValue)
	SW_CLASS_RECORD

	explicit FIntIDAttribute(int32 id = 0) : id(id) {}
	FIntIDAttribute(const FIntIDAttribute& other) : FAttributeValue(other), id(other.id) {}

	int32 compare(const CmObject* other) const override;
	bool isEqual(const CmObject* other) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new FIntIDAttribute(*this); }

	int32 getId() const { return id; }
	void setId(int32 newId) { id = newId; }

private:
	int32 id;
};

// Keyed attributes in a container made on demand (ownership 1: the container owns them).
template <class Attribute, class Key, class Container>
class FAttributeList
{
public:
	// List flags of the setters.
	enum ListFlags : uint32
	{
		kMarkNotArchived = 1,
		kMarkNotCopied = 2,
		kAlwaysAdd = 4,
		kMarkAlwaysFull = 8
	};

	FAttributeList() = default;
	FAttributeList(const FAttributeList& other);
	FAttributeList& operator=(const FAttributeList& other);
	~FAttributeList();

	Container* getContainer() const { return container; }
	int32 count() const;
	Attribute* at(int32 index) const;

	Attribute* find(Key key) const;
	int32 indexOf(Key key) const;

	bool setInt(Key key, int64 value, uint32 listFlags = 0);
	bool setFloat(Key key, double value, uint32 listFlags = 0);
	bool setString8(Key key, const char8* text, bool borrow = false, uint32 listFlags = 0);
	bool setString16(Key key, const char16* text, bool borrow = false, uint32 listFlags = 0);
	bool setRawObject(Key key, void* pointer, uint32 listFlags = 0);
	// ownership: 0 borrowed, 1 adopted, 2 shared. A null object removes the key.
	bool setObject(Key key, CmObject* object, int32 ownership, uint32 listFlags = 0);
	bool setUnknown(Key key, FUnknown* object, int32 ownership, uint32 listFlags = 0);
	bool remove(Key key);
	void removeAll();

	// Points and rectangles kept as objects (defined with CmPoint): the value of the object
	// stored under the key when it is of that class, else null; the setters store an owned copy.
	Point* getCmPoint(Key key) const;
	Rect* getCmRect(Key key) const;
	bool setCmPoint(Key key, const Point& point, uint32 listFlags = 0);
	bool setCmRect(Key key, const Rect& rect, uint32 listFlags = 0);

	bool write(FArchive& archive) const;
	bool read(FArchive& archive);

	// Releases the container and every attribute in it.
	void releaseContainer();
	// The container, made when missing.
	Container* makeContainer();

private:
	Attribute* makeAttribute(Key key, uint32 listFlags);
	template <class Setter>
	bool setValue(Key key, uint32 listFlags, Setter setter);
	static uint16 ownershipBits(int32 ownership);

	Container* container = nullptr;
};

using FSortedAttributeList = FAttributeList<FStringIDAttribute, const char8*, CmOrderedArray>;
using FUnsortedAttributeList = FAttributeList<FStringIDAttribute, const char8*, CmArray>;

class FStrIDAttributeList : public FSortedAttributeList
{
};

extern template class FAttributeList<FStringIDAttribute, const char8*, CmOrderedArray>;
extern template class FAttributeList<FStringIDAttribute, const char8*, CmArray>;

class IAttributeList : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE72A95FB, 0xCBBC460E, 0xB8DEDE53, 0x82F79F25)

	virtual bool setInt(const char8* name, int64 value) = 0;
	virtual int64 getInt(const char8* name) = 0;
	virtual bool getInt(const char8* name, int64& value) = 0;
	virtual bool setFloat(const char8* name, double value) = 0;
	virtual double getFloat(const char8* name) = 0;
	virtual bool getFloat(const char8* name, double& value) = 0;
	virtual bool setString(const char8* name, const char16* text) = 0;
	virtual const char16* getString(const char8* name) = 0;
	virtual bool hasAttribute(const char8* name) = 0;
	virtual bool removeAttribute(const char8* name) = 0;
	virtual bool isEmpty() = 0;

protected:
	~IAttributeList() = default;
};

class IAttributeList2 : public IAttributeList
{
public:
	SW_INTERFACE_IID(0xDA76D0E4, 0x50CA4F1F, 0xB5CF917F, 0xC146583D)

	virtual int32 copyTo(IAttributeList* target) = 0;
	virtual bool setBinary(const char8* name, const void* data, int32 size) = 0;
	virtual bool getBinary(const char8* name, void*& data, int32& size) = 0;
	virtual const void* getBinaryData(const char8* name, uint32 minimumSize) = 0;
	virtual bool setObject(const char8* name, FUnknown* object) = 0;
	virtual FUnknown* getObject(const char8* name) = 0;

protected:
	~IAttributeList2() = default;
};

class FAttributeListImp : public CmObject, public IAttributeList2
{
public:
	SW_OBJECT_CLASS(FAttributeListImp, CmObject)

	// With null the object makes and owns an empty list of its own.
	explicit FAttributeListImp(FSortedAttributeList* list = nullptr);
	~FAttributeListImp() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	bool setInt(const char8* name, int64 value) override;
	int64 getInt(const char8* name) override;
	bool getInt(const char8* name, int64& value) override;
	bool setFloat(const char8* name, double value) override;
	double getFloat(const char8* name) override;
	bool getFloat(const char8* name, double& value) override;
	bool setString(const char8* name, const char16* text) override;
	const char16* getString(const char8* name) override;
	bool hasAttribute(const char8* name) override;
	bool removeAttribute(const char8* name) override;
	bool isEmpty() override;
	int32 copyTo(IAttributeList* target) override;
	bool setBinary(const char8* name, const void* data, int32 size) override;
	bool getBinary(const char8* name, void*& data, int32& size) override;
	const void* getBinaryData(const char8* name, uint32 minimumSize) override;
	bool setObject(const char8* name, FUnknown* object) override;
	FUnknown* getObject(const char8* name) override;

	FSortedAttributeList* getList() const { return list; }

private:
	CmObject* resolvedObject(const char8* name);

	FSortedAttributeList* list;
	bool ownsList;
};

} // namespace Quillmark
