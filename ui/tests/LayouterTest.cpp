/*
 * Runs the layouter on small view trees and checks the two passes it makes: computeLimits works
 * from the leaves up and caches its results in the views, and arrange goes from the container down
 * and sets frames. The measure callback logs which leaves were asked for a size, the layout
 * callback logs which containers were arranged, and the installed stack layouts count their own
 * calls. Together these show what was computed again and what came from the cache.
 */
#include "UiTestSupport.h"

#include "ui/context/FrontendGateway.h"
#include "ui/context/Layouter.h"
#include "ui/layout/SizeLimitOps.h"

#include <memory>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Test;

namespace {

struct CountingMeasure : IMeasureCallback
{
	void measure(View& view, SizeLimits& limits) override
	{
		measured.push_back(&view);
		// Width 0 leaves the limits as they came in; another value replaces the preferred width,
		// which makes a repeated measurement visible in the parent's size.
		if(width)
			limits.size.width = width;
	}
	std::vector<View*> measured;
	double width = 0;
};

struct RecordingCallback : ILayoutCallback
{
	void layoutArranged(ArrangedRecord& record) override
	{
		containers.push_back(record.container);
		// Has to be set before the record is passed on, so that the default callback already sees
		// the forced decision.
		if(forceApply)
			record.apply = true;
		NoLayoutCallback::instance().layoutArranged(record);
	}
	void applyItem(View& child, const Layout::SceneItem& item, uint32 index) override
	{
		// Passed on unchanged, so recording does not alter how frames are applied.
		NoLayoutCallback::instance().applyItem(child, item, index);
	}
	std::vector<View*> containers;
	bool forceApply = false;
};

class LayouterTest : public UiContextTest
{
protected:
	ILayouter& layouter() { return *getLayouter(); }
	// gtest builds a new fixture for each test, so the log starts empty and width at 0.
	CountingMeasure measure;
};

} // namespace

TEST_F(LayouterTest, LimitsBottomUpAndCachedUntilInvalidated)
{
	View root, a, b;
	auto layout = installNewLayout(root);
	ViewContext::addChild(root, a);
	ViewContext::addChild(root, b);
	ViewContext::setSizeLimits(a, limitsOf(30, 10));
	ViewContext::setSizeLimits(b, limitsOf(20, 15));
	ViewContext::setSpacings(root, Spacings{{1, 2}, {3, 4}}, false);

	layouter().computeLimits(root, &measure);
	// The callback sees the leaves in child order; root is not in the list, because its layout
	// measures it.
	EXPECT_EQ(measure.measured, (std::vector<View*>{&a, &b}));
	EXPECT_EQ(layout->measures, 1);
	// Width is the wider child plus the side spacings, 30 + 1 + 3 = 34; height is the sum of both
	// plus theirs, 10 + 15 + 2 + 4 = 31.
	EXPECT_EQ(root.effectiveLimits.size, (Geometry::Size{34, 31}));
	EXPECT_EQ(root.layoutInfo.size, (Geometry::Size{34, 31}));
	EXPECT_TRUE(root.limitsValid);
	EXPECT_FALSE(root.empty);

	// With valid limits a second pass asks neither the callback nor the layout again.
	layouter().computeLimits(root, &measure);
	EXPECT_EQ(measure.measured.size(), 2u);
	EXPECT_EQ(layout->measures, 1);

	// Invalidation climbs to the parent but spares the sibling, so the next pass measures b alone:
	// three calls in total, and a width of 50 + 4 = 54.
	layouter().invalidate(b);
	EXPECT_FALSE(b.limitsValid);
	EXPECT_FALSE(root.limitsValid);
	EXPECT_TRUE(a.limitsValid);
	measure.width = 50;
	layouter().computeLimits(root, &measure);
	EXPECT_EQ(measure.measured.back(), &b);
	EXPECT_EQ(measure.measured.size(), 3u);
	EXPECT_EQ(root.effectiveLimits.size.width, 54);
}

// The dimensions name the axes along which a view may resize; on the others, minimum and maximum
// are pinned to the preferred size. With kDimensionHorizontal, the width ranges from 5 to 100 and
// the height is fixed at 10.
TEST_F(LayouterTest, SizingDimensionsHoldThePreferredSize)
{
	struct Row
	{
		DimensionType dimensions;
		Geometry::Size minimum, maximum;
	} rows[] = {
	    {kDimensionNone, {30, 10}, {30, 10}},
	    {kDimensionHorizontal, {5, 10}, {100, 10}},
	    {kDimensionVertical, {30, 5}, {30, 100}},
	    {kDimensionBoth, {5, 5}, {100, 100}},
	};
	for(const Row& row : rows)
	{
		View view;
		SizeLimits limits = limitsOf(30, 10);
		limits.minSize = {5, 5};
		limits.maxSize = {100, 100};
		ViewContext::setSizeLimits(view, limits);
		ViewContext::setLayoutMode(view, row.dimensions);
		layouter().computeLimits(view, &measure);
		EXPECT_EQ(view.effectiveLimits.minSize, row.minimum) << int(row.dimensions);
		EXPECT_EQ(view.effectiveLimits.maxSize, row.maximum) << int(row.dimensions);
		EXPECT_EQ(view.layoutInfo.maxSize, row.maximum) << int(row.dimensions);
	}
}

TEST_F(LayouterTest, EmptyContainerHiddenOnlyDuringItsParentsLayout)
{
	View root, filled, empty;
	auto rootLayout = installNewLayout(root);
	auto emptyLayout = installNewLayout(empty);
	ViewContext::addChild(root, filled);
	ViewContext::addChild(root, empty);
	ViewContext::setSizeLimits(filled, limitsOf(10, 10));
	ViewContext::setSpacings(empty, Spacings{{2, 2}, {2, 2}}, false);
	ViewContext::setFrameRect(root, {{0, 0}, {100, 100}}, true);

	layouter().computeLimits(root, &measure);
	EXPECT_TRUE(empty.empty);
	// With no children, the size is just the spacings: 2 + 2 along either axis.
	EXPECT_EQ(empty.effectiveLimits.size, (Geometry::Size{4, 4}));
	EXPECT_EQ(empty.effectiveLimits.maxSize, (Geometry::Size{kNoMaximum, kNoMaximum}));
	EXPECT_FALSE(root.empty);

	EXPECT_TRUE(layouter().arrange(root, ArrangeOptions{}));
	// The layout was told that the empty child is invisible, yet the view itself stays shown and
	// is not marked as hidden.
	EXPECT_EQ(rootLayout->visibleWhenArranged, (std::vector<bool>{true, false}));
	EXPECT_TRUE(ViewContext::isShown(empty));
	EXPECT_FALSE(empty.autoHidden);
	EXPECT_EQ(filled.frame, (Geometry::Rect{{0, 0}, {100, 10}}));
	// The empty container's item is made visible again and it is arranged in turn.
	EXPECT_EQ(emptyLayout->arranges, 1);

	// A container whose only child is an empty container is empty too.
	View outer;
	installNewLayout(outer);
	ViewContext::removeChild(root, empty);
	ViewContext::addChild(outer, empty);
	// Cleared by hand so that the pass under the new parent computes this container again.
	empty.limitsValid = 0;
	layouter().computeLimits(outer, &measure);
	EXPECT_TRUE(outer.empty);
}

TEST_F(LayouterTest, FailingLayoutLeavesFramesUnderTheDefaultCallback)
{
	View root, child;
	auto layout = installNewLayout(root);
	layout->breakMinimumWidth = true;
	ViewContext::addChild(root, child);
	ViewContext::setSizeLimits(child, limitsOf(10, 10));
	// An odd frame that no layout here would produce, so an untouched child can be told from an
	// arranged one.
	ViewContext::setFrameRect(child, {{7, 7}, {1, 1}}, true);
	ViewContext::setFrameRect(root, {{0, 0}, {50, 50}}, true);

	EXPECT_FALSE(layouter().arrange(root, ArrangeOptions{}));
	EXPECT_EQ(child.frame, (Geometry::Rect{{7, 7}, {1, 1}}));

	RecordingCallback callback;
	callback.forceApply = true;
	// The layout still breaks the minimum width; the forced apply alone turns the result to true
	// and lets the frame through.
	EXPECT_TRUE(layouter().arrange(root, ArrangeOptions{ArrangeOptions::kCurrentSize, &callback}));
	EXPECT_EQ(child.frame, (Geometry::Rect{{0, 0}, {50, 10}}));
	EXPECT_EQ(callback.containers, (std::vector<View*>{&root}));
}

TEST_F(LayouterTest, ArrangeAtPreferredSizeAndRecurse)
{
	View root, inner, leaf;
	installNewLayout(root);
	installNewLayout(inner);
	ViewContext::addChild(root, inner);
	ViewContext::addChild(inner, leaf);
	ViewContext::setSizeLimits(leaf, limitsOf(40, 20));
	ViewContext::setSpacings(root, Spacings{{5, 5}, {5, 5}}, false);
	layouter().computeLimits(root, &measure);
	EXPECT_EQ(root.effectiveLimits.size, (Geometry::Size{50, 30}));

	RecordingCallback callback;
	// Root never got a frame, so the space to fill has to come from its preferred size of 50 by
	// 30.
	EXPECT_TRUE(layouter().arrange(root, ArrangeOptions{ArrangeOptions::kPreferredSize, &callback}));
	EXPECT_EQ(callback.containers, (std::vector<View*>{&root, &inner}));
	// Root's spacings of 5 reduce the size, 50 - 10 by 30 - 10, but do not shift the child's
	// origin.
	EXPECT_EQ(inner.frame, (Geometry::Rect{{0, 0}, {40, 20}}));
	EXPECT_EQ(leaf.frame, (Geometry::Rect{{0, 0}, {40, 20}}));
	// Cores without layout have nothing to arrange.
	EXPECT_TRUE(layouter().arrange(leaf, ArrangeOptions{}));
}

TEST_F(LayouterTest, DividerDragsOnlyWithInnerResize)
{
	View root, top, bottom;
	auto layout = installNewLayout(root);
	ViewContext::addChild(root, top);
	ViewContext::addChild(root, bottom);
	ViewContext::setSizeLimits(top, limitsOf(10, 50));
	SizeLimits fixed = limitsOf(10, 50);
	// Equal minimum and maximum keep bottom at 50 along the dragged axis.
	fixed.minSize.height = fixed.maxSize.height = 50;
	ViewContext::setSizeLimits(bottom, fixed);
	ViewContext::setFrameRect(root, {{0, 0}, {10, 100}}, true);
	layouter().arrange(root, ArrangeOptions{});

	Layout::DividerDrag drag;
	drag.before = 0;
	drag.after = 1;
	drag.axis = 1;
	drag.position = {5, 60};
	// Without innerResize a drag is no error: the output is valid but has no items. Nor is a
	// divider found at y 50, where top ends and bottom begins.
	Layout::Output unchanged = layouter().dragDivider(root, drag);
	EXPECT_TRUE(unchanged.valid);
	EXPECT_EQ(unchanged.scene.count(), 0u);
	EXPECT_FALSE(layouter().findDivider(root, {5, 50}).found);

	layout->innerResize = true;
	Layout::Output dragged = layouter().dragDivider(root, drag);
	ASSERT_EQ(dragged.scene.count(), 2u);
	// The dragged height also goes into the given limits, the input of later passes, and not just
	// into the computed ones.
	EXPECT_EQ(top.givenLimits.size.height, 60);
	EXPECT_EQ(top.effectiveLimits.size.height, 60);
	EXPECT_EQ(top.layoutInfo.size.height, 60);
	EXPECT_EQ(bottom.layoutInfo.size.height, 50); // it cannot resize along the axis
}

// One nested call per level would need 100000 stack frames, so the passes and visitTree have to
// walk the tree in loops.
TEST_F(LayouterTest, DeepChainsAreLaidOutWithoutRecursion)
{
	constexpr int kDepth = 100000;
	std::vector<std::unique_ptr<View>> chain;
	chain.reserve(kDepth);
	std::vector<Core::RefPtr<StackLayout>> layouts;
	for(int i = 0; i < kDepth; i++)
	{
		chain.push_back(std::make_unique<View>());
		// The last view gets no layout and is the leaf whose 3 by 4 passes up through the whole
		// chain.
		if(i + 1 < kDepth)
			layouts.push_back(installNewLayout(*chain.back()));
		if(i > 0)
			ViewContext::addChild(*chain[i - 1], *chain.back());
	}
	ViewContext::setSizeLimits(*chain.back(), limitsOf(3, 4));
	View& root = *chain.front();
	layouter().computeLimits(root, &measure);
	EXPECT_EQ(root.effectiveLimits.size, (Geometry::Size{3, 4}));
	ViewContext::setFrameRect(root, {{0, 0}, {3, 4}}, true);
	EXPECT_TRUE(layouter().arrange(root, ArrangeOptions{}));
	EXPECT_EQ(chain.back()->frame, (Geometry::Rect{{0, 0}, {3, 4}}));

	int visited = 0;
	ViewContext::visitTree(root, [&visited](View*) {
		visited++;
		return true;
	});
	EXPECT_EQ(visited, kDepth);
	// The last layout belongs to the leaf's parent, so a count of 1 shows that the pass reached
	// the bottom and did so once.
	EXPECT_EQ(layouts.back()->arranges, 1);
	// Tear the chain down from the leaf so that no core outlives the one it points to.
	layouts.clear();
	// The order in which a vector's destructor destroys its elements is unspecified; pop_back
	// fixes it from the back.
	while(!chain.empty())
		chain.pop_back();
}
