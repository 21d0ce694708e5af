/*
 * Keeps a view's core record consistent while its tree links, rectangles, limits and owned
 * references change. Adding and inserting refuse a link that would close a loop, because the
 * upward walks of isSelfOrAncestor and topmost end only at a view without a parent. The rectangle
 * setters recompute the dependent rectangle only when asked. Linking does not inform the context:
 * attached and removed are separate calls that pass on the tree's top view.
 */
#include "ui/context/View.h"

#include "ui/context/IViewContext.h"
#include "ui/layout/SizeLimitOps.h"

#include <atomic>

namespace Quillmark::UI {

namespace ViewCoreDetail {

// Ids count from 1 across the process.
std::atomic<uint64> lastViewId{0};

uint64 nextViewId()
{
	// Threads that create views at once get different ids; the first is 1, which leaves 0 to the
	// default viewId of the event records.
	return ++lastViewId;
}

void writePreferred(View& view, Geometry::Size size, int32 dimension)
{
	for(SizeLimits* limits : {&view.givenLimits, &view.effectiveLimits, static_cast<SizeLimits*>(&view.layoutInfo)})
	{
		// Dimension -1 passes both tests and writes both sides, 0 writes the width only, 1 the
		// height only.
		if(dimension != 1)
			limits->size.width = size.width;
		if(dimension != 0)
			limits->size.height = size.height;
	}
}

} // namespace ViewCoreDetail

View::View(UView* owner) : id(ViewCoreDetail::nextViewId()), owner(owner)
{
}

View::View(const View& other, UView* owner)
: id(ViewCoreDetail::nextViewId()),
  flags(other.flags),
  stateBits(other.stateBits),
  name(other.name),
  reservedPoint(other.reservedPoint),
  frame(other.frame),
  client(other.client),
  spacings(other.spacings),
  givenLimits(other.givenLimits),
  effectiveLimits(other.effectiveLimits),
  sizingDimensions(other.sizingDimensions),
  owner(owner)
{
	// The layout info starts anew, but a hidden copy must take no room either.
	layoutInfo.visible = (flags & kShown) != 0;
}

View::~View()
{
	// A core that goes while it is still linked leaves no pointer to it behind.
	if(parent)
		parent->children.remove(this);
	for(uint32 i = 0; i < children.count(); i++)
		if(children[i]->parent == this)
			children[i]->parent = nullptr;
	// The member is cleared before the release, so code that the release runs finds no layout
	// here; the context below goes the same way.
	if(ILayout* doomed = layout)
	{
		layout = nullptr;
		doomed->release();
	}
	if(IViewContext* doomed = context)
	{
		context = nullptr;
		doomed->release();
	}
}

namespace ViewContext {

bool isSelfOrAncestor(const View& view, const View& candidate)
{
	for(const View* walk = &view; walk; walk = walk->parent)
		if(walk == &candidate)
			return true;
	return false;
}

namespace {

// Only a view with children can be an ancestor: a new leaf is taken without walking up.
bool wouldCloseLoop(const View& parent, const View& child)
{
	// With A over B over C, adding A to C walks C, B, A and finds the loop.
	return &parent == &child || (!child.children.isEmpty() && isSelfOrAncestor(parent, child));
}

} // namespace

bool addChild(View& parent, View& child)
{
	if(wouldCloseLoop(parent, child))
		return false;
	child.parent = &parent;
	parent.children.add(&child);
	return true;
}

bool insertChild(View& parent, int32 index, View& child)
{
	if(wouldCloseLoop(parent, child))
		return false;
	child.parent = &parent;
	// A negative index appends; insertAt brings one past the end back to the count.
	parent.children.insertAt(index < 0 ? parent.children.count() : static_cast<uint32>(index), &child);
	return true;
}

bool removeChild(View& parent, View& child)
{
	if(!parent.children.remove(&child))
		return false;
	child.parent = nullptr;
	return true;
}

void clearChildren(View& parent)
{
	parent.children.removeAll();
}

void reserveChildren(View& parent, uint32 count)
{
	parent.children.reserve(count);
}

void shrinkChildren(View& parent)
{
	parent.children.shrink();
}

int32 findInsertionIndex(const View& parent, const View& child)
{
	uint32 count = parent.children.count();
	if(count == 0)
		return 0;
	const Layout::Mapping* mapping = child.layoutInfo.mapping.get();
	if(!mapping)
		return static_cast<int32>(count);
	const Layout::Mapping* last = parent.children[count - 1]->layoutInfo.mapping.get();
	if(last && last->sequence < mapping->sequence)
		return static_cast<int32>(count);
	// With children 10, 20, 40 and a new 30 the scan stops at 40 and gives 2. Equal numbers are
	// passed over, so the new child follows them, and a child without a mapping also stops the
	// scan, so mapped children go before it.
	for(uint32 i = 0; i < count; i++)
	{
		const Layout::Mapping* other = parent.children[i]->layoutInfo.mapping.get();
		if(!other || other->sequence > mapping->sequence)
			return static_cast<int32>(i);
	}
	// Only equal numbers: after them.
	return static_cast<int32>(count);
}

ChildList children(const View& parent)
{
	if(parent.children.isEmpty())
		return {};
	// Points into the array's own storage, so the list holds only until the children change.
	return {parent.children.data(), parent.children.count()};
}

void setName(View& view, Core::StringView name)
{
	view.name.assign(name.view());
}

void setName(View& view, Core::String&& name)
{
	view.name = std::move(name);
}

void setViewFlag(View& view, uint32 index, bool on)
{
	if(index >= 16)
		return;
	auto bit = static_cast<uint16>(1u << index);
	view.stateBits = static_cast<uint16>(on ? view.stateBits | bit : view.stateBits & ~bit);
}

void setFlag(View& view, uint32 index, bool on)
{
	if(index > 5)
		return;
	if(index == 0)
	{
		setShown(view, on);
		return;
	}
	// Reaches 0x02 to 0x20; kContainer, 0x40, would need index 6 and cannot be changed here.
	uint32 bit = 1u << index;
	view.flags = on ? view.flags | bit : view.flags & ~bit;
}

void setShown(View& view, bool on)
{
	view.flags = on ? view.flags | View::kShown : view.flags & ~uint32(View::kShown);
	view.layoutInfo.visible = on;
}

bool isShown(const View& view)
{
	return (view.flags & View::kShown) != 0;
}

void setFrameRect(View& view, const Geometry::Rect& frame, bool update)
{
	view.frame = frame;
	if(update)
		view.client = Layout::rodaridRect(view.frame, view.spacings);
}

void setClientRect(View& view, const Geometry::Rect& client, bool update)
{
	view.client = client;
	if(update)
		view.frame.size = Layout::frameSize(client.size, view.spacings);
}

void setSpacings(View& view, const Spacings& spacings, bool update)
{
	view.spacings = spacings;
	// Marks spacings that were set outright; deriveSpacings leaves the mark alone.
	view.flags |= View::kSpacingsGiven;
	if(update)
		view.client = Layout::rodaridRect(view.frame, view.spacings);
}

void deriveSpacings(View& view)
{
	view.spacings.leading = {view.client.origin.x, view.client.origin.y};
	// A frame 100 wide with a client 80 wide at x 12 leaves 100 - 80 - 12 = 8 trailing.
	view.spacings.trailing = {view.frame.size.width - view.client.size.width - view.client.origin.x,
	                          view.frame.size.height - view.client.size.height - view.client.origin.y};
}

void setSizeLimits(View& view, const SizeLimits& limits)
{
	view.givenLimits = limits;
	view.effectiveLimits = limits;
	static_cast<SizeLimits&>(view.layoutInfo) = limits;
	view.limitsValid = 0;
}

void setPreferredSize(View& view, Geometry::Size size)
{
	ViewCoreDetail::writePreferred(view, size, -1);
}

void setPreferredSize(View& view, Geometry::Size size, int32 dimension)
{
	// Anything but 0 counts as the height, so a caller's -1 does not write both.
	ViewCoreDetail::writePreferred(view, size, dimension == 0 ? 0 : 1);
}

void setLayoutMode(View& view, DimensionType dimensions)
{
	view.sizingDimensions = dimensions;
}

void setLayout(View& view, LayoutRef layout)
{
	// Also for the same object: the caller's reference replaces ours.
	ILayout* old = view.layout;
	view.layout = layout.take();
	if(old)
		old->release();
}

void setMapping(View& view, Layout::MappingRef mapping)
{
	view.layoutInfo.mapping = std::move(mapping);
}

Layout::MappingRef takeMapping(View& view)
{
	return std::move(view.layoutInfo.mapping);
}

void setContext(View& view, IViewContext* context)
{
	IViewContext* old = view.context;
	// No reference is added, so the caller must hand over one of its own. The old context goes
	// last, which lets the same object be set again.
	view.context = context;
	if(old)
		old->release();
}

View* topmost(View& view)
{
	if(!view.parent)
		return isContainer(view) ? &view : nullptr;
	View* top = view.parent;
	while(top->parent)
		top = top->parent;
	return top;
}

void attached(View& view)
{
	if(view.context)
		view.context->attached(topmost(view), &view);
}

void removed(View& view)
{
	// Call it while the view is still linked: the top is found through the parent pointers, and
	// once unlinked a container would be named as its own root and another view would give null.
	if(view.context)
		view.context->detached(topmost(view), &view);
}

} // namespace ViewContext

} // namespace Quillmark::UI
