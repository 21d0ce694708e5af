/*
 * Checks the view tree and the state one view carries by calling the static ViewContext functions
 * on View objects and reading the fields they leave behind. Parent and child refer to one another
 * by pointer, so a view must keep its address while it is in a tree. Expectations often build on
 * the state that earlier steps of the same test left, so those steps can't be reordered freely.
 */
#include "ui/context/View.h"
#include "ui/layout/LayoutBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;

namespace {

Layout::MappingRef sequenced(int32 sequence)
{
	auto mapping = Layout::MappingRef::adopt(new Layout::MappingBase);
	mapping->sequence = sequence;
	return mapping;
}

std::vector<std::string> namesOf(const View& parent)
{
	std::vector<std::string> names;
	ViewContext::ChildList list = ViewContext::children(parent);
	for(uint32 i = 0; i < list.count; i++)
		names.push_back(list.first[i]->name);
	return names;
}

} // namespace

TEST(ViewCoreTest, NewCoresStartWithTheirDefaults)
{
	View first;
	View second;
	EXPECT_EQ(second.id, first.id + 1);
	EXPECT_EQ(first.flags, 9u | 0x40u);
	EXPECT_TRUE(isContainer(first));
	EXPECT_EQ(first.layoutInfo.visible, true);
	EXPECT_EQ(first.givenLimits.maxSize, (Geometry::Size{1000000, 1000000}));
	EXPECT_EQ(first.effectiveLimits.maxSize, (Geometry::Size{1000000, 1000000}));
	EXPECT_EQ(first.layoutInfo.maxSize, (Geometry::Size{1000000, 1000000}));
	EXPECT_EQ(first.sizingDimensions, kDimensionBoth);
	EXPECT_EQ(first.stateBits, 0);
	EXPECT_EQ(ViewContext::topmost(first), &first);
	EXPECT_EQ(ViewContext::children(first).first, nullptr);
}

TEST(ViewCoreTest, WalkersSurviveChangesDuringTheWalk)
{
	View parent;
	View a, b, c, d, inserted;
	a.name = "a", b.name = "b", c.name = "c", d.name = "d", inserted.name = "new";
	for(View* child : {&a, &b, &c, &d})
		ViewContext::addChild(parent, *child);

	// Removing the child the walker stands on: the next one is still visited.
	std::vector<std::string> seen;
	for(ChildWalker walker(parent.children); !walker.done(); walker.advance())
	{
		View* child = walker.current();
		seen.push_back(child->name);
		// Once b is gone, c moves from index 2 to 1. A walker that merely counted on to index 2
		// would land on d and skip c, so removal has to correct the walkers.
		if(child == &b)
			ViewContext::removeChild(parent, b);
	}
	EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));

	// Inserting before the walker: nothing is visited twice.
	seen.clear();
	for(ChildWalker walker(parent.children); !walker.done(); walker.advance())
	{
		View* child = walker.current();
		seen.push_back(child->name);
		// The insertion shifts c from index 1 to 2, where an uncorrected walker would visit it
		// again. The new view lies behind the walker and isn't visited.
		if(child == &c)
			ViewContext::insertChild(parent, 0, inserted);
	}
	EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "d"}));
	EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"new", "a", "c", "d"}));

	// Clearing ends every walk; a walker on a destroyed array ends too.
	auto doomed = std::make_unique<View>();
	ViewContext::addChild(*doomed, a);
	// This walker outlives the array it was made on, so destroying the array has to reach its
	// walkers for done() to answer without it.
	ChildWalker orphan(doomed->children);
	doomed.reset();
	EXPECT_TRUE(orphan.done());
	EXPECT_EQ(a.parent, nullptr);
	ChildWalker walker(parent.children);
	ViewContext::clearChildren(parent);
	EXPECT_TRUE(walker.done());
}

TEST(ViewCoreTest, ChildArrayGrowsByTheRule)
{
	View parent;
	View children[5];
	ViewContext::addChild(parent, children[0]);
	// Room doubles from 4: the fifth child needs 8, and a request for 9 gives 16. Shrinking cuts
	// it to the exact count, 5 here and 0 once the array is empty.
	EXPECT_EQ(parent.children.capacity(), 4u);
	for(int i = 1; i < 5; i++)
		ViewContext::addChild(parent, children[i]);
	EXPECT_EQ(parent.children.capacity(), 8u);
	ViewContext::reserveChildren(parent, 9);
	EXPECT_EQ(parent.children.capacity(), 16u);
	ViewContext::shrinkChildren(parent);
	EXPECT_EQ(parent.children.capacity(), 5u);
	ViewContext::clearChildren(parent);
	ViewContext::shrinkChildren(parent);
	EXPECT_EQ(parent.children.capacity(), 0u);
}

TEST(ViewCoreTest, LoopsInTheTreeAreRefused)
{
	View grand, parent, child;
	ASSERT_TRUE(ViewContext::addChild(grand, parent));
	ASSERT_TRUE(ViewContext::addChild(parent, child));
	// The view itself, its ancestor two levels up and its direct parent are refused, since each
	// would close a loop of parents. A refusal leaves both sides as they were.
	EXPECT_FALSE(ViewContext::addChild(child, child));
	EXPECT_FALSE(ViewContext::addChild(child, grand));
	EXPECT_FALSE(ViewContext::insertChild(child, 0, parent));
	EXPECT_EQ(grand.parent, nullptr);
	EXPECT_EQ(child.children.count(), 0u);
	EXPECT_EQ(ViewContext::topmost(child), &grand);
	EXPECT_FALSE(ViewContext::removeChild(grand, child));
	EXPECT_TRUE(ViewContext::removeChild(parent, child));
	EXPECT_EQ(child.parent, nullptr);
}

// The index is one past the last mapped child whose number isn't greater than the new one. For {1,
// 0, 3} and 2 that is the 1 at index 0, so the result is 1; counting the unmapped child as number
// 0 would give 2. A child without a mapping goes to the end.
TEST(ViewCoreTest, InsertionIndexBySequenceNumbers)
{
	struct Row
	{
		std::vector<int32> children; // 0: no mapping
		int32 child; // 0: no mapping
		int32 index;
	} rows[] = {
	    {{}, 5, 0},
	    {{1, 2}, 0, 2},
	    {{1, 2}, 3, 2},
	    {{1, 3}, 2, 1},
	    {{2, 3}, 1, 0},
	    {{1, 0, 3}, 2, 1},
	    {{5, 5, 5}, 5, 3}, // equal numbers go after them
	    {{3, 5, 5}, 5, 3},
	};
	for(const Row& row : rows)
	{
		View parent;
		std::vector<std::unique_ptr<View>> children;
		for(int32 sequence : row.children)
		{
			// Held by unique_ptr so that growth of the vector doesn't move views the parent
			// already points to.
			children.push_back(std::make_unique<View>());
			if(sequence)
				ViewContext::setMapping(*children.back(), sequenced(sequence));
			ViewContext::addChild(parent, *children.back());
		}
		View child;
		if(row.child)
			ViewContext::setMapping(child, sequenced(row.child));
		EXPECT_EQ(ViewContext::findInsertionIndex(parent, child), row.index) << ::testing::PrintToString(row.children);
	}
}

TEST(ViewCoreTest, FrameClientAndSpacings)
{
	View view;
	ViewContext::setFrameRect(view, {{5, 6}, {100, 50}}, true);
	EXPECT_EQ(view.client, (Geometry::Rect{{0, 0}, {100, 50}}));
	ViewContext::setSpacings(view, Spacings{{10, 5}, {20, 15}}, true);
	EXPECT_TRUE(view.flags & View::kSpacingsGiven);
	// Left and right take 10 + 20 off the width, top and bottom 5 + 15 off the height: 100 x 50
	// leaves 70 x 30.
	EXPECT_EQ(view.client, (Geometry::Rect{{10, 5}, {70, 30}}));
	ViewContext::setClientRect(view, {{10, 5}, {40, 20}}, true);
	EXPECT_EQ(view.frame, (Geometry::Rect{{5, 6}, {70, 40}}));
	ViewContext::setClientRect(view, {{2, 3}, {60, 30}}, false);
	// With false the frame stayed 70 x 40, so the spacings are stale until worked out anew: right
	// 70 - 2 - 60 = 8, bottom 40 - 3 - 30 = 7.
	ViewContext::deriveSpacings(view);
	EXPECT_EQ(view.spacings, (Spacings{{2, 3}, {8, 7}}));
	ViewContext::setFrameRect(view, {{0, 0}, {1, 1}}, false);
	EXPECT_EQ(view.client, (Geometry::Rect{{2, 3}, {60, 30}}));
}

TEST(ViewCoreTest, FlagsLimitsAndLayoutState)
{
	View view;
	ViewContext::setFlag(view, 0, false);
	EXPECT_EQ(view.flags & View::kShown, 0u);
	EXPECT_FALSE(view.layoutInfo.visible);
	ViewContext::setFlag(view, 5, true);
	ViewContext::setFlag(view, 6, false); // out of range: the container bit stays
	EXPECT_EQ(view.flags, 0x20u | 8u | 0x40u);
	ViewContext::setViewFlag(view, 10, true);
	EXPECT_EQ(view.stateBits, 1 << 10);

	view.limitsValid = 1;
	SizeLimits limits;
	limits.size = {30, 40};
	ViewContext::setSizeLimits(view, limits);
	EXPECT_EQ(view.limitsValid, 0);
	EXPECT_EQ(view.givenLimits, limits);
	EXPECT_EQ(static_cast<SizeLimits&>(view.layoutInfo), limits);
	// The last argument 1 takes just the height, so the width stays 30 from the limits; without it
	// both values are taken.
	ViewContext::setPreferredSize(view, {7, 8}, 1);
	EXPECT_EQ(view.effectiveLimits.size, (Geometry::Size{30, 8}));
	ViewContext::setPreferredSize(view, {7, 9});
	EXPECT_EQ(view.layoutInfo.size, (Geometry::Size{7, 9}));

	auto mapping = sequenced(4);
	ViewContext::setMapping(view, mapping);
	EXPECT_EQ(ViewContext::takeMapping(view).get(), mapping.get());
	EXPECT_FALSE(view.layoutInfo.mapping);
}

TEST(ViewCoreTest, CopiesTakeOnlyTheirOwnState)
{
	View parent, original, child;
	original.name = "original";
	ViewContext::setFrameRect(original, {{1, 2}, {3, 4}}, true);
	ViewContext::setLayoutMode(original, kDimensionHorizontal);
	ViewContext::addChild(parent, original);
	ViewContext::addChild(original, child);
	ViewContext::setMapping(original, sequenced(2));
	ViewContext::setLayout(original, LayoutRef::adopt(new Layout::LayoutBase));
	ViewContext::setShown(original, false);

	View copy(original, nullptr);
	// The temporary is the next view made after the copy, so the copy drew a new id instead of
	// taking the original's.
	EXPECT_EQ(copy.id, View().id - 1);
	EXPECT_EQ(copy.name, "original");
	EXPECT_EQ(copy.frame, original.frame);
	EXPECT_EQ(copy.sizingDimensions, kDimensionHorizontal);
	EXPECT_EQ(copy.parent, nullptr);
	EXPECT_EQ(copy.children.count(), 0u);
	EXPECT_EQ(copy.layout, nullptr);
	EXPECT_FALSE(copy.layoutInfo.mapping);
	EXPECT_FALSE(copy.layoutInfo.visible); // hidden like its original
	EXPECT_EQ(child.parent, &original);
}
