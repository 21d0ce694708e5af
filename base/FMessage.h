#pragma once
// The framework's notification object: a name and named, typed parameters.

#include "base/FAttributeValue.h"
#include "base/String.h"

namespace Quillmark {

class IMessage : public FUnknown
{
public:
	SW_INTERFACE_IID(0x9B3554AA, 0x04E94449, 0x9034D05B, 0x61F454F0)

	virtual bool nameEquals(const char8* text) = 0;
	virtual const char8* getName() = 0;
	virtual tresult setName(const char8* name) = 0;
	virtual tresult setInt(const char8* key, int64 value) = 0;
	virtual tresult getInt(const char8* key, int64& value) = 0;
	virtual tresult setFloat(const char8* key, double value) = 0;
	virtual tresult getFloat(const char8* key, double& value) = 0;
	virtual tresult setString8(const char8* key, const char8* text) = 0;
	virtual const char8* getString8(const char8* key) = 0;
	virtual tresult setUnknown(const char8* key, FUnknown* object) = 0;
	virtual FUnknown* getUnknown(const char8* key) = 0;
	virtual tresult setString16(const char8* key, const char16* text) = 0;
	virtual const char16* getString16(const char8* key) = 0;

protected:
	~IMessage() = default;
};

class IMessage2 : public IMessage
{
public:
	SW_INTERFACE_IID(0xBA8586DE, 0xFC4A4737, 0x9BAD0542, 0xC8E6B953)

protected:
	~IMessage2() = default;
};

class IObjectMessage
{
public:
	virtual ~IObjectMessage() = default;
	virtual CmObject* getObject(const char8* key) = 0;
	virtual bool setObject(const char8* key, CmObject* object, int32 ownership) = 0;
};

class FMessage : public CmObject, public IMessage2, public IObjectMessage
{
public:
	SW_OBJECT_CLASS(FMessage, CmObject)
	SW_CLASS_RECORD

	FMessage() = default;
	explicit FMessage(const char8* name);
	// Copies the name and the attributes that may be copied; adopted objects are cloned.
	FMessage(const FMessage& other);
	~FMessage() override;
	FMessage& operator=(const FMessage&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	CmObject* clone() const override { return new FMessage(*this); }

	// ownership: 0 borrowed, 1 adopted, 2 shared. A null object removes the key.
	bool setObject(const char8* key, CmObject* object, int32 ownership) override;
	CmObject* getObject(const char8* key) override;

	bool nameEquals(const char8* text) override;
	const char8* getName() override;
	tresult setName(const char8* name) override;
	tresult setInt(const char8* key, int64 value) override;
	tresult getInt(const char8* key, int64& value) override;
	tresult setFloat(const char8* key, double value) override;
	tresult getFloat(const char8* key, double& value) override;
	tresult setString8(const char8* key, const char8* text) override;
	const char8* getString8(const char8* key) override;
	tresult setUnknown(const char8* key, FUnknown* object) override;
	FUnknown* getUnknown(const char8* key) override;
	tresult setString16(const char8* key, const char16* text) override;
	const char16* getString16(const char8* key) override;

	int64 getInt(const char8* key);
	double getFloat(const char8* key);
	bool hasAttribute(const char8* key) const { return attributes.find(key) != nullptr; }
	bool removeAttribute(const char8* key) { return attributes.remove(key); }
	// An untyped pointer the sender keeps alive; never archived.
	void setRawObject(const char8* key, void* pointer) { attributes.setRawObject(key, pointer); }
	void* getRawObject(const char8* key) const;

	FStrIDAttributeList& getAttributes() { return attributes; }

private:
	String name;
	FStrIDAttributeList attributes;
};

// The record a diagnostic dump request answers with.
struct DumpResult
{
	bool success = false;
	String path;
	String secondText;
	String message;
};

void makeNotImplementedResult(DumpResult& result);

} // namespace Quillmark
