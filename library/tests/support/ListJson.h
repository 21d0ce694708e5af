#pragma once
// A strict reader of standard JSON (objects, arrays, strings, numbers, literals), for checking
// that a list the program writes is a document any JSON reader takes and for reading its texts
// back as bytes. The document must be well-formed UTF-8 with no raw control characters in its
// strings. A string's escapes are read as a reader of file names reads them: a surrogate pair is
// its character, a lone low surrogate U+DC80 to U+DCFF is the byte of its low eight bits (the
// escaped form of a byte that is no UTF-8), and any other lone surrogate is refused.

#include "base/String.h"
#include "base/ToUtf8String.h"

#include <cstring>
#include <string>
#include <vector>

namespace Quillmark::ListJson {

struct Value
{
	enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
	// A string's bytes, a number's text.
	std::string text;
	// An array's items; an object's member values, named by `names`.
	std::vector<Value> items;
	std::vector<std::string> names;

	const Value* operator[](const std::string& name) const
	{
		for(size_t i = 0; i < names.size(); i++)
			if(names[i] == name)
				return &items[i];
		return nullptr;
	}
};

class Reader
{
public:
	explicit Reader(const std::string& text) : text(text) {}

	// False for anything that is not exactly one JSON value in UTF-8 with white space around it.
	bool read(Value& value)
	{
		String check(text.c_str(), kCP_UTF8, int32(text.size()), true);
		if(text.find('\0') != std::string::npos || (!text.empty() && toUtf8String(check) != text))
			return false;
		return readValue(value, 0) && (skipSpace(), at == text.size());
	}

private:
	void skipSpace()
	{
		while(at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
			at++;
	}

	bool take(char c)
	{
		skipSpace();
		if(at < text.size() && text[at] == c)
		{
			at++;
			return true;
		}
		return false;
	}

	bool literal(const char* word)
	{
		size_t length = std::strlen(word);
		if(text.compare(at, length, word) != 0)
			return false;
		at += length;
		return true;
	}

	static void appendUtf8(std::string& out, uint32 code)
	{
		if(code < 0x80)
			out += char(code);
		else if(code < 0x800)
			out += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
		else if(code < 0x10000)
			out += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
		else
			out += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)), char(0x80 | (code >> 6 & 0x3F)),
			        char(0x80 | (code & 0x3F))};
	}

	// The four hexadecimal digits of a "\u" escape, whose "\u" is read already.
	bool readUnit(uint32& unit)
	{
		if(at + 4 > text.size())
			return false;
		unit = 0;
		for(size_t i = 0; i < 4; i++)
		{
			const char c = text[at + i];
			const char* digit = std::strchr("0123456789abcdef", c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
			if(!digit || c == 0)
				return false;
			unit = unit * 16 + uint32(digit - "0123456789abcdef");
		}
		at += 4;
		return true;
	}

	bool readEscapedCharacter(std::string& out)
	{
		uint32 unit = 0;
		if(!readUnit(unit))
			return false;
		if(unit >= 0xD800 && unit < 0xDC00)
		{
			uint32 low = 0;
			if(text.compare(at, 2, "\\u") != 0 || (at += 2, !readUnit(low)) || low < 0xDC00 || low >= 0xE000)
				return false;
			appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
		}
		else if(unit >= 0xDC80 && unit < 0xDD00)
			out += char(unit & 0xFF);
		else if(unit >= 0xDC00 && unit < 0xE000)
			return false;
		else
			appendUtf8(out, unit);
		return true;
	}

	bool readString(std::string& out)
	{
		if(!take('"'))
			return false;
		std::string raw;
		while(at < text.size() && text[at] != '"')
		{
			auto byte = uint8(text[at]);
			if(byte < 0x20)
				return false;
			if(byte != '\\')
			{
				raw += char(byte);
				at++;
				continue;
			}
			if(++at >= text.size())
				return false;
			char escape = text[at++];
			const char* simple = std::strchr("\"\\/bfnrt", escape);
			if(simple && escape != 0)
				raw += "\"\\/\b\f\n\r\t"[simple - "\"\\/bfnrt"];
			else if(escape != 'u' || !readEscapedCharacter(raw))
				return false;
		}
		if(at >= text.size())
			return false;
		at++;
		out = raw;
		return true;
	}

	bool readValue(Value& value, int depth)
	{
		skipSpace();
		if(at >= text.size() || depth > 64)
			return false;
		char c = text[at];
		if(c == '{')
		{
			at++;
			value.kind = Value::kObject;
			if(take('}'))
				return true;
			do
			{
				std::string name;
				Value member;
				if(!readString(name) || !take(':') || !readValue(member, depth + 1))
					return false;
				value.names.push_back(name);
				value.items.push_back(member);
			} while(take(','));
			return take('}');
		}
		if(c == '[')
		{
			at++;
			value.kind = Value::kArray;
			if(take(']'))
				return true;
			do
			{
				Value item;
				if(!readValue(item, depth + 1))
					return false;
				value.items.push_back(item);
			} while(take(','));
			return take(']');
		}
		if(c == '"')
		{
			value.kind = Value::kString;
			return readString(value.text);
		}
		if(literal("true") || literal("false"))
		{
			value.kind = Value::kBool;
			return true;
		}
		if(literal("null"))
			return true;
		size_t start = at;
		while(at < text.size() && std::strchr("+-.0123456789eE", text[at]) && text[at] != 0)
			at++;
		value.kind = Value::kNumber;
		value.text = text.substr(start, at - start);
		return at > start;
	}

	const std::string& text;
	size_t at = 0;
};

// Every archive record of a content list ("vendors" → "libraries" → "archives"), in list order.
inline std::vector<const Value*> listedArchives(const Value& document)
{
	std::vector<const Value*> archives;
	if(const Value* vendors = document["vendors"])
		for(const Value& vendor : vendors->items)
			if(const Value* libraries = vendor["libraries"])
				for(const Value& library : libraries->items)
					if(const Value* records = library["archives"])
						for(const Value& archive : records->items)
							archives.push_back(&archive);
	return archives;
}

} // namespace Quillmark::ListJson
