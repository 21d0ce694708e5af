#include "base/FUnknown.h"

#include "base/HexDigit.h"
#include "platform/host/HostUuid.h"

#include <cstdio>
#include <cstring>

namespace Quillmark {

bool FUID::generate()
{
	uint8 fresh[16];
	if(!Host::createUuid(fresh))
		return false;
	std::memcpy(data, fresh, sizeof(data));
	return true;
}

void FUID::toString(char8* buffer) const
{
	if(!buffer)
		return;
	static const char8 digits[] = "0123456789ABCDEF";
	for(int i = 0; i < 16; i++)
	{
		buffer[i * 2] = digits[data[i] >> 4];
		buffer[i * 2 + 1] = digits[data[i] & 0x0F];
	}
	buffer[32] = 0;
}

namespace {

// One byte from a pair of characters, read the way the C library's "%2x" reads it: a pair
// that does not start with a hexadecimal number gives 0.
uint8 scanPair(const char8* pair)
{
	// Two digits, by far the most common pair, read alike without the C library.
	int32 high = hexDigitValue(pair[0]);
	int32 low = hexDigitValue(pair[1]);
	if(high >= 0 && low >= 0)
		return static_cast<uint8>(high * 16 + low);
	char8 text[3] = {pair[0], pair[1], 0};
	unsigned int value = 0;
	if(std::sscanf(text, "%2x", &value) != 1)
		value = 0;
	return static_cast<uint8>(value);
}

} // namespace

bool FUID::fromString(const char8* text)
{
	if(!text || std::strlen(text) != 32)
		return false;
	uint8 result[16];
	for(int i = 0; i < 16; i++)
		result[i] = scanPair(text + i * 2);
	std::memcpy(data, result, sizeof(data));
	return true;
}

void FUID::toRegistryString(char8* buffer) const
{
	if(!buffer)
		return;
	std::snprintf(buffer, 40, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data[0],
	              data[1], data[2], data[3], data[4], data[5], data[6], data[7], data[8], data[9], data[10], data[11],
	              data[12], data[13], data[14], data[15]);
}

bool FUID::fromRegistryString(const char8* text)
{
	if(!text || std::strlen(text) != 38)
		return false;
	// Character positions of the 16 digit pairs; the braces and dashes are not looked at.
	static const int positions[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
	uint8 result[16];
	for(int i = 0; i < 16; i++)
		result[i] = scanPair(text + positions[i]);
	std::memcpy(data, result, sizeof(data));
	return true;
}

void FUID::print(int32 style, char8* buffer, int32 size) const
{
	const char8* format;
	switch(style)
	{
		case 0: format = "INLINE_UID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"; break;
		case 1: format = "DECLARE_UID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"; break;
		case 2: format = "FUID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"; break;
		default: format = "DECLARE_CLASS_IID (Interface, 0x%08X, 0x%08X, 0x%08X, 0x%08X)"; break;
	}
	if(buffer && size > 0)
	{
		std::snprintf(buffer, static_cast<size_t>(size), format, getLong1(), getLong2(), getLong3(), getLong4());
		return;
	}
	char8 text[128];
	std::snprintf(text, sizeof(text), format, getLong1(), getLong2(), getLong3(), getLong4());
	std::printf("%s\n", text);
}

} // namespace Quillmark
