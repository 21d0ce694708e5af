#pragma once
// The popup selector of a tree view: cells are the viewer's rows, highlighting selects them, the
// focus entry is the current one, and a press on an expander stays with the viewer.

#include "gui/menus/UPopupSelector.h"

namespace Quillmark {

class GTreeView;
class GTreeViewerBase;
class UScrollView;

class GTreeViewPopupSelector : public UPopupSelector
{
public:
	// The popup window owns the scroll view: the viewer is reached through it on every call.
	GTreeViewPopupSelector(UScrollView* treeScrollView, UControl* owner);

	bool hitTest(const Point& point, int32& row, int32& column) override;
	void setHilite(int32 row, int32 column, bool on) override;
	bool getSelection(int32& row, int32& column) override;
	bool handleClick(const Point& point) override;

private:
	GTreeView* treeView() const;
	GTreeViewerBase* viewer() const;
};

} // namespace Quillmark
