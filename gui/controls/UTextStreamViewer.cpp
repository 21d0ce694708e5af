/*
 * Shows a byte stream line by line without keeping its text in memory. buildLineIndex() scans the
 * stream and records the offset at which each line starts; draw() and findLine() seek to such an
 * offset and read up to the line end. Indexing, drawing and searching share the stream's single
 * read position, so each of them seeks before it reads. The index holds at least the entry 0, even
 * without a stream.
 */
#include "gui/controls/UTextStreamViewer.h"

#include "base/FMessage.h"
#include "files/FBufferedStream.h"
#include "files/FStream.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/controls/UKeywordList.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <string>

namespace Quillmark {

namespace TextStreamViewerDetail {

constexpr int32 kScrollSearchLevels = 3;
constexpr int64 kReadChunk = 4096;

// Pixel sums are made in 64 bits and cut to the int32 range here, so a position far down a long
// text cannot wrap to a negative one.
int32 clampCoordinate(int64 value)
{
	return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// The bytes of a stream from a position on, read in chunks.
class ChunkReader
{
public:
	// Later chunks are read from wherever the stream then stands, so nothing else may seek or read
	// it while this reader is in use.
	ChunkReader(FStream& stream, int64 position) : stream(stream) { stream.seek(position, FStream::kSeekSet); }
	bool next(uint8& byte)
	{
		// Both counters start at 0, so the first call loads the first chunk. A read that gives
		// nothing or fails ends the text.
		if(at == fill)
		{
			const int64 got = stream.readRaw(chunk, kReadChunk);
			if(got <= 0)
				return false;
			fill = int32(got);
			at = 0;
		}
		byte = uint8(chunk[at++]);
		return true;
	}

private:
	FStream& stream;
	char8 chunk[kReadChunk];
	int32 at = 0;
	int32 fill = 0;
};

std::u16string systemText(const std::string& bytes)
{
	String text;
	text.assign(bytes.c_str(), int32(bytes.size()));
	text.toWideString(kCP_System);
	return text.text16() ? std::u16string(text.text16()) : std::u16string();
}

} // namespace TextStreamViewerDetail

UTextStreamViewer::UTextStreamViewer(const Rect& rect, FStream* stream)
: UView(rect, nullptr), stream(stream), font(kCourierFont, 0, 0, 14.f, 1.f)
{
	if(stream)
		stream->addRef();
	lineStarts.push_back(0);
}

UTextStreamViewer::UTextStreamViewer(const UTextStreamViewer& other)
: UView(other), stream(other.stream), keywords(other.keywords), font(other.font), indent(other.indent),
  lineStarts(other.lineStarts)
{
	if(stream)
		stream->addRef();
	if(keywords)
		keywords->addRef();
}

UTextStreamViewer::~UTextStreamViewer()
{
	if(stream)
		stream->release();
	if(keywords)
		keywords->release();
}

// Sizes below 1 or beyond int32 give 1, so the divisions by the line height in draw() and
// buildLineIndex() never meet a zero. A size of 14.9 gives 14.
int32 UTextStreamViewer::getLineHeight() const
{
	const float size = font.getSize();
	return size >= 1.f && size < float(std::numeric_limits<int32>::max()) ? int32(size) : 1;
}

bool UTextStreamViewer::isShown() const
{
	return isWindowLive() && isVisible();
}

void UTextStreamViewer::setStream(FStream* newStream)
{
	if(newStream == stream)
		return;
	if(newStream)
		newStream->addRef();
	if(stream)
		stream->release();
	stream = newStream;
	if(stream)
		buildLineIndex();
	else
		lineStarts.assign(1, 0);
	// A view that is not shown is left alone here; attached() fits its size later.
	if(isShown())
	{
		updateSize();
		scrollTo(0, 0);
		invalid();
	}
}

void UTextStreamViewer::setFont(const UFont& newFont)
{
	font = newFont;
	if(isShown())
	{
		// The line height follows the font, so the height is fitted again before the redraw.
		updateSize();
		invalid();
	}
}

void UTextStreamViewer::setIndent(int32 spaces)
{
	// A negative count becomes 0 before the conversion, which would otherwise turn it into a huge
	// unsigned indent.
	indent = uint32(std::max(spaces, 0));
	if(isShown())
		invalid();
}

void UTextStreamViewer::setKeywords(UKeywordList* list)
{
	if(list == keywords)
		return;
	if(list)
		list->addRef();
	if(keywords)
		keywords->release();
	keywords = list;
	if(isShown())
		invalid();
}

// With lines of 14 pixels the index stops at 2147483647 / 14 - 1 = 153391688 entries. updateSize()
// adds one line, and 153391689 * 14 = 2147483646 still fits an int32. A text cut off there still
// returns true.
bool UTextStreamViewer::buildLineIndex()
{
	lineStarts.clear();
	lineStarts.push_back(0);
	if(!stream)
		return false;
	// Only as many lines as a height of int32 pixels can show.
	const size_t maxLines = size_t(std::numeric_limits<int32>::max() / getLineHeight() - 1);
	stream->seek(0, FStream::kSeekSet);
	FBufferedStream buffered(stream, kIndexBufferSize, false);
	// CR, LF, CR LF and LF CR each end one line. The state tells which line end was just read; the
	// next byte that does not complete a pair starts a line. In "a\r\nb" the LF completes the pair
	// and b is recorded at offset 3. A line end that closes the stream adds no line.
	enum State
	{
		kNormal,
		kAfterCR,
		kAfterLF,
		kAfterPair
	};
	// Declared outside the read loop, so a pair split between two chunks still counts as one line
	// end.
	State state = kNormal;
	int64 offset = 0;
	char8 chunk[kIndexBufferSize];
	for(;;)
	{
		const int64 got = buffered.readRaw(chunk, kIndexBufferSize);
		if(got <= 0)
			break;
		for(int64 index = 0; index < got; index++, offset++)
		{
			const char8 c = chunk[index];
			const bool cr = c == '\r';
			const bool lf = c == '\n';
			switch(state)
			{
			// In this switch "continue" goes to the next byte without recording anything, while
			// "break" leads on to recording a line start.
			case kNormal:
				state = cr ? kAfterCR : lf ? kAfterLF : kNormal;
				continue;
			case kAfterCR:
				if(lf)
				{
					state = kAfterPair;
					continue;
				}
				state = cr ? kAfterCR : kNormal;
				break;
			case kAfterLF:
				if(cr)
				{
					state = kAfterPair;
					continue;
				}
				state = lf ? kAfterLF : kNormal;
				break;
			case kAfterPair:
				// A further CR or LF after a full pair begins an empty line: "\r\n\r\n" records a
				// start at offset 2.
				state = cr ? kAfterCR : lf ? kAfterLF : kNormal;
				break;
			}
			// A line starts at this byte.
			if(lineStarts.size() >= maxLines)
				return true;
			lineStarts.push_back(offset);
		}
	}
	return true;
}

void UTextStreamViewer::applyFrame(const Rect& frame)
{
	if(frame == getFrameRect())
		return;
	if(UView* parent = getParent())
		parent->setChildViewRect(this, frame, isOpen());
	else
		setRect(frame, false);
}

void UTextStreamViewer::updateSize()
{
	using namespace TextStreamViewerDetail;
	const int64 lineHeight = getLineHeight();
	// One line more than the index holds, because draw() places line n at (n + 1) * line height:
	// 10 lines of 14 pixels need 154. The height may shrink with a shorter text.
	int64 height = (int64(lineStarts.size()) + 1) * lineHeight;
	int64 width = kMinWidth;
	if(UView* parent = getParent())
	{
		height = std::max<int64>(height, parent->getHeight());
		width = std::max<int64>(width, parent->getWidth());
	}
	// The viewer never gets narrower.
	width = std::max<int64>(width, getFrameRect().getWidth());
	const Rect old = getFrameRect();
	applyFrame(Rect(old.left, old.top, clampCoordinate(old.left + width), clampCoordinate(old.top + height)));
}

// Does nothing when the viewer is not inside a scroll view.
void UTextStreamViewer::scrollTo(int32 x, int32 y)
{
	auto* scroller = castTo<UScrollView>(findParentScrollView(TextStreamViewerDetail::kScrollSearchLevels));
	if(!scroller)
		return;
	scroller->setHScrollPosition(x);
	scroller->setVScrollPosition(y);
}

void UTextStreamViewer::scrollToLine(int32 line)
{
	scrollTo(0, TextStreamViewerDetail::clampCoordinate(int64(std::max(line, 0)) * getLineHeight()));
}

// Compares bytes, so upper and lower case differ, and a text that contains a line break is never
// found. A match also scrolls its line to the top.
int32 UTextStreamViewer::findLine(const char16* text, int32 startLine)
{
	if(!stream || !text || !*text)
		return -1;
	// The lines are bytes in the system code page: the text is compared in that form.
	String pattern(text);
	if(!pattern.toMultiByte(kCP_System) || pattern.isEmpty())
		return -1;
	const std::string needle(pattern.text8(), size_t(pattern.length()));
	for(int32 line = std::max(startLine, 0); line < getLineCount(); line++)
	{
		TextStreamViewerDetail::ChunkReader reader(*stream, lineStarts[size_t(line)]);
		// Only the last bytes that could start a match are kept while the line is read.
		std::string window;
		uint8 byte = 0;
		while(reader.next(byte) && byte != '\r' && byte != '\n')
		{
			window.push_back(char8(byte));
			if(window.size() >= needle.size())
			{
				// Only the tail of the window is compared after each byte, so a match is seen as
				// soon as its last byte is read.
				if(window.compare(window.size() - needle.size(), needle.size(), needle) == 0)
				{
					scrollTo(0, TextStreamViewerDetail::clampCoordinate(int64(line) * getLineHeight()));
					return line;
				}
				// For a 3-byte text the window may grow to 2 * 3 + 4096 = 4102 bytes; the next
				// byte cuts it to its last 3. The cut keeps memory bounded on very long lines and
				// loses no possible match.
				if(window.size() > 2 * needle.size() + TextStreamViewerDetail::kReadChunk)
					window.erase(0, window.size() - needle.size());
			}
		}
	}
	return -1;
}

bool UTextStreamViewer::find(const char16* text, int32 startLine)
{
	return findLine(text, startLine) >= 0;
}

int32 UTextStreamViewer::notify(FMessage* message)
{
	if(message && message->nameEquals("UpdateSize"))
	{
		if(isShown())
			updateSize();
		return 1;
	}
	return UView::notify(message);
}

bool UTextStreamViewer::attached(UView* parent)
{
	updateSize();
	return UView::attached(parent);
}

// Draws only the lines around the update area, reading each from the stream as it goes.
int32 UTextStreamViewer::draw(const Rect& updateRect)
{
	using namespace TextStreamViewerDetail;
	GTK::PortDevice port(this);
	GTK::Color back(GTK::kWhiteColor);
	if(UScheme* scheme = UScheme::getDefault())
		scheme->getNamedColor("workarea", GTK::kWhiteColor, back);
	port.setBrush(GTK::Brush(back));
	port.fillRect(updateRect);
	if(!stream)
		return UView::draw(updateRect);

	GTK::Font keywordFont(font);
	if(keywords)
		keywordFont.setColor(keywords->getColor());
	const int32 lineHeight = getLineHeight();
	const int64 space = std::max(font.getStringWidth(u" "), 0);
	const int64 startX = space * indent;
	int64 widest = 0;
	const int64 firstLine = std::max<int64>(0, updateRect.top / lineHeight - 1);
	const int64 stopBelow = int64(updateRect.bottom) + 2 * int64(lineHeight);

	for(int64 line = firstLine; line < int64(lineStarts.size()); line++)
	{
		const int64 y = (line + 1) * lineHeight;
		int64 x = startX;
		ChunkReader reader(*stream, lineStarts[size_t(line)]);
		std::string token;
		bool tokenIsAlpha = false;
		// Draws the collected token and moves x by its width in the font it was drawn with, so the
		// keyword font may be wider or narrower than the normal one.
		auto flush = [&] {
			if(token.empty())
				return;
			const std::u16string shown = systemText(token);
			const bool isKeyword = keywords && keywords->contains(shown.c_str());
			port.setFont(isKeyword ? keywordFont : static_cast<const GTK::Font&>(font));
			port.drawString(shown.c_str(), Point(clampCoordinate(x), clampCoordinate(y)));
			x += (isKeyword ? keywordFont : static_cast<const GTK::Font&>(font)).getStringWidth(shown.c_str());
			token.clear();
		};
		uint8 byte = 0;
		while(reader.next(byte) && byte != '\r' && byte != '\n')
		{
			// A tab moves x by four spaces wherever it stands, not to a tab stop. Other
			// unprintable bytes end the token but take no room.
			if(byte == ' ' || !std::isprint(byte))
			{
				flush();
				if(byte == ' ')
					x += space;
				else if(byte == '\t')
					x += kTabSpaces * space;
				continue;
			}
			const bool alpha = std::isalpha(byte) != 0;
			// Letters and other printable characters form separate tokens, so in "if(x)" the word
			// "if" is looked up on its own; "int32" becomes "int" and "32".
			if(!token.empty() && (alpha != tokenIsAlpha || int32(token.size()) >= kMaxTokenBytes))
				flush();
			tokenIsAlpha = alpha;
			token.push_back(char8(byte));
		}
		flush();
		widest = std::max(widest, x);
		if(y > stopBelow)
			break;
	}
	// Only the lines just drawn were measured, so the view widens as longer lines come into sight.
	if(widest > getWidth())
	{
		const Rect old = getFrameRect();
		applyFrame(Rect(old.left, old.top, clampCoordinate(old.left + widest), old.bottom));
	}
	return UView::draw(updateRect);
}

} // namespace Quillmark
