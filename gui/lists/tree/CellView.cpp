/*
 * Draws one row of the tree and passes its mouse events on. The row holds its index and a shared
 * renderer, but no cell data: it asks its parent for the context at each call, so without a tree
 * view as parent it neither draws nor reacts. All listener entries end in one forwarding method,
 * which keeps the objects involved alive and then calls the matching context method. The listener
 * is registered on construction, copying included, and removed on destruction.
 */
#include "gui/lists/tree/CellView.h"

#include "graphics/gtk/ViewDrawPort.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"
#include "gui/lists/tree/View.h"
#include "ui/context/IDrawable.h"

namespace Quillmark::TreeView {

namespace CellViewDetail {

void RowMouseListener::mouseEntered(UI::MouseEvent& event)
{
	row.forward(CellView::MouseCall::kEntered, event);
}

void RowMouseListener::mouseExited(UI::MouseEvent& event)
{
	row.forward(CellView::MouseCall::kExited, event);
}

void RowMouseListener::mouseDown(UI::MouseEvent& event)
{
	row.forward(CellView::MouseCall::kDown, event);
}

void RowMouseListener::mouseUp(UI::MouseEvent& event)
{
	row.forward(CellView::MouseCall::kUp, event);
}

void RowMouseListener::mouseClicked(UI::MouseEvent& event)
{
	row.forward(CellView::MouseCall::kClicked, event);
}

void RowMouseListener::mouseMoved(UI::MouseEvent& event)
{
	row.forward(CellView::MouseCall::kMoved, event);
}

void RowMouseListener::mouseDragged(UI::MouseEvent& event)
{
	row.forward(CellView::MouseCall::kDragged, event);
}

} // namespace CellViewDetail

CellView::CellView(const Rect& rect, uint32 rowIndex, std::shared_ptr<ICellRenderer> rowRenderer)
: UViewDrawable<UView>(rect, nullptr), row(rowIndex), renderer(std::move(rowRenderer))
{
	setAttachFlags(kAttachLeft | kAttachRight);
	listen(true);
}

// The mouse listener is not copied: its default initialiser binds it to this new row. It therefore
// has to be registered here, or the copy would stay deaf to the mouse.
CellView::CellView(const CellView& other) : UViewDrawable<UView>(other), row(other.row), renderer(other.renderer)
{
	listen(true);
}

// The body runs before the members are destroyed, so the listener still exists while it is taken
// off the view's lists.
CellView::~CellView()
{
	listen(false);
}

void CellView::listen(bool on)
{
	if(on)
	{
		addMouseListener(&mouseListener);
		addMouseMotionListener(&mouseListener);
	}
	else
	{
		removeMouseListener(&mouseListener);
		removeMouseMotionListener(&mouseListener);
	}
}

View* CellView::getTreeView() const
{
	return castTo<View>(getParent());
}

// The one path from the listener to the context. The rectangle passed along is the row's own
// client area, matching the event position that the context tests against its columns.
void CellView::forward(MouseCall call, UI::MouseEvent& event)
{
	View* view = getTreeView();
	ITreeContext* context = view ? view->getContext() : nullptr;
	if(!context)
		return;
	// The context may end the edit, rebuild rows or let the view go from inside the call.
	IPtr<UView> keepView(view);
	IPtr<UView> keepRow(this);
	Core::ReferencePtr<ITreeContext> keepContext(context);
	const Rect client = getClientBounds();
	// The tip depends on the column under the pointer, so it is fetched again on every move and
	// not just on entry.
	auto showToolTip = [&] {
		const Point point(int32(event.position.x), int32(event.position.y));
		const std::u16string tip = context->getToolTip(row, point, client);
		setTooltip(tip.c_str());
	};
	switch(call)
	{
	case MouseCall::kEntered:
		showToolTip();
		context->onMouseEntered(row, client, event);
		break;
	case MouseCall::kMoved:
		showToolTip();
		context->onMouseMoved(row, client, event);
		break;
	case MouseCall::kExited: context->onMouseExited(row, client, event); break;
	case MouseCall::kDown:
		// A press anywhere in the tree commits a running edit first.
		view->endTextEditSession();
		context->onMouseDown(row, client, event);
		break;
	case MouseCall::kUp: context->onMouseUp(row, client, event); break;
	case MouseCall::kClicked: context->onMouseExtra(row, client, event); break;
	case MouseCall::kDragged: context->onMouseDragged(row, client, event); break;
	}
}

void CellView::draw(const UI::ViewDrawData& data)
{
	View* view = getTreeView();
	ITreeContext* context = view ? view->getContext() : nullptr;
	if(!context || !renderer || !data.portFactory || !data.portFactory->getDevice())
		return;
	GTK::ViewDrawPort port = data.portFactory->createDrawPort(data.offset.x, data.offset.y, data.updateRect);
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	// The renderer is shared with the context, which may replace it while this row draws.
	const std::shared_ptr<ICellRenderer> drawing = renderer;
	// Without focus in the tree the renderer gets -1, which matches no column index.
	const int32 focusColumn = view->isFocusView() ? context->getFocusColumn() : -1;
	drawing->draw(*device, getClientBounds(), context->getCellData(row), isMouseHilite(), isSelectHilite(), focusColumn);
}

} // namespace Quillmark::TreeView
