#include "library/JSonStreamWriter.h"

#include "files/FStream.h"
#include "library/JSonWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace Quillmark {

namespace {

// The bytes a JSON string body takes as they are: printable ASCII but the quote and the backslash.
constexpr bool jsonPlainByte(uint8 byte)
{
	return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

void appendJSonEscape(std::string& out, uint8 byte)
{
	switch(byte)
	{
		case '"': out += "\\\""; return;
		case '\\': out += "\\\\"; return;
		case '\b': out += "\\b"; return;
		case '\f': out += "\\f"; return;
		case '\n': out += "\\n"; return;
		case '\r': out += "\\r"; return;
		case '\t': out += "\\t"; return;
		default:
		{
			char escaped[8];
			std::snprintf(escaped, sizeof(escaped), "\\u%04X", unsigned(byte));
			out += escaped;
		}
	}
}

// The length of the well-formed UTF-8 sequence at the bytes (shortest form, no surrogates, at
// most U+10FFFF), or 0 when none starts there.
size_t jsonUtf8SequenceLength(const uint8* bytes, size_t left)
{
	uint8 first = bytes[0];
	size_t length;
	uint8 low = 0x80;
	uint8 high = 0xBF;
	if(first >= 0xC2 && first <= 0xDF)
		length = 2;
	else if(first >= 0xE0 && first <= 0xEF)
	{
		length = 3;
		if(first == 0xE0)
			low = 0xA0;
		else if(first == 0xED)
			high = 0x9F;
	}
	else if(first >= 0xF0 && first <= 0xF4)
	{
		length = 4;
		if(first == 0xF0)
			low = 0x90;
		else if(first == 0xF4)
			high = 0x8F;
	}
	else
		return 0;
	if(left < length || bytes[1] < low || bytes[1] > high)
		return 0;
	for(size_t i = 2; i < length; i++)
		if(bytes[i] < 0x80 || bytes[i] > 0xBF)
			return 0;
	return length;
}

} // namespace

JSonStreamWriter::JSonStreamWriter(FStream* stream) : stream(stream)
{
}

JSonStreamWriter::JSonStreamWriter(EntriesAt at) : stream(nullptr), keepsText(true), levels(at.depth, 1)
{
	// Each level outside the array holds the next one open as its entry; the array has none yet.
	if(!levels.empty())
		levels.back() = 0;
}

JSonStreamWriter::~JSonStreamWriter()
{
	held.clear();
	flush();
}

void JSonStreamWriter::beginEntry()
{
	if(levels.empty())
		return;
	if(levels.back())
		pending += ",\n";
	levels.back() = 1;
	pending.append(levels.size(), '\t');
}

void JSonStreamWriter::appendName(std::string_view name)
{
	pending += '"';
	appendText(pending, name);
	pending += '"';
}

void JSonStreamWriter::beginObject()
{
	beginEntry();
	pending += "{\n";
	levels.push_back(0);
}

void JSonStreamWriter::endObject()
{
	endContainer('}');
}

void JSonStreamWriter::beginArray(std::string_view name)
{
	beginEntry();
	appendName(name);
	pending += " :\n";
	pending.append(levels.size(), '\t');
	pending += "[\n";
	levels.push_back(0);
}

void JSonStreamWriter::endArray()
{
	endContainer(']');
}

void JSonStreamWriter::endContainer(char bracket)
{
	if(levels.empty())
		return;
	if(levels.back())
		pending += '\n';
	levels.pop_back();
	pending.append(levels.size(), '\t');
	pending += bracket;
	flushIfLarge();
}

void JSonStreamWriter::addString(std::string_view name, std::string_view text)
{
	beginEntry();
	appendName(name);
	pending += " : \"";
	appendText(pending, text);
	pending += '"';
}

void JSonStreamWriter::addNumber(std::string_view name, bool isFloat, float value)
{
	beginEntry();
	appendName(name);
	pending += " : ";
	appendNumber(pending, isFloat, value);
}

void JSonStreamWriter::addBool(std::string_view name, bool value)
{
	beginEntry();
	appendName(name);
	pending += value ? " : true" : " : false";
}

JSonStreamWriter::Mark JSonStreamWriter::mark()
{
	Mark result;
	result.at = flushed + pending.size();
	result.depth = levels.size();
	result.hadEntry = !levels.empty() && levels.back() != 0;
	held.push_back(result.at);
	return result;
}

void JSonStreamWriter::keep(const Mark& mark)
{
	if(!held.empty() && held.back() == mark.at)
		held.pop_back();
	flushIfLarge();
}

void JSonStreamWriter::keepAll()
{
	held.clear();
	flushIfLarge();
}

void JSonStreamWriter::takeBack(const Mark& mark)
{
	if(!held.empty() && held.back() == mark.at)
		held.pop_back();
	// Flushing stops at the oldest open mark, so an open mark's bytes are all still here. One
	// whose bytes went out (all were kept since) or that lies past the text (an older one was
	// taken back) takes nothing back.
	if(mark.at < flushed || mark.at > flushed + pending.size())
		return;
	pending.resize(size_t(mark.at - flushed));
	// Containers open at the mark and closed since are open again, as if their ends had never
	// been written: at the mark each level but the innermost held the next one as its entry.
	levels.resize(mark.depth);
	if(!levels.empty())
	{
		std::fill(levels.begin(), levels.end() - 1, uint8(1));
		levels.back() = mark.hadEntry ? 1 : 0;
	}
}

void JSonStreamWriter::addEntries(std::string_view entries)
{
	if(entries.empty() || levels.empty())
		return;
	if(levels.back())
		pending += ",\n";
	levels.back() = 1;
	pending.append(entries);
	flushIfLarge();
}

void JSonStreamWriter::flushIfLarge()
{
	if(pending.size() >= kFlushSize)
		flush();
}

void JSonStreamWriter::flush()
{
	if(keepsText)
		return;
	size_t count = pending.size();
	if(!held.empty())
		count = held.front() > flushed ? size_t(held.front() - flushed) : 0;
	if(count == 0)
		return;
	if(stream)
		stream->writeRaw(pending.data(), int64(count));
	pending.erase(0, count);
	flushed += count;
}

void JSonStreamWriter::appendText(std::string& out, std::string_view text)
{
	// A text ends at its first zero byte, as the framework's 8-bit strings do. What goes out is
	// a JSON string body in UTF-8, so that any JSON reader takes the list.
	if(const void* zero = std::memchr(text.data(), 0, text.size()))
		text = text.substr(0, size_t(static_cast<const char*>(zero) - text.data()));
	const auto* bytes = reinterpret_cast<const uint8*>(text.data());
	const size_t size = text.size();
	size_t at = 0;
	while(at < size)
	{
		size_t plain = at;
		while(plain < size && jsonPlainByte(bytes[plain]))
			plain++;
		if(plain > at)
		{
			out.append(text.data() + at, plain - at);
			at = plain;
			continue;
		}
		uint8 byte = bytes[at];
		if(byte < 0x80)
		{
			appendJSonEscape(out, byte);
			at++;
			continue;
		}
		size_t length = jsonUtf8SequenceLength(bytes + at, size - at);
		if(length == 0)
		{
			// A byte of no UTF-8 sequence (a file name in another encoding) is kept as the lone
			// low surrogate that stands for it where file names are read as text with their odd
			// bytes escaped: readers give it back as the byte, so the list names the file that
			// is there. Valid UTF-8 never encodes a surrogate, so no text of its own reads alike.
			static constexpr char kHexDigits[] = "0123456789abcdef";
			out += "\\udc";
			out += kHexDigits[byte >> 4];
			out += kHexDigits[byte & 0x0F];
			at++;
			continue;
		}
		out.append(text.data() + at, length);
		at += length;
	}
}

void JSonStreamWriter::appendNumber(std::string& out, bool isFloat, float value)
{
	char text[64];
	if(isFloat)
	{
		// "%f" of a large float is long but bounded: 39 digits before the point at most.
		int length = std::snprintf(text, sizeof(text), "%f", double(value));
		out.append(text, length > 0 ? size_t(length) : 0);
		return;
	}
	auto result = std::to_chars(text, text + sizeof(text), JSonWriter::integerPart(value));
	out.append(text, size_t(result.ptr - text));
}

} // namespace Quillmark
