// Computing the limits of and arranging 100 containers of 100 cores each under a layout that
// stacks them, against a plain loop that computes the same frames.

#include "BenchSupport.h"

#include "ui/context/Layouter.h"
#include "ui/layout/LayoutBase.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;

namespace {

constexpr int kContainers = 100;
constexpr int kCores = 100;

// Children top to bottom at their preferred heights, over the panel's width.
class StackingLayout : public Layout::LayoutBase
{
public:
	SizeLimits measure(const Layout::Input& input, const SizeLimits& own) override
	{
		SizeLimits sum;
		for(uint32 i = 0; i < input.infos->count(); i++)
		{
			const Layout::Info& info = *input.infos->at(i);
			sum.size.width = std::max(sum.size.width, info.size.width);
			sum.size.height += info.size.height;
		}
		sum.maxSize = own.maxSize;
		return sum;
	}

	Layout::Output arrange(const Layout::Input& input) override
	{
		Layout::Output output;
		output.scene.reserve(input.infos->count());
		double y = 0;
		for(uint32 i = 0; i < input.infos->count(); i++)
		{
			Layout::SceneItem item;
			double height = input.infos->at(i)->size.height;
			item.bounds = {{0, y}, {input.panel.size.width, height}};
			y += height;
			output.scene.add(item);
		}
		return output;
	}
};

Geometry::Size leafSize(int index)
{
	return {double(10 + index % 7), double(1 + index % 5)};
}

struct Tree
{
	Tree()
	{
		root = std::make_unique<View>();
		ViewContext::setLayout(*root, LayoutRef::adopt(new StackingLayout));
		for(int c = 0; c < kContainers; c++)
		{
			containers.push_back(std::make_unique<View>());
			View& container = *containers.back();
			ViewContext::setLayout(container, LayoutRef::adopt(new StackingLayout));
			ViewContext::addChild(*root, container);
			for(int i = 0; i < kCores; i++)
			{
				leaves.push_back(std::make_unique<View>());
				SizeLimits limits;
				limits.size = leafSize(i);
				ViewContext::setSizeLimits(*leaves.back(), limits);
				ViewContext::addChild(container, *leaves.back());
			}
		}
	}
	~Tree()
	{
		leaves.clear();
		containers.clear();
	}

	std::unique_ptr<View> root;
	std::vector<std::unique_ptr<View>> containers;
	std::vector<std::unique_ptr<View>> leaves;
};

struct PlainFrames
{
	std::vector<Geometry::Rect> containers;
	std::vector<Geometry::Rect> leaves;
};

// What the layouter computes, in one plain pass over the same sizes.
void plainLayout(PlainFrames& frames)
{
	frames.containers.resize(kContainers);
	frames.leaves.resize(size_t(kContainers) * kCores);
	double width = 0;
	double containerHeight = 0;
	for(int i = 0; i < kCores; i++)
	{
		width = std::max(width, leafSize(i).width);
		containerHeight += leafSize(i).height;
	}
	for(int c = 0; c < kContainers; c++)
	{
		frames.containers[c] = {{0, c * containerHeight}, {width, containerHeight}};
		double y = 0;
		for(int i = 0; i < kCores; i++)
		{
			double height = leafSize(i).height;
			frames.leaves[size_t(c) * kCores + i] = {{0, y}, {width, height}};
			y += height;
		}
	}
}

void layouterAgainstPlainLoop(benchmark::State& state)
{
	Tree tree;
	Layouter::Context layouter;
	PlainFrames plain;
	double ourSeconds = 0;
	double plainSeconds = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		for(auto& leaf : tree.leaves)
			leaf->limitsValid = 0;
		for(auto& container : tree.containers)
			container->limitsValid = 0;
		tree.root->limitsValid = 0;
		layouter.computeLimits(*tree.root, nullptr);
		ViewContext::setFrameRect(*tree.root, {{0, 0}, tree.root->effectiveLimits.size}, true);
		layouter.arrange(*tree.root, ArrangeOptions{});
		ourSeconds += Bench::secondsSince(start);
		benchmark::DoNotOptimize(tree.leaves.back()->frame);

		start = std::chrono::steady_clock::now();
		plainLayout(plain);
		plainSeconds += Bench::secondsSince(start);
		benchmark::DoNotOptimize(plain.leaves.back());
	}
	if(tree.leaves.back()->frame != plain.leaves.back() || tree.containers.back()->frame != plain.containers.back())
		state.SkipWithError("the layouter and the plain loop disagree");
	Bench::reportAgainst(state, "layouter", ourSeconds, "plain", plainSeconds);
	state.SetItemsProcessed(state.iterations() * (kContainers * (kCores + 1) + 1));
}
BENCHMARK(layouterAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace
