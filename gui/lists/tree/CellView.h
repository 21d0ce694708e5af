#pragma once
// One row of the tree view: draws its row with the renderer the context gave for it and hands
// every mouse event to the context, through its parent, which is always the tree view.

#include "gui/lists/tree/ITreeContext.h"
#include "gui/views/UViewDrawable.h"
#include "ui/context/ViewListeners.h"

#include <memory>

namespace Quillmark::TreeView {

class CellView;
class View;

namespace CellViewDetail {

// The row view's own mouse listeners; a member, since the view's classic mouse entries carry
// the same names.
class RowMouseListener : public UI::MouseAdapter<UI::IMouseListener>,
                         public UI::MouseMotionAdapter<UI::IMouseMotionListener>
{
public:
	explicit RowMouseListener(CellView& row) : row(row) {}
	void mouseEntered(UI::MouseEvent& event) override;
	void mouseExited(UI::MouseEvent& event) override;
	void mouseDown(UI::MouseEvent& event) override;
	void mouseUp(UI::MouseEvent& event) override;
	void mouseClicked(UI::MouseEvent& event) override;
	void mouseMoved(UI::MouseEvent& event) override;
	void mouseDragged(UI::MouseEvent& event) override;

private:
	CellView& row;
};

} // namespace CellViewDetail

class CellView : public UViewDrawable<UView>
{
public:
	SW_OBJECT_CLASS_NAMED("TreeView::CellView", UView)

	CellView(const Rect& rect, uint32 row, std::shared_ptr<ICellRenderer> renderer);
	// Keeps the row and shares the renderer; listens to its own mouse events as well.
	CellView(const CellView& other);
	~CellView() override;

	CmObject* clone() const override { return new CellView(*this); }

	uint32 getRow() const { return row; }
	const std::shared_ptr<ICellRenderer>& getRenderer() const { return renderer; }
	void setRenderer(std::shared_ptr<ICellRenderer> value) { renderer = std::move(value); }

	// The parent, when it is a tree view.
	View* getTreeView() const;

	void draw(const UI::ViewDrawData& data) override;
	using UViewDrawable<UView>::draw;

private:
	friend class CellViewDetail::RowMouseListener;

	enum class MouseCall
	{
		kEntered,
		kExited,
		kDown,
		kUp,
		kClicked,
		kMoved,
		kDragged
	};
	void forward(MouseCall call, UI::MouseEvent& event);
	void listen(bool on);

	uint32 row = 0;
	std::shared_ptr<ICellRenderer> renderer;
	CellViewDetail::RowMouseListener mouseListener{*this};
};

} // namespace Quillmark::TreeView
