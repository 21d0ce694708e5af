#include "base/ConstString.h"

#include "base/FVariant.h"
#include "base/IString.h"
#include "base/String.h"
#include "base/StringConvert.h"

#include <cstring>

namespace Quillmark {

std::atomic<Host::TextEncoding> systemTextEncoding{Host::kTextEncodingMacRoman};

Host::TextEncoding textEncodingOfCodePage(uint32 codePage)
{
	switch(codePage)
	{
	case kCP_System: return systemTextEncoding.load(std::memory_order_relaxed);
	case kCP_MacRoman: return Host::kTextEncodingMacRoman;
	case kCP_ShiftJIS: return Host::kTextEncodingShiftJISX0213;
	case kCP_WindowsLatin1: return Host::kTextEncodingWindowsLatin1;
	case kCP_MacCentralEurRoman: return Host::kTextEncodingMacCentralEurRoman;
	case kCP_UTF8: return Host::kTextEncodingUTF8;
	default: return Host::kTextEncodingASCII;
	}
}

namespace StringConvert {

bool toUtf16(const char8* bytes, size_t length, uint32 codePage, std::u16string& out)
{
	if(!bytes)
	{
		out.clear();
		return true;
	}
	const void* end = std::memchr(bytes, 0, length);
	if(end)
		length = static_cast<const char8*>(end) - bytes;
	Host::TextEncoding encoding = textEncodingOfCodePage(codePage);
	// Plain ASCII reads the same in every 8-bit code page but Shift-JIS (whose 0x5C and 0x7E may be
	// other signs), and names in archives and paths mostly are plain: they skip the converter.
	if(encoding != Host::kTextEncodingShiftJISX0213 && encoding != Host::kTextEncodingUTF16)
	{
		size_t i = 0;
		while(i < length && static_cast<unsigned char>(bytes[i]) < 0x80)
			i++;
		if(i == length)
		{
			out.assign(bytes, bytes + length);
			return true;
		}
	}
	return Host::decodeText(encoding, bytes, length, out);
}

bool toCodePage(const char16* units, size_t length, uint32 codePage, std::string& out)
{
	if(!units)
	{
		out.clear();
		return true;
	}
	for(size_t i = 0; i < length; i++)
		if(!units[i])
		{
			length = i;
			break;
		}
	return Host::encodeText(textEncodingOfCodePage(codePage), units, length, out, true);
}

bool wideCopy(const ConstString& text, std::u16string& out)
{
	if(text.isEmpty())
	{
		out.clear();
		return true;
	}
	if(text.isWideString())
	{
		out.assign(static_cast<const char16*>(text.rawData()), text.length());
		return true;
	}
	return toUtf16(static_cast<const char8*>(text.rawData()), text.length(), kCP_System, out);
}

} // namespace StringConvert

namespace {

const char16 kEmpty16[1] = {0};

int32 limitLength(int32 length)
{
	return length > static_cast<int32>(ConstString::kMaxLength) ? static_cast<int32>(ConstString::kMaxLength) : length;
}

} // namespace

ConstString::ConstString(const char8* text, int32 length) : buffer(const_cast<char8*>(text)), len(0), isWide(0)
{
	if(length < 0)
		length = text ? static_cast<int32>(std::strlen(text)) : 0;
	len = limitLength(length);
}

ConstString::ConstString(const char16* text, int32 length) : buffer(const_cast<char16*>(text)), len(0), isWide(1)
{
	if(length < 0)
		length = static_cast<int32>(strlen16(text));
	len = limitLength(length);
}

ConstString::ConstString(const ConstString& other, int32 offset, int32 length) : buffer(nullptr), len(0), isWide(other.isWide)
{
	int32 otherLength = static_cast<int32>(other.len);
	if(offset < 0)
		offset = 0;
	if(offset > otherLength)
		offset = otherLength;
	if(length < 0 || length > otherLength - offset)
		length = otherLength - offset;
	if(other.buffer)
		buffer = other.isWide ? static_cast<void*>(other.buffer16 + offset) : static_cast<void*>(other.buffer8 + offset);
	len = length;
}

ConstString::ConstString(const FVariant& value) : buffer(nullptr), len(0), isWide(0)
{
	uint16 type = value.type & ~FVariant::kOwner;
	if(type == FVariant::kString8)
	{
		buffer = const_cast<char8*>(value.value.string8);
		len = buffer ? limitLength(static_cast<int32>(std::strlen(buffer8))) : 0;
	}
	else if(type == FVariant::kString16)
	{
		buffer = const_cast<char16*>(value.value.string16);
		len = limitLength(static_cast<int32>(strlen16(buffer16)));
		isWide = 1;
	}
}

const char8* ConstString::text8() const
{
	return isWide || !buffer ? "" : buffer8;
}

const char16* ConstString::text16() const
{
	return !isWide || !buffer ? kEmpty16 : buffer16;
}

char8 ConstString::getChar8(uint32 index) const
{
	return !isWide && buffer && index < len ? buffer8[index] : 0;
}

char16 ConstString::getChar16(uint32 index) const
{
	return isWide && buffer && index < len ? buffer16[index] : 0;
}

Host::PlatformString* ConstString::toCFStringRef(uint32 encoding, bool mutableCFString) const
{
	if(isWide)
	{
		if(encoding != Host::kTextEncodingDefault && encoding != Host::kTextEncodingUTF16)
			return nullptr;
		return Host::PlatformString::create(buffer ? buffer16 : nullptr, buffer ? len : 0, mutableCFString);
	}
	if(encoding == Host::kTextEncodingDefault)
		encoding = Host::kTextEncodingASCII;
	const char8* text = buffer ? buffer8 : "";
	return Host::PlatformString::createFromBytes(text, std::strlen(text), encoding, mutableCFString);
}

int32 ConstString::copyTo8(char8* dst, uint32 index, int32 count) const
{
	if(!dst)
		return 0;
	std::string converted;
	const char8* source = buffer8;
	uint32 sourceLength = len;
	if(isWide && buffer)
	{
		if(!StringConvert::toCodePage(buffer16, len, kCP_System, converted))
			return 0;
		source = converted.c_str();
		sourceLength = static_cast<uint32>(converted.size());
	}
	if(!source || index >= sourceLength)
	{
		dst[0] = 0;
		return 0;
	}
	uint32 n = sourceLength - index;
	if(count >= 0 && static_cast<uint32>(count) < n)
		n = count;
	std::memcpy(dst, source + index, n);
	dst[n] = 0;
	return static_cast<int32>(n);
}

int32 ConstString::copyTo16(char16* dst, uint32 index, int32 count) const
{
	if(!dst)
		return 0;
	std::u16string converted;
	const char16* source = buffer16;
	uint32 sourceLength = len;
	if(!isWide && buffer)
	{
		if(!StringConvert::toUtf16(buffer8, len, kCP_System, converted))
			return 0;
		source = converted.c_str();
		sourceLength = static_cast<uint32>(converted.size());
	}
	if(!source || index >= sourceLength)
	{
		dst[0] = 0;
		return 0;
	}
	uint32 n = sourceLength - index;
	if(count >= 0 && static_cast<uint32>(count) < n)
		n = count;
	std::memcpy(dst, source + index, n * sizeof(char16));
	dst[n] = 0;
	return static_cast<int32>(n);
}

bool ConstString::extract(String& result, uint32 index, int32 count) const
{
	if(index >= len || !buffer)
		return false;
	uint32 n = len - index;
	if(count >= 0 && static_cast<uint32>(count) < n)
		n = count;
	// Stops early at a terminator inside the range.
	if(isWide)
		result.assign(buffer16 + index, static_cast<int32>(n), true);
	else
		result.assign(buffer8 + index, static_cast<int32>(n), true);
	return true;
}

void ConstString::copyToStringResult(IStringResult* result) const
{
	if(!result)
		return;
	if(!isWide)
	{
		result->setText(text8());
		return;
	}
	void* object = nullptr;
	if(result->queryInterface(IString::iid, &object) == ResultOk && object)
	{
		auto* target = static_cast<IString*>(object);
		target->setText16(text16());
		target->release();
		return;
	}
	std::string converted;
	if(buffer)
		StringConvert::toCodePage(buffer16, len, kCP_System, converted);
	result->setText(converted.c_str());
}

void ConstString::copyToString(IString* target) const
{
	if(!target)
		return;
	if(isWide)
		target->setText16(text16());
	else
		target->setText8(text8());
}

void ConstString::toVariant(FVariant& value) const
{
	value.empty();
	if(isWide)
	{
		value.type = FVariant::kString16;
		value.value.string16 = buffer16;
	}
	else
	{
		value.type = FVariant::kString8;
		value.value.string8 = buffer8;
	}
}

int32 ConstString::multiByteToWideString(char16* dst, const char8* src, int32 charCount, uint32 codePage)
{
	if(!src || !*src)
	{
		if(dst && charCount > 0)
			dst[0] = 0;
		return 0;
	}
	std::u16string units;
	if(!Host::decodeText(textEncodingOfCodePage(codePage), src, std::strlen(src), units))
		return 0;
	if(!dst)
		return static_cast<int32>(units.size()) + 1;
	if(charCount <= 0)
		return 0;
	size_t n = units.size();
	if(n > static_cast<size_t>(charCount - 1))
	{
		n = charCount - 1;
		// Never leave half a surrogate pair at the end.
		if(n > 0 && units[n - 1] >= 0xD800 && units[n - 1] < 0xDC00)
			n--;
	}
	std::memcpy(dst, units.data(), n * sizeof(char16));
	dst[n] = 0;
	return static_cast<int32>(n) + 1;
}

int32 ConstString::wideStringToMultiByte(char8* dst, const char16* src, int32 charCount, uint32 codePage)
{
	if(!src)
		return 0;
	Host::TextEncoding encoding = textEncodingOfCodePage(codePage);
	size_t units = strlen16(src);
	if(!dst)
		return static_cast<int32>(Host::maxEncodedSize(encoding, units));
	if(charCount <= 0)
		return 0;
	std::string bytes;
	if(units == 0 || !Host::encodeText(encoding, src, units, bytes, true) || bytes.empty())
	{
		dst[0] = 0;
		return 0;
	}
	size_t limit = static_cast<size_t>(charCount - 1);
	if(bytes.size() > limit)
	{
		// Cut at a character boundary: encode whole characters while they fit.
		std::string part;
		size_t used = 0;
		for(size_t i = 0; i < units;)
		{
			size_t step = (src[i] >= 0xD800 && src[i] < 0xDC00 && i + 1 < units) ? 2 : 1;
			if(!Host::encodeText(encoding, src + i, step, part, true) || used + part.size() > limit)
				break;
			std::memcpy(dst + used, part.data(), part.size());
			used += part.size();
			i += step;
		}
		dst[used] = 0;
		return used ? static_cast<int32>(used) + 1 : 0;
	}
	std::memcpy(dst, bytes.data(), bytes.size());
	dst[bytes.size()] = 0;
	return static_cast<int32>(bytes.size()) + 1;
}

} // namespace Quillmark
