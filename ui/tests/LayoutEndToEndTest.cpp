/*
 * Runs whole view trees through the manager, which turns skin nodes into layouts, and the
 * layouter, which measures and places them. The children of a container are created before its
 * layout is built, because items look up their view by name during the build. The first test
 * checks one tree at two sizes, with the limits going up and the frames coming down. The drag
 * tests repeat a cycle of dragging a divider, laying out again and comparing frames, so a dragged
 * size has to survive the next pass.
 */
#include "ui/context/Layouter.h"
#include "ui/layout/Manager.h"
#include "ui/tests/LayoutGatewayFixture.h"
#include "ui/tests/LayoutTestSupport.h"

#include <memory>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;
using namespace Quillmark::UI::Test;

namespace {

SkinNode skin(std::string name, std::map<std::string, std::string> attributes, std::vector<SkinNode> children = {})
{
	// The empty last member leaves the item attributes at their defaults.
	return {std::move(name), std::move(attributes), std::move(children), {}};
}

// The element name doubles as the type, and both entries written here replace equal keys in the
// given attributes.
SkinNode itemFor(const char* element, const char* view, std::map<std::string, std::string> attributes = {})
{
	attributes["type"] = element;
	attributes["view"] = view;
	return skin(element, std::move(attributes));
}

// Cores built from skin nodes through the layout manager, then laid out by the layouter.
class LayoutEndToEndTest : public LayoutGatewayTest
{
protected:
	// Each view has its own allocation, so the returned reference stays valid while the list
	// grows. The maximum is left at its default, which the expectations below see as no maximum.
	View& core(const char* name, View* parent, Geometry::Size preferred = {}, Geometry::Size minimum = {})
	{
		cores.push_back(std::make_unique<View>());
		View& made = *cores.back();
		ViewContext::setName(made, Core::StringView(name));
		SizeLimits limits;
		limits.size = preferred;
		limits.minSize = minimum;
		ViewContext::setSizeLimits(made, limits);
		if(parent)
			ViewContext::addChild(*parent, made);
		return made;
	}

	// The skin's layout element of the kind; the plain layout has no element of its own.
	void build(View& view, std::string type, std::map<std::string, std::string> attributes, std::vector<SkinNode> items = {})
	{
		attributes["type"] = type;
		std::string element = type == "no-layout" ? "layout" : type;
		// The layout element is wrapped in a view node because the node gateway looks for it among
		// that node's children.
		SkinNode node = skin("view", {}, {skin(element, std::move(attributes), std::move(items))});
		// A failed assertion leaves this helper and not the calling test.
		ASSERT_TRUE(manager.build(viewNode(node), viewHandle(view)));
	}

	// Limits bottom-up, then the frames top-down from the root at the given size.
	bool layOut(View& root, Geometry::Size size)
	{
		layouter.invalidate(root);
		// Clears the mark on each view, so that limits from an earlier pass are not taken over
		// after a drag or a change of size.
		for(auto& made : cores)
			made->limitsValid = 0;
		layouter.computeLimits(root, nullptr);
		// The root has no parent to place it, so its frame is set by hand. This has to come before
		// arrange, which divides that frame among the children.
		ViewContext::setFrameRect(root, {{0, 0}, size}, true);
		return layouter.arrange(root, ArrangeOptions{});
	}

	Manager manager;
	Layouter::Context layouter;
	// Declared last and so destroyed first, before the layouter and the manager.
	std::vector<std::unique_ptr<View>> cores;
};

} // namespace

TEST_F(LayoutEndToEndTest, ATreeOfEveryKindIsMeasuredBottomUpAndPlacedTopDown)
{
	View& root = core("root", nullptr);
	View& top = core("top", &root);
	View& side = core("side", &root);
	View& middle = core("middle", &root, {100, 60}, {100, 0});
	View& tags = core("tags", &root);
	View& status = core("status", &root, {10, 12});
	build(root, "border-layout", {},
	      {itemFor("border-item", "top", {{"pos", "north"}}), itemFor("border-item", "side", {{"pos", "west"}}),
	       itemFor("border-item", "middle", {{"pos", "center"}}), itemFor("border-item", "tags", {{"pos", "east"}}),
	       itemFor("border-item", "status", {{"pos", "south"}})});

	std::vector<View*> words, cards, cells, labels;
	// Three words and two gaps give a preferred width of 3 * 30 + 2 * 5 = 100 and a minimum of 3 *
	// 10 + 2 * 5 = 40.
	for(int i = 0; i < 3; i++)
		words.push_back(&core("word", &top, {30, 20}, {10, 20}));
	build(top, "flow-layout", {{"gap", "5"}});
	cards.push_back(&core("first", &side, {40, 50}));
	cards.push_back(&core("second", &side, {60, 30}));
	// Items count from zero, so "1" shows the second card. Its size alone becomes the limits of
	// the side, 60 by 30, although the hidden card is 50 high.
	build(side, "card-layout", {{"item", "1"}});
	const char* cellNames[] = {"c0", "c1", "c2", "c3"};
	for(const char* name : cellNames)
		cells.push_back(&core(name, &middle, {5, 5}));
	build(middle, "grid-layout", {{"dim", "2,2"}, {"gap", "2,2"}},
	      {itemFor("grid-item", "c0", {{"span", "0,0,1,1"}}), itemFor("grid-item", "c1", {{"span", "1,0,1,1"}}),
	       itemFor("grid-item", "c2", {{"span", "0,1,1,1"}}), itemFor("grid-item", "c3", {{"span", "1,1,1,1"}})});
	// Four labels in one line prefer 4 * 30 + 3 * 4 = 132. The minimum is the width of one label,
	// since the rest can wrap.
	for(int i = 0; i < 4; i++)
		labels.push_back(&core("label", &tags, {30, 10}, {30, 10}));
	build(tags, "word-wrap-layout", {{"gap", "4,2"}});
	View& note = core("note", &status, {5, 5});
	build(status, "no-layout", {});

	// Exactly the preferred size of the root: 60 + 100 + 132 = 292 across the middle row and 20 +
	// 60 + 12 = 92 down.
	ASSERT_TRUE(layOut(root, {292, 92}));
	// Every container's limits come from its children's, its own given limits where its kind
	// measures nothing.
	expectLimits(top.effectiveLimits, {100, 20}, {40, 20}, {kNoMaximum, kNoMaximum});
	expectLimits(side.effectiveLimits, {60, 30}, {0, 0}, {kNoMaximum, kNoMaximum});
	expectLimits(middle.effectiveLimits, {100, 60}, {100, 0}, {kNoMaximum, kNoMaximum});
	expectLimits(tags.effectiveLimits, {132, 10}, {30, 10}, {kNoMaximum, kNoMaximum});
	// The minimum width is 0 + 100 + 30 for side, middle and tags. The minimum height is 20 for
	// the top plus 10 for the tags, the tallest minimum in the middle row.
	expectLimits(root.effectiveLimits, {292, 92}, {130, 30}, {kNoMaximum, kNoMaximum});

	EXPECT_EQ(top.frame, rect(0, 0, 292, 20));
	EXPECT_EQ(side.frame, rect(0, 20, 60, 60));
	EXPECT_EQ(middle.frame, rect(60, 20, 100, 60));
	EXPECT_EQ(tags.frame, rect(160, 20, 132, 60));
	EXPECT_EQ(status.frame, rect(0, 80, 292, 12));

	// The words share what the gaps leave: (292 - 10) / 3 = 94, each starting 99 after the one
	// before.
	EXPECT_EQ(words[0]->frame, rect(0, 0, 94, 20));
	EXPECT_EQ(words[1]->frame, rect(99, 0, 94, 20));
	EXPECT_EQ(words[2]->frame, rect(198, 0, 94, 20));
	EXPECT_FALSE(ViewContext::isShown(*cards[0]));
	EXPECT_TRUE(ViewContext::isShown(*cards[1]));
	EXPECT_EQ(cards[1]->frame, rect(0, 0, 60, 60));
	// The gaps of 2 come off first: (100 - 2) / 2 = 49 wide and (60 - 2) / 2 = 29 high, so the
	// second column starts at 51 and the second row at 31.
	EXPECT_EQ(cells[0]->frame, rect(0, 0, 49, 29));
	EXPECT_EQ(cells[1]->frame, rect(51, 0, 49, 29));
	EXPECT_EQ(cells[2]->frame, rect(0, 31, 49, 29));
	EXPECT_EQ(cells[3]->frame, rect(51, 31, 49, 29));
	for(int i = 0; i < 4; i++)
		EXPECT_EQ(labels[size_t(i)]->frame, rect(34 * i, 0, 30, 10));
	// The plain layout places nothing.
	EXPECT_EQ(note.frame, rect(0, 0, 0, 0));

	// Narrower: the sides give up what the centre's minimum needs, the labels wrap onto a
	// second line and the words share less.
	ASSERT_TRUE(layOut(root, {200, 92}));
	// The row is 292 - 200 = 92 too wide. The middle stays at its minimum of 100 and each side
	// gives up 46: 60 becomes 14 and 132 becomes 86.
	EXPECT_EQ(side.frame, rect(0, 20, 14, 60));
	EXPECT_EQ(middle.frame, rect(14, 20, 100, 60));
	EXPECT_EQ(tags.frame, rect(114, 20, 86, 60));
	EXPECT_EQ(labels[1]->frame, rect(34, 0, 30, 10));
	// Two labels take 30 + 4 + 30 = 64 of the 86, a third would need 98. It starts a new line at
	// 10 + 2 = 12.
	EXPECT_EQ(labels[2]->frame, rect(0, 12, 30, 10));
	EXPECT_EQ(labels[3]->frame, rect(34, 12, 30, 10));
	// 200 - 10 = 190 does not divide by three, so the first word gets the odd unit: 64, 63 and 63.
	EXPECT_EQ(words[0]->frame, rect(0, 0, 64, 20));
	EXPECT_EQ(words[1]->frame, rect(69, 0, 63, 20));
	EXPECT_EQ(words[2]->frame, rect(137, 0, 63, 20));
}

TEST_F(LayoutEndToEndTest, BorderDividerDragsStopAtTheFirstNeighboursLimit)
{
	View& root = core("root", nullptr);
	View& west = core("west", &root, {60, 50}, {20, 0});
	// Starts from the limits already given, so that just the maximum width changes.
	SizeLimits westLimits = west.givenLimits;
	westLimits.maxSize.width = 100;
	ViewContext::setSizeLimits(west, westLimits);
	core("centre", &root, {10, 50}, {50, 0});
	build(root, "border-layout", {{"inner-resize", "true"}},
	      {itemFor("border-item", "west", {{"pos", "west"}}), itemFor("border-item", "centre", {{"pos", "center"}})});
	ASSERT_TRUE(layOut(root, {200, 50}));
	ASSERT_EQ(west.frame, rect(0, 0, 60, 50));

	// Each drag moves the divider 15 further until the west side is at its maximum.
	for(double expected : {75.0, 90.0, 100.0, 100.0})
	{
		// Read anew in each round, since the divider moves along with the edge.
		double edge = west.frame.size.width;
		DividerHit hit = layouter.findDivider(root, {edge, 25});
		ASSERT_TRUE(hit.found);
		EXPECT_TRUE(hit.resizable);
		// From 90 the drag asks for 105 and is held at 100. The centre still has 100 of its
		// minimum 50 then, so it is the west side that stops the drag.
		layouter.dragDivider(root, DividerDrag{hit.before, hit.after, 0, {edge + 15, 25}, nullptr});
		ASSERT_TRUE(layOut(root, {200, 50}));
		EXPECT_EQ(west.frame, rect(0, 0, expected, 50));
		EXPECT_EQ(root.children[1]->frame, rect(expected, 0, 200 - expected, 50));
	}
	for(double expected : {40.0, 20.0, 20.0})
	{
		double edge = west.frame.size.width;
		// Names the two neighbours by index without a search. The requests are 100 - 60 = 40 and
		// then 40 - 60 = -20, which is held at the minimum of 20.
		layouter.dragDivider(root, DividerDrag{0, 1, 0, {edge - 60, 25}, nullptr});
		ASSERT_TRUE(layOut(root, {200, 50}));
		EXPECT_EQ(west.frame.size.width, expected);
	}
}

TEST_F(LayoutEndToEndTest, FlowDividerDragsStopAtTheFirstNeighboursLimit)
{
	View& row = core("row", nullptr);
	View& first = core("first", &row, {50, 20}, {20, 0});
	SizeLimits limits = first.givenLimits;
	limits.maxSize.width = 80;
	ViewContext::setSizeLimits(first, limits);
	View& second = core("second", &row, {50, 20}, {10, 0});
	build(row, "flow-layout", {{"inner-resize", "1"}});
	ASSERT_TRUE(layOut(row, {100, 20}));

	for(double expected : {65.0, 80.0, 80.0})
	{
		double edge = first.frame.size.width;
		DividerHit hit = layouter.findDivider(row, {edge, 10});
		ASSERT_TRUE(hit.found);
		EXPECT_TRUE(hit.resizable); // it can still move back
		// The second request, 65 + 15, lands exactly on the maximum of 80 and the third, 95, is
		// held there. The second view keeps 20, above its minimum of 10.
		layouter.dragDivider(row, DividerDrag{hit.before, hit.after, 0, {edge + 15, 10}, nullptr});
		ASSERT_TRUE(layOut(row, {100, 20}));
		EXPECT_EQ(first.frame, rect(0, 0, expected, 20));
		EXPECT_EQ(second.frame, rect(expected, 0, 100 - expected, 20));
	}
}
