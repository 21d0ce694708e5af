/*
 * Cuts a renderer's source text into segments and draws them, either as lines stacked downwards or
 * as words spread over the width. segment must run before drawSegments, which takes the stored
 * list as it stands. Lines also need setRect first, because it supplies both their origin and
 * their clip.
 */
#include "gui/appui/strings/TextSegmentData.h"

#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/strings/TextRenderer.h"

#include <cmath>

namespace Quillmark::AppUI::Strings {

namespace {

SegmenterPtr lineSegmenterFor(uint32 alignment)
{
	// Word wrap wins when both wrap flags are set; with neither, lines are cut where the width
	// runs out.
	if(alignment & kAlignWordWrap)
		return SegmenterPtr::adopt(new WordWrapLineSegmenter);
	if(alignment & kAlignPathWrap)
		return SegmenterPtr::adopt(new FilePathLineSegmenter);
	return SegmenterPtr::adopt(new NullLineSegmenter);
}

// Puts the device's clip back whichever way the drawing ends.
class ClipScope
{
public:
	explicit ClipScope(GTK::IDevice& device) : device(device) { device.getClipRect(saved); }
	~ClipScope() { device.setClipRect(saved); }
	ClipScope(const ClipScope&) = delete;
	ClipScope& operator=(const ClipScope&) = delete;

private:
	GTK::IDevice& device;
	Rect saved;
};

} // namespace

TextSegmentData::TextSegmentData() : segmenter(SegmenterPtr::adopt(new NullLineSegmenter)) {}

int32 TextSegmentData::segment(TextRenderer& owner)
{
	segmentText(owner.getSourceText(), owner.getFont(), segmenter.get(), segments, owner.getOwnRect().getWidth());
	return int32(segments.size());
}

TextLinesData::TextLinesData(uint32 alignment, uint8 inset) : inset(inset) { segmenter = lineSegmenterFor(alignment); }

void TextLinesData::setRect(const Rect& ownerRect)
{
	rect = ownerRect;
	innerRect = ownerRect;
	// The inset narrows just the clip: lines are cut to the owner's full width and placed from
	// rect.
	innerRect.inset(inset);
}

void TextLinesData::drawSegments(TextRenderer& owner, GTK::ViewDrawPort& port)
{
	if(!owner.isVisible())
		return;
	GTK::IDevice& device = *port.getDevice();
	ClipScope clip(device);
	device.setClipRect(innerRect);
	device.setFont(owner.getFont());
	const uint32 flags = deviceTextFlags(owner.getAlignment());
	const int32 spacing = owner.getLineSpacing();
	// Each line's box is twice the font size high, 24 for size 12, and the owner's vertical
	// alignment applies within it. Boxes advance by the line spacing, so they may overlap.
	Rect line(rect.left, rect.top, rect.right, rect.top + int32(2 * owner.getFont().getSize()));
	for(const Segment& segment : segments)
	{
		device.drawStringInRect(segment.text.text16(), line, flags, 0);
		line.top += spacing;
		line.bottom += spacing;
	}
}

TextWordsData::TextWordsData() { segmenter = SegmenterPtr::adopt(new TokenStringSegmenter(String(u" \\ "))); }

void TextWordsData::drawSegments(TextRenderer& owner, GTK::ViewDrawPort& port)
{
	if(!owner.isVisible() || segments.empty())
		return;
	GTK::IDevice& device = *port.getDevice();
	device.setFont(owner.getFont());
	const Rect& rect = owner.getOwnRect();
	if(segments.size() == 1)
	{
		device.drawStringInRect(segments.front().text.text16(), rect, deviceTextFlags(owner.getAlignment()), 0);
		return;
	}
	const Segment& first = segments.front();
	device.drawStringInRect(first.text.text16(), Rect(rect.left, rect.top, rect.left + first.width, rect.bottom),
	                        deviceTextFlags(kAlignLeft), 0);
	// The position stays fractional and is rounded up anew for each word, so rounding errors do
	// not add up. With rect.left 10, a first width of 30 and a gap of 7.5, x is 37.5 and the
	// second word starts at 48; if that is 20 wide, the third starts at 75.
	double x = first.width + gap;
	for(size_t i = 1; i < segments.size(); i++)
	{
		const Segment& word = segments[i];
		const int32 left = rect.left + int32(std::ceil(x));
		device.drawStringInRect(word.text.text16(), Rect(left, rect.top, left + word.width, rect.bottom),
		                        deviceTextFlags(kAlignRight), 0);
		x += word.width + gap;
	}
}

} // namespace Quillmark::AppUI::Strings
