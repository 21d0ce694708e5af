/*
 * Turns mouse events into movements of the divider between two children of a container. A left
 * press stores what findSplitter found, later moves go through the layouter's dragDivider, and the
 * release clears the record; while no drag runs, a move only updates the hover and its cursor. The
 * container and the hovered view are raw pointers, each paired with a weak guard, and
 * liveContainer and getHoverView give them out only while the guard says they live.
 */
#include "gui/view/InnerResizeHandler.h"

#include "graphics/UCursor.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UContainer.h"
#include "gui/window/UWindow.h"
#include "ui/context/Context.h"
#include "ui/context/Layouter.h"

#include <vector>

namespace Quillmark {

namespace InnerResizeHandlerDetail {

Core::ReferencePtr<Core::WeakAddressRef> guardOf(UView* view)
{
	// No view gives an empty guard, which isAlive reads the same way as a dead view.
	if(!view)
		return {};
	return Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(view->Core::WeakGuard::address()));
}

bool isAlive(const Core::ReferencePtr<Core::WeakAddressRef>& guard)
{
	return guard && guard->isAlive();
}

// Whether the layout's answer moved any shown child away from where it stands now.
bool movesChildren(const UI::View& core, const UI::Layout::Output& output)
{
	if(!output.valid)
		return false;
	// The shorter list sets the limit, so neither a scene with extra items nor a container with
	// extra children is read past its end.
	uint32 count = std::min(uint32(output.scene.count()), core.children.count());
	for(uint32 index = 0; index < count; index++)
	{
		const UI::Layout::SceneItem& item = output.scene[index];
		if(item.visible && !(item.bounds == core.children[index]->frame))
			return true;
	}
	return false;
}

} // namespace InnerResizeHandlerDetail

InnerResizeHandler* InnerResizeHandler::create(UView* rootView)
{
	return new InnerResizeHandler(rootView);
}

InnerResizeHandler::InnerResizeHandler(UView* rootView) : rootView(rootView) {}

InnerResizeHandler::~InnerResizeHandler() = default;

UContainer* InnerResizeHandler::liveContainer() const
{
	return InnerResizeHandlerDetail::isAlive(containerGuard) ? drag.container : nullptr;
}

UView* InnerResizeHandler::getHoverView() const
{
	return InnerResizeHandlerDetail::isAlive(hoverGuard) ? hoverView : nullptr;
}

InnerResizeHandler::DragRecord InnerResizeHandler::findSplitter(double x, double y) const
{
	DragRecord record;
	UI::ILayouter* layouter = UI::getLayouter();
	UWindow* window = rootView ? rootView->getWindow() : nullptr;
	if(!layouter || !window)
		return record;
	std::vector<UContainer*> containers;
	UContainerRegistry::getContainersOfWindow(window, containers);
	for(auto it = containers.rbegin(); it != containers.rend(); ++it)
	{
		UContainer* container = *it;
		// When the root view is the window itself, every container of the window qualifies and the
		// descendant test is skipped.
		if(!container->isOpen() || (rootView != window && !UView::isDescendant(container, rootView)))
			continue;
		// A fresh copy for each container, because windowToLocal converts the point in place.
		Geometry::Point local{x, y};
		container->windowToLocal(local);
		UI::Layout::DividerHit hit = layouter->findDivider(*container->getUIView(), local);
		if(!hit.found || !hit.resizable)
			continue;
		record.firstIndex = int32(hit.before);
		record.secondIndex = int32(hit.after);
		UView* first = container->getChild(record.firstIndex);
		UView* second = container->getChild(record.secondIndex);
		record.firstItem = first ? first->getUIView() : nullptr;
		record.secondItem = second ? second->getUIView() : nullptr;
		record.container = container;
		record.orientation = hit.alongX == 1 ? DragRecord::kHorizontal
		                     : hit.alongX == 0 ? DragRecord::kVertical
		                                       : DragRecord::kOther;
		// Only the offset along the gap's axis is kept, the other stays 0. Taken hold of 3 beyond
		// the middle, a mouse at local x 120 later asks for position 117, so the gap does not jump
		// to the mouse.
		record.grabX = hit.alongX == 1 ? hit.offset : 0;
		record.grabY = hit.alongX == 0 ? hit.offset : 0;
		record.found = true;
		break;
	}
	return record;
}

bool InnerResizeHandler::onMouseDown(const UI::MouseEvent& event)
{
	// A second press during a drag is not taken, so the running record is not overwritten.
	if(dragging || event.kind != UI::MouseEvent::kLeftButton)
		return false;
	DragRecord record = findSplitter(event.position.x, event.position.y);
	if(!record.found)
		return false;
	drag = record;
	// The guard and the flag are set before the container is notified, so code run by the notice
	// already finds the drag under way.
	containerGuard = InnerResizeHandlerDetail::guardOf(record.container);
	dragging = true;
	// Holds the container through the notice, which may run code that lets go of it.
	IPtr<UView> keep(record.container);
	record.container->notifyUserResizeStarted(record.container->getWindow(), UI::eventTime());
	return true;
}

bool InnerResizeHandler::onMouseUp(const UI::MouseEvent& event)
{
	if(!dragging || event.kind != UI::MouseEvent::kLeftButton)
		return false;
	// Fetched before endDrag, which clears the guard; asked afterwards, liveContainer would answer
	// null and the end of the resize would not be announced.
	UContainer* container = liveContainer();
	endDrag();
	if(!container)
		return false;
	IPtr<UView> keep(container);
	container->notifyUserResizeEnded(container->getWindow(), UI::eventTime());
	return true;
}

bool InnerResizeHandler::onMouseMoved(const UI::MouseEvent& event)
{
	if(dragging)
		return moveWhileDragging(event);
	DragRecord record = findSplitter(event.position.x, event.position.y);
	if(record.found)
	{
		hover(record);
		return true;
	}
	leaveHover();
	return false;
}

bool InnerResizeHandler::moveWhileDragging(const UI::MouseEvent& event)
{
	UContainer* container = liveContainer();
	if(!container)
	{
		endDrag();
		return false;
	}
	UI::ILayouter* layouter = UI::getLayouter();
	if(!layouter)
		return true;
	IPtr<UView> keep(container);
	Geometry::Point local = event.position;
	container->windowToLocal(local);
	UI::Layout::DividerDrag request;
	request.before = uint32(drag.firstIndex);
	request.after = uint32(drag.secondIndex);
	// Anything but a horizontal record, kOther included, goes out as axis 1.
	request.axis = drag.orientation == DragRecord::kHorizontal ? 0 : 1;
	request.position = {local.x - drag.grabX, local.y - drag.grabY};
	UI::View& core = *container->getUIView();
	// An answer that is invalid or leaves every shown child where it stands ends the work here.
	// The event still counts as taken, because the drag goes on.
	if(!InnerResizeHandlerDetail::movesChildren(core, layouter->dragDivider(core, request)))
		return true;
	container->updateChildClientRects();
	if(UView* hovered = getHoverView(); hovered && hoverCursor)
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->setViewCursor(hoverCursor, hovered);
	UContainer::invalidateResizeHandles(container);
	return true;
}

void InnerResizeHandler::hover(const DragRecord& record)
{
	hoverView = record.container;
	hoverGuard = InnerResizeHandlerDetail::guardOf(record.container);
	// kOther shares the vertical cursor, in line with the axis that moveWhileDragging gives it.
	hoverCursor = UCursor::getNamedCursor(record.orientation != DragRecord::kHorizontal ? "split-vertical" : "split-horizontal");
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->setViewCursor(hoverCursor, hoverView);
}

void InnerResizeHandler::leaveHover()
{
	if(!hoverView)
		return;
	UDesktop* desktop = UDesktop::getInstance();
	if(!InnerResizeHandlerDetail::isAlive(hoverGuard))
	{
		// The desktop forgot the dead view but may still show its split cursor for no one.
		if(desktop && !desktop->getCursorView() && desktop->getCursor() == hoverCursor)
			desktop->setViewCursor(nullptr, nullptr);
	}
	else if(!desktop || desktop->getCursorView() != hoverView)
		return; // another view took the cursor: the hover stays known
	else
		desktop->setViewCursor(nullptr, nullptr);
	// Reached when the view died or its cursor was just reset. The early return above leaves these
	// fields as they are, so the next move off a gap tries again.
	hoverView = nullptr;
	hoverGuard.reset();
	hoverCursor = nullptr;
}

void InnerResizeHandler::endDrag()
{
	// The hover fields are left alone: the cursor stays after the release until a later move finds
	// no gap.
	dragging = false;
	drag = DragRecord();
	containerGuard.reset();
}

} // namespace Quillmark
