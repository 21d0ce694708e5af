// Texts shown by the newer controls may carry outside texts (container and maker names), and
// skin attributes are outside data: the input feeds the attribute parsers as texts, and is
// segmented with each segmenter and shortened at widths decoded from it. Every line fits unless
// it is one character, the error segment or a line closed by the break character just past
// the fit; a shortened text holds only the text's own characters, "…", "." and "#", and its
// answer is its measured width (or the given width for a text kept whole within 2 pixels).
#include "fuzz/FuzzGraphics.h"
#include "graphics/gtk/Font.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/strings/Segmenter.h"
#include "gui/appui/strings/TextShortening.h"
#include "platform/host/HostText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Quillmark;
using namespace Quillmark::AppUI;
using namespace Quillmark::AppUI::Strings;

namespace {

void check(bool condition, int line = __builtin_LINE())
{
	if(!condition)
	{
		fprintf(stderr, "check failed at %d\n", line);
		std::abort();
	}
}

// Lines are cut between user-perceived characters: one of them alone may be wider than the
// width, and so may the break character just past the fit, with its marks.
bool lineFits(const Segment& segment, const GTK::Font& font, int32 width, bool breaksAfterFit)
{
	const std::u16string_view line(segment.text.text16() ? segment.text.text16() : u"", size_t(std::max(segment.text.length(), 0)));
	Host::GraphemeClusters clusters(line.data(), line.size());
	if(line.empty() || clusters.end(0) >= line.size() || segment.width <= width || line == u"Segmentation Error")
		return true;
	size_t last = 0;
	for(size_t at = 0; at < line.size(); at = clusters.end(at))
		last = at;
	return breaksAfterFit && TextMeasure(font).width(line.substr(0, last)) <= width;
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
	if(size < 2)
		return 0;
	const int32 width = int32(data[0]) * 2 - 16; // negative, zero and small widths too
	const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

	std::string out, category, name;
	parsePlacement(bytes);
	placementToString(int32(data[0]) - 4, out);
	parseAutoSize(bytes);
	formatAutoSize(uint32(data[0]) << 12, out);
	justificationToString(int32(data[0]), out);
	splitCommandName(bytes, category, name);

	std::u16string text;
	// The toolkit's texts end at their first NUL, and so does the face's measuring.
	for(size_t i = 1; i + 1 < size; i += 2)
		text += char16(data[i] | (data[i + 1] << 8)) ? char16(data[i] | (data[i + 1] << 8)) : u' ';
	const String shown(text.c_str(), int32(text.size()), false);

	struct Kind
	{
		SegmenterPtr segmenter;
		bool line;
		bool breaksAfterFit;
	} kinds[] = {
	    {SegmenterPtr::adopt(new WordWrapLineSegmenter), true, true},
	    {SegmenterPtr::adopt(new FilePathLineSegmenter), true, true},
	    {SegmenterPtr::adopt(new NullLineSegmenter), true, false},
	    {SegmenterPtr::adopt(new TokenStringSegmenter(String(u" \\ "))), false, false},
	};
	for(Kind& kind : kinds)
	{
		SegmentList segments;
		segmentText(shown, font, kind.segmenter, segments, width);
		if(kind.line)
			for(const Segment& segment : segments)
				check(lineFits(segment, font, width, kind.breaksAfterFit));
	}

	String shortened;
	const int32 answered = shortenText(shown, font, width, shortened);
	const std::u16string result(shortened.text16() ? shortened.text16() : u"", size_t(shortened.length()));
	const int32 measured = font.getStringWidth(result.c_str(), int32(result.size()));
	check(answered == measured || (result == text && answered == width && measured <= width + 2));
	for(char16 c : result)
		check(c == u'\u2026' || c == u'.' || c == u'#' || text.find(c) != std::u16string::npos);
	isNumericText(shown);
	return 0;
}
