// Shortening and word-wrapping 2,000 different texts of Latin words, words with combining marks,
// ideographs drawn from the fallback face and emoji sequences, against the font's own measure of
// each whole text. The texts outnumber the widths the face remembers, so the face measures each
// one anew, as it does for the labels of a long list; the text code keeps its advances per
// character and face.

#include "GuiBenchSupport.h"

#include "graphics/gtk/Font.h"
#include "gui/appui/strings/Segmenter.h"
#include "gui/appui/strings/TextShortening.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Strings;

namespace {

constexpr int kTexts = 2000;
constexpr size_t kLength = 90;
constexpr int32 kWidth = 120;

std::vector<String> makeTexts()
{
	static const char16* words[] = {u"sound",
	                                u"library",
	                                u"caf\u00E9",
	                                u"e\u0301te\u0301",
	                                u"n\u0303o\u0323",
	                                u"\u6F22\u5B57",
	                                u"\u3042\u3044\u3046",
	                                u"\U0001F44D\U0001F3FD",
	                                u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
	                                u"\U0001F1EF\U0001F1F5",
	                                u"bank"};
	std::vector<String> texts;
	uint32 seed = 11;
	for(int t = 0; t < kTexts; t++)
	{
		std::u16string text = std::u16string(u"#") + char16(u'A' + t % 26) + char16(u'a' + t / 26 % 26) + u' ';
		while(text.size() < kLength)
		{
			seed = seed * 1103515245u + 12345u;
			text += words[(seed >> 16) % std::size(words)];
			text += u' ';
		}
		texts.emplace_back(text.c_str());
	}
	return texts;
}

void fontMeasuresWholeTexts(benchmark::State& state)
{
	GTK::Font font;
	if(!Bench::makeTextFont(font))
	{
		state.SkipWithError("no font");
		return;
	}
	const std::vector<String> texts = makeTexts();
	int64 total = 0;
	for(auto _ : state)
	{
		total = 0;
		for(const String& text : texts)
			total += font.getStringWidth(text.text16(), text.length());
		benchmark::DoNotOptimize(total);
	}
	state.counters["pixels"] = double(total);
}
BENCHMARK(fontMeasuresWholeTexts)->Unit(benchmark::kMillisecond);

void shortenMixedTexts(benchmark::State& state)
{
	GTK::Font font;
	if(!Bench::makeTextFont(font))
	{
		state.SkipWithError("no font");
		return;
	}
	const std::vector<String> texts = makeTexts();
	int64 total = 0;
	for(auto _ : state)
	{
		total = 0;
		String out;
		for(const String& text : texts)
			total += shortenText(text, font, kWidth, out);
		benchmark::DoNotOptimize(total);
	}
	state.counters["pixels"] = double(total);
}
BENCHMARK(shortenMixedTexts)->Unit(benchmark::kMillisecond);

void segmentMixedTexts(benchmark::State& state)
{
	GTK::Font font;
	if(!Bench::makeTextFont(font))
	{
		state.SkipWithError("no font");
		return;
	}
	const std::vector<String> texts = makeTexts();
	auto segmenter = SegmenterPtr::adopt(new WordWrapLineSegmenter);
	size_t lines = 0;
	for(auto _ : state)
	{
		lines = 0;
		SegmentList segments;
		for(const String& text : texts)
		{
			segmentText(text, font, segmenter, segments, kWidth);
			lines += segments.size();
		}
		benchmark::DoNotOptimize(lines);
	}
	state.counters["lines"] = double(lines);
}
BENCHMARK(segmentMixedTexts)->Unit(benchmark::kMillisecond);

} // namespace
