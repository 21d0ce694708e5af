#pragma once
// The scroll view that hosts one tree viewer as its client, optionally under a column header
// that shows the viewer's column list, and keeps the viewer's size in step with its own.

#include "gui/view/UScrollView.h"

namespace Quillmark {

class GTreeEntry;
class GTreeViewerBase;
class UColumnList;

class GTreeViewBase : public UScrollView
{
public:
	SW_OBJECT_CLASS(GTreeViewBase, UScrollView)

	// Every tree view's scroll style has bit 0x80.
	static constexpr uint64 kTreeViewStyle = 0x80;

	GTreeViewBase(const Rect& rect, uint64 style, int32 headerHeight);
	GTreeViewBase();

	GTreeViewerBase* getViewer() const;
	// With a header: the viewer's column list (an empty one of its own when it has none) under
	// a column view.
	void setupHeader(bool withHeader);
	bool setColumnList(UColumnList* list);
	// The point is in the scroll view's coordinates; the outputs are written only on a hit.
	bool hitEntry(const Point& point, GTreeEntry** entry, int32* row);
	bool clickExpander(const Point& point);

	bool onSized(const Rect& oldClient) override;

private:
	bool toViewer(const Point& point, Point& local) const;
};

} // namespace Quillmark
