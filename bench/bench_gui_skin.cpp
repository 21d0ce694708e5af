// The skin parser on a 5,000-element skin (parse, node tree and size expressions) against a
// plain expat parse of the same bytes, and the look-up of a template among 1,000 against a plain
// scan of the same names.
#include "PlainExpat.h"
#include "gui/skin/UIDescription.h"
#include "files/FMemoryStream.h"
#include "gui/skin/UIParser.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// The three parse benchmarks feed one cached text to plain expat, to the bare tokenizer and to the
// full skin parser, so their times can be set side by side. The two look-up benchmarks ask for
// dialog0 to dialog999 in turn, and both build the wanted name inside the loop, so that cost falls
// on either side.
const std::string& skinText()
{
	static const std::string text = [] {
		std::string out = "<skin><templates>\n";
		// Starts with the skin and templates elements. A full template adds 25, itself and 24
		// buttons: 199 of them reach 2 + 4975 = 4977, and the last one stops at 22 buttons, for
		// exactly 5000.
		int32 nodes = 2;
		for(int32 t = 0; nodes < 5000; t++)
		{
			out += "<template name='t" + std::to_string(t) + "' size='0,0,400,300'>\n";
			nodes++;
			for(int32 v = 0; v < 24 && nodes < 5000; v++, nodes++)
			{
				std::string name = "v" + std::to_string(v);
				// The first button has no predecessor, so its top is a plain 10. Each later one
				// refers to the one before, v5 to v4.bottom+4, which makes a chain through the
				// template.
				if(v == 0)
					out += "\t<button name='v0' title='First' size='10,10,80,scheme.buttonheight' attach='left|top'/>\n";
				else
					out += "\t<button name='" + name + "' title='Button " + name + "' size='10,v" +
					       std::to_string(v - 1) + ".bottom+4,80,scheme.buttonheight' attach='left|top'/>\n";
			}
			out += "</template>\n";
		}
		out += "</templates></skin>\n";
		return out;
	}();
	return text;
}

void BM_PlainExpatSkin(benchmark::State& state)
{
	Bench::runPlainExpat(state, skinText());
}

// The tokenizer the skin parser derives from, alone, for the share the node tree adds.
class SkinBenchTokenizer : public FXmlParser
{
public:
	using FXmlParser::FXmlParser;
	bool startElement(const char8*, CmArray& attributes, bool, void*) override
	{
		// Takes only the attribute count: no node is built and no size expression evaluated.
		count += attributes.count();
		return true;
	}
	int64 count = 0;
};

void BM_TokenizerOnly(benchmark::State& state)
{
	const std::string& text = skinText();
	for(auto _ : state)
	{
		auto* stream = new FMemoryStream(const_cast<char*>(text.data()), static_cast<int64>(text.size()));
		SkinBenchTokenizer parser(stream);
		// Gives up the creating reference, so the parser has to hold its own for the parse below.
		stream->release();
		benchmark::DoNotOptimize(parser.parse(nullptr));
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64>(text.size()));
}

void BM_SkinParseAndResolve(benchmark::State& state)
{
	const std::string& text = skinText();
	for(auto _ : state)
	{
		UIParser parser(text.data(), static_cast<int32>(text.size()));
		// SkipWithError does not leave the loop body: the rest of this pass still runs, and the
		// description is tested for null before its release.
		if(!parser.parse(nullptr))
			state.SkipWithError("the skin did not parse");
		UIDescription* description = parser.takeDescription(true);
		benchmark::DoNotOptimize(description);
		if(description)
			description->release();
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64>(text.size()));
}

std::string templatesText()
{
	std::string out = "<skin><templates>";
	for(int32 t = 0; t < 1000; t++)
		out += "<template name='dialog" + std::to_string(t) + "'/>";
	return out + "</templates></skin>";
}

void BM_PlainNameScan(benchmark::State& state)
{
	std::vector<std::string> names;
	for(int32 t = 0; t < 1000; t++)
		names.push_back("dialog" + std::to_string(t));
	int32 i = 0;
	for(auto _ : state)
	{
		std::string wanted = "dialog" + std::to_string(i++ % 1000);
		const std::string* found = nullptr;
		// dialog0 is found after one comparison and dialog999 after 1000, so a full round averages
		// 500.5.
		for(const std::string& name : names)
			if(std::strcmp(name.c_str(), wanted.c_str()) == 0)
			{
				found = &name;
				break;
			}
		benchmark::DoNotOptimize(found);
	}
}

void BM_TemplateLookup(benchmark::State& state)
{
	std::string text = templatesText();
	UIParser parser(text.data(), static_cast<int32>(text.size()));
	parser.parse(nullptr);
	UIDescription* description = parser.takeDescription(true);
	int32 i = 0;
	for(auto _ : state)
	{
		std::string wanted = "dialog" + std::to_string(i++ % 1000);
		benchmark::DoNotOptimize(description->getTemplate(wanted.c_str()));
	}
	description->release();
}

} // namespace

// The parses report in microseconds, the two look-ups in the default nanoseconds.
BENCHMARK(BM_PlainExpatSkin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TokenizerOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinParseAndResolve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainNameScan);
BENCHMARK(BM_TemplateLookup);
