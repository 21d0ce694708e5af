// View lists: the description read from the skin, the distribution of extents among items, and
// the list view showing, hiding, sizing and splitting its item views.

#include "ViewTestSupport.h"
#include "gui/tests/SkinTestSupport.h"

#include "archive/FAttributes.h"
#include "base/UpdateHandler.h"
#include "base/values/IntValue.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/view/UViewListView.h"

#include <map>

namespace Quillmark {

namespace {

// Changes of a value reach the lists as deferred updates, so a test calls this between setting a
// value and looking at the list. Without an update handler it does nothing.
void deliverListChanges()
{
	if(UpdateHandler* handler = UpdateHandler::instance(true))
		handler->triggerDeferredUpdates();
}

// A controller that publishes the values it was given.
class ListController : public FController
{
public:
	// Hands out a borrowed pointer, and null for a name it does not know. The list then makes a
	// value of its own for the item, as the tests with unknown names rely on.
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name);
		return found == values.end() ? nullptr : found->second.get();
	}
	std::map<std::string, IPtr<Binding::Value>> values;
};

// A list whose item views are plain views of 20 × 20 named after their item.
class TestListView : public UViewListView
{
public:
	// The item views of the base's construction came from the wizard; these come from here.
	TestListView(const Rect& rect, UViewListDescription* description, IController* controller)
	: UViewListView(rect, description, controller)
	{
		// While the base constructor runs, virtual calls do not reach this class, so makeItemView
		// below cannot take part. The views are therefore created again once the base is complete.
		createItemViews(true);
	}
	int32 made = 0;

protected:
	UView* makeItemView(UViewListItem& item) override
	{
		++made;
		// The first letter of the item's name becomes the blue byte, so a rendered pixel tells
		// which item drew it: A gives 0xFF000041.
		return new ViewTesting::PaintView(Rect(0, 0, 20, 20), item.name, 0xFF000000u | uint32(item.name[0]));
	}
};

// Size is both the item's best size and the starting width of its view, which is added to the
// parent. A limit of -1 means that there is none, and order is the rank by which compressible
// items give and take space.
IPtr<UViewListItem> makeItem(const char8* name, int32 flags, int32 size, UView* parent, int32 minSize = -1,
                             int32 maxSize = -1, int32 order = 0)
{
	IPtr<UViewListItem> item = owned(new UViewListItem(name, flags));
	item->minSize = minSize;
	item->maxSize = maxSize;
	item->compressOrder = order;
	item->bestSize = size;
	auto* view = new UView(Rect(0, 0, size, 10), nullptr);
	item->setView(view);
	parent->addView(view);
	return item;
}

// The sizes in the order in which the items were added, whatever order the calculator visits them
// in.
std::vector<int32> sizesOf(const UViewListItemSizeCalculator& calculator)
{
	std::vector<int32> sizes;
	for(const auto& entry : calculator.getItems())
		sizes.push_back(entry.size);
	return sizes;
}

class ViewListTest : public ViewTesting::ViewTest
{
};

} // namespace

TEST_F(ViewListTest, DescriptionFromTheSkin)
{
	std::string error;
	UIDescription* skin = SkinTesting::parseSkin(
	    "<template name='t'><viewlist style='vertical|size-upstream|bogus' spacing='3' controller-id='panes'>"
	    "<item name='A' style='sizable|default-hide' min='10' value='showA'/><text/>"
	    "<item name='B' compress-order='2' max='' default='40'/></viewlist><viewlist/></template>",
	    &error);
	ASSERT_NE(skin, nullptr) << error;
	FTagNode* tree = skin->getTemplate("t");
	ASSERT_NE(tree, nullptr);
	IPtr<UViewListDescription> description = owned(UViewListDescription::createFromNode(tree->getChild(0)));
	ASSERT_TRUE(description);
	// The two known style names set one bit each, and the unknown third one is ignored without
	// failing the description.
	EXPECT_EQ(description->getStyle(), 0x5);
	EXPECT_EQ(description->getSpacing(), 3);
	EXPECT_EQ(description->getControllerId(), "panes");
	// Only item elements count; the text element between them is passed over.
	ASSERT_EQ(description->getItems().size(), 2u);
	const UViewListItem& a = *description->getItems()[0];
	EXPECT_EQ(a.name, "A");
	EXPECT_EQ(a.flags, 0x9);
	EXPECT_EQ(a.minSize, 10);
	EXPECT_EQ(a.maxSize, -1);
	EXPECT_EQ(a.defaultSize, -1);
	EXPECT_EQ(a.valueName, "showA");
	const UViewListItem& b = *description->getItems()[1];
	EXPECT_EQ(b.compressOrder, 2);
	// An empty attribute reads like a missing one, as no limit.
	EXPECT_EQ(b.maxSize, -1);
	EXPECT_EQ(b.defaultSize, 40);
	EXPECT_TRUE(b.isTypeOf("FObject"));
	// Without attributes there is no description.
	EXPECT_EQ(UViewListDescription::createFromNode(tree->getChild(1)), nullptr);
	skin->release();
}

TEST_F(ViewListTest, CompressibleItemsGiveAndTakeSpaceByRank)
{
	UView* parent = add(window, Rect(0, 0, 200, 10));
	UViewListDescription description("", 0, 0, nullptr);
	// Ranks 2, 0, 1, at their best sizes of 30, at most 50.
	for(int32 order : {2, 0, 1})
		description.addItem(makeItem("c", UViewListItem::kCompressible, 30, parent, -1, 50, order).get());
	const struct
	{
		int32 extent;
		// Shrinking starts at the lowest rank, growing at the highest. From 90 down to 40, rank 0
		// gives its 30 and rank 1 gives 20, leaving 10. From 90 up to 120, rank 2 takes 20 and
		// stops at its maximum of 50, rank 1 takes the other 10, and rank 0 stays at 30.
		std::vector<int32> sizes; // in the order added: ranks 2, 0, 1
	} cases[] = {{60, {30, 0, 30}}, {40, {30, 0, 10}}, {150, {50, 50, 50}}, {120, {50, 30, 40}}, {90, {30, 30, 30}}};
	for(const auto& entry : cases)
	{
		// A new calculator for each extent, so that no case starts from the sizes the previous one
		// left.
		UViewListItemSizeCalculator calculator(description);
		Rect bounds(0, 0, entry.extent, 10);
		calculator.distribute(bounds, false, nullptr, false);
		EXPECT_EQ(sizesOf(calculator), entry.sizes) << entry.extent;
	}
}

TEST_F(ViewListTest, FreeFixedKeptAndUpstreamItems)
{
	UView* parent = add(window, Rect(0, 0, 200, 10));
	{
		// Free items share a change; the last one visited takes the remainder.
		UViewListDescription description("", 0, 0, nullptr);
		for(int32 i = 0; i < 3; ++i)
			description.addItem(makeItem("f", UViewListItem::kCompressible, 10, parent).get());
		description.addItem(makeItem("fixed", 0, 25, parent).get());
		UViewListItemSizeCalculator calculator(description);
		Rect bounds(0, 0, 65, 10);
		calculator.distribute(bounds, false, nullptr, false);
		// The items add up to 55, so 10 are left to share: 3 for each free item and the remainder
		// for the last one visited. That is the first in the list, because the visit goes from
		// back to front.
		EXPECT_EQ(sizesOf(calculator), (std::vector<int32>{14, 13, 13, 25}));
		// The free items can shrink to nothing, so only the fixed 25 remain. There is no maximum,
		// since the free items have none.
		EXPECT_EQ(calculator.getMinimumTotal(), 25);
		EXPECT_EQ(calculator.getMaximumTotal(), -1);
	}
	{
		// A kept item keeps its size even as the only sizable one; the rest stays unassigned.
		UViewListDescription description("", 0, 0, nullptr);
		IPtr<UViewListItem> kept = makeItem("k", UViewListItem::kSizable, 40, parent, 10);
		description.addItem(kept.get());
		description.addItem(makeItem("fixed", 0, 25, parent).get());
		UViewListItemSizeCalculator calculator(description);
		Rect bounds(0, 0, 100, 10);
		calculator.distribute(bounds, false, kept.get(), false);
		// The items use 65 of the 100, and the other 35 are given to nobody.
		EXPECT_EQ(sizesOf(calculator), (std::vector<int32>{40, 25}));
		EXPECT_EQ(calculator.getMinimumBefore(kept.get()), 0);
		EXPECT_EQ(calculator.getMinimumAfter(kept.get()), 25);
	}
	{
		// Upstream: only the move toward best sizes, then the bounds grow to the total.
		UViewListDescription description("", 0, 0, nullptr);
		IPtr<UViewListItem> first = makeItem("s", UViewListItem::kSizable, 30, parent, 30);
		// Raised after the view was made, so the item starts at 30 with 20 still to go to its best
		// size, while the second one is already at its best.
		first->bestSize = 50;
		description.addItem(first.get());
		description.addItem(makeItem("t", UViewListItem::kSizable, 30, parent, 30).get());
		UViewListItemSizeCalculator calculator(description);
		Rect bounds(0, 0, 70, 10);
		calculator.distribute(bounds, true, nullptr, false);
		EXPECT_EQ(sizesOf(calculator), (std::vector<int32>{40, 30}));
		bounds = Rect(0, 0, 40, 10);
		// The same calculator goes on from 40 and 30. Neither is above its best size, so nothing
		// shrinks to fit 40, and the bounds passed by reference are widened to 70 instead.
		calculator.distribute(bounds, true, nullptr, false);
		EXPECT_EQ(bounds.right, 70);
	}
}

TEST_F(ViewListTest, ItemsShowHideAndSizeToContent)
{
	IPtr<ListController> controller = owned(new ListController);
	IPtr<Binding::IntValue> showB = owned(new Binding::IntValue(0, 1));
	showB->setValue(1);
	// Has to be published before the list is made, or the list would not find it and would use a
	// value of its own for B.
	controller->values["showB"] = showB.get();
	IPtr<UViewListDescription> description =
	    owned(new UViewListDescription("", UViewListDescription::kSizeToContent, 5, u"list"));
	auto addItem = [&](const char8* name, int32 flags, const char8* value) {
		auto* item = new UViewListItem(name, flags);
		item->valueName = value;
		description->addItem(item);
		// The description holds its own reference, so the one from new is given up here.
		item->release();
	};
	addItem("A", 0, "");
	addItem("B", 0, "showB");
	addItem("C", UViewListItem::kDefaultHide, "unknownC");
	addItem("D", UViewListItem::kInvert, "unknownD");
	// The frame starts with no width at all; sizing to content must supply it.
	auto* list = new TestListView(Rect(10, 10, 10, 30), description, controller.get());
	window->addView(list);
	EXPECT_EQ(std::u16string(list->getName().text16()), u"list");
	// A and B shown; C's own value starts off, D's starts on and D is inverted.
	EXPECT_EQ(list->getChildCount(), 2);
	EXPECT_EQ(list->getWidth(), 20 + 5 + 20);
	EXPECT_EQ(description->getItems()[1]->getView()->getFrameRect().left, 25);
	ASSERT_NE(description->getItems()[2]->getValue(), nullptr);
	// The controller does not know this item's value, so the list made one, and the default-hide
	// flag starts it at 0.
	EXPECT_EQ(description->getItems()[2]->getValue()->getValue(), 0);

	showB->setValue(0);
	deliverListChanges();
	EXPECT_EQ(list->getChildCount(), 1);
	// A hidden item takes its spacing with it: 20, not 25.
	EXPECT_EQ(list->getWidth(), 20);
	description->getItems()[2]->getValue()->setValue(1);
	deliverListChanges();
	EXPECT_EQ(list->getChildCount(), 2);
	EXPECT_EQ(list->getWidth(), 45);

	GTK::Bitmap rendered(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, rendered);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 15, 15), 0xFF000000u | uint32('A'));
	// C now stands where B was, 25 behind the list's left edge at 10, and so covers 35 to 55 in
	// the window.
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 40, 15), 0xFF000000u | uint32('C'));
	EXPECT_EQ(list->clone(), nullptr);
}

TEST_F(ViewListTest, SplittersAndBestSizes)
{
	IPtr<UViewListDescription> description = owned(new UViewListDescription("", 0, 0, nullptr));
	auto* left = new UViewListItem("L", UViewListItem::kSizable);
	left->minSize = 10;
	auto* right = new UViewListItem("R", 0);
	description->addItem(left);
	description->addItem(right);
	auto* middle = new UViewListItem("M", UViewListItem::kSizable);
	middle->minSize = 5;
	description->addItem(middle);
	// The raw pointers are used to the end of the test. They stay valid because the description
	// keeps the items.
	left->release();
	right->release();
	middle->release();
	auto* list = new TestListView(Rect(0, 0, 100, 20), description, nullptr);
	window->addView(list);
	// 100 wide: L and M are sizable, R fixed at 20.
	EXPECT_EQ(left->getView()->getWidth() + middle->getView()->getWidth(), 80);
	// Taken from the list rather than written as a number: how the 80 are divided between L and M
	// is not what is tested here.
	const int32 boundary = left->getView()->getWidth();

	// Mouse over the splitter after L, press, drag 10 further, release.
	EXPECT_TRUE(list->onMouseEnter(Point(boundary + 1, 5)));
	EXPECT_EQ(list->getSplitItem(), left);
	// Entering comes first, since that is what picks the item to split; the press then starts the
	// drag on it.
	EXPECT_TRUE(list->onMouseDown(Point(boundary + 1, 5)));
	EXPECT_TRUE(list->onMouseMoved(Point(boundary + 10, 5)));
	EXPECT_TRUE(list->onMouseUp(Point(boundary + 10, 5)));
	EXPECT_FALSE(list->isDragging());
	// Press and release are 9 apart, yet the width is the boundary plus 10: the edge goes to the
	// pointer's position instead of moving by the distance dragged.
	EXPECT_EQ(left->getView()->getWidth(), boundary + 10);
	EXPECT_EQ(left->bestSize, boundary + 10);
	// What L gains is taken from M; the fixed R between them keeps its 20.
	EXPECT_EQ(left->getView()->getWidth() + 20 + middle->getView()->getWidth(), 100);
	// Nowhere near a splitter.
	EXPECT_FALSE(list->onMouseEnter(Point(2, 5)));
	// Dragged below its minimum: it stops there.
	list->onMouseEnter(Point(left->getView()->getWidth(), 5));
	list->onMouseDown(Point(left->getView()->getWidth(), 5));
	list->onMouseMoved(Point(-50, 5));
	list->onMouseUp(Point(-50, 5));
	EXPECT_EQ(left->getView()->getWidth(), 10);

	// Best sizes go with the stored state and come back.
	IPtr<FAttributes> stored = owned(new FAttributes);
	EXPECT_TRUE(list->writeAttributes(*stored));
	// Two entries for three items, as many as there are sizable ones.
	EXPECT_EQ(stored->countListItems("BestSize"), 2);
	// Overwritten so that the 10 expected after reading, left by the last drag, can only come from
	// the stored state. The rewind makes reading start at the first entry again.
	left->bestSize = 33;
	stored->rewindList("BestSize");
	EXPECT_TRUE(list->readAttributes(*stored));
	EXPECT_EQ(left->bestSize, 10);
}

TEST_F(ViewListTest, ListsShareAnInjectionController)
{
	IPtr<ListController> controller = owned(new ListController);
	auto makeList = [&](const char8* itemName) {
		// The same id together with the same controller is what makes the two lists meet in one
		// injection controller.
		IPtr<UViewListDescription> description = owned(new UViewListDescription("panes", 0, 0, nullptr));
		auto* item = new UViewListItem(itemName, 0);
		item->valueName = "v";
		description->addItem(item);
		item->release();
		auto* list = new TestListView(Rect(0, 0, 50, 20), description, controller.get());
		window->addView(list);
		return list;
	};
	TestListView* first = makeList("X");
	TestListView* second = makeList("Y");
	ASSERT_NE(first->getInjectionController(), nullptr);
	EXPECT_EQ(first->getInjectionController(), second->getInjectionController());
	UViewListInjectionController* injection = first->getInjectionController();
	EXPECT_EQ(injection->countLists(), 2);
	// Values are looked up by the item's name. Both items use the value name v, which could not
	// tell them apart.
	EXPECT_EQ(injection->getValue("X"), first->getDescription()->getItems()[0]->getValue());
	EXPECT_EQ(injection->getValue("Y"), second->getDescription()->getItems()[0]->getValue());
	EXPECT_EQ(injection->getValue("Z"), nullptr);
	EXPECT_EQ(injection->saveState(), 3);
	// A copy starts without lists.
	IPtr<UViewListInjectionController> copy = owned(static_cast<UViewListInjectionController*>(injection->clone()));
	EXPECT_EQ(copy->countLists(), 0);
	window->removeView(second);
	// Taking the view out of the window leaves its reference here. With this release the list is
	// gone, and it must no longer be counted.
	second->release();
	EXPECT_EQ(injection->countLists(), 1);
}

} // namespace Quillmark
