#pragma once
// A light read-only viewer of large texts: it indexes where every line of a byte stream starts
// and reads only the lines it draws, in a fixed-width font, with words of a keyword list in the
// keyword colour. The text is 8-bit in the system code page.

#include "graphics/UFont.h"
#include "gui/view/UView.h"

#include <vector>

namespace Quillmark {

class FStream;
class UKeywordList;

class UTextStreamViewer : public UView
{
public:
	SW_OBJECT_CLASS(UTextStreamViewer, UView)

	static constexpr uint32 kIndexBufferSize = 10240;
	// The longest token drawn in one piece.
	static constexpr int32 kMaxTokenBytes = 4096;
	static constexpr int32 kMinWidth = 2500;
	static constexpr int32 kTabSpaces = 4;

	// Holds the stream; the lines are indexed by setStream.
	UTextStreamViewer(const Rect& rect, FStream* stream);
	UTextStreamViewer(const UTextStreamViewer& other);
	~UTextStreamViewer() override;

	void setStream(FStream* newStream);
	FStream* getStream() const { return stream; }
	void setFont(const UFont& newFont);
	const UFont& getFont() const { return font; }
	void setIndent(int32 spaces);
	void setKeywords(UKeywordList* list);
	UKeywordList* getKeywords() const { return keywords; }

	// The font's size in whole pixels, at least 1.
	int32 getLineHeight() const;
	int32 getLineCount() const { return int32(lineStarts.size()); }
	const std::vector<int64>& getLineStarts() const { return lineStarts; }
	// Indexes the stream from its start; false without one.
	bool buildLineIndex();
	// The size the text needs, never narrower than before.
	void updateSize();
	void scrollToLine(int32 line);
	// The first line from startLine (0 for a negative one) that holds the text: it is scrolled
	// to the top.
	bool find(const char16* text, int32 startLine);
	// The index of the first line from startLine that holds the text, -1 for none.
	int32 findLine(const char16* text, int32 startLine);

	// "UpdateSize" fits the size while the view is shown.
	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new UTextStreamViewer(*this); }
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point&) override { return true; }
	bool attached(UView* parent) override;

private:
	FStream* stream = nullptr;
	UKeywordList* keywords = nullptr;
	UFont font;
	uint32 indent = 1;
	std::vector<int64> lineStarts;

	bool isShown() const;
	void applyFrame(const Rect& frame);
	void scrollTo(int32 x, int32 y);
};

} // namespace Quillmark
