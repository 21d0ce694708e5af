#pragma once
// The layouter runs the layout engine over a tree of view cores: size limits bottom-up through
// each container's layout, children's frames top-down, and the divider drags of layouts that
// allow inner resize. It reaches the toolkit only through the callbacks its callers pass.

#include "core/ComponentRegistry.h"
#include "ui/context/View.h"

namespace Quillmark::UI {

// Read access to the layout infos of a core's children.
class InfoAccess : public Layout::InfoList
{
public:
	explicit InfoAccess(View& view) : view(view) {}
	uint32 count() const override { return view.children.count(); }
	Layout::Info* at(uint32 index) const override
	{
		return index < count() ? &view.children[index]->layoutInfo : nullptr;
	}

private:
	View& view;
};

// The frames (choice 0) or client rectangles (any other choice) of a core's children.
class BoxAccess : public Layout::BoxList
{
public:
	BoxAccess(View& view, int32 choice) : view(view), choice(choice) {}
	uint32 count() const override { return view.children.count(); }
	const Geometry::Rect* at(uint32 index) const override
	{
		if(index >= count())
			return nullptr;
		View* child = view.children[index];
		return choice == 0 ? &child->frame : &child->client;
	}

private:
	View& view;
	int32 choice;
};

// Measures a core without layout: may change the effective limits it is given.
class IMeasureCallback
{
public:
	virtual void measure(View& view, SizeLimits& limits) = 0;

protected:
	~IMeasureCallback() = default;
};

// What a layout callback hears after a container's layout arranged its children.
struct ArrangedRecord
{
	View* container = nullptr;
	const Layout::Input* input = nullptr;
	Layout::Output* output = nullptr;
	bool apply = false; // place the children (true when the arrangement fits)
	bool recurse = false; // then arrange the children that have layouts
};

class ILayoutCallback
{
public:
	virtual void layoutArranged(ArrangedRecord& record) = 0;
	virtual void applyItem(View& child, const Layout::SceneItem& item, uint32 index) = 0;

protected:
	~ILayoutCallback() = default;
};

// The default: shows or hides each child as its item says and sets its frame.
class NoLayoutCallback : public ILayoutCallback
{
public:
	static NoLayoutCallback& instance();

	void layoutArranged(ArrangedRecord&) override {}
	void applyItem(View& child, const Layout::SceneItem& item, uint32 index) override;
};

struct ArrangeOptions
{
	enum Mode : uint8
	{
		kCurrentSize = 0,
		kPreferredSize = 1 // arrange at the container's preferred size
	};

	uint8 mode = kCurrentSize;
	ILayoutCallback* callback = nullptr; // null: the default
};

class ILayouter
{
public:
	static constexpr const char8* interfaceName = "UI::ILayouter";

	virtual ~ILayouter() = default;
	// The limits of the view and its ancestors are to be computed again.
	virtual void invalidate(View& view) = 0;
	// Computes the effective limits of the view and of every descendant whose limits are not valid.
	virtual void computeLimits(View& view, IMeasureCallback* measure) = 0;
	// True when there was nothing to arrange or the children were placed.
	virtual bool arrange(View& view, const ArrangeOptions& options) = 0;
	virtual Layout::Output dragDivider(View& view, const Layout::DividerDrag& drag) = 0;
	virtual Layout::DividerHit findDivider(View& view, Geometry::Point point) = 0;
};

namespace Layouter {

// Walks with explicit stacks: trees of any depth are laid out.
class Context : public ILayouter
{
public:
	void invalidate(View& view) override;
	void computeLimits(View& view, IMeasureCallback* measure) override;
	bool arrange(View& view, const ArrangeOptions& options) override;
	Layout::Output dragDivider(View& view, const Layout::DividerDrag& drag) override;
	Layout::DividerHit findDivider(View& view, Geometry::Point point) override;
};

void install(Core::IComponentRegistry& registry);

} // namespace Layouter

} // namespace Quillmark::UI
