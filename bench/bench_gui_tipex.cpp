// Loading a "tipex.xml" of 10,000 tips into the tip table, against the landed expat layer
// parsing the same bytes with a handler that does nothing (compare the two times). The table
// measure includes emptying the table again, as a reload does; the load-only measure leaves
// that out of the time.
#include "archive/xml/FXmlParser2.h"
#include "base/CmHashTable.h"
#include "files/FMemoryStream.h"
#include "gui/controls/UTipexXmlHandler.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quillmark;

namespace {

const std::string& tipFile()
{
	static const std::string text = [] {
		std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tips>\n";
		for(int i = 0; i < 10000; i++)
			out += "\t<tip ID=\"Mixer/Control" + std::to_string(i) + "\"><title>Control " + std::to_string(i) +
			       "</title><brief>What the control number " + std::to_string(i) +
			       " does, in a sentence of some length.</brief><link>mixer.html#c" + std::to_string(i) +
			       "</link></tip>\n";
		out += "</tips>\n";
		return out;
	}();
	return text;
}

void BM_EmptyHandler(benchmark::State& state)
{
	const std::string& text = tipFile();
	for(auto _ : state)
	{
		FMemoryStream stream(const_cast<char*>(text.data()), int64(text.size()));
		IPtr<XmlHandler> handler = owned(new XmlHandler);
		IPtr<FXmlParser2> parser = owned(new FXmlParser2(handler.get()));
		benchmark::DoNotOptimize(parser->parse(&stream));
	}
}

void BM_TipTable(benchmark::State& state)
{
	const std::string& text = tipFile();
	for(auto _ : state)
	{
		FMemoryStream stream(const_cast<char*>(text.data()), int64(text.size()));
		CmHashTable table(10);
		table.setOwnership(CmContainer::kOwned);
		String error;
		benchmark::DoNotOptimize(UTipexXmlHandler::read(&stream, table, error));
		benchmark::DoNotOptimize(table.count());
	}
}

void BM_TipTableLoadOnly(benchmark::State& state)
{
	const std::string& text = tipFile();
	for(auto _ : state)
	{
		FMemoryStream stream(const_cast<char*>(text.data()), int64(text.size()));
		auto* table = new CmHashTable(10);
		table->setOwnership(CmContainer::kOwned);
		String error;
		benchmark::DoNotOptimize(UTipexXmlHandler::read(&stream, *table, error));
		benchmark::DoNotOptimize(table->count());
		state.PauseTiming();
		table->release();
		state.ResumeTiming();
	}
}

} // namespace

BENCHMARK(BM_EmptyHandler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TipTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TipTableLoadOnly)->Unit(benchmark::kMillisecond);
