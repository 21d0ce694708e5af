/*
 * Keeps a key as raw bytes and converts it to and from hexadecimal text. The setters empty the
 * buffer before they append, so null or empty input leaves an empty key. Generating goes through
 * the text form: digits of new identifiers are handed to setHex().
 */
#include "components/FEncryptionKey.h"

#include "base/FUnknown.h"

#include <cstring>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(FEncryptionKey, CmObject)

namespace {

int32 hexDigit(char16 c)
{
	if(c >= u'0' && c <= u'9')
		return c - u'0';
	if(c >= u'a' && c <= u'f')
		return c - u'a' + 10;
	if(c >= u'A' && c <= u'F')
		return c - u'A' + 10;
	// Any other character counts as 0, so "g1" reads as the byte 0x01 and no error is raised.
	return 0;
}

} // namespace

FEncryptionKey::FEncryptionKey(const void* bytes, int32 length)
{
	setBytes(bytes, length);
}

FEncryptionKey::FEncryptionKey(const FEncryptionKey& other) : CmObject(other)
{
	setFromBuffer(other.keyBytes);
}

void FEncryptionKey::setBytes(const void* bytes, int32 length)
{
	keyBytes.setFillSize(0);
	if(!bytes)
		return;
	// With a negative length the input must end in a zero byte, which is not stored.
	size_t count = length < 0 ? std::strlen(static_cast<const char8*>(bytes)) : size_t(length);
	if(count)
		keyBytes.put(bytes, static_cast<uint32>(count));
}

void FEncryptionKey::setFromBuffer(const Buffer& buffer)
{
	keyBytes.setFillSize(0);
	if(buffer.getFill())
		keyBytes.put(buffer.data(), buffer.getFill());
}

void FEncryptionKey::toHex(String& text) const
{
	static const char8 digits[] = "0123456789abcdef";
	std::string hex;
	const uint8* bytes = keyBytes.bytes();
	for(uint32 i = 0; i < keyBytes.getFill(); i++)
	{
		// The high half comes first: 0x3A becomes "3a".
		hex.push_back(digits[bytes[i] >> 4]);
		hex.push_back(digits[bytes[i] & 0x0F]);
	}
	text.assign(hex.c_str());
}

void FEncryptionKey::setHex(const char16* text, int32 count)
{
	keyBytes.setFillSize(0);
	if(!text)
		return;
	int32 length = 0;
	while(text[length])
		length++;
	if(count < 0 || count > length)
		count = count < 0 ? length : count;
	std::vector<uint8> bytes;
	bytes.reserve(static_cast<size_t>(count) / 2 + 1);
	for(int32 i = 0; i < count; i += 2)
	{
		// "a1f" gives 0xA1, then 0x0F.
		int32 high = hexDigit(text[i]);
		// A lone last digit stands for the byte of its own value.
		bytes.push_back((i + 1 < count && i + 1 < length) ? uint8(high * 16 + hexDigit(text[i + 1])) : uint8(high));
	}
	if(!bytes.empty())
		keyBytes.put(bytes.data(), uint32(bytes.size()));
}

void FEncryptionKey::generate(int32 count)
{
	if(count <= 0)
		count = 32;
	// An identifier supplies 32 digits, so the division rounds up: 40 digits take two identifiers,
	// and setHex() reads the first 40 of 64 into 20 bytes.
	int32 identifiers = count / 32 + (count % 32 ? 1 : 0);
	std::u16string digits;
	for(int32 i = 0; i < identifiers; i++)
	{
		FUID id;
		id.generate();
		char8 text[33];
		id.toString(text);
		for(int32 j = 0; j < 32; j++)
			digits.push_back(char16(text[j]));
	}
	setHex(digits.c_str(), count);
}

bool FEncryptionKey::isEqual(const CmObject* other) const
{
	if(other == this)
		return true;
	if(!other || !other->isTypeOf("FEncryptionKey", true))
		return false;
	// Two empty keys are equal without a call to memcmp, which needs valid pointers even for no
	// bytes.
	const CmBuffer& theirs = static_cast<const FEncryptionKey*>(other)->keyBytes;
	return theirs.getFill() == keyBytes.getFill() &&
	       (keyBytes.getFill() == 0 || std::memcmp(theirs.data(), keyBytes.data(), keyBytes.getFill()) == 0);
}

} // namespace Quillmark
