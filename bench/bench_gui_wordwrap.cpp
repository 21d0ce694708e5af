// Word-wrapping 2,000 paragraphs of 200 characters into 120-pixel lines through the text
// segmenting of the newer controls, against a plain greedy loop over the same font's advances
// per character that makes the same kind of breaks.

#include "GuiBenchSupport.h"

#include "graphics/gtk/Font.h"
#include "gui/appui/strings/Segmenter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Strings;

namespace {

constexpr int kParagraphs = 2000;
constexpr size_t kLength = 200;
constexpr int32 kWidth = 120;

std::vector<std::u16string> makeParagraphs()
{
	static const char16* words[] = {u"sound", u"library", u"container", u"bank", u"install", u"move", u"a", u"of", u"strings"};
	std::vector<std::u16string> paragraphs;
	uint32 seed = 7;
	for(int p = 0; p < kParagraphs; p++)
	{
		std::u16string text;
		while(text.size() < kLength)
		{
			seed = seed * 1103515245u + 12345u;
			text += words[(seed >> 16) % std::size(words)];
			text += u' ';
		}
		text.resize(kLength);
		paragraphs.push_back(text);
	}
	return paragraphs;
}

void segmentTextWordWrap(benchmark::State& state)
{
	GTK::Font font;
	if(!Bench::makeTextFont(font))
	{
		state.SkipWithError("no font");
		return;
	}
	const std::vector<std::u16string> paragraphs = makeParagraphs();
	std::vector<String> texts;
	for(const std::u16string& paragraph : paragraphs)
		texts.emplace_back(paragraph.c_str());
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
BENCHMARK(segmentTextWordWrap)->Unit(benchmark::kMillisecond);

bool isBreak(char16 c)
{
	return c == u' ' || c == u'-' || c == u'.' || c == u'/' || c == u':' || c == u';' || c == u'_';
}

void greedyAdvances(benchmark::State& state)
{
	GTK::Font font;
	if(!Bench::makeTextFont(font))
	{
		state.SkipWithError("no font");
		return;
	}
	const std::vector<std::u16string> paragraphs = makeParagraphs();
	std::vector<std::vector<int32>> advances;
	for(const std::u16string& paragraph : paragraphs)
	{
		std::vector<int32> each;
		for(char16 c : paragraph)
		{
			const char16 one[2] = {c, 0};
			each.push_back(font.getStringWidth(one));
		}
		advances.push_back(std::move(each));
	}
	size_t lines = 0;
	for(auto _ : state)
	{
		lines = 0;
		std::vector<std::pair<size_t, int32>> segments;
		for(size_t p = 0; p < paragraphs.size(); p++)
		{
			segments.clear();
			const std::u16string& text = paragraphs[p];
			size_t start = 0;
			while(start < text.size())
			{
				int32 width = 0;
				size_t end = start;
				while(end < text.size() && width + advances[p][end] <= kWidth)
					width += advances[p][end++];
				if(end < text.size())
				{
					size_t cut = end;
					while(cut > start + 1 && !isBreak(text[cut]))
						cut--;
					if(cut > start + 1 || isBreak(text[cut]))
						end = cut + 1;
				}
				segments.emplace_back(start, width);
				start = std::max(end, start + 1);
			}
			lines += segments.size();
		}
		benchmark::DoNotOptimize(lines);
	}
	state.counters["lines"] = double(lines);
}
BENCHMARK(greedyAdvances)->Unit(benchmark::kMillisecond);

} // namespace
