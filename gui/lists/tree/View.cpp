/*
 * Child i of the view is the row view of row i, so row numbers from the context are used directly
 * as child indexes. The constructor registers with the context, builds the row views and lets
 * layoutRows place them and fit the view's own frame. From then on change records drive the view:
 * they swap renderers, lay out again, redraw, move the highlight or scroll. Keyboard navigation
 * feeds records into that same entry point, so a focus move takes one path wherever it started.
 * Context, focus handler and edit session can call back into the view, so methods that call them
 * hold a reference to it meanwhile.
 */
#include "gui/lists/tree/View.h"

#include "base/values/Value.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/lists/tree/CellView.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"
#include "gui/lists/tree/TreeViewTextEditSession.h"
#include "gui/view/UScrollView.h"
#include "ui/context/UIEvents.h"

#include <algorithm>

namespace Quillmark::TreeView {

namespace ViewDetail {

// Focus actions of the navigation keys, and the row navigation each becomes.
struct NavigationAction
{
	uint32 action;
	int32 code;
};
// getFocusActions announces this table and handleFocusAction searches it, so an entry added here
// is both offered and carried out.
constexpr NavigationAction kNavigationActions[] = {{9, RowNavigation::kUp},     {10, RowNavigation::kDown},
                                                   {11, RowNavigation::kFirst}, {12, RowNavigation::kLast},
                                                   {13, RowNavigation::kPageUp}, {14, RowNavigation::kPageDown}};

// Frames of the size given at the view's position; negative row heights count as 0.
int32 heightOf(int32 height)
{
	return std::max(height, 0);
}

bool contains(const Rect& outer, const Rect& inner)
{
	// Shared edges count as inside: a row from 80 to 100 lies within a visible area from 0 to 100,
	// one from 81 to 101 does not.
	return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Sets a value flag for the time of a scope and puts back what it was.
class ValueFlagScope
{
public:
	ValueFlagScope(Binding::Value* value, uint32 flag) : value(value), flag(flag)
	{
		if(value)
		{
			// The old state is read before the flag is set, so a flag that was already on stays on
			// after the scope, and scopes may nest.
			was = (value->getFlags() & flag) != 0;
			value->setFlags(flag, true);
		}
	}
	~ValueFlagScope()
	{
		if(value)
			value->setFlags(flag, was);
	}
	// A copy would put the flag back a second time, possibly after someone else had changed it.
	ValueFlagScope(const ValueFlagScope&) = delete;
	ValueFlagScope& operator=(const ValueFlagScope&) = delete;

private:
	// Borrowed: the value must outlive the scope, since the destructor writes to it. Null makes
	// the scope do nothing.
	Binding::Value* value;
	uint32 flag;
	bool was = false;
};

} // namespace ViewDetail

View* View::create(const Rect& rect, ITreeContext* context)
{
	return new View(rect, context);
}

View::View(const Rect& rect, ITreeContext* treeContext) : UView(rect, nullptr), context(treeContext)
{
	if(!context)
		return;
	context->retain();
	context->setTreeContextListener(asListener());
	context->setTreeViewAccessor(asAccessor());
	registered = true;
	buildRows();
	updateFocusable();
}

// `registered` stays false here, so the destructor of a copy leaves the context's listener and
// accessor alone and only drops its reference.
View::View(const View& other) : UView(other), context(other.context)
{
	if(context)
		context->retain();
	focusEnabled = other.focusEnabled;
}

View::~View()
{
	// A session still running is ended as `removed` would; its end function must not reach a
	// view that is going, so it is told first that nobody owns it any more.
	if(TreeViewTextEditSession* running = session)
	{
		// With `session` cleared, the end function finds that the ended session is not the view's
		// and returns before it touches the focus. The local reference keeps the session alive
		// through endSession after the view's own reference is gone.
		IPtr<TreeViewTextEditSession> keep(running);
		session = nullptr;
		running->release();
		running->endSession();
	}
	if(context)
	{
		// The context keeps plain pointers to its view: they must not outlive it.
		if(registered)
		{
			// A column context can be asked who is registered, so another view that has taken the
			// place stays registered. Contexts of other classes are not asked and are simply
			// cleared.
			auto* columns = dynamic_cast<ColumnTreeContext*>(context);
			if(!columns || columns->getTreeContextListener() == asListener())
				context->setTreeContextListener(nullptr);
			if(!columns || columns->getTreeViewAccessor() == asAccessor())
				context->setTreeViewAccessor(nullptr);
		}
		// The member is cleared before the release, so that code run by the release finds no
		// context in the view.
		ITreeContext* old = context;
		context = nullptr;
		old->release();
	}
}

CellView* View::getRowView(uint32 row) const
{
	// A larger number would turn negative in the cast. onTreeContextChanged relies on this test:
	// it maps negative rows to INT32_MAX + 1, which ends here as null.
	if(row > uint32(INT32_MAX))
		return nullptr;
	return castTo<CellView>(getChild(int32(row)));
}

// ---- rows and layout ----

void View::buildRows()
{
	// Children are added in row order, which makes child index and row number the same. They start
	// with an empty frame; layoutRows gives them their place.
	const uint32 count = context->getCellCount();
	for(uint32 i = 0; i < count; i++)
		addView(new CellView(Rect(), i, context->getCellRenderer(i)));
	layoutRows();
}

// Places the shown rows below each other, gathers the box around them, then fits the view to that
// box through whichever way its parent sizes children. Without a context it does nothing.
void View::layoutRows()
{
	using namespace ViewDetail;
	if(!context)
		return;
	// Placing rows and resizing through the parent run code outside this method; both references
	// keep view and context alive until it returns.
	IPtr<UView> keep(this);
	Core::ReferencePtr<ITreeContext> keepContext(context);
	const int32 width = getWidth();
	int32 y = 0;
	Rect bounds;
	bool any = false;
	const int32 count = getChildCount();
	for(int32 i = 0; i < count; i++)
	{
		UView* child = getChild(i);
		if(!child)
			continue;
		if(context->isCellVisible(uint32(i)))
		{
			CellView* cell = castTo<CellView>(child);
			// A renderer that does not want the view's indent gets the full width from 0;
			// otherwise the indent moves the left edge. With width 100, indent 16, y 40 and row
			// height 20 the frame is (16, 40, 100, 60). An indent of 120 gives left and right 120,
			// a row of no width rather than a negative one.
			const bool plain = cell && cell->getRenderer() && !cell->getRenderer()->wantsViewIndent();
			const int32 left = plain ? 0 : context->getCellIndent(uint32(i));
			const Rect rect(left, y, std::max(width, left), y + heightOf(context->getRowHeight(uint32(i))));
			child->setRect(rect, true);
			child->setOpen(true);
			// The height is read back from the child instead of reusing the requested one, so the
			// next row joins on even if the child settled on another size.
			y += child->getFrameRect().getHeight();
			const Rect& placed = child->getFrameRect();
			if(!any)
				bounds = placed;
			else
				bounds = Rect(std::min(bounds.left, placed.left), std::min(bounds.top, placed.top),
				              std::max(bounds.right, placed.right), std::max(bounds.bottom, placed.bottom));
			any = true;
		}
		else
		{
			// Hidden rows stay as children, which keeps the row numbers of those after them. The
			// closed state is what makes getRowRect answer with an empty rectangle.
			child->setRect(Rect(0, 0, 0, 0), true);
			child->setOpen(false);
		}
	}
	const Rect& frame = getFrameRect();
	// Row frames are relative to the view, the view's frame to its parent, hence the shift: a
	// frame starting at (10, 5) with row bounds (0, 0, 100, 60) wants (10, 5, 110, 65).
	Rect wanted(frame.left, frame.top, frame.left, frame.top);
	if(any)
		wanted = Rect(frame.left + bounds.left, frame.top + bounds.top, frame.left + bounds.right, frame.top + bounds.bottom);
	// The rows take their width from the view: a view whose rows are all hidden keeps its
	// width, or its rows would come back with none.
	if(count > 0)
		wanted.right = std::max(wanted.right, wanted.left + width);
	if(wanted == frame)
		return;
	// As the client of a scroll view without a horizontal bar the view takes the visible width,
	// since nothing could scroll to the rest. The frame is compared again because this may already
	// be its size.
	if(auto* scroll = castTo<UScrollView>(findParentScrollView(3)); scroll && scroll->getClientView() == this &&
	                                                               !scroll->getHScrollBar())
	{
		wanted.right = wanted.left + int32(scroll->getVisibleWidth());
		if(wanted == frame)
			return;
	}
	// Size, minimum and maximum get the same height, so a layout can neither stretch nor squeeze
	// the rows; the width limits stay as they were. This has to precede requestLayout below, which
	// passes no rectangle of its own.
	UI::SizeLimits spec = getLayoutSpec();
	const double height = wanted.getHeight();
	spec.size.height = height;
	spec.minSize.height = height;
	spec.maxSize.height = height;
	setLayoutSpec(spec);
	UView* parentView = getParent();
	if(!parentView)
		setRect(wanted, true);
	else if(parentView->UView::isLayoutContainer())
		parentView->requestLayout();
	else
		parentView->setChildViewRect(this, wanted, true);
}

// Needs a context. It neither redraws nor lays out; the callers add what their change requires.
void View::refreshRenderer(uint32 row)
{
	if(CellView* cell = getRowView(row))
		cell->setRenderer(context->getCellRenderer(row));
}

// ---- change records ----

void View::onTreeContextChanged(const TreeContextChange& change)
{
	if(!context)
		return;
	// The focus handler told below may drop the last outside reference to the view.
	IPtr<UView> keep(this);
	const uint32 row = change.row < 0 ? uint32(INT32_MAX) + 1 : uint32(change.row);
	// A rebuilt row may have another height or visibility, so it needs a new layout; a changed row
	// keeps its place and is only redrawn. Unknown types are ignored.
	switch(change.type)
	{
	case TreeContextChange::kRowRebuilt:
		refreshRenderer(row);
		layoutRows();
		break;
	case TreeContextChange::kAllRowsChanged:
		for(int32 i = 0; i < getChildCount(); i++)
			refreshRenderer(uint32(i));
		layoutRows();
		break;
	case TreeContextChange::kRowChanged:
		if(CellView* cell = getRowView(row))
		{
			cell->setRenderer(context->getCellRenderer(row));
			cell->redraw();
		}
		break;
	case TreeContextChange::kRowHover:
		if(CellView* cell = getRowView(row))
		{
			cell->setMouseHilite(change.flag);
			cell->setRenderer(context->getCellRenderer(row));
			cell->redraw();
		}
		break;
	case TreeContextChange::kRowFocus:
		if(CellView* cell = getRowView(row))
		{
			// The select highlight is the only record of which row has the focus: navigate looks
			// for it to find its start. One record concerns one row, so a focus move takes two,
			// one off and one on.
			cell->setSelectHilite(change.flag);
			cell->setRenderer(context->getCellRenderer(row));
			cell->redraw();
			if(Core::ReferencePtr<IFocusHandler> handler = context->getFocusHandler())
				handler->focusRowChanged(asListener(), row, change.flag);
		}
		break;
	case TreeContextChange::kScrollToRow: scrollToRow(row); break;
	case TreeContextChange::kFocusHandlerChanged:
		// Whether the view can take the focus depends on the handler being there.
		updateFocusable();
		invalid();
		break;
	default: break;
	}
}

// Scrolls only when some part of the row is out of sight, and only inside a scroll view that has
// values for both directions.
void View::scrollToRow(uint32 row)
{
	using namespace ViewDetail;
	CellView* cell = getRowView(row);
	if(!cell)
		return;
	const Rect target = cell->getFrameRect();
	if(contains(getVisibleClientRect(), target))
		return;
	auto* scroll = castTo<UScrollView>(findParentScrollView(3));
	if(!scroll || !scroll->getVScrollValue() || !scroll->getHScrollValue())
		return;
	// Both scroll values carry the immediate flag while makeRectVisible moves them and get their
	// former state back on return.
	ValueFlagScope vertical(scroll->getVScrollValue(), Binding::Value::kImmediate);
	ValueFlagScope horizontal(scroll->getHScrollValue(), Binding::Value::kImmediate);
	makeRectVisible(target, 0);
	invalidRect(target);
}

void View::updateFocusable()
{
	setFocusEnabled(context && context->getFocusHandler());
}

// ---- ITreeViewAccessor ----

Rect View::getRowRect(uint32 row)
{
	CellView* cell = getRowView(row);
	// Laid out as shown: a tree that is not in a window yet has its rows placed all the same.
	if(!cell || !cell->hasFlag(kOpen))
		return {};
	return cell->getFrameRect();
}

// Clips the requested rectangle to the row and opens a session on what is left. A refused request
// leaves a running session untouched, because the checks come before it is ended.
bool View::beginTextEditSession(const TextEditSession& request)
{
	CellView* cell = getRowView(request.row);
	if(!cell)
		return false;
	const Rect client = cell->getClientBounds();
	Rect clipped(std::max(request.rect.left, client.left), std::max(request.rect.top, client.top),
	             std::min(request.rect.right, client.right), std::min(request.rect.bottom, client.bottom));
	// A request beside the row would leave the edges crossed: left 120 to 140 in a client 100 wide
	// clips to left 120, right 100. Right is then set to 120, and the empty rectangle is refused.
	if(clipped.right < clipped.left)
		clipped.right = clipped.left;
	if(clipped.bottom < clipped.top)
		clipped.bottom = clipped.top;
	if(clipped.isEmpty())
		return false;
	IPtr<UView> keep(this);
	// Only one session at a time: the running one is committed before the next opens.
	endTextEditSession();
	TextEditSession copy = request;
	copy.rect = clipped;
	auto* made = new TreeViewTextEditSession(*cell, std::move(copy),
	                                         [this](TreeViewTextEditSession* ended) { sessionEnded(ended); });
	// Ending a session normally clears the member through sessionEnded. If one is there all the
	// same, the view's reference to it is given up before the member is used again.
	if(TreeViewTextEditSession* old = session)
	{
		session = nullptr;
		old->release();
	}
	// Set before open, so that code run while opening already finds this session as the current
	// one.
	session = made;
	if(!made->open())
	{
		if(session == made)
			session = nullptr;
		made->release();
		return false;
	}
	return true;
}

void View::endTextEditSession()
{
	if(TreeViewTextEditSession* running = session)
	{
		// The end function releases the view's reference while endSession is still running; this
		// one keeps the object alive until it returns.
		IPtr<TreeViewTextEditSession> keep(running);
		running->endSession();
	}
}

void View::sessionEnded(TreeViewTextEditSession* ended)
{
	// A commit that opened the next session leaves that one in place, with the focus.
	if(!ended || ended != session)
		return;
	IPtr<UView> keep(this);
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->chaseFocusFromView(this);
	// Moving the focus can run code that ends or replaces the session, so the member is compared
	// again; otherwise the reference could be released twice.
	if(session == ended)
	{
		session = nullptr;
		ended->release();
	}
}

bool View::removed(UView* oldParent)
{
	// Ended before the base class handles the removal, so no editor outlives the view's place in
	// its parent.
	endTextEditSession();
	return UView::removed(oldParent);
}

// ---- keys ----

bool View::keyToHandler(const UKeyCode& key, int32 kind, bool& handled)
{
	// The result says whether a key handler was asked, `handled` what it answered. With a handler
	// present UView's own key handling is not reached, even for keys the handler left alone.
	Core::ReferencePtr<IKeyHandler> handler = context ? context->getKeyHandler() : Core::ReferencePtr<IKeyHandler>();
	if(!handler)
		return false;
	IPtr<UView> keep(this);
	TreeKeyEvent event;
	event.view = getUIView();
	event.time = UI::eventTime();
	event.handled = false;
	event.kind = kind;
	event.key = key;
	handler->onKeyEvent(asListener(), event);
	handled = event.handled;
	return true;
}

bool View::onKeyDown(const UKeyCode& key)
{
	bool handled = false;
	if(keyToHandler(key, TreeKeyEvent::kKeyDown, handled))
		return handled;
	return UView::onKeyDown(key);
}

bool View::onKeyUp(const UKeyCode& key)
{
	bool handled = false;
	if(keyToHandler(key, TreeKeyEvent::kKeyUp, handled))
		return handled;
	return UView::onKeyUp(key);
}

// ---- focus ----

void View::focusGained()
{
	if(Core::ReferencePtr<IFocusHandler> handler = context ? context->getFocusHandler() : nullptr)
	{
		handler->focusChanged(asListener(), true);
		invalid();
	}
}

void View::focusLost()
{
	if(Core::ReferencePtr<IFocusHandler> handler = context ? context->getFocusHandler() : nullptr)
	{
		handler->focusChanged(asListener(), false);
		invalid();
	}
}

// The table's actions come first, then the handler's extra ones, without filtering duplicates.
// Without a handler nothing is offered.
Structures::UInt32List View::getFocusActions()
{
	Core::ReferencePtr<IFocusHandler> handler = context ? context->getFocusHandler() : nullptr;
	if(!handler)
		return {};
	Structures::UInt32List actions;
	for(const ViewDetail::NavigationAction& navigation : ViewDetail::kNavigationActions)
		actions.push_back(navigation.action);
	for(uint32 extra : handler->getExtraFocusActions(asListener()))
		actions.push_back(extra);
	return actions;
}

tresult View::handleFocusAction(uint32 action)
{
	Core::ReferencePtr<IFocusHandler> handler = context ? context->getFocusHandler() : nullptr;
	if(!handler)
		return ResultFalse;
	IPtr<UView> keep(this);
	// Actions reach the view from keys: the flag says so.
	constexpr int32 kFromKey = 1;
	const int32 answer = handler->performFocusAction(int32(action), kFromKey);
	// The handler goes first, and any answer but ResultFalse is final, error codes included. Only
	// a refusal leads on to the navigation table.
	if(answer != ResultFalse)
		return answer;
	for(const ViewDetail::NavigationAction& navigation : ViewDetail::kNavigationActions)
		if(navigation.action == action)
		{
			const bool modifierHeld = UController::instance().getModifiers() != 0;
			return navigate(navigation.code, modifierHeld) ? ResultOk : ResultFalse;
		}
	return ResultFalse;
}

tresult View::handleFocusCommand(uint32 command)
{
	Core::ReferencePtr<IFocusHandler> handler = context ? context->getFocusHandler() : nullptr;
	return handler ? handler->onFocusRequest(int32(command)) : ResultNotImplemented;
}

// Lets the handler try first, then finds the focus row, picks a target, searches for a row that
// may take the focus and moves there. True means the key is used up, even if the focus stayed put.
bool View::navigate(int32 code, bool modifierHeld)
{
	Core::ReferencePtr<IFocusHandler> handler = context ? context->getFocusHandler() : nullptr;
	if(!handler)
		return false;
	IPtr<UView> keep(this);
	RowNavigation request{code, modifierHeld};
	// The handler sees a local request; what it writes there is not read back, and the code below
	// goes on with the original arguments.
	if(handler->preNavigate(asListener(), &request))
		return true;
	if(modifierHeld || code == RowNavigation::kLeft || code == RowNavigation::kRight)
		return false;
	const int32 count = getChildCount();
	int32 current = -1;
	for(int32 i = 0; i < count; i++)
		if(UView* child = getChild(i); child && child->isSelectHilite())
		{
			current = i;
			break;
		}
	// Past this test there is at least one row, so `last` is not negative and the clamps below
	// have a valid range.
	if(current < 0)
		return false;
	const int32 last = count - 1;
	int32 target = current;
	int32 direction = 1;
	switch(code)
	{
	case RowNavigation::kUp:
		target = current - 1;
		direction = -1;
		break;
	case RowNavigation::kDown: target = current + 1; break;
	case RowNavigation::kFirst: target = 0; break;
	case RowNavigation::kLast:
		target = last;
		direction = -1;
		break;
	case RowNavigation::kPageUp:
	case RowNavigation::kPageDown:
	{
		const bool up = code == RowNavigation::kPageUp;
		direction = up ? -1 : 1;
		const Rect visible = getVisibleClientRect();
		// The first press goes to the row at the visible edge. With no view there, the view
		// itself, or something that is no direct child, the target stays at the current row and
		// the walk below takes over.
		UView* edge = findLastViewAt(Point(visible.left, up ? visible.top : visible.bottom - 2), false);
		target = edge && edge != this ? getChildIndex(edge) : current;
		if(target < 0)
			target = current;
		if(target == current)
		{
			// Already at the edge, so it walks about one visible height. With rows of 20, a height
			// of 100 and a start at row 0, `left` falls to 80, 60, 40 and 20, and the walk stops
			// at row 4. The test follows the step, so even a row taller than the area moves on by
			// one.
			int32 left = visible.getHeight();
			int32 r = current;
			while(r + direction >= 0 && r + direction <= last)
			{
				left -= getChild(r)->getFrameRect().getHeight();
				r += direction;
				if(getChild(r)->getFrameRect().getHeight() >= left)
					break;
			}
			target = r;
		}
		break;
	}
	default: return false;
	}
	if(code >= RowNavigation::kPageUp && target == current)
		target += direction;
	// Up from row 0 gives -1 and comes back as 0; if that row can take the focus it equals the
	// current one, and nothing moves.
	target = std::clamp(target, 0, last);
	auto canFocus = [&](int32 row) { return handler->canFocusRow(asListener(), uint32(row)); };
	int32 found = target;
	// Searches onwards in the direction of travel. Moving down from row 1 of 5 with rows 2 to 4
	// refusing, `found` runs to 5 and is set back to 4.
	while(!canFocus(found))
	{
		found += direction;
		if(found < 0 || found > last)
		{
			found = std::clamp(found, 0, last);
			break;
		}
	}
	// Nothing was found ahead, so the search turns back: 4, 3 and 2 refuse, and on reaching
	// current row 1 it stops with the focus unchanged.
	while(!canFocus(found))
	{
		found -= direction;
		if(found == current)
			return true;
		if(found < 0 || found > last)
		{
			found = std::clamp(found, 0, last);
			if(found == current)
				return true;
			break;
		}
	}
	if(!canFocus(found) || found == current)
		return true;
	// The old row loses the highlight before the new one gets it, so two rows never carry it at
	// once through this move. Using the change records also lets the focus handler hear both
	// halves.
	onTreeContextChanged({TreeContextChange::kRowFocus, current, false});
	onTreeContextChanged({TreeContextChange::kRowFocus, found, true});
	onTreeContextChanged({TreeContextChange::kScrollToRow, found, false});
	return true;
}

} // namespace Quillmark::TreeView
