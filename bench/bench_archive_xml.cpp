// Parse throughput on a 10 MB document: the framework tokenizer, the expat parser layer and the
// stream reader, each against a plain expat parse of the same bytes (see the MB/s column).
#include "PlainExpat.h"
#include "archive/xml/FXmlParser.h"
#include "archive/xml/FXmlParser2.h"
#include "archive/xml/XmlStream.h"
#include "files/FMemoryStream.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quillmark;

namespace {

// The text is built on the first call and then shared by the four benchmarks, so they parse the
// same bytes. The reference stays valid until exit.
const std::string& document()
{
	static const std::string text = [] {
		std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<library>\n";
		// The loop ends on the size of the text, not on a number of items, so the last item may
		// carry it a little over 10,000,000 bytes. The closing tag follows to keep the document
		// well formed.
		for(int i = 0; out.size() < 10 * 1000 * 1000; i++)
			out += "\t<item id=\"" + std::to_string(i) + "\" name=\"Sound &amp; Colour " + std::to_string(i) +
			       "\" size=\"123456\">Some text of the item, long enough to be text.</item>\n";
		out += "</library>\n";
		return out;
	}();
	return text;
}

// Returns a new stream that the caller has to release. The cast removes const from text that all
// the benchmarks share, so nothing may write through this stream.
FMemoryStream* memoryOf(const std::string& text)
{
	return new FMemoryStream(const_cast<char*>(text.data()), static_cast<int64>(text.size()));
}

// Adds up the size of the attribute array at each start tag, which gives the callback a small,
// visible effect. Returning true lets the parse go on.
class CountingParser : public FXmlParser
{
public:
	using FXmlParser::FXmlParser;
	bool startElement(const char8*, CmArray& attributes, bool, void*) override
	{
		count += attributes.count();
		return true;
	}
	int64 count = 0;
};

// Counts start tags and not attributes, so its total differs from those of the other two counters
// and is not meant to be compared with them.
class CountingHandler : public XmlHandler
{
public:
	void startElement(INewXmlParser*, const char8*, const char8** attributes) override { count++; }
	int64 count = 0;
};

class CountingProcessor : public Xml::Reader::ProcessorAdapter
{
public:
	int32 startElement(std::string_view, const Attributes& attributes) override
	{
		count += static_cast<int64>(attributes.size());
		return 0;
	}
	int64 count = 0;
};

void BM_PlainExpat(benchmark::State& state)
{
	Bench::runPlainExpat(state, document());
}

void BM_FrameworkTokenizer(benchmark::State& state)
{
	const std::string& text = document();
	for(auto _ : state)
	{
		FMemoryStream* stream = memoryOf(text);
		CountingParser parser(stream);
		// Released before the parse, so the code relies on the parser holding its own reference to
		// the stream.
		stream->release();
		benchmark::DoNotOptimize(parser.parse(nullptr));
		benchmark::DoNotOptimize(parser.count);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64>(text.size()));
}

void BM_ExpatParserLayer(benchmark::State& state)
{
	const std::string& text = document();
	for(auto _ : state)
	{
		FMemoryStream* stream = memoryOf(text);
		auto* handler = new CountingHandler;
		auto* parser = new FXmlParser2(handler, nullptr);
		benchmark::DoNotOptimize(parser->parse(stream));
		// The parser goes first because it was given the handler; handler and stream are released
		// only once nothing can call or read them.
		parser->release();
		handler->release();
		stream->release();
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64>(text.size()));
}

void BM_StreamReader(benchmark::State& state)
{
	const std::string& text = document();
	for(auto _ : state)
	{
		// With false the smart pointer takes over the reference that came with new instead of
		// adding one, which is why no release follows here.
		IPtr<IBStream> stream(static_cast<IBStream*>(memoryOf(text)), false);
		CountingProcessor processor;
		benchmark::DoNotOptimize(Xml::Reader::parse(stream, processor, 0, false).ok);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64>(text.size()));
}

} // namespace

BENCHMARK(BM_PlainExpat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameworkTokenizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatParserLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamReader)->Unit(benchmark::kMillisecond);
