#include "gui/view/UViewLayouter.h"

#include "base/Saturate.h"
#include "gui/view/URowColumn.h"

#include <cmath>
#include <vector>

namespace Quillmark {

namespace UViewLayouterDetail {

std::vector<UView*> childrenOf(UView* view)
{
	std::vector<UView*> children;
	for(int32 i = 0; i < view->getChildCount(); i++)
		children.push_back(view->getChild(i));
	return children;
}

// Children may be as wide as the coordinates reach (or wider, from far left to far right): the
// far edges are taken in 64 bits and stop at the limit.
Rect moved(const Rect& r, int32 x, int32 y)
{
	return {x, y, saturateInt32(int64(x) + (int64(r.right) - r.left)), saturateInt32(int64(y) + (int64(r.bottom) - r.top))};
}

int32 advanced(int32 position, int32 by)
{
	return saturateInt32(int64(position) + by);
}

bool isNewLine(UView* child)
{
	return child->find("NewLine") || child->find("NewLineAndIndent");
}

} // namespace UViewLayouterDetail

// ---- Suspender ----

UViewLayouter::Suspender::Suspender(UViewLayouter& layouter, UView* view, bool relayoutAtEnd)
: layouter(layouter), view(view), relayoutAtEnd(relayoutAtEnd), wasSuspended(layouter.suspended)
{
	layouter.suspended = true;
}

UViewLayouter::Suspender::~Suspender()
{
	layouter.suspended = wasSuspended;
	if(relayoutAtEnd && view && !wasSuspended)
		layouter.layout(view);
}

// ---- setters ----

void UViewLayouter::setMargins(int32 horizontal, int32 vertical)
{
	marginH = spacingH = horizontal;
	marginV = spacingV = vertical;
}

void UViewLayouter::setMargins(int32 horizontalMargin, int32 verticalMargin, int32 horizontalSpacing, int32 verticalSpacing)
{
	marginH = horizontalMargin;
	marginV = verticalMargin;
	spacingH = horizontalSpacing;
	spacingV = verticalSpacing;
}

// ---- dispatch ----

void UViewLayouter::layout(UView* view)
{
	if(!view || suspended || (!view->hasChildren() && !view->isWindowLive()))
		return;
	if(has(kWordWrap))
	{
		wrap(view);
		if(has(kClip))
			clip(view);
		resizeParent(view);
	}
	else if(has(kEqualSizeAttached))
		divideEqually(view);
	else if(has(kTable))
	{
		stack(view);
		alignTable(view);
	}
	else if(has(kFitInParent))
	{
		if(view->isWindowLive())
			fitInParent(view);
		else
			stack(view);
	}
	else if(has(kFitInParentAttached))
	{
		if(view->getParent())
			fitInParentByAttach(view);
		else
			stack(view);
	}
	else
	{
		stack(view);
		if(has(kSizeWindow))
			sizeAncestors(view);
	}
}

void UViewLayouter::resizeParent(UView* view)
{
	UView* parent = view->getParent();
	if(!has(kResizeParents) || !parent)
		return;
	bool wasOff = view->hasFlag(UView::kNoAutosize);
	view->setNoAutosize(true, false);
	parent->sizeToFit(0, 0);
	view->setNoAutosize(wasOff, false);
}

void UViewLayouter::resizeView(UView* view, const Rect& frame)
{
	view->setNoAutosize(true, false);
	if(UView* parent = view->getParent())
		parent->setChildViewRect(view, frame, true);
	else
		view->setRect(frame, true);
	view->setNoAutosize(false, false);
}

// ---- stacked arrangement ----

void UViewLayouter::stack(UView* view)
{
	bool horizontal = isHorizontal();
	int32 position = horizontal ? marginH : marginV;
	int32 maxRight = 0, maxBottom = 0;
	for(UView* child : UViewLayouterDetail::childrenOf(view))
	{
		Rect r = child->getFrameRect();
		if(r.isEmpty() || (!has(kClip) && !child->hasFlag(UView::kOpen)))
			continue;
		if(horizontal)
		{
			r = UViewLayouterDetail::moved(r, position, marginV);
			position = UViewLayouterDetail::advanced(itemSize >= 0 ? UViewLayouterDetail::advanced(r.left, itemSize) : r.right, spacingH);
		}
		else
		{
			r = UViewLayouterDetail::moved(r, marginH, position);
			position = UViewLayouterDetail::advanced(itemSize >= 0 ? UViewLayouterDetail::advanced(r.top, itemSize) : r.bottom, spacingV);
		}
		maxRight = std::max(maxRight, r.right);
		maxBottom = std::max(maxBottom, r.bottom);
		child->setRect(r, true);
	}

	if(has(kEqualSize | kAlignCenter | kAlignFar))
		for(UView* child : UViewLayouterDetail::childrenOf(view))
		{
			Rect r = child->getFrameRect();
			int32 difference = horizontal ? maxBottom - r.bottom : maxRight - r.right;
			if(has(kEqualSize))
				(horizontal ? r.bottom : r.right) += difference;
			else
			{
				int32 shift = has(kAlignCenter) ? difference / 2 : difference;
				r = horizontal ? UViewLayouterDetail::moved(r, r.left, r.top + shift)
				               : UViewLayouterDetail::moved(r, r.left + shift, r.top);
			}
			child->setNoAutosize(false, true);
			child->setRect(r, true);
		}

	if(has(kClip))
	{
		clip(view);
		stretch(view);
		return;
	}
	Rect frame = view->getFrameRect();
	Point frameSize = view->getFrameSize();
	frame.right = saturateInt32(int64(frame.left) + std::max<int64>(int64(maxRight) + marginH, ownMinimum.x) +
	                            (int64(frameSize.x) - view->getWidth()));
	frame.bottom = saturateInt32(int64(frame.top) + std::max<int64>(int64(maxBottom) + marginV, ownMinimum.y) +
	                             (int64(frameSize.y) - view->getHeight()));
	resizeView(view, frame);
	resizeParent(view);
}

// ---- clip and stretch ----

void UViewLayouter::clip(UView* view)
{
	if(!view->hasChildren() || suspended)
		return;
	bool horizontal = isHorizontal();
	int32 limit = horizontal ? view->getWidth() - marginH : view->getHeight() - marginV;
	const Rect& first = view->getChild(0)->getFrameRect();
	int32 firstNear = horizontal ? first.left : first.top;
	Rect client = view->getClientBounds();
	for(UView* child : UViewLayouterDetail::childrenOf(view))
	{
		const Rect& r = child->getFrameRect();
		int32 nearEdge = horizontal ? r.left : r.top;
		int32 farEdge = itemSize >= 0 ? nearEdge + itemSize : (horizontal ? r.right : r.bottom);
		bool fits = !((nearEdge > firstNear || has(kClipFirst)) && farEdge > limit);
		// Touching rects intersect: a child that only touches the client area still shows.
		if(fits && has(kAnyStretch) && !Rect(r.left, r.top, r.right - 1, r.bottom - 1).intersects(client))
			fits = false;
		if(!fits)
			child->close();
		else if(!child->hasFlag(UView::kOpen))
			child->open();
	}
}

UViewLayouter::Share UViewLayouter::distribute(int32 freeSpace, int32 units) const
{
	Share share;
	if(freeSpace < 0)
	{
		if(has(kStretchViews) && units > 0)
			share.growth = -(-freeSpace / units);
		return share;
	}
	if(freeSpace == 0)
		return share;
	bool spacing = has(kStretchSpacing) && units > 1;
	int32 gaps = (spacing ? units - 1 : 0) + (has(kStretchMargin) ? 2 : 0);
	if(has(kStretchViews) && units > 0)
	{
		share.growth = freeSpace / (units + gaps);
		freeSpace -= units * share.growth;
	}
	if(spacing)
	{
		share.gap = freeSpace / gaps;
		freeSpace -= (units - 1) * share.gap;
	}
	if(has(kStretchMargin))
		share.lead = freeSpace / 2;
	return share;
}

void UViewLayouter::stretch(UView* view)
{
	if(!has(kAnyStretch))
		return;
	bool horizontal = isHorizontal();
	std::vector<UView*> open;
	Rect box;
	bool first = true;
	for(UView* child : UViewLayouterDetail::childrenOf(view))
	{
		if(!child->hasFlag(UView::kOpen))
			continue;
		open.push_back(child);
		if(first)
			box = child->getFrameRect();
		else
			box.include(child->getFrameRect());
		first = false;
	}
	int32 n = int32(open.size());
	int32 availW = view->getWidth() - 2 * marginH;
	int32 availH = view->getHeight() - 2 * marginV;
	int32 boxW = box.getWidth(), boxH = box.getHeight();
	if(has(kStretchViews) && n > 0)
	{
		// The children are rebuilt from 10 × 10, so they are measured at that size: one layout
		// fills the area and the next finds the same free space.
		int32 along = n * 10 + (n - 1) * (horizontal ? spacingH : spacingV);
		boxW = horizontal ? along : 10;
		boxH = horizontal ? 10 : along;
	}
	if(boxW == availW && boxH == availH)
		return;

	Extras extras;
	Share along = distribute(horizontal ? availW - boxW : availH - boxH, n);
	int32 cross = horizontal ? availH - boxH : availW - boxW;
	int32 crossGrowth = 0, crossLead = 0;
	if(cross < 0 && has(kStretchViews))
		crossGrowth = cross;
	else if(cross > 0)
	{
		if(has(kStretchViews))
		{
			crossGrowth = has(kStretchMargin) ? cross / 3 : cross;
			cross -= crossGrowth;
		}
		if(has(kStretchMargin))
			crossLead = cross / 2;
	}
	if(horizontal)
		extras = {along.growth, crossGrowth, along.gap, 0, along.lead, crossLead};
	else
		extras = {crossGrowth, along.growth, 0, along.gap, crossLead, along.lead};

	Cursor cursor{marginH + extras.leadH, marginV + extras.leadV, itemSize, availW, availH};
	for(UView* child : open)
		child->setRect(place(child, cursor, extras), true);
}

// ---- the other arrangements ----

void UViewLayouter::divideEqually(UView* view)
{
	bool horizontal = isHorizontal();
	Rect avail = view->getClientBounds();
	avail.inset(marginH, marginV);
	std::vector<UView*> children = UViewLayouterDetail::childrenOf(view);
	int32 n = int32(children.size());
	int32 extent = horizontal ? avail.getWidth() : avail.getHeight();
	int32 spacing = horizontal ? spacingH : spacingV;
	int32 margin = horizontal ? marginH : marginV;
	double step = n > 1 ? double(extent + spacing) / n : double(extent);
	for(int32 i = 0; i < n; i++)
	{
		int32 nearEdge = int32(i * step + margin);
		int32 farEdge = n > 1 ? int32((i + 1) * step + margin - spacing) : int32(margin + step);
		Rect r = horizontal ? Rect(nearEdge, avail.top, farEdge, avail.bottom) : Rect(avail.left, nearEdge, avail.right, farEdge);
		children[i]->setRect(r, true);
	}
}

void UViewLayouter::alignTable(UView* view)
{
	std::vector<int32> extents;
	std::vector<URowColumn*> rows;
	for(UView* child : UViewLayouterDetail::childrenOf(view))
		if(child->isTypeOf("URowColumn", true))
			rows.push_back(static_cast<URowColumn*>(child));
	for(URowColumn* row : rows)
		for(int32 i = 0; i < row->getChildCount(); i++)
		{
			const Rect& cell = row->getChild(i)->getFrameRect();
			int32 extent = row->isHorizontal() ? cell.getWidth() : cell.getHeight();
			if(size_t(i) >= extents.size())
				extents.resize(i + 1, 0);
			extents[i] = std::max(extents[i], extent);
		}
	for(URowColumn* row : rows)
		for(int32 i = 0; i < row->getChildCount(); i++)
		{
			UView* cell = row->getChild(i);
			Rect r = cell->getFrameRect();
			if(row->isHorizontal())
				r.right = r.left + extents[i];
			else
				r.bottom = r.top + extents[i];
			cell->setRect(r, true);
		}
}

void UViewLayouter::fitInParent(UView* view)
{
	bool horizontal = isHorizontal();
	int32 available = horizontal ? view->getFrameSize().x : view->getFrameSize().y;
	int32 spacing = horizontal ? spacingH : spacingV;
	uint32 farSide = horizontal ? UView::kAttachRight : UView::kAttachBottom;
	std::vector<UView*> counted;
	int32 total = 0, stretchable = 0;
	for(UView* child : UViewLayouterDetail::childrenOf(view))
	{
		const Rect& r = child->getFrameRect();
		if(r.isEmpty() || (!has(kClip) && !child->hasFlag(UView::kOpen)))
			continue;
		int32 extent = horizontal ? r.getWidth() : r.getHeight();
		counted.push_back(child);
		total += extent + spacing;
		if(child->getAttachFlags() & farSide)
			stretchable += extent;
	}
	float factor = stretchable ? float(available - total + stretchable) / float(stretchable) : 1.0f;
	int32 position = horizontal ? marginH : marginV;
	for(UView* child : counted)
	{
		Rect r = child->getFrameRect();
		int32 extent = horizontal ? r.getWidth() : r.getHeight();
		if(child->getAttachFlags() & farSide)
			extent = int32(float(extent) * factor);
		r = horizontal ? Rect(position, marginV, position + extent, marginV + r.getHeight())
		               : Rect(marginH, position, marginH + r.getWidth(), position + extent);
		position = (horizontal ? r.right : r.bottom) + spacing;
		child->setRect(r, true);
	}
}

void UViewLayouter::fitInParentByAttach(UView* view)
{
	bool horizontal = isHorizontal();
	bool wasOff = view->hasFlag(UView::kNoAutosize);
	view->setNoAutosize(true, false);
	Rect avail = view->getClientBounds();
	avail.inset(marginH, marginV);
	uint32 nearSide = horizontal ? UView::kAttachLeft : UView::kAttachTop;
	uint32 farSide = horizontal ? UView::kAttachRight : UView::kAttachBottom;
	std::vector<UView*> children = UViewLayouterDetail::childrenOf(view);
	int32 remaining = horizontal ? avail.getWidth() : avail.getHeight();
	int32 both = 0;
	for(UView* child : children)
	{
		uint32 attach = child->getAttachFlags() & (nearSide | farSide);
		if(attach == (nearSide | farSide))
			both++;
		else if(attach)
			remaining -= horizontal ? child->getFrameRect().getWidth() : child->getFrameRect().getHeight();
	}
	int32 share = both ? remaining / both : 0;
	int32 position = horizontal ? avail.left : avail.top;
	for(UView* child : children)
	{
		Rect r = child->getFrameRect();
		bool stretches = (child->getAttachFlags() & (nearSide | farSide)) == (nearSide | farSide);
		int32 extent = stretches ? share : (horizontal ? r.getWidth() : r.getHeight());
		r = horizontal ? Rect(position, avail.top, position + extent, avail.bottom)
		               : Rect(avail.left, position, avail.right, position + extent);
		position += extent;
		child->setRect(r, true);
	}
	view->setNoAutosize(wasOff, false);
}

void UViewLayouter::sizeAncestors(UView* view)
{
	if(!view->getParent())
		return;
	Suspender suspender(*this, view, false);
	for(UView* ancestor = view->getParent(); ancestor && !ancestor->hasFlag(UView::kFixedSize); ancestor = ancestor->getParent())
		ancestor->sizeToFit(0, 0);
}

// ---- wrapped arrangement ----

Rect UViewLayouter::place(UView* child, Cursor& cursor, const Extras& extras, bool allowBreak)
{
	using UViewLayouterDetail::advanced;
	Rect r = child->getFrameRect();
	if(has(kStretchViews))
	{
		r.right = advanced(r.left, 10);
		r.bottom = advanced(r.top, 10);
	}
	bool indentLine = child->find("NewLineAndIndent") != nullptr;
	bool newLine = allowBreak && UViewLayouterDetail::isNewLine(child);
	// Sums in 64 bits: a child may be as wide as the coordinates reach.
	int32 width = saturateInt32(int64(r.right) - r.left), height = saturateInt32(int64(r.bottom) - r.top);
	if(!isHorizontal())
	{
		bool holds = int64(cursor.x) != int64(marginH) + extras.leadH + indent;
		if(allowBreak && holds && int64(cursor.x) + width + extras.growH > int64(cursor.availW) + extras.leadH + marginH)
			newLine = true;
		if(cursor.itemSize == -1)
			cursor.itemSize = height;
		int32 w = advanced(width, extras.growH);
		if(newLine)
		{
			cursor.y = saturateInt32(int64(cursor.y) + extras.growV + cursor.itemSize + extras.gapV + spacingV);
			cursor.x = advanced(marginH, extras.leadH);
			if(indentLine)
				indent = saturateInt32(int64(w) + extras.gapH + spacingH);
			else
				cursor.x = advanced(cursor.x, indent);
		}
		r = UViewLayouterDetail::moved(r, cursor.x, cursor.y);
		cursor.x = saturateInt32(int64(cursor.x) + w + extras.gapH + spacingH);
		if(has(kStretchViews))
			r = {r.left, r.top, advanced(r.left, w), saturateInt32(int64(r.top) + cursor.itemSize + extras.growV)};
	}
	else
	{
		bool holds = int64(cursor.y) != int64(marginV) + extras.leadV + indent;
		if(allowBreak && holds && int64(cursor.y) + height + extras.growV > int64(cursor.availH) + extras.leadV + marginV)
			newLine = true;
		if(cursor.itemSize == -1)
			cursor.itemSize = width;
		int32 h = advanced(height, extras.growV);
		if(newLine)
		{
			cursor.x = saturateInt32(int64(cursor.x) + extras.growH + cursor.itemSize + extras.gapH + spacingH);
			cursor.y = advanced(marginV, extras.leadV);
			if(indentLine)
				indent = saturateInt32(int64(h) + extras.gapV + spacingV);
			else
				cursor.y = advanced(cursor.y, indent);
		}
		r = UViewLayouterDetail::moved(r, cursor.x, cursor.y);
		cursor.y = saturateInt32(int64(cursor.y) + h + extras.gapV + spacingV);
		if(has(kStretchViews))
			r = {r.left, r.top, saturateInt32(int64(r.left) + cursor.itemSize + extras.growH), advanced(r.top, h)};
	}
	return r;
}

int32 UViewLayouter::childrenPerLine(UView* view) const
{
	int32 n = view->getChildCount();
	if(n == 0)
		return 0;
	const Rect& first = view->getChild(0)->getFrameRect();
	int32 cw = first.getWidth() + spacingH, ch = first.getHeight() + spacingV;
	if(cw <= 0 || ch <= 0)
		return 0;
	int32 availW = view->getWidth() - 2 * marginH;
	int32 availH = view->getHeight() - 2 * marginV;
	int32 maxColumns = availW + spacingH > cw ? (availW + spacingH) / cw : 1;
	int32 maxRows = availH > first.getHeight() ? (availH + spacingV) / ch : 1;
	int32 per = isHorizontal() ? maxRows : maxColumns;
	int32 other = isHorizontal() ? maxColumns : maxRows;
	per = std::min(per, int32(std::ceil(std::sqrt(double(n) * per / other))));
	auto linesFor = [n](int32 count) { return int32(std::ceil(double(n) / count)); };
	int32 lines = linesFor(per);
	while(per >= 2 && linesFor(per - 1) == lines)
		per--;
	return per;
}

void UViewLayouter::wrap(UView* view)
{
	std::vector<UView*> children = UViewLayouterDetail::childrenOf(view);
	int32 n = int32(children.size());
	if(n == 0 || suspended)
		return;
	bool vertical = !isHorizontal();
	int32 availW = view->getWidth() - 2 * marginH;
	int32 availH = view->getHeight() - 2 * marginV;
	int32 count = has(kWrapKeepsAspect) ? childrenPerLine(view) : 0;
	bool stretchy = has(kAnyStretch);
	Cursor cursor{marginH, marginV, itemSize, availW, availH};
	Extras extras;

	// The line axis is the one children follow each other along; lines follow along the other.
	auto lineFar = [vertical](const Rect& r) { return vertical ? r.right : r.bottom; };
	auto advanceFar = [vertical](const Rect& r) { return vertical ? r.bottom : r.right; };
	auto advanceLine = [&](Cursor& c) {
		if(vertical)
		{
			c.y += extras.growV + c.itemSize + extras.gapV + spacingV;
			c.x = marginH + extras.leadH;
		}
		else
		{
			c.x += extras.growH + c.itemSize + extras.gapH + spacingH;
			c.y = marginV + extras.leadV;
		}
	};

	if(stretchy)
	{
		int32 lines = 1, content = 0;
		if(count == 0)
		{
			Cursor dry = cursor;
			int32 previous = 0;
			for(int32 i = 0; i < n; i++)
			{
				Rect r = place(children[i], dry, {});
				if(i > 0 && lineFar(r) <= previous)
					lines++;
				previous = lineFar(r);
				content = advanceFar(r);
			}
			cursor.itemSize = dry.itemSize;
		}
		else
		{
			lines = (n + count - 1) / count;
			const Rect& first = children[0]->getFrameRect();
			int32 margin = vertical ? marginV : marginH;
			int32 spacing = vertical ? spacingV : spacingH;
			content = margin - spacing + lines * ((vertical ? first.getHeight() : first.getWidth()) + spacing);
		}
		Share share = distribute((vertical ? marginV + availH : marginH + availW) - content, lines);
		if(vertical)
			extras.growV = share.growth, extras.gapV = share.gap, extras.leadV = share.lead;
		else
			extras.growH = share.growth, extras.gapH = share.gap, extras.leadH = share.lead;
		cursor.x = marginH + extras.leadH;
		cursor.y = marginV + extras.leadV;
	}

	if(!stretchy && count == 0)
	{
		for(UView* child : children)
			child->setRect(place(child, cursor, extras), true);
		return;
	}
	if(!stretchy)
	{
		for(int32 i = 0; i < n; i++)
		{
			if(i > 0 && i % count == 0)
				advanceLine(cursor);
			children[i]->setRect(place(children[i], cursor, extras, false), true);
		}
		return;
	}

	// Stretching: every line (the first only, with a fixed count) is measured and its free
	// space shared out along the line before its children are placed.
	int32 index = 0;
	bool firstLine = true;
	while(index < n)
	{
		if(!firstLine)
			advanceLine(cursor);
		int32 onLine = 0;
		if(firstLine || count == 0)
		{
			Extras dryExtras = extras;
			if(vertical)
				dryExtras.growH = dryExtras.gapH = dryExtras.leadH = 0;
			else
				dryExtras.growV = dryExtras.gapV = dryExtras.leadV = 0;
			Cursor dry = cursor;
			int32 previous = 0, farEdge = 0;
			for(int32 i = index; i < n && (count == 0 || onLine < count); i++)
			{
				Rect r = place(children[i], dry, dryExtras, onLine == 0 || count == 0);
				if(onLine > 0 && lineFar(r) <= previous)
					break;
				previous = farEdge = lineFar(r);
				onLine++;
			}
			Share share = distribute((vertical ? marginH + availW : marginV + availH) - farEdge, onLine);
			if(vertical)
				extras.growH = share.growth, extras.gapH = share.gap, extras.leadH = share.lead;
			else
				extras.growV = share.growth, extras.gapV = share.gap, extras.leadV = share.lead;
		}
		else
			onLine = std::min(count, n - index);
		if(vertical)
			cursor.x = marginH + extras.leadH;
		else
			cursor.y = marginV + extras.leadV;
		for(int32 i = 0; i < onLine; i++, index++)
			children[index]->setRect(place(children[index], cursor, extras, false), true);
		firstLine = false;
	}
}

void UViewLayouter::sizeToWrappedContent(UView* view)
{
	if(!view->hasChildren() || suspended)
		return;
	int32 farthest = 0;
	for(UView* child : UViewLayouterDetail::childrenOf(view))
	{
		if(!child->hasFlag(UView::kOpen))
			child->open();
		farthest = std::max(farthest, isHorizontal() ? child->getFrameRect().right : child->getFrameRect().bottom);
	}
	Rect frame = view->getFrameRect();
	if(isHorizontal())
		frame.right = frame.left + farthest + marginH;
	else
		frame.bottom = frame.top + farthest + marginV;
	resizeView(view, frame);
}

// ---- sizing ----

void UViewLayouter::onViewSized(UView* view, const Rect& oldClient)
{
	if(has(kAnyStretch | kEqualSizeAttached | kWordWrap))
		layout(view);
	else if(has(kClip))
	{
		bool changed = isHorizontal() ? view->getWidth() != oldClient.getWidth() : view->getHeight() != oldClient.getHeight();
		if(changed)
			clip(view);
	}
	if(has(kWordWrap) && has(kWordWrapResizeToContent))
		sizeToWrappedContent(view);
}

void UViewLayouter::sizeToFit(UView* view, int32 dx, int32 dy)
{
	if(has(kWordWrap))
		sizeToWrappedContent(view);
	else
		view->UView::sizeToFit(dx + marginH, dy + marginV);
}

} // namespace Quillmark
