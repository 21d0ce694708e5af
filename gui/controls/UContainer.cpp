/*
 * Lets resizable layouts show and invalidate the gaps between children, stores the children's
 * sizes, and keeps a process-wide list of the containers in each window. The list is built lazily:
 * attaching, removing or sizing a container marks its window's list dirty, and the next lookup
 * walks the window again. View listeners drop containers and windows that die in between. Stored
 * sizes are matched to children by their order under the container's name.
 */
#include "gui/controls/UContainer.h"

#include "archive/FAttributes.h"
#include "base/CmRect.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"
#include "ui/context/Context.h"
#include "ui/context/Layouter.h"
#include "ui/context/ViewListeners.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace Quillmark {

SW_DEFINE_CLASS(UContainer, UView)

namespace UContainerDetail {

// One window's containers. It listens to each, so that a container that leaves the tree or
// dies is dropped before anyone is handed it again.
class ContainersOfWindow : public UI::ViewAdapter<>
{
public:
	~ContainersOfWindow() override { clear(); }

	void viewRemoved(const UI::ViewEvent& event) override { drop(event.viewId); }
	void viewDestroyed(const UI::ViewEvent& event) override { drop(event.viewId); }

	void clear()
	{
		// Every container listened to must be let go before the entries are lost, or it would keep
		// a pointer to this listener.
		for(const Entry& entry : entries)
			entry.view->removeViewListener(this);
		entries.clear();
	}
	void add(UContainer* view)
	{
		// The id is kept because view events name their view by id, not by pointer.
		entries.push_back({view, view->getUIView()->id});
		view->addViewListener(this);
	}
	void copyTo(std::vector<UContainer*>& containers) const
	{
		for(const Entry& entry : entries)
			containers.push_back(entry.view);
	}
	bool isEmpty() const { return entries.empty(); }

	// Starts true so that the first lookup fills the list.
	bool dirty = true;

private:
	struct Entry
	{
		UContainer* view;
		uint64 id;
	};

	void drop(uint64 id)
	{
		auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& entry) { return entry.id == id; });
		if(it == entries.end())
			return;
		// Copied first, since erasing ends the iterator.
		UContainer* view = it->view;
		entries.erase(it);
		view->removeViewListener(this);
	}

	std::vector<Entry> entries;
};

// The process's registry; it listens to each listed window and forgets it when it dies.
class Registry : public UI::ViewAdapter<>
{
public:
	static Registry& instance()
	{
		// Never destroyed: windows that outlive the static objects still unlist themselves.
		static Registry* registry = new Registry;
		return *registry;
	}

	void update(UWindow* window)
	{
		// A container outside a window has nothing to mark.
		if(!window)
			return;
		auto it = windows.find(window);
		if(it != windows.end())
		{
			// Only marked here, so a burst of size changes costs one walk at the next lookup.
			it->second.containers->dirty = true;
			return;
		}
		// Entry and listener are added together and removed together; that keeps one registration
		// per listed window.
		windows.emplace(window, WindowEntry{window->getUIView()->id, std::make_shared<ContainersOfWindow>()});
		window->addViewListener(this);
	}

	void get(UWindow* window, std::vector<UContainer*>& containers)
	{
		// An unknown or null window thus gives an empty result rather than the caller's old
		// contents.
		containers.clear();
		auto it = windows.find(window);
		if(it == windows.end())
			return;
		// The list stays alive through the rebuild even if a notice drops the window meanwhile.
		std::shared_ptr<ContainersOfWindow> list = it->second.containers;
		if(list->dirty)
		{
			// The old entries are unsubscribed before the walk, so no container is listened to
			// twice. A window that is not live yields an empty list.
			list->clear();
			if(window->isWindowLive())
				for(const IPtr<UView>& view : window->findViewsOfClass("UContainer", true))
					if(auto* container = castTo<UContainer>(view.get()))
						list->add(container);
			list->dirty = false;
			if(list->isEmpty())
			{
				// Looks the window up by key again, as the iterator from above may have been ended
				// by a notice during the rebuild. A later update() lists the window anew.
				forget(window);
				return;
			}
		}
		list->copyTo(containers);
	}

	void viewDestroyed(const UI::ViewEvent& event) override
	{
		// The event carries just the id while the map is keyed by pointer, hence the search.
		for(auto it = windows.begin(); it != windows.end(); ++it)
			if(it->second.id == event.viewId)
			{
				UWindow* window = it->first;
				windows.erase(it);
				window->removeViewListener(this);
				return;
			}
	}

private:
	struct WindowEntry
	{
		uint64 id;
		std::shared_ptr<ContainersOfWindow> containers;
	};

	void forget(UWindow* window)
	{
		// The listener is removed only if the window was still listed.
		if(windows.erase(window) != 0)
			window->removeViewListener(this);
	}

	std::map<UWindow*, WindowEntry> windows;
};

} // namespace UContainerDetail

namespace UContainerRegistry {

void getContainersOfWindow(UWindow* window, std::vector<UContainer*>& containers)
{
	UContainerDetail::Registry::instance().get(window, containers);
}

void update(UWindow* window)
{
	UContainerDetail::Registry::instance().update(window);
}

} // namespace UContainerRegistry

// Asks the layouter for a divider at each child's bottom left and top right corner and turns the
// answers into strips, marked 0 below a child and 1 beside it. Results are appended, and the
// return value tells whether the vector holds anything, so callers pass an empty one.
bool UContainer::collectResizeHandles(UView* view, std::vector<ResizeHandle>& handles, int32 thickness)
{
	UI::View* core = view ? view->getUIView() : nullptr;
	if(!core || !core->layout || !core->layout->isInnerResize())
		return false;
	UI::ILayouter* layouter = UI::getLayouter();
	if(!layouter)
		return false;
	// The gap's answer at a corner of the child: `offset` is the corner's distance from the
	// middle of the gap, so the middle lies at the edge minus the offset.
	auto strip = [thickness](double edge, double offset, double& from, double& to) {
		// With -1 the strip fills the gap, whose width is twice the corner's distance from its
		// middle: edge 100 and offset -3 give middle 103 and a strip from 100 to 106. A thickness
		// of 2 gives 102 to 104. Children that touch have a gap of 0 and get no strip.
		double size = thickness == -1 ? 2 * std::abs(offset) : thickness;
		if(size < 1)
			return false;
		double middle = edge - offset;
		// Rounded outwards, so a middle between two pixels still has its strip fully covered.
		from = std::floor(middle - size / 2);
		to = std::ceil(middle + size / 2);
		return true;
	};
	for(int32 index = 0; index < view->getChildCount(); index++)
	{
		const Rect& frame = view->getChild(index)->getFrameRect();
		double from = 0, to = 0;
		UI::Layout::DividerHit below = layouter->findDivider(*core, {double(frame.left), double(frame.bottom)});
		// A corner may also meet a divider running the other way, which the alongX test leaves
		// out.
		if(below.found && below.resizable && below.alongX == 0 && strip(frame.bottom, below.offset, from, to))
			handles.push_back({Rect(frame.left, int32(from), frame.right, int32(to)), 0});
		UI::Layout::DividerHit beside = layouter->findDivider(*core, {double(frame.right), double(frame.top)});
		if(beside.found && beside.resizable && beside.alongX == 1 && strip(frame.right, beside.offset, from, to))
			handles.push_back({Rect(int32(from), frame.top, int32(to), frame.bottom), 1});
	}
	return !handles.empty();
}

void UContainer::invalidateResizeHandles(UView* view)
{
	std::vector<ResizeHandle> handles;
	// Takes the whole gap, not the 2-pixel line that draw() paints.
	if(!collectResizeHandles(view, handles, -1))
		return;
	for(const ResizeHandle& handle : handles)
		view->invalidRect(handle.rect);
}

bool UContainer::onSized(const Rect& oldClient)
{
	UContainerRegistry::update(getWindow());
	return UView::onSized(oldClient);
}

bool UContainer::removed(UView* parent)
{
	// The window is asked for before the base class handles the removal, while the container is
	// still in its place.
	UContainerRegistry::update(getWindow());
	return UView::removed(parent);
}

bool UContainer::attached(UView* parent)
{
	UContainerRegistry::update(getWindow());
	return UView::attached(parent);
}

bool UContainer::persists() const
{
	// The name is the key the sizes are stored under, so a container without one cannot persist.
	const char8* name = getUIViewName();
	UI::View* core = getUIView();
	return name && *name && core && core->layout && core->layout->isPersistent();
}

bool UContainer::writeAttributes(FAttributes& attributes)
{
	if(!persists())
		return UView::writeAttributes(attributes);
	// One list under kPersistenceKey serves all the containers written to these attributes, each
	// under its own name; the first one creates it.
	FAttributes* list = attributes.getAttributes(kPersistenceKey);
	if(!list)
	{
		attributes.setObject(kPersistenceKey, new FAttributes, 1);
		list = attributes.getAttributes(kPersistenceKey);
	}
	if(!list)
		return false;
	const char8* name = getUIViewName();
	// Written in child order, which is all that ties a frame to its child on reading.
	for(int32 i = 0; i < getChildCount(); i++)
		list->addToObjectList(name, new CmRect(getChild(i)->getFrameRect()), true);
	return true;
}

bool UContainer::readAttributes(FAttributes& attributes)
{
	if(!persists())
		return UView::readAttributes(attributes);
	FAttributes* list = attributes.getAttributes(kPersistenceKey);
	// Nothing stored is no failure: the layout keeps its sizes.
	if(!list)
		return true;
	const char8* name = getUIViewName();
	// Reading moves a position within the list, so it is rewound before and again after. The loop
	// stops at the smaller of the two counts.
	list->rewindList(name);
	const int32 stored = list->countListItems(name);
	for(int32 i = 0; i < getChildCount() && i < stored; i++)
	{
		IPtr<CmObject> object = owned(list->nextFromObjectList(name, "CmRect"));
		auto* rect = castTo<CmRect>(object.get());
		if(!rect)
			break;
		// Stored attributes come from outside: a frame no child could have is dropped.
		const int64 width = int64(rect->right) - rect->left, height = int64(rect->bottom) - rect->top;
		// The extents were taken in 64 bits, since 2147483647 - (-1) does not fit in 32. A
		// rejected frame has already been read, so the following ones still meet their own
		// children.
		if(width < 0 || height < 0 || width > kMaximumStoredExtent || height > kMaximumStoredExtent)
			continue;
		UView* child = getChild(i);
		UI::SizeLimits spec = child->getLayoutSpec();
		// Only the size in the spec is replaced, so the child's other limits survive, and an
		// unchanged size sets nothing.
		if(spec.size.width != double(width) || spec.size.height != double(height))
		{
			spec.size = {double(width), double(height)};
			child->setLayoutSpec(spec);
		}
	}
	list->rewindList(name);
	finishCreation();
	return true;
}

int32 UContainer::draw(const Rect& updateRect)
{
	// The base draws first, so the separators lie on top; without a scheme none are drawn.
	const int32 result = UView::draw(updateRect);
	std::vector<ResizeHandle> handles;
	if(collectResizeHandles(this, handles, 2))
	{
		GTK::PortDevice port(this);
		UScheme* scheme = getScheme();
		for(const ResizeHandle& handle : handles)
			if(scheme)
				scheme->drawSeparator(port, handle.rect);
	}
	return result;
}

} // namespace Quillmark
