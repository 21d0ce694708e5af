#include "library/JSonWriter.h"

#include "files/FStream.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Quillmark {

namespace {

// Pending bytes reach the stream once they pass this size, and at the end of a write.
constexpr size_t kJSonFlushSize = 64 * 1024;

// The escape of a quote, a backslash or a control character inside a JSON string.
std::string jsonEscapeOf(uint8 byte)
{
	switch(byte)
	{
		case '"': return "\\\"";
		case '\\': return "\\\\";
		case '\b': return "\\b";
		case '\f': return "\\f";
		case '\n': return "\\n";
		case '\r': return "\\r";
		case '\t': return "\\t";
		default:
		{
			char escaped[8];
			std::snprintf(escaped, sizeof(escaped), "\\u%04X", unsigned(byte));
			return escaped;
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

JSonWriter::JSonWriter(FStream* stream) : stream(stream)
{
}

JSonWriter::~JSonWriter()
{
	flush();
}

bool JSonWriter::write()
{
	if(!stream || root.members.empty())
		return false;
	emitObject(&root, 0, true);
	flush();
	return true;
}

bool JSonWriter::writeObject(JSonObject* object, int32 indent, bool isLast)
{
	bool written = emitObject(object, indent, isLast);
	flush();
	return written;
}

bool JSonWriter::writeArray(JSonArray* array, int32 indent, bool isLast)
{
	bool written = emitArray(array, indent, isLast);
	flush();
	return written;
}

void JSonWriter::writeValue(JSonType* value, int32 indent, bool isLast)
{
	emitValue(value, indent, isLast);
	flush();
}

void JSonWriter::writeIndent(int32 indent)
{
	emitIndent(indent);
	flush();
}

bool JSonWriter::emitObject(JSonObject* object, int32 indent, bool isLast)
{
	if(!object)
		return false;
	if(!object->getName().empty())
	{
		emitIndent(indent);
		putName(object->getName());
		put(" :\n");
	}
	emitIndent(indent);
	put("{\n");
	writeEntries(object->members, indent);
	emitIndent(indent);
	put("}");
	if(!isLast)
		put(",");
	if(object != &root)
		put("\n");
	return true;
}

bool JSonWriter::emitArray(JSonArray* array, int32 indent, bool isLast)
{
	if(!array)
		return false;
	emitIndent(indent);
	putName(array->getName());
	put(" :\n");
	emitIndent(indent);
	put("[\n");
	writeEntries(array->elements, indent);
	emitIndent(indent);
	put(isLast ? "]\n" : "],\n");
	return true;
}

void JSonWriter::writeEntries(const JSonEntries& entries, int32 indent)
{
	const std::vector<JSonType*>& values = entries.entries();
	size_t count = values.size();
	for(size_t i = 0; i < count; i++)
	{
		JSonType* value = values[i];
		if(!value)
			continue;
		value->addRef();
		emitValue(value, indent + 1, i + 1 == count);
		value->release();
	}
}

void JSonWriter::emitValue(JSonType* value, int32 indent, bool isLast)
{
	if(!value)
		return;
	switch(value->getKind())
	{
		case JSonType::kObject:
			emitObject(static_cast<JSonObject*>(value), indent, isLast);
			return;
		case JSonType::kArray:
			emitArray(static_cast<JSonArray*>(value), indent, isLast);
			return;
		case JSonType::kString:
			emitIndent(indent);
			putName(value->getName());
			put(" : \"");
			putText(static_cast<JSonString*>(value)->value);
			put("\"");
			break;
		case JSonType::kNumber:
		{
			const JSonNum* number = static_cast<JSonNum*>(value);
			char text[64];
			if(number->isFloat)
			{
				double real = number->value;
				// "%f" of a large float is long but bounded: 39 digits before the point at most.
				std::snprintf(text, sizeof(text), "%f", real);
			}
			else
				std::snprintf(text, sizeof(text), "%d", integerPart(number->value));
			emitIndent(indent);
			putName(value->getName());
			put(" : ");
			put(text);
			break;
		}
		case JSonType::kBool:
			emitIndent(indent);
			putName(value->getName());
			put(static_cast<JSonBool*>(value)->value ? " : true" : " : false");
			break;
		case JSonType::kNull:
			emitIndent(indent);
			putName(value->getName());
			put(" : null");
			break;
		default:
			return;
	}
	put(isLast ? "\n" : ",\n");
}

void JSonWriter::emitIndent(int32 indent)
{
	if(indent > 0)
		pending.append(size_t(indent), '\t');
}

int32 JSonWriter::integerPart(float value)
{
	// A version text such as "1e99" or "nan" must not make the conversion undefined.
	if(std::isnan(value))
		return 0;
	if(value >= 2147483647.0f)
		return std::numeric_limits<int32>::max();
	if(value <= -2147483648.0f)
		return std::numeric_limits<int32>::min();
	return static_cast<int32>(value);
}

void JSonWriter::put(const char* text)
{
	pending.append(text);
	if(pending.size() >= kJSonFlushSize)
		flush();
}

void JSonWriter::putText(const std::string& text)
{
	// A text ends at its first zero byte, as the framework's 8-bit strings do. What goes out is
	// a JSON string body in UTF-8: quotes, backslashes and control characters are escaped, and a
	// byte that begins no valid UTF-8 sequence stands as U+FFFD, so that any JSON reader takes
	// the list.
	const auto* bytes = reinterpret_cast<const uint8*>(text.c_str());
	const size_t size = std::strlen(text.c_str());
	size_t at = 0;
	while(at < size)
	{
		uint8 byte = bytes[at];
		if(byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\')
		{
			size_t plain = at + 1;
			while(plain < size && bytes[plain] >= 0x20 && bytes[plain] < 0x80 && bytes[plain] != '"' &&
			      bytes[plain] != '\\')
				plain++;
			pending.append(text, at, plain - at);
			at = plain;
			continue;
		}
		if(byte < 0x80)
		{
			pending.append(jsonEscapeOf(byte));
			at++;
			continue;
		}
		size_t length = jsonUtf8SequenceLength(bytes + at, size - at);
		if(length == 0)
		{
			pending.append("\xEF\xBF\xBD");
			at++;
			continue;
		}
		pending.append(text, at, length);
		at += length;
	}
	if(pending.size() >= kJSonFlushSize)
		flush();
}

void JSonWriter::putName(const std::string& name)
{
	put("\"");
	putText(name);
	put("\"");
}

void JSonWriter::flush()
{
	if(pending.empty())
		return;
	if(stream)
		stream->writeRaw(pending.data(), int64(pending.size()));
	pending.clear();
}

} // namespace Quillmark
