#pragma once
// The 16-byte unique id as an archivable object, and the object that stands in for any other
// object by holding it and answering its interfaces.

#include "base/CmObject.h"

namespace Quillmark {

class String;

class CmUID : public CmObject, public FUID
{
public:
	SW_OBJECT_CLASS(CmUID, CmObject)
	SW_CLASS_RECORD

	// Characters of the packed text form.
	static constexpr int32 kPackedLength = 26;

	CmUID() = default;
	CmUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) : FUID(l1, l2, l3, l4) {}
	CmUID(const FUID& uid) : FUID(uid) {}
	CmUID(const CmUID& other) : CmObject(other), FUID(other) {}
	CmUID& operator=(const FUID& uid)
	{
		FUID::operator=(uid);
		return *this;
	}

	bool isEqual(const CmObject* other) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new CmUID(*this); }

	// 32 upper-case hex digits.
	String& toString(String& out) const;
	void toString(char8* buffer) const { FUID::toString(buffer); }
	// Reads pairs of hex digits as far as the text goes; other characters count 0.
	bool fromString(const char8* text);
	// 26 characters of the digits 0-9 and A-V, five bits each.
	String& toPackedString(String& out) const;
	void toPackedString(char8 buffer[kPackedLength + 1]) const;
	bool fromPackedString(const char8* text);
};

class FModule;
class IAttributes;

// Objects that store their state in an attribute tree and can be made again from their class id.
class IPersistent : public FUnknown
{
public:
	SW_INTERFACE_IID(0xFC13DD0C, 0x394E40A1, 0xA38910B5, 0xA0EE8E10)

	// Writes the 16-byte class id into classId.
	virtual tresult classId(uint8* classId) = 0;
	virtual tresult storeAttributes(IAttributes* attributes) = 0;
	virtual tresult restoreAttributes(IAttributes* attributes) = 0;

protected:
	~IPersistent() = default;
};

class CmDelegatingUnknown : public CmObject
{
public:
	SW_OBJECT_CLASS(CmDelegatingUnknown, CmObject)
	SW_CLASS_RECORD

	// Holds object with a reference of its own; the delegate is told when the wrapper ends.
	explicit CmDelegatingUnknown(FUnknown* object = nullptr, FModule* delegate = nullptr);
	~CmDelegatingUnknown() override;

	// Every query goes to the wrapped object.
	tresult queryInterface(const FUID& iid, void** obj) override;

	bool isEqual(const CmObject* other) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return nullptr; }

	FUnknown* getObject() const { return object; }
	FModule* getDelegate() const { return delegate; }

private:
	FUnknown* object;
	FModule* delegate;
};

} // namespace Quillmark
