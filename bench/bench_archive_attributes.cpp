// Attribute trees in binary and XML form: writing and reading trees of 10^4 and 10^5 values.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FXmlArchive.h"
#include "bench/SmokeSize.h"
#include "files/FMemoryStream.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quillmark;

namespace {

// Integers, floats and texts under their own names, plus an integer list and nested trees, so
// that every common value kind takes its share.
FAttributes* makeTree(int64 values)
{
	auto* tree = new FAttributes;
	FAttributes* inner = nullptr;
	for(int64 i = 0; i < values; i++)
	{
		// True at i = 0 too, so inner is set before the first value goes in. From then on a new
		// nested tree begins every 100 values: 10,000 values make 100 of them.
		if(i % 100 == 0)
		{
			inner = new FAttributes;
			// Adopted: inner is never released here, and the callers release just the outer tree.
			tree->setObject(("tree" + std::to_string(i)).c_str(), inner, FAttributes::kAdopted, FAttributes::kAppend);
		}
		// The names start over in each nested tree, so none occurs twice within one. Value 205
		// goes into "tree200" as "v5", and since 205 % 4 is 1 it is the float 102.5.
		std::string name = "v" + std::to_string(i % 100);
		switch(i % 4)
		{
			case 0:
				inner->setInt64(name.c_str(), i, FAttributes::kAppend);
				break;
			case 1:
				inner->setFloat(name.c_str(), i * 0.5, FAttributes::kAppend);
				break;
			case 2:
				inner->setString16(name.c_str(), u"value text", true, FAttributes::kAppend);
				break;
			default:
				// Every fourth value joins one list, so a nested tree ends up with 75 named values
				// and a list of 25 integers.
				inner->addToIntList("list", i);
				break;
		}
	}
	return tree;
}

void writeBinary(benchmark::State& state)
{
	FAttributes* tree = makeTree(state.range(0));
	for(auto _ : state)
	{
		// A new stream for each pass, so that the output of one pass does not pile up behind that
		// of the last.
		FMemoryStream stream;
		FBinArchive archive(&stream, FAttributeArchiveBase::kWrite);
		benchmark::DoNotOptimize(archive.writeAttributes(*tree));
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
	tree->release();
}

void readBinary(benchmark::State& state)
{
	FAttributes* tree = makeTree(state.range(0));
	FMemoryStream stream;
	{
		// The block ends the writing archive before anything is read back from the stream.
		FBinArchive archive(&stream, FAttributeArchiveBase::kWrite);
		archive.writeAttributes(*tree);
	}
	tree->release();
	for(auto _ : state)
	{
		// Writing, and then each pass of reading, leaves the position behind the data; without
		// this a pass would not start at the tree's beginning.
		stream.rewind();
		// Building and releasing the result tree lies inside the loop, so its allocations count in
		// the time.
		auto* back = new FAttributes;
		FBinArchive archive(&stream, FAttributeArchiveBase::kRead);
		benchmark::DoNotOptimize(archive.readAttributes(*back));
		back->release();
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

void writeXml(benchmark::State& state)
{
	FAttributes* tree = makeTree(state.range(0));
	for(auto _ : state)
	{
		FMemoryStream stream;
		FXmlArchive archive(&stream, FAttributeArchiveBase::kWrite);
		benchmark::DoNotOptimize(archive.writeAttributes("Doc", *tree));
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
	tree->release();
}

void readXml(benchmark::State& state)
{
	FAttributes* tree = makeTree(state.range(0));
	FMemoryStream stream;
	{
		FXmlArchive archive(&stream, FAttributeArchiveBase::kWrite);
		archive.writeAttributes("Doc", *tree);
	}
	tree->release();
	for(auto _ : state)
	{
		stream.rewind();
		auto* back = new FAttributes;
		FXmlArchive archive(&stream, FAttributeArchiveBase::kRead);
		benchmark::DoNotOptimize(archive.readAttributes("Doc", *back));
		back->release();
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
	state.SetBytesProcessed(state.iterations() * stream.getSize());
}

// The two sizes are ten times apart, so a cost that grows faster than the number of values shows
// as more than ten times the time.
constexpr int64 kSmallTree = Bench::smokeSize(10000, 1000);
constexpr int64 kLargeTree = Bench::smokeSize(100000, 10000);

} // namespace

BENCHMARK(writeBinary)->Arg(kSmallTree)->Arg(kLargeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(readBinary)->Arg(kSmallTree)->Arg(kLargeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(writeXml)->Arg(kSmallTree)->Arg(kLargeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(readXml)->Arg(kSmallTree)->Arg(kLargeTree)->Unit(benchmark::kMillisecond);
