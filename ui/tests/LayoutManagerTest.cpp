/*
 * Drives the manager with small skin trees and checks what arrives on the view: its layout,
 * mappings, spacings and size limits. Most tests make one or two calls and then read the view
 * together with the gateways' records, which also show what was not asked for or not changed.
 * Reference counts tell who still holds a layout after a build. The last tests go below the
 * manager to the table of kind numbers and to the provider that creates the manager on demand.
 */
#include "ui/layout/Border.h"
#include "ui/layout/Card.h"
#include "ui/layout/Grid.h"
#include "ui/layout/Manager.h"
#include "ui/layout/WordWrap.h"
#include "ui/tests/LayoutGatewayFixture.h"

#include <memory>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;
using namespace Quillmark::UI::Test;

namespace {

SkinNode element(std::string name, std::map<std::string, std::string> attributes, std::vector<SkinNode> children = {})
{
	return {std::move(name), std::move(attributes), std::move(children), {}};
}

// A view node whose layout element is the given one.
SkinNode viewWith(SkinNode layoutElement)
{
	return element("view", {}, {std::move(layoutElement)});
}

class LayoutManagerTest : public LayoutGatewayTest
{
protected:
	// The tree links views by address, so each one is allocated by itself and stays in place while
	// the list grows.
	View& addChild(const char8* name)
	{
		children.push_back(std::make_unique<View>());
		ViewContext::setName(*children.back(), Core::StringView(name));
		ViewContext::addChild(view, *children.back());
		return *children.back();
	}
	template <class T>
	T* layoutAs(View& target)
	{
		// Null both for a view without a layout and for a layout of another class, so one
		// assertion covers both.
		return dynamic_cast<T*>(target.layout);
	}

	Manager manager;
	View view;
	// Declared after the parent view and therefore destroyed before it.
	std::vector<std::unique_ptr<View>> children;
};

} // namespace

TEST_F(LayoutManagerTest, ALayoutElementWithoutAttributesGivesTheKindsDefaults)
{
	SkinNode node = viewWith(element("flow-layout", {{"type", "flow-layout"}}));
	EXPECT_TRUE(manager.build(viewNode(node), viewHandle(view)));
	Flow* flow = layoutAs<Flow>(view);
	ASSERT_NE(flow, nullptr);
	EXPECT_STREQ(flow->getTypeName(), Flow::kTypeName);
	EXPECT_EQ(flow->dir, Geometry::kHorizontal);
	EXPECT_EQ(flow->gap, 0);
	EXPECT_EQ(flow->sizing, kResizeEqual);
	EXPECT_EQ(flow->getMappings().count, 0u);
	// The view holds the only reference once the one-shot builder is gone.
	EXPECT_EQ(flow->referenceCount(), 1);
	EXPECT_EQ(views.layoutsInstalled, 1);
}

TEST_F(LayoutManagerTest, ItemsGoToTheNamedChildElseToTheLayoutByArea)
{
	View& list = addChild("list");
	View& side = addChild("side");
	// The items cover the ways a mapping can go: to a child that exists, to the area when the
	// named child does not, to nobody, and to a child without any area. The view element is in the
	// list to show that it is passed over.
	SkinNode node = viewWith(element("grid-layout", {{"type", "grid-layout"}, {"dim", "2,2"}},
	                                 {
	                                     element("grid-item", {{"type", "grid-item"}, {"view", "list"}, {"area", "a"}, {"span", "1,0,1,1"}}),
	                                     element("grid-item", {{"type", "grid-item"}, {"view", "missing"}, {"area", "b"}}),
	                                     element("view", {{"type", "grid-item"}, {"area", "not an item"}}),
	                                     element("grid-item", {{"type", "grid-item"}}),
	                                     element("layout-item", {{"view", "side"}, {"anchor", "west"}}),
	                                 }));
	EXPECT_TRUE(manager.build(viewNode(node), viewHandle(view)));
	Grid* grid = layoutAs<Grid>(view);
	ASSERT_NE(grid, nullptr);
	EXPECT_EQ(grid->dim, (Geometry::IntSize{2, 2}));

	// "view" before "area": the child takes the mapping and the layout's list stays as it was.
	const GridMapping* placed = mappingAs<GridMapping>(list.layoutInfo.mapping.get());
	ASSERT_NE(placed, nullptr);
	// Sequence numbers start at one, while the index given to the visitor starts at zero.
	EXPECT_EQ(placed->sequence, 1);
	// The span text reads position first, then size: "1,0,1,1" is column 1, row 0, one cell each
	// way.
	EXPECT_EQ(placed->span.pos, (Geometry::IntPoint{1, 0}));
	EXPECT_EQ(placed->span.size, (Geometry::IntSize{1, 1}));
	EXPECT_EQ(grid->findMapping("a"), nullptr);

	// No such child: the area keeps it.
	ASSERT_EQ(grid->getMappings().count, 1u);
	Mapping* free = grid->findMapping("b");
	ASSERT_NE(free, nullptr);
	EXPECT_EQ(free->kind, Mapping::kGrid);
	EXPECT_EQ(free->sequence, 2);

	// The third item has neither and is dropped, but counted; an item without type is plain.
	Mapping* plain = side.layoutInfo.mapping.get();
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(plain->kind, Mapping::kPlain);
	// The items before it took 1, 2 and 3, the dropped one included. The view element took no
	// number, since the gateway does not pass it to the visitor.
	EXPECT_EQ(plain->sequence, 4);
	EXPECT_EQ(plain->anchor, kAnchorWest);
}

TEST_F(LayoutManagerTest, APresetGivesSpacingsOnlyToAViewWithoutAndDefaultsToTheLayout)
{
	SkinNode node = viewWith(element("flow-layout", {{"type", "flow-layout"}, {"preset", "page"}}));
	EXPECT_TRUE(manager.build(viewNode(node), viewHandle(view)));
	EXPECT_EQ(view.spacings, (Spacings{{15, 15}, {15, 15}}));
	// A single entry: the spacings were set once, without asking for a relayout.
	EXPECT_EQ(views.spacingsRelayout, std::vector<bool>{false});
	ASSERT_NE(layoutAs<Flow>(view), nullptr);
	EXPECT_EQ(layoutAs<Flow>(view)->gap, 25);
	EXPECT_EQ(layoutAs<Flow>(view)->dir, Geometry::kHorizontal);

	View spaced;
	ViewContext::setSpacings(spaced, {{5, 5}, {5, 5}}, true);
	// Gap and direction both differ from the preset, to show which source wins for each.
	SkinNode vertical = viewWith(element("flow-layout", {{"type", "flow-layout"}, {"preset", "page"}, {"dir", "vertical"}, {"gap", "2"}}));
	EXPECT_TRUE(manager.build(viewNode(vertical), viewHandle(spaced)));
	EXPECT_EQ(spaced.spacings, (Spacings{{5, 5}, {5, 5}}));
	Flow* flow = dynamic_cast<Flow*>(spaced.layout);
	ASSERT_NE(flow, nullptr);
	// The attribute wins over the gap of 25 from the preset.
	EXPECT_EQ(flow->gap, 2);
	EXPECT_EQ(flow->dir, Geometry::kHorizontal); // the preset's direction, always
}

TEST_F(LayoutManagerTest, NothingIsBuiltWithoutALayoutKind)
{
	View& named = addChild("named");
	// Names a child that exists, so a build that went on to the items in spite of the unusable
	// kind would leave a mapping on it.
	SkinNode item = element("flow-item", {{"type", "flow-item"}, {"view", "named"}});
	struct Row
	{
		const char* name;
		SkinNode node;
		// The attributes read before the build gives up. The type is asked for first and nothing
		// after it, so the gap does not appear here.
		std::vector<std::string> asked;
	} rows[] = {
	    {"no layout element", element("view", {}, {element("view", {})}), {}},
	    {"a kind of another engine", viewWith(element("box-layout", {{"type", "box-layout"}, {"gap", "3"}}, {item})), {"type"}},
	    {"no type", viewWith(element("layout", {{"gap", "3"}}, {item})), {"type"}},
	    {"a type in capitals", viewWith(element("layout", {{"type", "FLOW-LAYOUT"}}, {item})), {"type"}},
	};
	for(Row& row : rows)
	{
		SCOPED_TRACE(row.name);
		// The gateway goes on collecting from row to row, so the record is emptied for each.
		nodes.attributesAsked.clear();
		EXPECT_FALSE(manager.build(viewNode(row.node), viewHandle(view)));
		EXPECT_EQ(nodes.attributesAsked, row.asked);
		EXPECT_EQ(view.layout, nullptr);
		EXPECT_FALSE(named.layoutInfo.mapping);
	}
	EXPECT_EQ(views.layoutsInstalled, 0);
}

TEST_F(LayoutManagerTest, LayoutsByKindAndPreset)
{
	// Values that differ from the preset's zero spacings, so that overwriting them can be seen.
	ViewContext::setSpacings(view, {{7, 7}, {7, 7}}, true);
	// Kind 6 is the flow layout. The column preset brings the vertical direction and the gap of 5.
	EXPECT_TRUE(manager.createLayoutWithPreset(6, viewHandle(view), kPresetColumn));
	Flow* flow = layoutAs<Flow>(view);
	ASSERT_NE(flow, nullptr);
	EXPECT_EQ(flow->dir, Geometry::kVertical);
	EXPECT_EQ(flow->gap, 5);
	EXPECT_EQ(flow->referenceCount(), 1);
	// The preset's spacings reach the view always, with a relayout.
	EXPECT_EQ(view.spacings, Spacings{});
	EXPECT_EQ(views.spacingsRelayout, std::vector<bool>{true});

	// The new layout takes the place of the flow on the view, which held its only reference, so
	// the flow pointer must not be used from here on.
	EXPECT_TRUE(manager.createLayout(3, viewHandle(view)));
	EXPECT_NE(layoutAs<Border>(view), nullptr);
	EXPECT_TRUE(manager.createLayout(7, viewHandle(view)));
	EXPECT_NE(layoutAs<WordWrap>(view), nullptr);

	// A kind without layout leaves the view as it was.
	ViewContext::setSpacings(view, {{7, 7}, {7, 7}}, true);
	// Zero and 2 are gaps in the numbering, 8 and -1 lie outside it. The spacings of 7 would be
	// replaced if the defaults were applied before the kind is checked.
	for(int32 kind : {0, 2, 8, -1})
		EXPECT_FALSE(manager.createLayoutWithDefaults(kind, viewHandle(view), PresetDefaults{}));
	EXPECT_NE(layoutAs<WordWrap>(view), nullptr);
	EXPECT_EQ(view.spacings, (Spacings{{7, 7}, {7, 7}}));
}

TEST_F(LayoutManagerTest, MappingsByKind)
{
	// Mapping kinds are numbered apart from layout kinds: 4 is a grid mapping but a card layout, 5
	// a flow mapping but a grid layout. Numbers without a special mapping, even a negative one,
	// still give a plain one, where a layout request would fail.
	struct Row
	{
		int32 kind;
		uint8 mappingKind;
		const char8* typeName;
	} rows[] = {{9, Mapping::kPlain, MappingBase::kTypeName},  {0, Mapping::kPlain, MappingBase::kTypeName},
	            {2, Mapping::kPlain, MappingBase::kTypeName},  {1, Mapping::kPlain, MappingBase::kTypeName},
	            {3, Mapping::kBorder, BorderMapping::kTypeName}, {4, Mapping::kGrid, GridMapping::kTypeName},
	            {5, Mapping::kFlow, FlowMapping::kTypeName},     {-3, Mapping::kPlain, MappingBase::kTypeName}};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(row.kind);
		EXPECT_TRUE(manager.createMapping(row.kind, viewHandle(view)));
		// Fetched again in each round, because the call before it replaced the mapping of the
		// previous row.
		Mapping* mapping = view.layoutInfo.mapping.get();
		ASSERT_NE(mapping, nullptr);
		EXPECT_EQ(mapping->kind, row.mappingKind);
		EXPECT_STREQ(dynamic_cast<MappingBase*>(mapping)->getTypeName(), row.typeName);
	}
}

TEST_F(LayoutManagerTest, ItemAttributesReachTheViewPartByPart)
{
	SkinNode node = element("view", {});
	node.itemAttributes.limits.size = {40, 20};
	node.itemAttributes.limits.minSize = {10, 5};
	// Zero says that the node does specify the limits. The flag for the spacings is left as it is,
	// so they count as absent.
	node.itemAttributes.limitsAbsent = 0;
	node.itemAttributes.fixedDimensions = kDimensionVertical;
	node.itemAttributes.fixedDimensionsAbsent = 0;
	ViewContext::setSpacings(view, {{3, 3}, {3, 3}}, true);
	EXPECT_TRUE(manager.applyItemAttributes(viewNode(node), viewHandle(view)));
	EXPECT_EQ(view.givenLimits.size, (Geometry::Size{40, 20}));
	EXPECT_EQ(view.givenLimits.minSize, (Geometry::Size{10, 5}));
	EXPECT_EQ(view.sizingDimensions, kDimensionVertical);
	EXPECT_EQ(view.spacings, (Spacings{{3, 3}, {3, 3}}));
	// Absent spacings are not set at all, which is more than setting them to the same value.
	EXPECT_TRUE(views.spacingsRelayout.empty());

	// The reverse case: just the spacings are present, so the limits from the first node have to
	// stay.
	SkinNode insets = element("view", {});
	insets.itemAttributes.spacings = {{1, 2}, {3, 4}};
	insets.itemAttributes.spacingsAbsent = 0;
	EXPECT_TRUE(manager.applyItemAttributes(viewNode(insets), viewHandle(view)));
	EXPECT_EQ(view.spacings, (Spacings{{1, 2}, {3, 4}}));
	// Here the spacings come with a relayout, unlike those of a preset read during a build.
	EXPECT_EQ(views.spacingsRelayout, std::vector<bool>{true});
	EXPECT_EQ(view.givenLimits.size, (Geometry::Size{40, 20}));
}

TEST_F(LayoutManagerTest, ABuilderKeepsTheLayoutOfItsLastBuild)
{
	SkinNode cards = viewWith(element("card-layout", {{"type", "card-layout"}, {"item", "2"}}));
	SkinNode border = viewWith(element("border-layout", {{"type", "border-layout"}, {"gap", "4,6"}, {"fill", "vertical"}}));
	View other;
	BuilderRef builder = manager.createBuilder();
	// An unchecked cast: it relies on the manager making its builders of this class. It gives
	// access to the layout and kind the builder remembers.
	auto* concrete = static_cast<Builder*>(builder.get());
	EXPECT_TRUE(builder->build(viewNode(cards), viewHandle(view)));
	Card* card = layoutAs<Card>(view);
	ASSERT_NE(card, nullptr);
	EXPECT_EQ(card->item, 2u);
	EXPECT_EQ(concrete->getLayout(), card);
	EXPECT_EQ(concrete->getKind(), 4);
	// One reference is the view's, the other the builder's.
	EXPECT_EQ(card->referenceCount(), 2);

	EXPECT_TRUE(builder->build(viewNode(border), viewHandle(other)));
	// Building the border made the builder let go of the card, whose view still holds it. That
	// keeps the card pointer usable for this check.
	EXPECT_EQ(card->referenceCount(), 1);
	Border* made = dynamic_cast<Border*>(other.layout);
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made->gap, (Geometry::Point{4, 6}));
	EXPECT_EQ(made->fill, Geometry::kVertical);
	builder.reset();
	// The builder's reference went with it and the view's remains.
	EXPECT_EQ(made->referenceCount(), 1);
}

TEST_F(LayoutManagerTest, TheTypeRegistryMakesObjectsByKindNumber)
{
	TypeRegistry& registry = TypeRegistry::instance();
	// Indexed by kind number, with null where no layout belongs to it. The loop also tries -1,
	// which must not reach the table.
	const char8* layouts[] = {nullptr, LayoutBase::kTypeName, nullptr, Border::kTypeName, Card::kTypeName,
	                          Grid::kTypeName, Flow::kTypeName, WordWrap::kTypeName, nullptr};
	// Counts just the kinds that have a layout: kind 1 expects creator 1, kind 3 creator 2, and so
	// on up to kind 7 with creator 6.
	uint32 creator = 0;
	for(int32 kind = -1; kind <= 8; kind++)
	{
		SCOPED_TRACE(kind);
		const char8* expected = kind >= 0 ? layouts[kind] : nullptr;
		Core::RefPtr<LayoutBase> layout = registry.createLayout(kind);
		ASSERT_EQ(layout.get() != nullptr, expected != nullptr);
		if(!expected)
		{
			EXPECT_EQ(registry.layoutKind(kind), nullptr);
			continue;
		}
		EXPECT_STREQ(layout->getTypeName(), expected);
		// The registry keeps no reference to what it makes, so the caller's is the only one.
		EXPECT_EQ(layout->referenceCount(), 1);
		// Creator entries are handed out in the order of the kinds.
		EXPECT_EQ(registry.layoutKind(kind)->creator, ++creator);
		EXPECT_EQ(registry.layoutKind(kind)->category, TypeRegistry::kLayoutKind);
	}
	EXPECT_STREQ(registry.mappingKind(5)->kindText, "flow-item");
	// Mappings have their own run of creator numbers, since 4 also belongs to the grid layout
	// above.
	EXPECT_EQ(registry.mappingKind(5)->creator, 4u);
	EXPECT_EQ(registry.mappingKind(2), nullptr);
	// A kind without an entry still yields a mapping, the plain one.
	EXPECT_EQ(registry.createMapping(6)->kind, Mapping::kPlain);
}

TEST(LayoutManagerProviderTest, InstallingReplacesTheManager)
{
	installManagerProvider();
	using Provider = Core::DefaultProvider<IManager, Manager>;
	// Installing creates no manager. The first getManager call does, and later calls return the
	// same one.
	EXPECT_EQ(Provider::shared().instance(), nullptr);
	IManager* manager = getManager();
	ASSERT_NE(manager, nullptr);
	EXPECT_EQ(getManager(), manager);
	EXPECT_EQ(Provider::shared().instance(), manager);
	// Installing again drops the instance, so the manager pointer from before is not used past
	// this point.
	installManagerProvider();
	EXPECT_EQ(Provider::shared().instance(), nullptr);
	EXPECT_NE(getManager(), nullptr);
	// Without a layout environment the manager changes nothing.
	Core::ITProvider<IEnvironment>* previous = Core::currentProvider<IEnvironment>;
	// Taken away by hand, as this test runs without the gateway fixture. Kind 6 would otherwise
	// give a layout, so the false answers come from the lack of an environment.
	Core::currentProvider<IEnvironment> = nullptr;
	View view;
	EXPECT_FALSE(getManager()->createLayout(6, viewHandle(view)));
	EXPECT_FALSE(getManager()->createMapping(6, viewHandle(view)));
	EXPECT_EQ(view.layout, nullptr);
	// The provider is shared by the whole process, so later tests need it back.
	Core::currentProvider<IEnvironment> = previous;
}
