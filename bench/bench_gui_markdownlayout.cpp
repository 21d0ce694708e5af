// A measured markdown document of 2,000 words (plain, bold, headings and bullet items) laid out
// 1,000 times at changing widths, against a plain loop that places the same rectangles with the
// same wrap and line-spacing rule (ratio_to_plain; goal: at most 2).

#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "graphics/gtk/Font.h"
#include "gui/appui/core/MarkdownDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Markdown;

namespace {

const int32 kLayouts = Bench::smokeSize(1000, 10);
constexpr int32 kWords = 2000;

template <class Function>
double seconds(Function&& function)
{
	auto start = std::chrono::steady_clock::now();
	function();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::u16string documentText()
{
	static const char16* const words[] = {u"sound", u"library", u"**bold**", u"content", u"*soft*", u"pad", u"keys"};
	std::u16string text;
	int32 count = 0;
	for(int32 line = 0; count < kWords; ++line)
	{
		if(line % 10 == 0)
			text += u"## ";
		else if(line % 3 == 0)
			text += u"- ";
		for(int32 word = 0; word < 12 && count < kWords; ++word, ++count)
		{
			// Adding the line number shifts the starting word, so neighbouring lines don't repeat
			// the same sequence.
			text += words[(line + word) % 7];
			text += u' ';
		}
		text += u'\n';
	}
	return text;
}

struct PlainWord
{
	// Both input and output: placing reads the width and height and overwrites the position, so
	// the same records can be placed again at another width.
	Rect rect;
	int32 spaceWidth;
	int32 itemIndent;
	bool lineEnd;
	bool bullet;
};

// The same placement written out over plain records.
void placePlainly(std::vector<PlainWord>& words, int32 width)
{
	// The rectangle of the word placed last. The next word goes to its right, and its height sets
	// the step to the next line.
	Rect cursor;
	int32 gap = 0;
	int32 hanging = 0;
	auto newLine = [&](int32 x) {
		const int32 height = cursor.getHeight();
		// Lines are 115 percent of the height apart: a last word 16 high with its bottom at 16
		// puts the next top at 18.4, cut to 18. The cursor then has no width, so its right edge is
		// the new line's start.
		const int32 top = int32(float(cursor.bottom) + (115.0f / 100.0f - 1.0f) * float(height));
		cursor = Rect(x, top, x, top + height);
		gap = 0;
	};
	for(PlainWord& word : words)
	{
		// A line end gets a rectangle one pixel wide after the last word, then drops the hanging
		// indent, so the next line starts at 0.
		if(word.lineEnd)
		{
			word.rect = Rect(cursor.right, cursor.top, cursor.right + 1, cursor.bottom);
			hanging = 0;
			newLine(0);
			continue;
		}
		const int32 wordWidth = word.rect.getWidth();
		// A word wider than the whole width moves down once and is then placed anyway, running
		// over the edge.
		if(cursor.right + gap + wordWidth > width)
			newLine(hanging);
		const int32 left = cursor.right + gap;
		word.rect = Rect(left, cursor.top, left + wordWidth, cursor.top + word.rect.getHeight());
		cursor = word.rect;
		gap = word.spaceWidth;
		// The first bullet word with an indent sets it for the rest of the item, so wrapped lines
		// start at that indent until the next line end.
		if(word.bullet && hanging == 0 && word.itemIndent != 0)
			hanging = word.itemIndent;
	}
}

void BM_MarkdownLayout(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
	{
		state.SkipWithError("the graphics library did not load");
		return;
	}
	GTK::Font font;
	font.setFromFamily(u"DejaVu Sans", 0, 12);
	Document document;
	const std::u16string text = documentText();
	// Parsing and measuring happen once, before the clock starts. The plain records copy the
	// measured sizes, so both sides time placement alone.
	parseAndMeasure(String(text.c_str(), int32(text.size()), false), font, document.words);
	std::vector<PlainWord> plain;
	for(const WordRef& word : document.words)
		plain.push_back({word->rect, word->spaceWidth, word->itemIndent, word->isLineEnd(), word->style.bulletKind != 0});

	double layoutTime = 0, plainTime = 0;
	int64 sum = 0;
	for(auto _ : state)
	{
		layoutTime += seconds([&] {
			for(int32 pass = 0; pass < kLayouts; ++pass)
			{
				// Widths step from 200 to 592 by 8 and then start over, so each pass differs in
				// width from the one before.
				document.layout(200 + (pass % 50) * 8);
				// Both loops feed this sum, which is handed to DoNotOptimize at the end so that
				// the work can't be dropped as unused.
				sum += document.cursor.rect.bottom;
			}
		});
		plainTime += seconds([&] {
			for(int32 pass = 0; pass < kLayouts; ++pass)
			{
				placePlainly(plain, 200 + (pass % 50) * 8);
				sum += plain.back().rect.bottom;
			}
		});
	}
	benchmark::DoNotOptimize(sum);
	state.counters["ratio_to_plain"] = plainTime > 0 ? layoutTime / plainTime : 0;
	state.counters["words"] = double(document.words.size());
	state.SetItemsProcessed(state.iterations() * kLayouts);
}

} // namespace

// Three iterations are enough, because each one already runs kLayouts passes on both sides.
BENCHMARK(BM_MarkdownLayout)->Unit(benchmark::kMillisecond)->Iterations(3);
