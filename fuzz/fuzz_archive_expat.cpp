// Feeds outside bytes to the expat layers: the first byte picks the layer (the element-stack
// parser, the document model with a save, or the stream reader) and its flags; the rest is the
// document.
#include "archive/xml/FXmlParser2.h"
#include "archive/xml/XmlDocument.h"
#include "archive/xml/XmlStream.h"
#include "base/StringObject.h"
#include "files/FMemoryStream.h"

#include <cstdint>

using namespace Quillmark;

namespace {

class CountingHandler : public XmlHandler
{
public:
	void startElement(INewXmlParser* parser, const char8* name, const char8** attributes) override
	{
		count++;
		// Suspends at the 7th, 14th, 21st element and so on, so that a parse has to be resumed
		// several times.
		if(suspend && count % 7 == 0)
			parser->suspend();
	}
	bool suspend = false;
	int32 count = 0;
};

class CountingProcessor : public Xml::Reader::ProcessorAdapter
{
public:
	int32 startElement(std::string_view name, const Attributes& attributes) override
	{
		// The first 5000 elements return 0, later ones 1.
		return ++count > 5000 ? 1 : 0;
	}
	int32 count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	// The flags are bits of the same byte that picks the layer: 0x30 is 48, which divides by 3, so
	// it runs the element-stack parser with both of its flags set.
	uint8 mode = data[0];
	auto* stream = new FMemoryStream;
	stream->writeRaw(data + 1, static_cast<int64>(size - 1));
	// Writing leaves the position at the end; without this the layers would find nothing to read.
	stream->rewind();
	switch(mode % 3)
	{
	case 0:
	{
		auto* handler = new CountingHandler;
		handler->suspend = (mode & 0x10) != 0;
		auto* parser = new FXmlParser2(handler, (mode & 0x20) ? "UTF-8" : nullptr);
		bool ok = parser->parse(stream);
		// At most four resumes, so an input with many elements cannot keep the loop going.
		for(int i = 0; ok && i < 4; i++)
			ok = parser->resume(stream);
		auto* text = new StringObject;
		// Asked for after success and failure alike.
		parser->getErrorText(text);
		text->release();
		// The parser was given the handler's pointer, so it goes first.
		parser->release();
		handler->release();
		break;
	}
	case 1:
	{
		Xml::Document document;
		if(document.load(stream, (mode & 0x10) != 0))
		{
			String text;
			document.getRoot()->getText(text);
			document.getRoot()->findChildElement(u"a", u"b", u"c", true);
			auto* out = new FMemoryStream;
			document.save(out, (mode & 0x20) != 0);
			out->release();
		}
		break;
	}
	default:
	{
		IPtr<IBStream> input(static_cast<IBStream*>(stream));
		CountingProcessor processor;
		// 0x80 counts twice: mode 128 gives 8 % 7 = 1 and also sets the last flag.
		Xml::Reader::parse(input, processor, (mode >> 4) % 7, (mode & 0x80) != 0);
		break;
	}
	}
	stream->release();
	return 0;
}
