// Feeds outside bytes to the text readers: the binary text form, the code page conversions,
// number scanning, natural comparison, tokens and wildcard patterns. The first byte picks the
// reader; the rest is the input.
#include "base/CmRegularExpression.h"
#include "base/CmString.h"
#include "base/CmTokens.h"
#include "files/FMemoryStream.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace Quillmark;

namespace {

// Sends the input down one of four paths chosen by the first byte modulo 4. Stored texts and
// patterns work on the raw bytes, zeros included, while conversion and scanning get a copy cut at
// the first zero. Flags and small arguments are derived from the input's length, so they vary
// without using up further bytes.
const uint32 kCodePages[] = {kCP_System, kCP_MacRoman, kCP_ShiftJIS, kCP_WindowsLatin1, kCP_MacCentralEurRoman,
                             kCP_ASCII, kCP_UTF8};

void readStoredTexts(const uint8_t* data, size_t size)
{
	FMemoryStream stream;
	stream.writeRaw(data, static_cast<int64>(size));
	stream.rewind();
	String text;
	for(int i = 0; i < 64 && stream.tell() < stream.getSize(); i++)
	{
		int64 before = stream.tell();
		readStringFromStream(text, &stream);
		text.text8();
		// Stops when a read made no progress, which would otherwise repeat at the same place.
		if(stream.tell() <= before)
			break;
	}
}

void convert(const std::string& bytes)
{
	for(uint32 codePage : kCodePages)
	{
		String text(bytes.c_str(), codePage, -1, true);
		text.toMultiByte(codePage);
		text.toWideString(codePage);
		text.normalize(static_cast<int32>(bytes.size() % 4));
		char16 units[32];
		// The limit counts array elements, not bytes, and matches both arrays, so longer inputs
		// exercise the cut at the end.
		ConstString::multiByteToWideString(units, bytes.c_str(), 32, codePage);
		char8 narrow[32];
		ConstString::wideStringToMultiByte(narrow, units, 32, codePage);
	}
	String utf8;
	utf8.fromUTF8(bytes.c_str());
}

std::u16string asUnits(const uint8_t* data, size_t size)
{
	std::u16string units;
	// Joins byte pairs low byte first on any host: 0x41 0x00 becomes u'A'. An odd last byte is
	// ignored, and zero units are dropped because they would end the text early for callers using
	// c_str.
	for(size_t i = 0; i + 1 < size; i += 2)
	{
		char16 unit = static_cast<char16>(data[i] | (data[i + 1] << 8));
		if(unit)
			units += unit;
	}
	return units;
}

void scanAndCompare(const std::string& bytes)
{
	ConstString text(bytes.c_str());
	int64 value = 0;
	double number = 0;
	uint8 hex = 0;
	text.scanInt64(value, 0, true);
	text.scanFloat(number, 0, true);
	text.scanHex(hex, 0, true);
	text.getTrailingNumber(0);
	String copy(text);
	copy.incrementTrailingNumber(static_cast<uint32>(bytes.size() % 34), u' ', 0, false);
	size_t half = bytes.size() / 2;
	std::string a = bytes.substr(0, half), b = bytes.substr(half);
	ConstString::naturalCompare8(a.c_str(), b.c_str(), (bytes.size() & 1) != 0);
	String formatted;
	// The input is passed only as arguments, so percent signs in it are not taken as format
	// directives.
	formatted.printf("%s|%s", a.c_str(), b.c_str());
	copy.replace(a.c_str(), b.c_str(), true);
	copy.trim(kNotAlphaNum);
}

void patterns(const uint8_t* data, size_t size)
{
	std::u16string units = asUnits(data, size);
	// The first half serves as wildcard pattern and later as delimiter set, the second as the text
	// for both.
	size_t half = units.size() / 2;
	std::u16string pattern = units.substr(0, half), text = units.substr(half);
	CmRegularExpression expression(pattern.c_str(), (size & 1) != 0);
	expression.matches(text.c_str());
	CmTokens tokens(text.c_str());
	for(int i = 0; i < 256 && tokens.getLastDelimiter() != 0; i++)
		tokens.nextToken(pattern.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	uint8_t selector = data[0];
	data++;
	size--;
	std::string bytes(reinterpret_cast<const char*>(data), size);
	// Makes size() agree with what c_str readers see: "ab", a zero and "cd" shrink to length 2.
	bytes.resize(std::strlen(bytes.c_str()));
	switch(selector % 4)
	{
	case 0: readStoredTexts(data, size); break;
	case 1: convert(bytes); break;
	case 2: scanAndCompare(bytes); break;
	default: patterns(data, size); break;
	}
	return 0;
}
