#pragma once
// Texts as archivable, reference-counted objects, and the binary text form of the archives.

#include "base/CmObject.h"
#include "base/FString.h"
#include "base/IString.h"

namespace Quillmark {

class CmArray;
class FArchive;
class FStream;

class CmString : public CmObject, public FString, public IStringResult, public IString
{
public:
	SW_OBJECT_CLASS(CmString, CmObject)
	SW_CLASS_RECORD

	CmString() = default;
	CmString(const char8* text, int32 n = -1, bool isTerminated = true) : FString(text, n, isTerminated) {}
	CmString(const char16* text, int32 n = -1, bool isTerminated = true) : FString(text, n, isTerminated) {}
	CmString(const ConstString& text, int32 n = -1) : FString(text, n) {}
	explicit CmString(const FVariant& value) : FString(value) {}
	CmString(const CmString& other) : CmObject(other), FString(static_cast<const ConstString&>(other)) {}
	~CmString() override = default;

	using FString::operator=;
	CmString& operator=(const CmString& other)
	{
		assign(other);
		return *this;
	}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	uint32 hash(uint32 tableSize) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// The text attribute "s", in the string's width.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new CmString(*this); }

	// IStringResult and IString
	void setText(const char8* text) override { assign(text); }
	void setText8(const char8* text) override { assign(text); }
	void setText16(const char16* text) override { assign(text); }
	const char8* getText8() override { return text8(); }
	const char16* getText16() override { return text16(); }
	void take(void* buffer, bool wide) override { String::take(buffer, wide); }
	bool isWideString() const override { return ConstString::isWideString(); }
	using String::take;
};

// A text with an id beside it.
class CmStringWithId : public CmString
{
public:
	SW_OBJECT_CLASS(CmStringWithId, CmString)

	explicit CmStringWithId(int32 id = 0) : id(id) {}
	CmStringWithId(const ConstString& text, int32 id) : CmString(text), id(id) {}
	CmStringWithId(const CmStringWithId& other) : CmString(other), id(other.id) {}

	CmObject* clone() const override { return new CmStringWithId(*this); }

	int32 getId() const { return id; }
	void setId(int32 newId) { id = newId; }

private:
	int32 id;
};

// Looks at a terminated text that belongs to someone else, so that it can serve as a look-up
// key without being copied. The user sets the text with `borrow` and clears it with `release`
// of the text (or lets the destructor do so); the borrowed text is never freed.
class CmTmpString : public CmString
{
public:
	SW_OBJECT_CLASS(CmTmpString, CmString)

	CmTmpString() = default;
	CmTmpString(const char8* text) { borrow(text); }
	CmTmpString(const char16* text) { borrow(text); }
	~CmTmpString() override;

	// Looks at the text (a null text gives an empty string) until the next borrow or forget.
	void borrow(const char8* text);
	void borrow(const char16* text);
	void forget();

	// The clone owns a copy of the text.
	CmObject* clone() const override;

private:
	CmTmpString(const CmTmpString&) = delete;

	// Set only in a clone, whose copy is its own.
	bool ownsText = false;
};

// The binary text form.
bool writeString8ToStream(FStream* stream, const char8* text, int32 n = -1);
bool writeWideStringToStream(FStream* stream, const char16* text, int32 n = -1);
bool readStringFromStream(String& text, FStream* stream);
// The same with a bound of the reader's choice on the stored count: counts above it are refused
// and skipped.
bool readStringFromStream(String& text, FStream* stream, int32 maxCount);
bool writeStringToStream(const String& text, FStream* stream);
bool readStringFromArchive(String& text, FArchive* archive);
bool writeStringToArchive(const String& text, FArchive* archive);

// Cuts a text at a separator into CmString elements the array owns; returns its element count.
int32 splitStringToArray(const char16* text, CmArray* array, char16 separator, bool trim, bool skipEmptyLast);
int32 splitString8ToArray(const char8* text, CmArray* array, char8 separator, bool trim, bool skipEmptyLast);

} // namespace Quillmark
