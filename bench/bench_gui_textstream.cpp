// Indexing the lines of a large log through the viewer's buffered stream, set against a plain
// loop that finds the same line starts in the same bytes in memory. The counter "vs_plain" is
// the viewer's time over the plain loop's (the goal: at most 4).

#include "files/FMemoryStream.h"
#include "gui/controls/UTextStreamViewer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr size_t kLogSize = 50u * 1024 * 1024;

const std::string& logBytes()
{
	static const std::string bytes = [] {
		std::string text;
		text.reserve(kLogSize + 200);
		for(uint32 n = 0; text.size() < kLogSize; n++)
		{
			text += "2026-12-19 15:";
			text += std::to_string(n % 60);
			text += " [scanner] container ";
			text += std::to_string(n);
			text += n % 7 == 0 ? " moved to /Library/Sounds\r\n" : " registered\n";
		}
		return text;
	}();
	return bytes;
}

// The same line ends as the viewer's: CR, LF, CR LF and LF CR each end one line.
size_t plainLineStarts(const std::string& bytes, std::vector<int64>& starts)
{
	starts.clear();
	starts.push_back(0);
	const size_t size = bytes.size();
	for(size_t index = 0; index < size; index++)
	{
		const char c = bytes[index];
		if(c != '\r' && c != '\n')
			continue;
		size_t next = index + 1;
		if(next < size && (bytes[next] == '\r' || bytes[next] == '\n') && bytes[next] != c)
			next++;
		if(next < size)
			starts.push_back(int64(next));
		index = next - 1;
	}
	return starts.size();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LineIndexAgainstPlainLoop(benchmark::State& state)
{
	const std::string& bytes = logBytes();
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(const_cast<char*>(bytes.data()), int64(bytes.size())));
	IPtr<UTextStreamViewer> viewer = owned(new UTextStreamViewer(Rect(0, 0, 200, 200), nullptr));
	std::vector<int64> starts;
	double viewerSeconds = 0;
	double plainSeconds = 0;
	size_t viewerLines = 0;
	size_t plainLines = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		viewer->setStream(nullptr);
		viewer->setStream(stream);
		viewerLines = size_t(viewer->getLineCount());
		viewerSeconds += secondsSince(start);

		start = std::chrono::steady_clock::now();
		plainLines = plainLineStarts(bytes, starts);
		benchmark::DoNotOptimize(starts.data());
		plainSeconds += secondsSince(start);
	}
	if(viewerLines != plainLines)
		state.SkipWithError("the two indexes differ");
	state.counters["lines"] = double(viewerLines);
	state.counters["vs_plain"] = plainSeconds > 0 ? viewerSeconds / plainSeconds : 0;
}

BENCHMARK(BM_LineIndexAgainstPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
