// Reading 10,000 file paths that another program put on the clipboard through an incoming
// converter (count, then every path as a path object), against copying the same path texts into
// a plain vector of strings.

#include "files/FPath.h"
#include "gui/app/UDataConverter.h"
#include "platform/headless/HeadlessClipboard.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kPaths = 10000;

std::u16string pathText(int index)
{
	std::string text = "/Library/Application Support/Sounds/Library " + std::to_string(index / 100) + "/Instrument " +
	                   std::to_string(index) + ".kpxsound";
	return std::u16string(text.begin(), text.end());
}

void incomingConverterPaths(benchmark::State& state)
{
	IPtr<UI::Platform::Headless::SimpleDataSource> source = owned(new UI::Platform::Headless::SimpleDataSource);
	for(int index = 0; index < kPaths; ++index)
		source->addFile(pathText(index));
	int64 units = 0;
	for(auto _ : state)
	{
		IPtr<UDataConverter> converter = owned(new UDataConverter(source, UDataConverter::kIncoming));
		const int32 count = int32(converter->getFileCount());
		for(int32 index = 0; index < count; ++index)
			if(FPath* path = converter->getPathObject(index))
				units += path->getName().length();
	}
	benchmark::DoNotOptimize(units);
	state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(incomingConverterPaths)->Unit(benchmark::kMillisecond);

// The baseline: the path texts copied into a vector of strings.
void plainPathCopy(benchmark::State& state)
{
	std::vector<std::string> texts;
	for(int index = 0; index < kPaths; ++index)
	{
		std::u16string wide = pathText(index);
		texts.emplace_back(wide.begin(), wide.end());
	}
	int64 units = 0;
	for(auto _ : state)
	{
		std::vector<std::string> copy;
		copy.reserve(texts.size());
		for(const std::string& text : texts)
			copy.push_back(text);
		for(const std::string& text : copy)
			units += int64(text.size());
		benchmark::DoNotOptimize(copy.data());
	}
	benchmark::DoNotOptimize(units);
	state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(plainPathCopy)->Unit(benchmark::kMillisecond);

} // namespace
