// Reading 10,000 file paths that another program put on the clipboard through an incoming
// converter (count, then every path as a path object), against copying the same path texts into
// a plain vector of strings read from the same source.

#include "base/IString.h"
#include "base/ToUtf8String.h"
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

// The baseline: the same path texts read from the same source and copied into a vector of
// strings (UTF-8).
void plainPathCopy(benchmark::State& state)
{
	IPtr<UI::Platform::Headless::SimpleDataSource> source = owned(new UI::Platform::Headless::SimpleDataSource);
	for(int index = 0; index < kPaths; ++index)
		source->addFile(pathText(index));
	int64 units = 0;
	for(auto _ : state)
	{
		std::vector<std::string> copy;
		const uint32 count = source->getFileCount();
		copy.reserve(count);
		for(uint32 index = 0; index < count; ++index)
		{
			IString* text = nullptr;
			FUnknown* file = source->getFile(index);
			if(!file || file->queryInterface(IString::iid, reinterpret_cast<void**>(&text)) != ResultOk)
				continue;
			IPtr<IString> held = owned(text);
			const char16* units = text->getText16();
			copy.push_back(utf16ToUtf8(units, std::char_traits<char16>::length(units)));
		}
		for(const std::string& each : copy)
			units += int64(each.size());
		benchmark::DoNotOptimize(copy.data());
	}
	benchmark::DoNotOptimize(units);
	state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(plainPathCopy)->Unit(benchmark::kMillisecond);

} // namespace
