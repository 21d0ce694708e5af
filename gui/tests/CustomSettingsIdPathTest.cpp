// The custom-settings item filters, the colon-separated ID paths with the zone paths, the
// searches over item trees and the view ID paths.

#include "ViewTestSupport.h"

#include "gui/app/UBaseView.h"
#include "gui/customsettings/CustomSettingsItem.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"
#include "gui/customsettings/ViewIdPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::CustomSettings {
namespace {

// Checks the functions that turn ID paths into lists of parts and back, the filters that accept or
// refuse a single item, and the searches over a tree of items. pathItem builds loose items, and
// the tree test links them itself with addChild. Output arguments often start with leftover
// content, since the functions differ in whether a failure leaves, clears or partly fills them.
// The last test needs real views and a window and so runs on the ViewTest fixture.
ItemPtr pathItem(const char* name, int32 type = kItemTemplate, int32 style = 0)
{
	ItemDesc desc;
	desc.name = name;
	desc.type = type;
	desc.style = style;
	return ItemImpl::make(desc);
}

TEST(CustomSettingsIdPath, SplitJoinCompareAndZonePaths)
{
	IdPath parts{"untouched"};
	// A failed split leaves the list as it was, unlike joinIdPath and parseZonePath below, which
	// drop the old content even when they fail.
	EXPECT_FALSE(splitIdPath("", parts));
	EXPECT_EQ(parts, IdPath{"untouched"});

	struct Split
	{
		const char* text;
		// There is one part more than there are colons: "a:b:" has two colons and gives three
		// parts, the last one empty. Keeping the empty parts is what lets joinIdPath give back the
		// same text.
		IdPath parts;
	} splits[] = {
	    {"a", {"a"}},
	    {":a", {"", "a"}},
	    {"a:b:", {"a", "b", ""}},
	    {"a::b", {"a", "", "b"}},
	};
	for(const Split& split : splits)
	{
		// parts still holds the result of the case before, so a split has to replace the list and
		// not append to it.
		ASSERT_TRUE(splitIdPath(split.text, parts));
		EXPECT_EQ(parts, split.parts) << split.text;
		std::string joined;
		EXPECT_TRUE(joinIdPath(parts, joined));
		EXPECT_EQ(joined, split.text) << "joined back";
	}
	std::string empty = "x";
	EXPECT_FALSE(joinIdPath({}, empty));
	EXPECT_EQ(empty, "");

	// Compared place by place: x agrees, y and q differ, z agrees again, which makes 2.
	EXPECT_EQ(countCommonIdPathParts({"x", "y", "z"}, {"x", "q", "z"}), 2) << "also after a difference";
	EXPECT_TRUE(equalIdPaths({}, {}));
	EXPECT_FALSE(equalIdPaths({"a"}, {"a", ""}));
	// An empty prefix is refused, so a caller that takes an empty list as "no restriction" has to
	// handle that case itself.
	EXPECT_FALSE(idPathStartsWith({"a", "b"}, {}));
	EXPECT_FALSE(idPathStartsWith({"a"}, {"a", "b"}));
	EXPECT_TRUE(idPathStartsWith({"a", "b"}, {"a"}));
	EXPECT_TRUE(findInIdPath({"a", "b"}, "b"));
	EXPECT_FALSE(findInIdPath({"a", "b"}, "B"));

	// The verdict and the parts are separate results. "editor:leftzone" is no zone path but still
	// hands out both parts, while "mixer::toolbar" stops at the empty part and keeps "mixer".
	struct Zone
	{
		const char* text;
		bool valid;
		IdPath parts;
	} zones[] = {
	    {"project:leftzone", true, {"project", "leftzone"}},
	    {"mixer:toolbar:more", true, {"mixer", "toolbar", "more"}},
	    {"project:rightzone:", true, {"project", "rightzone"}}, // no empty part from a trailing colon
	    {"project", false, {"project"}},
	    {"mixer::toolbar", false, {"mixer"}}, // the parts found so far stay
	    {"editor:leftzone", false, {"editor", "leftzone"}},
	    {":project:toolbar", false, {}},
	    {"", false, {}},
	};
	for(const Zone& zone : zones)
	{
		IdPath found{"stale"};
		EXPECT_EQ(parseZonePath(zone.text, found), zone.valid) << zone.text;
		EXPECT_EQ(found, zone.parts) << zone.text;
	}
}

TEST(CustomSettingsIdPath, FiltersAnswerForOneItemAndNullOnlyForAnEmptyMacro)
{
	ItemDesc desc;
	desc.name = "target";
	desc.id = "id";
	desc.focusID = "focus";
	// The control type and the fixed style make this item fail the template and movable filters
	// that the hidden template passes.
	desc.type = kItemControl | kItemPush;
	desc.style = kItemFixed;
	desc.idPath = {"project", "", "x"};
	ItemPtr item = ItemImpl::make(desc);
	ItemPtr hidden = pathItem("h", kItemTemplate, kItemHidden);

	Filters::ItemFilterAndMacro empty;
	EXPECT_TRUE(empty.accept(nullptr));
	Filters::ItemTargetIDFilter target("target");
	Filters::ItemControlTypeFilter control;
	Filters::ItemFilterAndMacro both;
	// add gets the addresses of locals declared before the macro, which therefore outlive it.
	both.add(&target);
	both.add(&control);
	EXPECT_TRUE(both.accept(item));
	// One added filter is enough to refuse null.
	EXPECT_FALSE(both.accept(nullptr));

	struct Case
	{
		// The temporaries in the table bind to this reference in aggregate initialization, which
		// extends their life to that of cases. Giving Case a constructor would end that and leave
		// the references dangling.
		const Filters::ItemFilter& filter;
		// For the type masks, sharing one bit is not enough: control with push fits the item,
		// control with kItemOn does not.
		bool onItem;
		bool onHidden;
	} cases[] = {
	    {target, true, false},
	    {Filters::ItemTargetIDFilter("Target"), false, false},
	    {Filters::ItemIDFilter("id"), true, false},
	    {Filters::ItemFocusIDFilter("focus"), true, false},
	    {Filters::IDPathFilter("project::x"), true, false},
	    {Filters::IDPathFilter(""), false, true},
	    {Filters::ItemInstanceFilter(item), true, false},
	    {Filters::ItemTemplateTypeFilter(), false, true},
	    {control, true, false},
	    {Filters::ItemWidgetTypeFilter(), false, false},
	    {Filters::ItemVisibleFilter(), true, false},
	    {Filters::ItemTypeMaskFilter(kItemControl | kItemPush), true, false},
	    {Filters::ItemTypeMaskFilter(kItemControl | kItemOn), false, false},
	    {Filters::ItemMovableTemplateFilter(), false, true},
	    {Filters::ItemMovableFilter(), false, true},
	};
	// The rows carry no label, so a failure prints the index into the table.
	for(size_t i = 0; i < std::size(cases); i++)
	{
		EXPECT_EQ(cases[i].filter.accept(item), cases[i].onItem) << i;
		EXPECT_EQ(cases[i].filter.accept(hidden), cases[i].onHidden) << i;
		EXPECT_FALSE(cases[i].filter.accept(nullptr)) << i;
	}
}

TEST(CustomSettingsIdPath, CommonParentsLevelsAndRelations)
{
	// root: a (a1, a2 (a21)), b, hidden h
	ItemPtr root = pathItem("Root", kItemRoot);
	ItemPtr a = pathItem("a");
	ItemPtr a1 = pathItem("a1");
	ItemPtr a2 = pathItem("a2");
	ItemPtr a21 = pathItem("a21");
	ItemPtr b = pathItem("b", kItemControl);
	ItemPtr h = pathItem("h", kItemTemplate, kItemHidden);
	root->addChild(a);
	a->addChild(a1);
	a->addChild(a2);
	a2->addChild(a21);
	root->addChild(b);
	root->addChild(h);
	ItemPtr stranger = pathItem("stranger");

	// a1 sits directly below a and a21 two levels below it, so a is the nearest item above both.
	EXPECT_EQ(findCommonParent(root, a1, a21), a.get());
	EXPECT_EQ(findCommonParent(root, a, a1), a.get()) << "an item and its own child";
	EXPECT_EQ(findCommonParent(root, a21, b), root.get());
	// The same item twice gives null, although root lies above it.
	EXPECT_EQ(findCommonParent(root, a, a), nullptr);
	EXPECT_EQ(findCommonParent(root, a, stranger), nullptr);

	int32 levels = 0;
	// Three steps down: root to a, a to a2, a2 to a21.
	EXPECT_TRUE(countLevels(root, a21, levels));
	EXPECT_EQ(levels, 3);
	levels = 0;
	// a1 is no ancestor of a21, so the count fails and leaves levels at 0.
	EXPECT_FALSE(countLevels(a1, a21, levels));
	EXPECT_EQ(levels, 0);

	struct Relation
	{
		Item* first;
		Item* second;
		// Siblings share one parent. Parent and child, items on different levels and an item
		// outside the tree all give kRelationOther, while a null second item has a value of its
		// own.
		int32 expected;
	} relations[] = {
	    {a1, a2, kRelationSiblings}, {a, b, kRelationSiblings}, {a, a1, kRelationOther},
	    {a1, a21, kRelationOther},   {a, a, kRelationSame},     {a, stranger, kRelationOther},
	    {a, nullptr, kRelationNone},
	};
	for(const Relation& relation : relations)
		EXPECT_EQ(getItemRelation(root, relation.first, relation.second), relation.expected)
		    << relation.first->getName() << " / " << (relation.second ? relation.second->getName() : "null");

	EXPECT_EQ(firstVisibleTemplate(root), a.get());
	EXPECT_EQ(lastVisibleTemplate(root), a.get()) << "b is a control, h hidden";
	// Controls count here too, so b wins over a; h comes later in the list but is hidden.
	EXPECT_EQ(findLastVisibleChild(root, Filters::ItemAnyFilter()), b.get());
	EXPECT_EQ(findFirstVisibleChild(nullptr, Filters::ItemAnyFilter()), nullptr);

	// The layout hash sees shown names in pre-order, not where one name ends.
	ItemPtr other = pathItem("Ro", kItemRoot);
	ItemPtr split = pathItem("ota");
	other->addChild(split);
	// "Ro" followed by "ota" feeds the same characters as "Roota", so two different trees can
	// share a hash. Equal hashes do not prove equal layouts.
	EXPECT_EQ(hashVisibleLayout(pathItem("Roota")), hashVisibleLayout(other));
	uint64 before = hashVisibleLayout(root);
	h->setHidden(false);
	EXPECT_NE(hashVisibleLayout(root), before);
}

class ViewIdPathTest : public ViewTesting::ViewTest
{
};

TEST_F(ViewIdPathTest, IdentifiersComeOutermostFirstAndAFullScreenRootGivesNone)
{
	IPtr<UBaseView> outer(new UBaseView(Rect(0, 0, 200, 200)), false);
	outer->setFocusId("outer");
	// This view has no focus ID and sits between two that have one; it must add no part to the
	// path.
	auto* plain = new UView(Rect(0, 0, 100, 100), nullptr);
	outer->addView(plain);
	auto* inner = new UBaseView(Rect(0, 0, 50, 50));
	inner->setFocusId("inner");
	plain->addView(inner);
	auto* leaf = new UView(Rect(0, 0, 10, 10), nullptr);
	inner->addView(leaf);

	std::vector<std::string> path{"stale"};
	EXPECT_TRUE(collectViewIDPath(leaf, path));
	EXPECT_EQ(path, (std::vector<std::string>{"outer", "inner"}));

	// Unlike collectViewIDPath, which dropped "stale" above, this call keeps the content and puts
	// the IDs in front of it.
	path = {"item"};
	EXPECT_TRUE(prependViewIDs(inner, path));
	EXPECT_EQ(path, (std::vector<std::string>{"outer", "inner", "item"})) << "what the list held stays behind";

	EXPECT_FALSE(collectViewIDPath(nullptr, path));
	EXPECT_TRUE(path.empty());
	IPtr<UView> lone(new UView(Rect(0, 0, 10, 10), nullptr), false);
	EXPECT_FALSE(collectViewIDPath(lone, path));

	// In full-screen state the inner root names no place of the layout; its ancestors still do.
	IPtr<UBaseView> keepInner(inner);
	// keepInner holds a reference of its own, since inner goes into full-screen state here while
	// the test keeps using it.
	IPtr<UWindow> shown = inner->setWindowState(UBaseView::kFullScreen, 0, 1);
	ASSERT_TRUE(shown);
	ASSERT_EQ(inner->getWindowState(), UBaseView::kFullScreen);
	EXPECT_TRUE(collectViewIDPath(leaf, path));
	EXPECT_EQ(path, (std::vector<std::string>{"outer"}));
	shown->closeAndRelease();
}

} // namespace
} // namespace Quillmark::CustomSettings
