#pragma once
// Holds the bytes of a key and converts them to and from hexadecimal text. It encrypts nothing.

#include "base/CmBuffer.h"
#include "base/CmObject.h"
#include "base/String.h"

namespace Quillmark {

class FEncryptionKey : public CmObject
{
public:
	SW_OBJECT_CLASS(FEncryptionKey, CmObject)
	SW_CLASS_RECORD

	FEncryptionKey() = default;
	// A negative length takes the bytes as a zero-terminated text.
	FEncryptionKey(const void* bytes, int32 length);
	FEncryptionKey(const FEncryptionKey& other);
	FEncryptionKey& operator=(const FEncryptionKey&) = delete;

	void setBytes(const void* bytes, int32 length);
	void setFromBuffer(const Buffer& buffer);
	const CmBuffer& getBytes() const { return keyBytes; }
	int32 getLength() const { return static_cast<int32>(keyBytes.getFill()); }

	// Two lower-case digits per byte.
	void toHex(String& text) const;
	// Bytes from pairs of hexadecimal digits of the first count characters (all with a negative
	// count); an odd count reads its last digit alone.
	void setHex(const char16* text, int32 count = -1);
	// A new random key of count hexadecimal digits (32 when count is not above 0).
	void generate(int32 count = 32);

	// Only keys compare by content.
	bool isEqual(const CmObject* other) const override;
	CmObject* clone() const override { return new FEncryptionKey(*this); }

private:
	CmBuffer keyBytes;
};

} // namespace Quillmark
