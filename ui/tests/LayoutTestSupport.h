#pragma once
// What the layout tests share: children described in one line each, the info and box lists a
// layout reads, and comparisons of scenes against expected rows.

#include "ui/layout/LayoutData.h"
#include "ui/layout/Mapping.h"
#include "ui/layout/TypeRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quillmark::UI::Test {

// One child of a layout under test: preferred size, limits, visibility and mapping.
struct Child
{
	Child(double width, double height) { info.size = {width, height}; }

	Child& min(double width, double height)
	{
		info.minSize = {width, height};
		return *this;
	}
	Child& max(double width, double height)
	{
		info.maxSize = {width, height};
		return *this;
	}
	Child& hidden()
	{
		info.visible = false;
		return *this;
	}
	Child& reserved()
	{
		info.visible = false;
		info.reserved = true;
		return *this;
	}
	Child& mapping(Layout::Mapping* owned)
	{
		info.mapping = Layout::MappingRef::adopt(owned);
		return *this;
	}
	Child& border(Layout::BorderPosition pos) { return mapping(new Layout::BorderMapping(pos)); }
	Child& grid(int32 x, int32 y, int32 width, int32 height)
	{
		return mapping(new Layout::GridMapping(Geometry::IntPoint{x, y}, Geometry::IntSize{width, height}));
	}
	Child& flow(uint32 priority, double shrinkFactor = 1.0) { return mapping(new Layout::FlowMapping(shrinkFactor, priority)); }
	// The child's own anchor and fit, on its mapping (a plain one when it has none).
	Child& place(AnchorType anchor, FitType fit = kFitUnset)
	{
		if(!info.mapping)
			info.mapping = Layout::MappingRef::adopt(new Layout::MappingBase);
		info.mapping->anchor = anchor;
		info.mapping->fit = fit;
		return *this;
	}

	Layout::Info info;
};

class InfoTable : public Layout::InfoList
{
public:
	InfoTable() = default;
	InfoTable(std::initializer_list<Child> children)
	{
		for(const Child& child : children)
			infos.push_back(child.info);
	}
	uint32 count() const override { return uint32(infos.size()); }
	Layout::Info* at(uint32 index) const override
	{
		return index < infos.size() ? const_cast<Layout::Info*>(&infos[index]) : nullptr;
	}

	std::vector<Layout::Info> infos;
};

class BoxTable : public Layout::BoxList
{
public:
	BoxTable() = default;
	BoxTable(std::initializer_list<Geometry::Rect> rects) : boxes(rects) {}
	// The bounds of an arranged scene.
	explicit BoxTable(const Layout::Scene& scene)
	{
		for(const Layout::SceneItem& item : scene)
			boxes.push_back(item.bounds);
	}
	uint32 count() const override { return uint32(boxes.size()); }
	const Geometry::Rect* at(uint32 index) const override { return index < boxes.size() ? &boxes[index] : nullptr; }

	std::vector<Geometry::Rect> boxes;
};

inline Geometry::Rect rect(double x, double y, double width, double height)
{
	return {{x, y}, {width, height}};
}

inline Layout::Input inputOf(InfoTable& infos, Geometry::Rect panel, CoordinateDomain domain = kDomainInt)
{
	return {panel, domain, &infos};
}

// A layout of the registry's kind with its defaults.
template <class T>
Core::RefPtr<T> newLayout()
{
	Layout::TypeRegistry::instance();
	return Core::RefPtr<T>::adopt(new T);
}

// What one scene item should be; constraints as "minW maxW minH maxH" all true unless given.
struct Expected
{
	Expected(Geometry::Rect bounds) : bounds(bounds) {}

	Geometry::Rect bounds;
	bool visible = true;
	bool clipped = false;
	Layout::SizeValidation constraints;
};

inline Layout::SceneItem itemAt(Geometry::Rect bounds)
{
	Layout::SceneItem item;
	item.bounds = bounds;
	return item;
}

inline Expected hiddenAt(Geometry::Rect bounds, bool clipped = false)
{
	Expected expected(bounds);
	expected.visible = false;
	expected.clipped = clipped;
	return expected;
}

inline void expectScene(const Layout::Scene& scene, const std::vector<Expected>& expected)
{
	ASSERT_EQ(scene.count(), expected.size());
	for(size_t i = 0; i < expected.size(); i++)
	{
		SCOPED_TRACE(testing::Message() << "item " << i);
		const Layout::SceneItem& item = scene[i];
		const Geometry::Rect& want = expected[i].bounds;
		EXPECT_DOUBLE_EQ(item.bounds.origin.x, want.origin.x);
		EXPECT_DOUBLE_EQ(item.bounds.origin.y, want.origin.y);
		EXPECT_DOUBLE_EQ(item.bounds.size.width, want.size.width);
		EXPECT_DOUBLE_EQ(item.bounds.size.height, want.size.height);
		EXPECT_EQ(item.visible, expected[i].visible);
		EXPECT_EQ(item.clipped, expected[i].clipped);
		const Layout::SizeValidation& c = expected[i].constraints;
		EXPECT_EQ(item.constraints.minWidth, c.minWidth);
		EXPECT_EQ(item.constraints.maxWidth, c.maxWidth);
		EXPECT_EQ(item.constraints.minHeight, c.minHeight);
		EXPECT_EQ(item.constraints.maxHeight, c.maxHeight);
	}
}

inline void expectLimits(const SizeLimits& limits, Geometry::Size size, Geometry::Size minimum, Geometry::Size maximum)
{
	EXPECT_EQ(limits.size, size);
	EXPECT_EQ(limits.minSize, minimum);
	EXPECT_EQ(limits.maxSize, maximum);
}

} // namespace Quillmark::UI::Test
