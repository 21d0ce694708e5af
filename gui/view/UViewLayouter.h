#pragma once
// The arithmetic that arranges a container's children in a row, a column, wrapped lines, a
// table or an equal division. It holds no view: the container hands itself to every operation.
// Re-entrant layouts (the children's own sizing) are cut off by the suspended flag.

#include "base/Point.h"
#include "base/Rect.h"

namespace Quillmark {

class UView;

class UViewLayouter
{
public:
	// The bits of the row/column skin node's "style" keywords.
	enum Style : uint32
	{
		kHorizontal = 0x1,
		kVertical = 0x2, // a keyword only: without kHorizontal a layouter is vertical
		kSizeWindow = 0x4,
		kWordWrap = 0x10,
		kClip = 0x20,
		kClipFirst = 0x40,
		kEqualSize = 0x100,
		kEqualSizeAttached = 0x200,
		kTable = 0x400,
		kWrapKeepsAspect = 0x800,
		kStretchMargin = 0x1000,
		kStretchSpacing = 0x2000,
		kStretchViews = 0x4000,
		kAlignCenter = 0x8000,
		kAlignFar = 0x10000, // "alignright", "alignbottom"
		kFitInParent = 0x20000,
		kFitInParentAttached = 0x40000,
		kResizeParents = 0x80000,
		kWordWrapResizeToContent = 0x100000,
		kAnyStretch = kStretchMargin | kStretchSpacing | kStretchViews
	};

	// Suspends layouts for its lifetime; at its end, when it was the outermost and a view was
	// given, lays that view out once if asked to.
	class Suspender
	{
	public:
		Suspender(UViewLayouter& layouter, UView* view, bool relayoutAtEnd);
		~Suspender();
		Suspender(const Suspender&) = delete;
		Suspender& operator=(const Suspender&) = delete;

	private:
		UViewLayouter& layouter;
		UView* view;
		bool relayoutAtEnd;
		bool wasSuspended;
	};

	explicit UViewLayouter(uint32 style = 0) : style(style) {}
	virtual ~UViewLayouter() = default;

	void setStyle(uint32 value) { style = value; }
	uint32 getStyle() const { return style; }
	// Margins and spacings alike.
	void setMargins(int32 horizontal, int32 vertical);
	void setMargins(int32 horizontalMargin, int32 verticalMargin, int32 horizontalSpacing, int32 verticalSpacing);

	void layout(UView* view);
	// After the container's own onSized, with its client rect from before.
	void onViewSized(UView* view, const Rect& oldClient);
	void sizeToFit(UView* view, int32 dx, int32 dy);
	// Applies a frame to the container through its parent, its own children not autosized.
	virtual void resizeView(UView* view, const Rect& frame);

	bool isSuspended() const { return suspended; }
	bool isHorizontal() const { return has(kHorizontal); }
	bool has(uint32 bits) const { return (style & bits) != 0; }
	int32 getIndent() const { return indent; }

	int32 marginH = 0;
	int32 marginV = 0;
	int32 spacingH = 0;
	int32 spacingV = 0;
	// The extent of one child along the stacking axis, or the line extent when wrapping; -1 takes
	// it from the children.
	int32 itemSize = -1;
	// The container's own client size (a skin's "width" and "height"): a stacked arrangement
	// never makes it smaller, whenever and however often it runs. 0 leaves a side to the content.
	Point ownMinimum;

protected:
	// What the distribution of free space gives: growth per unit, extra gap, leading offset.
	struct Extras
	{
		int32 growH = 0, growV = 0;
		int32 gapH = 0, gapV = 0;
		int32 leadH = 0, leadV = 0;
	};
	struct Share
	{
		int32 growth = 0, gap = 0, lead = 0;
	};
	// Where the next child of a wrapped line goes, and the line extent once known.
	struct Cursor
	{
		int32 x = 0, y = 0;
		int32 itemSize = -1;
		int32 availW = 0, availH = 0; // the client extent within the margins
	};

	void stack(UView* view);
	void clip(UView* view);
	void stretch(UView* view);
	void divideEqually(UView* view);
	void alignTable(UView* view);
	void fitInParent(UView* view);
	void fitInParentByAttach(UView* view);
	void sizeAncestors(UView* view);
	void wrap(UView* view);
	void sizeToWrappedContent(UView* view);
	void resizeParent(UView* view);

	Share distribute(int32 freeSpace, int32 units) const;
	// Places one child of a wrapped line (or of the stretch pass); `allowBreak` false keeps it on
	// the current line whatever its extent.
	Rect place(UView* child, Cursor& cursor, const Extras& extras, bool allowBreak = true);
	// Children per line for wrapkeepsaspect; 0 for no fixed count.
	int32 childrenPerLine(UView* view) const;

	uint32 style;
	int32 indent = 0;
	bool suspended = false;
};

} // namespace Quillmark
