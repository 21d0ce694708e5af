/*
 * Checks that the card layout shows the one child picked by its item index, hides the others, and
 * measures by that child alone. The first test arranges a table of rows, the second changes the
 * item on one layout and compares the limits.
 */
#include "ui/layout/Card.h"
#include "ui/tests/LayoutTestSupport.h"

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;
using namespace Quillmark::UI::Test;

TEST(CardLayoutTest, ArrangeShowsOneCardOverThePanel)
{
	// The card is cut to its maximum of 50 within a panel 100 wide, and the cleared flag says that
	// the maximum kept it from filling the panel.
	Expected cutToMaximum(rect(0, 0, 50, 60));
	cutToMaximum.constraints.maxWidth = false;
	struct Row
	{
		const char* name;
		uint32 item;
		InfoTable children;
		// In the int domain the edges are rounded inwards: 0.4 becomes 1 and the right edge 10.6
		// becomes 10, which gives a width of 9.
		Geometry::Rect panel;
		std::vector<Expected> scene;
		bool valid;
	} rows[] = {
	    {"the second of three",
	     1,
	     {Child(10, 10), Child(10, 10), Child(10, 10)},
	     rect(0, 0, 100, 60),
	     {hiddenAt(rect(0, 0, 100, 60)), rect(0, 0, 100, 60), hiddenAt(rect(0, 0, 100, 60))},
	     true},
	    {"an index past the children shows none",
	     5,
	     {Child(10, 10), Child(10, 10), Child(10, 10)},
	     rect(0, 0, 100, 60),
	     {hiddenAt(rect(0, 0, 100, 60)), hiddenAt(rect(0, 0, 100, 60)), hiddenAt(rect(0, 0, 100, 60))},
	     true},
	    {"the shown card by fit and anchor", 0, {Child(40, 20).place(kAnchorUnset, kFitNone)}, rect(0, 0, 100, 60),
	     {rect(30, 20, 40, 20)}, true},
	    {"whole units in the int domain", 0, {Child(10, 10), Child(10, 10)}, rect(0.4, 0, 10.2, 5),
	     {rect(1, 0, 9, 5), hiddenAt(rect(1, 0, 9, 5))}, true},
	    {"the shown card's maximum breaks", 0, {Child(10, 10).max(50, kNoMaximum)}, rect(0, 0, 100, 60), {cutToMaximum}, false},
	    // Only the shown card decides "valid".
	    {"a hidden card's limits do not", 0, {Child(10, 10), Child(10, 10).max(50, kNoMaximum)}, rect(0, 0, 100, 60),
	     {rect(0, 0, 100, 60), [] {
		      Expected hidden = hiddenAt(rect(0, 0, 50, 60));
		      hidden.constraints.maxWidth = false;
		      return hidden;
	      }()},
	     true},
	    {"no children", 0, {}, rect(0, 0, 100, 60), {}, true},
	};
	for(Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		auto card = newLayout<Card>();
		card->item = row.item;
		Output output = card->arrange(inputOf(row.children, row.panel));
		expectScene(output.scene, row.scene);
		EXPECT_EQ(output.valid, row.valid);
	}
}

TEST(CardLayoutTest, MeasureTakesTheShownCardWhetherVisibleOrNot)
{
	SizeLimits own;
	own.size = {10.2, 5};
	own.maxSize = {500, 500};
	InfoTable children{Child(40, 20).min(30, 10).max(600, 100).hidden(), Child(300, 300)};
	auto card = newLayout<Card>();
	// The own limits cap the card's: its maximum of 600 by 100 within 500 by 500 gives 500 by 100.
	expectLimits(card->measure(inputOf(children, {}), own), {40, 20}, {30, 10}, {500, 100});
	card->item = 1;
	expectLimits(card->measure(inputOf(children, {}), own), {300, 300}, {0, 0}, {500, 500});
	// Past the children: the own limits, rounded for the domain.
	card->item = 5;
	expectLimits(card->measure(inputOf(children, {}), own), {11, 5}, {0, 0}, {500, 500});
	expectLimits(card->measure(inputOf(children, {}, kDomainReal), own), {10.2, 5}, {0, 0}, {500, 500});
	EXPECT_FALSE(card->supportsInnerResize());
	// Even with both flags set, the layout does not report itself as persistent.
	card->innerResize = card->persistent = true;
	EXPECT_FALSE(card->isPersistent());
}
