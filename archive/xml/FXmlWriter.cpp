/*
 * Turns tags, text and comments into indented lines on a stream, and adapts a plain byte stream so
 * that it can serve as that stream. Tags, text and comments go through writeLine, which adds the
 * tabs and the line end. A stack of open names links the tag calls: a start tag that is not empty
 * pushes its name, and an end tag has to match the top. A stream must be set before the first
 * line. The two static escaping helpers need no writer.
 */
#include "archive/xml/FXmlWriter.h"

#include "archive/xml/FXmlAttribute.h"
#include "archive/xml/XmlEntities.h"
#include "base/ClassFactory.h"
#include "base/CmArray.h"
#include "base/StringConvert.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Quillmark {

namespace {

// The 8-bit form of an attribute text: UTF-16 texts go through code page 0.
std::string eightBit(const String& text)
{
	if(!text.isWideString())
		return text.text8() ? std::string(text.text8()) : std::string();
	std::string out;
	const char16* units = text.text16();
	if(!units || !StringConvert::toCodePage(units, text.length(), kCP_System, out))
		return std::string();
	return out;
}

// Plug-ins make writers that escape attribute values.
FUnknown* newWriter()
{
	// The writer starts without a stream, so lines fail until setStream is called. The cast picks
	// the FUnknown that belongs to the interface registered below.
	return static_cast<IXmlWriter*>(new FXmlWriter(nullptr, FXmlWriter::kXmlEncodeValues));
}

MetaClass gWriterById(nullptr, newWriter, &IXmlWriter::iid);

} // namespace

FXmlWriter::FXmlWriter(FStream* stream, int32 options) : outputStream(stream), writeOptions(options)
{
	if(outputStream)
		outputStream->addRef();
}

FXmlWriter::FXmlWriter(const FXmlWriter& other)
: CmObject(other), outputStream(other.outputStream), tagStack(other.tagStack), writeOptions(other.writeOptions),
  lineBuffer(other.lineBuffer)
{
	// Both writers share one stream, each with its own reference, and the copied tag stack lets
	// the copy go on at the same depth.
	if(outputStream)
		outputStream->addRef();
}

FXmlWriter::~FXmlWriter()
{
	if(outputStream)
		outputStream->release();
}

tresult FXmlWriter::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IXmlWriter)
	return CmObject::queryInterface(iid, obj);
}

tresult FXmlWriter::setStream(IBStream* stream)
{
	if(outputStream)
		outputStream->release();
	outputStream = nullptr;
	if(!stream)
		return ResultOk;
	// An FStream gains a reference here, while a new wrapper already carries its first one, so the
	// single release in the destructor fits both.
	if(FStream* direct = objectCast<FStream>(stream))
	{
		direct->addRef();
		outputStream = direct;
	}
	else
		outputStream = new FIBStream(stream);
	return ResultOk;
}

bool FXmlWriter::writeBytes(const void* bytes, int64 size)
{
	return outputStream && outputStream->writeRaw(bytes, size) == size;
}

bool FXmlWriter::writeLine(const char8* text, int32 depth)
{
	if(!text || !*text)
		return true;
	if(!outputStream)
		return false;
	for(int32 i = 0; i < depth; i++)
		if(!outputStream->writeChar8('\t'))
			return false;
	if(!writeBytes(text, static_cast<int64>(std::strlen(text))))
		return false;
	return writeBytes("\r\n", 2);
}

bool FXmlWriter::writeNewline()
{
	return writeBytes("\r\n", 2);
}

bool FXmlWriter::writeStartTag(const char8* name, CmContainer& attributes, bool isEmpty)
{
	lineBuffer.setFillSize(0);
	lineBuffer.put("<");
	lineBuffer.put(name);
	std::unique_ptr<CmIterator> iterator(attributes.newIterator());
	while(iterator && !iterator->done())
	{
		auto* attribute = static_cast<FXmlAttribute*>(iterator->next());
		if(!attribute)
			continue;
		std::string value = eightBit(attribute->value);
		// Tested after conversion: a wide text that cannot be converted comes back empty from
		// eightBit and is skipped as well.
		if((writeOptions & kXmlSkipEmptyAttributes) && value.empty())
			continue;
		lineBuffer.put(" ");
		lineBuffer.put(eightBit(attribute->name).c_str());
		lineBuffer.put("=\"");
		if(writeOptions & kXmlEncodeValues)
			appendEncoded(lineBuffer, value.c_str(), false);
		else
			lineBuffer.put(value.data(), static_cast<uint32>(value.size()));
		lineBuffer.put("\"");
	}
	// Read before the name is pushed, so the tag sits at its parent's level: the first tag gets no
	// tab, its child one. writeEndTag pops before it reads the depth and lands on the same column.
	int32 depth = getDepth();
	if(isEmpty)
		lineBuffer.put("/>");
	else
	{
		lineBuffer.put(">");
		tagStack.emplace_back(name);
	}
	// writeLine measures with strlen, so the line needs a terminator.
	lineBuffer.put(static_cast<uint8>(0));
	return writeLine(lineBuffer.str8(), depth);
}

tresult FXmlWriter::writeStartTag(const char8* name, int32 count, const char8** names, const char8** values,
                                  bool isEmpty)
{
	CmArray list;
	list.setOwnership(CmContainer::kOwned);
	for(int32 i = 0; i < count; i++)
	{
		auto* attribute = new FXmlAttribute;
		attribute->name.assign(names[i]);
		attribute->value.assign(values[i]);
		list.add(attribute);
	}
	return writeStartTag(name, list, isEmpty) ? ResultOk : ResultFalse;
}

tresult FXmlWriter::writeEndTag(const char8* name)
{
	// A refused end tag leaves the stack as it was, so the element can still be closed with the
	// right name.
	if(tagStack.empty() || !name || tagStack.back() != name)
		return ResultFalse;
	tagStack.pop_back();
	std::string line = std::string("</") + name + ">";
	return writeLine(line.c_str(), getDepth()) ? ResultOk : ResultFalse;
}

tresult FXmlWriter::writeText(const char8* text, bool asLines)
{
	if(!asLines)
		return ResultFalse;
	if(!text)
		return ResultOk;
	const char8* start = text;
	bool written = true;
	for(;;)
	{
		const char8* end = std::strchr(start, '\n');
		std::string piece = end ? std::string(start, end - start) : std::string(start);
		// Empty pieces are dropped, so a, two line feeds and b give two lines. The call stands
		// before the && so that later pieces are written even after one has failed.
		if(!piece.empty())
			written = writeLine(piece.c_str(), getDepth()) && written;
		if(!end)
			break;
		start = end + 1;
	}
	return written ? ResultOk : ResultFalse;
}

bool FXmlWriter::writeComment(const char8* text)
{
	String trimmed(text ? text : "");
	trimmed.trim();
	if(!trimmed.isEmpty())
	{
		std::string line = std::string("<!-- ") + eightBit(trimmed) + " -->";
		return writeLine(line.c_str(), getDepth());
	}
	return true;
}

// Collects plain bytes in runs and breaks the run only at a byte to escape. For a<b it puts the
// run a, then &lt; and moves runStart to b, which the last put after the loop adds. Without that
// put the tail would be lost.
bool FXmlWriter::appendEncoded(Buffer& out, const char8* text, bool basicOnly)
{
	if(!text)
		return true;
	const auto* bytes = reinterpret_cast<const uint8*>(text);
	const uint8* runStart = bytes;
	const uint8* p = bytes;
	bool ok = true;
	for(; *p; p++)
	{
		const char8* name = nullptr;
		char8 numeric[16];
		uint8 c = *p;
		if(basicOnly)
		{
			switch(c)
			{
			case '"':
				name = "quot";
				break;
			case '&':
				name = "amp";
				break;
			case '<':
				name = "lt";
				break;
			case '>':
				name = "gt";
				break;
			default:
				break;
			}
		}
		else if(const XmlEntity* entity = XmlEntities::escapeOf(c))
			name = entity->name;
		else if(c >= 0x80)
		{
			// A high byte without an entity name is written as its number: 0xE9 gives #xe9, and
			// the puts below add the & and the semicolon.
			std::snprintf(numeric, sizeof numeric, "#x%x", c);
			name = numeric;
		}
		if(!name)
			continue;
		if(p > runStart)
			ok = out.put(runStart, static_cast<uint32>(p - runStart)) && ok;
		ok = out.put("&") && out.put(name) && out.put(";") && ok;
		runStart = p + 1;
	}
	if(p > runStart)
		ok = out.put(runStart, static_cast<uint32>(p - runStart)) && ok;
	return ok;
}

bool FXmlWriter::appendEncodedWide(Buffer& out, const char16* text)
{
	if(!text || !*text)
		return true;
	// Escaping is done on the UTF-16 units and the result converted in one go, so surrogate pairs
	// stay together. If the conversion fails, nothing is appended.
	std::u16string escaped;
	for(const char16* p = text; *p; p++)
	{
		switch(*p)
		{
		case u'"':
			escaped += u"&quot;";
			break;
		case u'&':
			escaped += u"&amp;";
			break;
		case u'<':
			escaped += u"&lt;";
			break;
		case u'>':
			escaped += u"&gt;";
			break;
		default:
			escaped += *p;
			break;
		}
	}
	std::string utf8;
	if(!StringConvert::toCodePage(escaped.data(), escaped.size(), kCP_UTF8, utf8))
		return false;
	return out.put(utf8.data(), static_cast<uint32>(utf8.size()));
}

// FIBStream --------------------------------------------------------------------------------

FIBStream::FIBStream(IBStream* stream, int16 order) : target(stream), streamer(new IBStreamer(stream, order))
{
	if(target)
		target->addRef();
	byteOrder = order;
}

FIBStream::FIBStream(const FIBStream& other)
: FStream(other), target(other.target), streamer(new IBStreamer(other.target, other.byteOrder))
{
	if(target)
		target->addRef();
}

FIBStream::~FIBStream()
{
	// The streamer was built on the target, so it goes before our reference to the target does.
	delete streamer;
	if(target)
		target->release();
}

void FIBStream::rewind()
{
	if(target)
		target->seek(0, IBStream::kSeekSet, nullptr);
}

int64 FIBStream::readRaw(void* buffer, int64 size)
{
	return streamer ? streamer->readRaw(buffer, size) : 0;
}

int64 FIBStream::writeRaw(const void* buffer, int64 size)
{
	return streamer ? streamer->writeRaw(buffer, size) : 0;
}

int64 FIBStream::seek(int64 pos, int32 mode)
{
	return streamer ? streamer->seek(pos, mode) : 0;
}

int64 FIBStream::tell()
{
	return streamer ? streamer->tell() : 0;
}

} // namespace Quillmark
