#pragma once
// The large layouts of the layout benchmarks, each with the plain loop that places the same
// rectangles: a flow that shares free space in two priority groups and rounds, a grid of
// one-unit cells, and a word-wrap layout over many lines. The layout tests check once that
// each layout and its loop agree.

#include "ui/layout/Flow.h"
#include "ui/layout/Grid.h"
#include "ui/layout/WordWrap.h"

#include <vector>

namespace Quillmark::Bench::LayoutScenes {

class Children : public UI::Layout::InfoList
{
public:
	uint32 count() const override { return uint32(infos.size()); }
	UI::Layout::Info* at(uint32 index) const override
	{
		return index < infos.size() ? const_cast<UI::Layout::Info*>(&infos[index]) : nullptr;
	}

	std::vector<UI::Layout::Info> infos;
};

// A layout over its children and panel.
template <class T>
struct Scene
{
	Core::RefPtr<T> layout = Core::RefPtr<T>::adopt(new T);
	Children children;
	Geometry::Rect panel;

	UI::Layout::Input input() { return {panel, UI::kDomainInt, &children}; }
	// What a layouter does with a container: its limits, then its children's bounds.
	UI::Layout::Output measureAndArrange()
	{
		UI::Layout::Input in = input();
		layout->measure(in, UI::SizeLimits{});
		return layout->arrange(in);
	}
};

// 10,000 children of width 10 in a line 2,500 units longer: every fourth child is in group 1
// and at its maximum, so the other 7,500 share the space; each grows by a third and the
// rounding hands one unit back to each of the first 2,500 of them.
constexpr uint32 kFlowItems = 10000;
constexpr double kFlowExtra = 2500;

inline Scene<UI::Layout::Flow> flowScene()
{
	Scene<UI::Layout::Flow> scene;
	scene.children.infos.resize(kFlowItems);
	for(uint32 i = 0; i < kFlowItems; i++)
	{
		UI::Layout::Info& info = scene.children.infos[i];
		info.size = {10, 20};
		info.minSize = {5, 0};
		if(i % 4 == 0)
		{
			info.maxSize.width = 10;
			info.mapping = UI::Layout::MappingRef::adopt(new UI::Layout::FlowMapping(1u));
		}
		else
			info.mapping = UI::Layout::MappingRef::adopt(new UI::Layout::FlowMapping);
	}
	scene.panel = {{0, 0}, {kFlowItems * 10 + kFlowExtra, 20}};
	return scene;
}

inline void plainFlow(std::vector<Geometry::Rect>& rects)
{
	rects.resize(kFlowItems);
	double x = 0;
	uint32 grown = 0;
	for(uint32 i = 0; i < kFlowItems; i++)
	{
		double width = 10;
		if(i % 4 != 0 && grown < uint32(kFlowExtra))
		{
			width = 11;
			grown++;
		}
		rects[i] = {{x, 0}, {width, 20}};
		x += width;
	}
}

// 100 × 100 one-unit cells of 10 × 10 with a gap of 2 between them.
constexpr int32 kGridUnits = 100;

inline Scene<UI::Layout::Grid> gridScene()
{
	Scene<UI::Layout::Grid> scene;
	scene.layout->dim = {kGridUnits, kGridUnits};
	scene.layout->gap = {2, 2};
	scene.children.infos.resize(size_t(kGridUnits * kGridUnits));
	for(int32 y = 0; y < kGridUnits; y++)
		for(int32 x = 0; x < kGridUnits; x++)
			scene.children.infos[size_t(y * kGridUnits + x)].mapping =
			    UI::Layout::MappingRef::adopt(new UI::Layout::GridMapping(Geometry::IntPoint{x, y}, Geometry::IntSize{1, 1}));
	scene.panel = {{0, 0}, {kGridUnits * 10.0, kGridUnits * 10.0}};
	return scene;
}

inline void plainGrid(std::vector<Geometry::Rect>& rects)
{
	rects.resize(size_t(kGridUnits * kGridUnits));
	auto start = [](int32 unit) { return unit * 10.0 + (unit > 0 ? 1 : 0); };
	auto end = [](int32 unit) { return (unit + 1) * 10.0 - (unit < kGridUnits - 1 ? 1 : 0); };
	for(int32 y = 0; y < kGridUnits; y++)
		for(int32 x = 0; x < kGridUnits; x++)
			rects[size_t(y * kGridUnits + x)] = {{start(x), start(y)}, {end(x) - start(x), end(y) - start(y)}};
}

// 10,000 children of 30 × 20 that cannot shrink, 5 apart, in lines of 28 in a panel 1,000 wide.
constexpr uint32 kWrapItems = 10000;
constexpr uint32 kWrapPerLine = 28;

inline Scene<UI::Layout::WordWrap> wrapScene()
{
	Scene<UI::Layout::WordWrap> scene;
	scene.layout->wrapGap = {5, 5};
	scene.children.infos.resize(kWrapItems);
	for(UI::Layout::Info& info : scene.children.infos)
	{
		info.size = {30, 20};
		info.minSize = {30, 20};
	}
	scene.panel = {{0, 0}, {1000, 10000}};
	return scene;
}

inline void plainWrap(std::vector<Geometry::Rect>& rects)
{
	rects.resize(kWrapItems);
	for(uint32 i = 0; i < kWrapItems; i++)
		rects[i] = {{double(i % kWrapPerLine) * 35, double(i / kWrapPerLine) * 25}, {30, 20}};
}

} // namespace Quillmark::Bench::LayoutScenes
