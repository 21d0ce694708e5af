/*
 * Turns a tree of JSON values into indented text, gathered in one string buffer and passed to the
 * stream in large pieces. The public write calls run the matching emit function and then flush;
 * the emit functions recurse through writeEntries and emitValue and leave the buffer alone until
 * put or putText finds it full. Text keeps its order because all of it goes through that one
 * buffer, so nothing here may write to the stream directly except flush.
 */
#include "library/JSonWriter.h"

#include "files/FStream.h"
#include "library/JSonStreamWriter.h"

#include <cmath>
#include <limits>

namespace Quillmark {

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
	// An unnamed object gets its braces alone, while emitArray writes a name line even for an
	// empty name, as "" followed by the colon.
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
	// The root is recognised by its address, so it ends without a line end through writeObject as
	// well as through write.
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
		// The reference is held while the value is emitted; emitValue's early returns all come
		// back here, so the release stays paired.
		value->addRef();
		emitValue(value, indent + 1, i + 1 == count);
		value->release();
	}
}

void JSonWriter::emitValue(JSonType* value, int32 indent, bool isLast)
{
	if(!value)
		return;
	// The casts rely on getKind naming the concrete class. Objects and arrays return at once
	// because they end their own lines, while scalars break out to the shared line end below.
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
			emitIndent(indent);
			putName(value->getName());
			put(" : ");
			// The number goes into the buffer without a size check; the put of the line end that
			// follows makes up for it.
			JSonStreamWriter::appendNumber(pending, number->isFloat != 0, number->value);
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
	// A negative indent converted to size_t would ask for an enormous run of tabs.
	if(indent > 0)
		pending.append(size_t(indent), '\t');
}

int32 JSonWriter::integerPart(float value)
{
	// A version text such as "1e99" or "nan" must not make the conversion undefined.
	if(std::isnan(value))
		return 0;
	// As a float this literal is 2147483648, the first value out of range; the next float below,
	// 2147483520, still converts.
	if(value >= 2147483647.0f)
		return std::numeric_limits<int32>::max();
	if(value <= -2147483648.0f)
		return std::numeric_limits<int32>::min();
	return static_cast<int32>(value);
}

void JSonWriter::put(const char* text)
{
	pending.append(text);
	if(pending.size() >= JSonStreamWriter::kFlushSize)
		flush();
}

void JSonWriter::putText(const std::string& text)
{
	// The rules of the stream writer, so that both writers give the same bytes for a text.
	JSonStreamWriter::appendText(pending, text);
	if(pending.size() >= JSonStreamWriter::kFlushSize)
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
	// Cleared even without a stream, so that text nobody takes does not pile up.
	pending.clear();
}

} // namespace Quillmark
