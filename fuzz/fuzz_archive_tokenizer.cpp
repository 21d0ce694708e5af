// Feeds outside bytes to the framework's XML tokenizer. The first byte picks the parse options;
// the derived parser nests a parse (silent or not) into some elements, as derived readers do.
#include "archive/xml/FXmlParser.h"
#include "files/FMemoryStream.h"

#include <cstdint>

using namespace Quillmark;

namespace {

class FuzzParser : public FXmlParser
{
public:
	explicit FuzzParser(FStream* stream) : FXmlParser(stream) {}

	bool startElement(const char8* name, CmArray& attributes, bool isEmpty, void*) override
	{
		for(int32 i = 0; i < attributes.count(); i++)
			static_cast<FXmlAttribute*>(attributes.at(i))->value.length();
		if(!isEmpty && name[0] == 'n' && depth < 8)
		{
			depth++;
			if(name[1] == 's')
				parseSilently(nullptr);
			else
				parse(nullptr);
			depth--;
		}
		return name[0] != 'x';
	}
	void characters(const char8* text, int32 length, void*) override
	{
		for(int32 i = 0; i < length; i++)
			sum += static_cast<uint8>(text[i]);
	}
	void comment(const char8* text, void*, bool) override { sum += static_cast<uint8>(text[0]); }

	int32 depth = 0;
	uint32 sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	auto* stream = new FMemoryStream;
	stream->writeRaw(data + 1, static_cast<int64>(size - 1));
	stream->rewind();
	FuzzParser parser(stream);
	stream->release();
	parser.parseOptions = data[0] & 0x7F;
	parser.parse(nullptr);
	parser.getErrorMessage();
	String line;
	parser.getErrorLine(line);
	parser.getCurrentStartTag();
	parser.syncStreamPosition();
	return 0;
}
