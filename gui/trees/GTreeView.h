#pragma once
// A tree viewer in a scroll view, with a column header when the viewer flags ask for one.

#include "gui/trees/GTreeViewBase.h"

namespace Quillmark {

class GTreeInformer;
class GTreeViewer;

class GTreeView : public GTreeViewBase
{
public:
	SW_OBJECT_CLASS(GTreeView, GTreeViewBase)

	// Viewer flag 0x4 asks for the column header; the viewer does not keep it.
	static constexpr int32 kWithHeader = 0x4;

	GTreeView(const Rect& rect, GTreeInformer* informer, int32 viewerFlags, uint64 style, int32 headerHeight);

	GTreeViewer* getTreeViewer() const;
	// Focus navigation lands on the viewer.
	UView* getFocusableView() override;
};

} // namespace Quillmark
