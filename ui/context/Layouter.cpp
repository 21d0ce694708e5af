/*
 * Size limits are worked out from the leaves up and frames are handed out from the top down, both
 * with explicit stacks. computeLimits leaves each core's result in its layoutInfo, where the
 * parent's layout reads it through InfoAccess; arrange then runs one container's layout at a time
 * and passes the resulting items to the callback. arrange computes no limits itself, so stale ones
 * need computeLimits first. Divider drags feed back into this by changing the children's preferred
 * sizes.
 */
#include "ui/context/Layouter.h"

#include "ui/context/Context.h"
#include "ui/layout/SizeLimitOps.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace Quillmark::UI {

NoLayoutCallback& NoLayoutCallback::instance()
{
	static NoLayoutCallback callback;
	return callback;
}

void NoLayoutCallback::applyItem(View& child, const Layout::SceneItem& item, uint32)
{
	ViewContext::setShown(child, item.visible);
	ViewContext::setFrameRect(child, item.bounds, true);
}

namespace Layouter {

namespace {

bool innerResizeLayout(const View& view)
{
	return isContainer(view) && view.layout && view.layout->isInnerResize();
}

// The limits of one core whose children are done (steps of `computeLimits` after the walk).
void computeOwnLimits(View& view, IMeasureCallback* measure)
{
	if(!isContainer(view))
		view.effectiveLimits = view.givenLimits;
	else if(!view.layout)
	{
		view.effectiveLimits = view.givenLimits;
		if(measure)
			measure->measure(view, view.effectiveLimits);
	}
	else if(!view.children.isEmpty())
	{
		InfoAccess infos(view);
		Layout::Input input{view.client, kDomainInt, &infos};
		// The layout measures the children alone; the container's spacings are added to its answer
		// afterwards.
		view.effectiveLimits = view.layout->measure(input, view.givenLimits);
		Layout::addSpacings(view.effectiveLimits, view.spacings, view.effectiveLimits);
	}
	else
	{
		view.effectiveLimits = SizeLimits{};
		view.empty = 1;
	}

	// No size below the spacings, and the held dimensions at the preferred size.
	SizeLimits& limits = view.effectiveLimits;
	// With a leading width of 4 and a trailing width of 6, a width of 3 in any of the three sizes
	// is raised to 10.
	double spacingWidth = view.spacings.leading.width + view.spacings.trailing.width;
	double spacingHeight = view.spacings.leading.height + view.spacings.trailing.height;
	for(Geometry::Size* size : {&limits.size, &limits.minSize, &limits.maxSize})
	{
		size->width = std::max(size->width, spacingWidth);
		size->height = std::max(size->height, spacingHeight);
	}
	DimensionType held = view.sizingDimensions;
	// A dimension not named in sizingDimensions is held: kDimensionVertical pins the width, and
	// kDimensionNone pins both width and height.
	if(held == kDimensionNone || held == kDimensionVertical)
		limits.minSize.width = limits.maxSize.width = limits.size.width;
	if(held == kDimensionNone || held == kDimensionHorizontal)
		limits.minSize.height = limits.maxSize.height = limits.size.height;
	// The parent's layout measures from this copy, so it must be written before the parent's own
	// limits are computed.
	static_cast<SizeLimits&>(view.layoutInfo) = limits;
	view.limitsValid = 1;

	if(isContainer(view))
	{
		// A container counts as empty when it has a layout and all its children are empty
		// containers, which includes having no children. One plain view, or a container without a
		// layout, makes it non-empty.
		bool empty = view.layout != nullptr;
		for(uint32 i = 0; empty && i < view.children.count(); i++)
		{
			const View* child = view.children[i];
			empty = isContainer(*child) && child->empty;
		}
		view.empty = empty ? 1 : 0;
	}
}

// One container being arranged: its layout's answer and how far its children are placed.
struct Arrangement
{
	explicit Arrangement(View& container) : container(container), infos(container) {}

	View& container;
	InfoAccess infos;
	Layout::Input input;
	Layout::Output output;
	bool apply = false;
	bool recurse = false;
	uint32 next = 0;
};

// Lets the container's layout arrange its children and tells the callback.
void runLayout(Arrangement& arrangement, const ArrangeOptions& options, ILayoutCallback& callback)
{
	View& container = arrangement.container;
	if(options.mode == ArrangeOptions::kPreferredSize)
	{
		// Taken from the stored limits, which must be valid by now. A preferred width of 100 with
		// spacings of 4 and 6 gives a panel 90 wide.
		const Geometry::Size& preferred = container.effectiveLimits.size;
		const Spacings& spacings = container.spacings;
		arrangement.input.panel = {
		    {0, 0},
		    {preferred.width - Layout::saturatingAdd(spacings.leading.width, spacings.trailing.width),
		     preferred.height - Layout::saturatingAdd(spacings.leading.height, spacings.trailing.height)}};
	}
	else
		arrangement.input.panel = {{0, 0}, container.client.size};
	arrangement.input.domain = kDomainInt;
	arrangement.input.infos = &arrangement.infos;

	// Empty containers take no room while the layout runs.
	for(uint32 i = 0; i < container.children.count(); i++)
	{
		View* child = container.children[i];
		// Only children shown at this point are marked autoHidden, so a child that was already
		// hidden is not shown by the restore after the layout has run.
		if(isContainer(*child) && ViewContext::isShown(*child) && child->empty)
		{
			ViewContext::setShown(*child, false);
			child->autoHidden = 1;
		}
	}

	arrangement.output = container.layout->arrange(arrangement.input);
	Layout::Output& output = arrangement.output;
	bool fits = output.valid && output.constraints.all();

	uint32 items = static_cast<uint32>(output.scene.count());
	for(uint32 i = 0; i < container.children.count(); i++)
	{
		View* child = container.children[i];
		// The scene may hold fewer items than there are children, so each access by child index is
		// checked.
		if(i < items)
			child->layoutInfo.reserved = output.scene[i].clipped;
		if(child->autoHidden)
		{
			ViewContext::setShown(*child, true);
			// The layout saw this child as hidden; without this, the default callback would hide
			// it again when the item is applied.
			if(i < items)
				output.scene[i].visible = true;
			child->autoHidden = 0;
		}
	}

	// Whether the arrangement fits is only the starting value of both flags; the callback may
	// change either, and its answer is what counts.
	ArrangedRecord record{&container, &arrangement.input, &arrangement.output, fits, fits};
	callback.layoutArranged(record);
	arrangement.apply = record.apply;
	arrangement.recurse = record.recurse;
}

} // namespace

void Context::invalidate(View& view)
{
	for(View* walk = &view; walk; walk = walk->parent)
		walk->limitsValid = 0;
}

void Context::computeLimits(View& view, IMeasureCallback* measure)
{
	// Valid limits end the work here and, further down, skip a child's whole subtree. This relies
	// on invalidate clearing the flag on every ancestor of a changed view.
	if(view.limitsValid)
		return;
	if(!isContainer(view) || view.children.isEmpty())
	{
		computeOwnLimits(view, measure);
		return;
	}
	// Children first: one walker per level, and the cores whose children are being done.
	std::deque<ChildWalker> walkers;
	// Runs in step with walkers: each entry is the container whose children the walker at the same
	// depth goes through.
	std::vector<View*> pending;
	walkers.emplace_back(view.children);
	pending.push_back(&view);
	while(!walkers.empty())
	{
		ChildWalker& walker = walkers.back();
		if(walker.done())
		{
			View* finished = pending.back();
			walkers.pop_back();
			pending.pop_back();
			computeOwnLimits(*finished, measure);
			continue;
		}
		View* child = walker.current();
		// Advancing before the descent lets the walk resume at the next sibling once this child's
		// subtree is done.
		walker.advance();
		if(child->limitsValid)
			continue;
		if(isContainer(*child) && !child->children.isEmpty())
		{
			walkers.emplace_back(child->children);
			pending.push_back(child);
		}
		else
			computeOwnLimits(*child, measure);
	}
}

bool Context::arrange(View& view, const ArrangeOptions& options)
{
	if(!isContainer(view) || !view.layout)
		return true;
	ILayoutCallback& callback = options.callback ? *options.callback : NoLayoutCallback::instance();
	// A deque keeps its elements in place when it grows at the end, which matters because each
	// input points at the infos inside its own Arrangement.
	std::deque<Arrangement> stack;
	stack.emplace_back(view);
	runLayout(stack.back(), options, callback);
	// Only the outermost container decides the answer; a nested one that does not fit leaves it
	// unchanged.
	bool placed = stack.back().apply;
	while(!stack.empty())
	{
		Arrangement& arrangement = stack.back();
		View& container = arrangement.container;
		uint32 index = arrangement.next++;
		// The counts are read again on each round because callbacks can change the children. An
		// arrangement that is not to be applied is dropped here before any child is placed.
		if(!arrangement.apply || index >= container.children.count() || index >= arrangement.output.scene.count())
		{
			stack.pop_back();
			continue;
		}
		View* child = container.children[index];
		callback.applyItem(*child, arrangement.output.scene[index], index);
		// The callback may have taken the child away.
		bool stillThere = index < container.children.count() && container.children[index] == child;
		// The presence check comes before any use of the child, so one that was taken away is not
		// touched.
		if(arrangement.recurse && stillThere && isContainer(*child) && child->layout)
		{
			stack.emplace_back(*child);
			// The child's item was applied first, so its layout works from the size just given.
			// The options carry over: in preferred-size mode, nested containers are arranged at
			// their own preferred sizes too.
			runLayout(stack.back(), options, callback);
		}
	}
	return placed;
}

Layout::Output Context::dragDivider(View& view, const Layout::DividerDrag& drag)
{
	if(!innerResizeLayout(view))
		return {};
	BoxAccess frames(view, 0);
	Layout::DividerDrag request = drag;
	request.boxes = &frames;
	InfoAccess infos(view);
	Layout::Input input{{{0, 0}, view.client.size}, kDomainInt, &infos};
	Layout::Output output = view.layout->arrangeDragged(input, request);
	// Any axis other than 0 is treated as 1.
	int32 axis = drag.axis == 0 ? 0 : 1;
	uint32 items = static_cast<uint32>(output.scene.count());
	for(uint32 i = 0; i < view.children.count() && i < items; i++)
	{
		View* child = view.children[i];
		// The dragged sizes are kept as preferred sizes of the resizable children along the drag
		// axis only; the output's positions are left to the caller.
		if(Layout::isResizable(child->layoutInfo, axis))
			ViewContext::setPreferredSize(*child, output.scene[i].bounds.size, axis);
	}
	return output;
}

Layout::DividerHit Context::findDivider(View& view, Geometry::Point point)
{
	// A view whose layout does not allow inner resize answers a default hit.
	if(!innerResizeLayout(view))
		return {};
	InfoAccess infos(view);
	BoxAccess frames(view, 0);
	return view.layout->findDivider(infos, frames, point);
}

void install(Core::IComponentRegistry& registry)
{
	ContextDetail::installOnce<ILayouter>(registry, [] { return new Context; });
}

} // namespace Layouter

} // namespace Quillmark::UI
