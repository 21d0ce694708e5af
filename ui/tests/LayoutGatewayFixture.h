/*
 * Lets tests run the layout manager against plain structs and real View objects. Typed handles
 * carry bare addresses of both, so nodes and views have to outlive the calls that use them. A
 * gateway method unwraps its handle by the expected type and, if that gives nothing, answers
 * false, zero or an empty handle, or leaves its output alone. The gateways also keep records of
 * attributes asked for, layouts installed and relayout flags, which tests read back. The fixture
 * is environment and provider in one and swaps itself in around each test.
 */
#pragma once
// A small skin tree and view cores behind the layout manager's gateways, installed as the
// process's layout environment for the duration of a test.

#include "core/ComponentProvider.h"
#include "ui/context/View.h"
#include "ui/layout/IManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Quillmark::UI::Test {

// One element of the skin: a view node, a layout element or an item element.
struct SkinNode
{
	std::string element;
	std::map<std::string, std::string> attributes;
	std::vector<SkinNode> children;
	// What a view node says of its view's size; the absence flags say what it leaves out.
	Layout::ItemAttributes itemAttributes;
};

// Takes a changeable node by reference because the handle stores its address. A temporary cannot
// be passed.
inline TypedHandle viewNode(SkinNode& node)
{
	return {Layout::kViewNodeType, &node};
}

inline TypedHandle viewHandle(View& view)
{
	return {Layout::kViewType, &view};
}

class SkinNodeGateway : public Layout::INodeGateway
{
public:
	// Returns the first direct child whose element name is in the list, in the order of the
	// children. Deeper nodes are not searched, and without a match the handle has the layout node
	// type but a null address.
	TypedHandle resolveLayoutNode(const TypedHandle& handle) override
	{
		static const char* const layouts[] = {"layout", "border-layout", "box-layout", "card-layout",
		                                      "grid-layout", "flow-layout", "word-wrap-layout"};
		if(auto* node = static_cast<SkinNode*>(handle.as(Layout::kViewNodeType)))
			for(SkinNode& child : node->children)
				for(const char* name : layouts)
					if(child.element == name)
						return {Layout::kLayoutNodeType, &child};
		return {Layout::kLayoutNodeType, nullptr};
	}

	bool getAttribute(const TypedHandle& handle, Core::StringView name, Core::String& text) override
	{
		auto* node = static_cast<SkinNode*>(handle.as(Layout::kLayoutNodeType));
		if(!node)
			return false;
		// Recorded before the lookup, so attributes that are not there show up too, in the order
		// they were asked for.
		attributesAsked.push_back(name.toString());
		auto found = node->attributes.find(name.toString());
		if(found == node->attributes.end())
			return false;
		text = found->second;
		return true;
	}

	// The index passed on counts item elements only, while the result counts all children. With an
	// item, a view and another item the visitor gets 0 and 1, and 3 is returned.
	uint32 visitChildren(const TypedHandle& handle, Layout::INodeVisitor& visitor) override
	{
		auto* node = static_cast<SkinNode*>(handle.as(Layout::kLayoutNodeType));
		if(!node)
			return 0;
		static const char* const items[] = {"layout-item", "flow-item", "grid-item", "border-item"};
		uint32 index = 0;
		for(SkinNode& child : node->children)
			for(const char* name : items)
				if(child.element == name)
				{
					visitor.visit({Layout::kLayoutNodeType, &child}, index++);
					break;
				}
		return uint32(node->children.size());
	}

	void readItemAttributes(const TypedHandle& handle, Layout::ItemAttributes& attributes) override
	{
		if(auto* node = static_cast<SkinNode*>(handle.as(Layout::kViewNodeType)))
			attributes = node->itemAttributes;
	}

	std::vector<std::string> attributesAsked;
};

// Works on view cores; counts what it was asked to change.
class CoreViewGateway : public Layout::IViewGateway
{
public:
	static View* viewOf(const TypedHandle& handle) { return static_cast<View*>(handle.as(Layout::kViewType)); }

	// Looks at direct children only. If several share a name, the first one added to the list
	// wins.
	TypedHandle findChildView(const TypedHandle& handle, Core::StringView name) override
	{
		if(View* view = viewOf(handle))
			for(uint32 i = 0; i < view->children.count(); i++)
				if(Core::StringView(view->children[i]->name) == name)
					return viewHandle(*view->children[i]);
		return {Layout::kViewType, nullptr};
	}
	bool setMapping(const TypedHandle& handle, Layout::MappingRef mapping) override
	{
		View* view = viewOf(handle);
		if(view)
			ViewContext::setMapping(*view, std::move(mapping));
		return view != nullptr;
	}
	bool setLayout(const TypedHandle& handle, LayoutRef layout) override
	{
		View* view = viewOf(handle);
		if(view)
		{
			ViewContext::setLayout(*view, std::move(layout));
			layoutsInstalled++;
		}
		return view != nullptr;
	}
	bool setSpacings(const TypedHandle& handle, const Spacings& spacings, bool relayout) override
	{
		View* view = viewOf(handle);
		// The view is set the same way for either value of the relayout flag. The flag itself is
		// just recorded below, even if the handle held no view.
		if(view)
			ViewContext::setSpacings(*view, spacings, true);
		spacingsRelayout.push_back(relayout);
		return view != nullptr;
	}
	bool hasSpacings(const TypedHandle& handle) override
	{
		View* view = viewOf(handle);
		// Spacings equal to the default count as none, so a view explicitly given those looks the
		// same as one that was never set.
		return view && view->spacings != Spacings{};
	}
	bool setSizeLimits(const TypedHandle& handle, const SizeLimits& limits) override
	{
		View* view = viewOf(handle);
		if(view)
			ViewContext::setSizeLimits(*view, limits);
		return view != nullptr;
	}
	bool setFixedDimensions(const TypedHandle& handle, DimensionType dimensions) override
	{
		View* view = viewOf(handle);
		if(view)
			ViewContext::setLayoutMode(*view, dimensions);
		return view != nullptr;
	}
	// The toolkit's presets: equal spacings on all sides, one gap in both axes.
	Layout::PresetDefaults getPresetDefaults(LayoutPreset preset) override
	{
		struct Row
		{
			double spacing, gap;
			Geometry::Orientation direction;
		};
		// Indexed by the preset's number: the second row is the column preset with gap 5, the
		// third the page preset with spacing 15 and gap 25. A number past the end falls back to
		// the first row.
		static const Row rows[] = {{0, 0, Geometry::kHorizontal}, {0, 5, Geometry::kVertical},  {15, 25, Geometry::kHorizontal},
		                           {0, 3, Geometry::kHorizontal}, {0, 15, Geometry::kHorizontal}, {0, 4, Geometry::kVertical},
		                           {0, 4, Geometry::kHorizontal}};
		const Row& row = rows[preset < 7 ? preset : 0];
		// Anchor and fit are not touched and keep the defaults of the struct.
		Layout::PresetDefaults defaults;
		defaults.spacings = {{row.spacing, row.spacing}, {row.spacing, row.spacing}};
		defaults.gap = {row.gap, row.gap};
		defaults.direction = row.direction;
		return defaults;
	}

	int layoutsInstalled = 0;
	// One entry per call, so its length also tells how often spacings were set.
	std::vector<bool> spacingsRelayout;
};

// Installs the two gateways as the process's layout environment while the test runs.
class LayoutGatewayTest : public ::testing::Test, public Layout::IEnvironment, public Core::ITProvider<Layout::IEnvironment>
{
protected:
	void SetUp() override
	{
		previous = Core::currentProvider<Layout::IEnvironment>;
		Core::currentProvider<Layout::IEnvironment> = this;
	}
	// Puts back the earlier provider, as the pointer would otherwise lead to a destroyed fixture
	// once the test ends.
	void TearDown() override { Core::currentProvider<Layout::IEnvironment> = previous; }

	Layout::INodeGateway* getNodeGateway() override { return &nodes; }
	Layout::IViewGateway* getViewGateway() override { return &views; }
	Layout::IEnvironment* get() override { return this; }

	SkinNodeGateway nodes;
	CoreViewGateway views;
	Core::ITProvider<Layout::IEnvironment>* previous = nullptr;
};

} // namespace Quillmark::UI::Test
