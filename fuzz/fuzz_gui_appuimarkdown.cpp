// Markdown value texts may carry outside texts: the input, read as UTF-8 (bytes that are no
// UTF-8 taken one by one), is parsed and measured, laid out at two widths taken from its first
// bytes and drawn into an offscreen. Every line ends in its line-end word, every word keeps its
// measured size wherever it is placed, and only the first word of a line may reach past the
// width.
#include "fuzz/FuzzGraphics.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/core/MarkdownDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI::Markdown;

namespace {

void check(bool condition, int line = __builtin_LINE())
{
	if(!condition)
	{
		fprintf(stderr, "check failed at %d\n", line);
		std::abort();
	}
}

std::u16string textOf(const uint8_t* data, size_t size)
{
	std::u16string text = convertUtf8ToUtf16(reinterpret_cast<const char8*>(data), size);
	if(text.empty())
		for(size_t i = 0; i < size; ++i)
			text += char16(data[i]);
	// The toolkit's texts end at their first NUL.
	for(char16& c : text)
		if(c == 0)
			c = u' ';
	return text;
}

void checkLayout(const Document& document, const std::vector<Rect>& measured, int32 width)
{
	const Word* previous = nullptr;
	for(size_t index = 0; index < document.words.size(); ++index)
	{
		const Word& word = *document.words[index];
		if(!word.isLineEnd())
		{
			check(word.rect.getWidth() == measured[index].getWidth());
			check(word.rect.getHeight() == measured[index].getHeight());
			check(word.rect.left >= 0 && word.rect.top >= 0);
			// A word goes on in its line right after the previous one and its space; a word that
			// starts a line lies elsewhere. Tops alone do not tell: a line of words measured
			// without height (a font that gave no metrics) puts the next line at the same top.
			const bool startsLine = !previous || previous->isLineEnd() || previous->rect.top != word.rect.top ||
			                        word.rect.left != previous->rect.right + previous->spaceWidth;
			check(word.rect.right <= width || startsLine);
		}
		else
			check(word.rect.getWidth() == 1);
		previous = &word;
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzGraphics::installFactory())
		return 0;
	static GTK::Font font = [] {
		GTK::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
		GTK::Font made;
		made.setFromFamily(u"DejaVu Sans", 0, 12);
		return made;
	}();
	if(size < 2 || size > 65536)
		return 0;
	const int32 widths[] = {int32(data[0]) * 4 - 32, int32(data[1]) * 2};
	const std::u16string text = textOf(data + 2, size - 2);

	Document document;
	parseAndMeasure(String(text.c_str(), int32(text.size()), false), font, document.words);
	check(text.find_first_not_of(u" \t\r\n") == std::u16string::npos || !document.words.empty());
	check(document.words.empty() || document.words.back()->isLineEnd());
	std::vector<Rect> measured;
	for(const WordRef& word : document.words)
	{
		check(word->rect.left == 0 && word->rect.top == 0);
		measured.push_back(word->rect);
	}
	for(int32 width : widths)
	{
		document.layout(width);
		checkLayout(document, measured, width);
	}

	static IPtr<UBitmap> bitmap = owned(UBitmap::create(256, 128, 1.0));
	GTK::Offscreen device(bitmap);
	device.setFont(font);
	document.draw(device);
	return 0;
}
