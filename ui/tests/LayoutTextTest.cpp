/*
 * Checks the text side of layouts and mappings with tables: kind texts to type names and back,
 * attribute texts read into an object and written out again, and the attribute names a class
 * reflects. Two registries share the name TypeRegistry here: unqualified it is the layout one,
 * which the fixture touches before a test body runs, while objects and field views come by type
 * name from the one in Core. Created owns such an object for the length of a scope, and TextSource
 * supplies attribute texts from a map.
 */
#include "core/TypeRegistry.h"
#include "ui/layout/Border.h"
#include "ui/layout/Card.h"
#include "ui/layout/Grid.h"
#include "ui/layout/LayoutText.h"
#include "ui/layout/LayoutTypeRegistration.h"
#include "ui/layout/TypeRegistry.h"
#include "ui/layout/WordWrap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;

namespace {

// A missing name returns false and leaves the text argument alone, which is a different answer
// from a name that is present with an empty text.
class TextSource : public IAttributeSource
{
public:
	// The pair type equals the map's value type, so the list goes straight into the map; if a name
	// is listed twice, the first entry stays.
	TextSource(std::initializer_list<std::pair<const std::string, std::string>> texts) : texts(texts) {}
	bool findAttribute(Core::StringView name, Core::String& text) override
	{
		auto found = texts.find(name.toString());
		if(found == texts.end())
			return false;
		text = found->second;
		return true;
	}

	std::map<std::string, std::string> texts;
};

// A default object of a registered class, released at the end.
struct Created
{
	explicit Created(const char8* typeName) : handle(Core::TypeRegistry::instance().createObject(typeName)) {}
	~Created()
	{
		// A handle can come back without an object, as it does for Item's type name, so both parts
		// are tested before the call.
		if(handle.deleter && handle.object)
			handle.deleter(handle.object);
	}
	template <class T>
	T& as()
	{
		// Nothing checks this cast: T has to be the class whose type name was given to the
		// constructor.
		return *static_cast<T*>(handle.object);
	}

	Core::ObjectHandle handle;
};

class LayoutTextTest : public ::testing::Test
{
protected:
	// The returned reference is dropped; the call counts for what the first access sets up,
	// because the tests go on to look up layout classes by name in Core's registry.
	void SetUp() override { TypeRegistry::instance(); }
};

} // namespace

TEST_F(LayoutTextTest, KindTexts)
{
	// Kind 0 means that the text names no layout, or no mapping. A null typeName marks a text that
	// must not resolve: the match is exact, so neither a capital F nor a trailing blank gets
	// through.
	struct Row
	{
		const char8* text;
		int32 layoutKind, mappingKind;
		const char8* typeName;
		ItemCategory category;
	} rows[] = {
	    {"no-layout", 1, 0, LayoutBase::kTypeName, kLayoutCategory},
	    {"border-layout", 3, 0, Border::kTypeName, kLayoutCategory},
	    {"card-layout", 4, 0, Card::kTypeName, kLayoutCategory},
	    {"grid-layout", 5, 0, Grid::kTypeName, kLayoutCategory},
	    {"flow-layout", 6, 0, Flow::kTypeName, kLayoutCategory},
	    {"word-wrap-layout", 7, 0, WordWrap::kTypeName, kLayoutCategory},
	    {"layout-item", 0, 0, Item::kTypeName, kPlainItemCategory},
	    {"no-mapping", 0, 1, MappingBase::kTypeName, kMappingCategory},
	    {"border-item", 0, 3, BorderMapping::kTypeName, kMappingCategory},
	    {"grid-item", 0, 4, GridMapping::kTypeName, kMappingCategory},
	    {"flow-item", 0, 5, FlowMapping::kTypeName, kMappingCategory},
	    // The skin's own element name that is no layout of this engine, and near misses.
	    {"box-layout", 0, 0, nullptr, kPlainItemCategory},
	    {"Flow-layout", 0, 0, nullptr, kPlainItemCategory},
	    {"flow-layout ", 0, 0, nullptr, kPlainItemCategory},
	    {"", 0, 0, nullptr, kPlainItemCategory},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(row.text);
		EXPECT_EQ(layoutKindFromText(row.text), row.layoutKind);
		EXPECT_EQ(mappingKindFromText(row.text), row.mappingKind);
		const char8* typeName = nullptr;
		ItemCategory category = kPlainItemCategory;
		EXPECT_EQ(typeNameFromKindText(row.text, typeName, category), row.typeName != nullptr);
		// For a text that does not resolve, false is the whole expectation; without a type name
		// there is no way back to test.
		if(!row.typeName)
			continue;
		EXPECT_STREQ(typeName, row.typeName);
		EXPECT_EQ(category, row.category);
		// A mapping's type name gives 0 here: GridMapping has layout kind 0 although its mapping
		// kind is 4.
		EXPECT_EQ(layoutKindFromTypeName(row.typeName), row.layoutKind);
		ItemCategory back = kPlainItemCategory;
		const char8* text = kindTextFromTypeName(row.typeName, &back);
		// The plain item converts one way: "layout-item" gives Item's type name, but that type
		// name gives no text back.
		if(row.category == kPlainItemCategory)
			EXPECT_EQ(text, nullptr);
		else
		{
			EXPECT_STREQ(text, row.text);
			EXPECT_EQ(back, row.category);
		}
	}
	// The category pointer can be left out, and an unknown type name gives null rather than an
	// empty text.
	EXPECT_EQ(kindTextFromTypeName("UI::Layout::Unknown"), nullptr);
}

// The rows fix how lenient reading is. Names of enum values match exactly: "North-East" leaves the
// anchor unset. Booleans are looser: "TRUE", " 1" and "trueish" read as true, and a text that is
// neither true nor false, such as "no", keeps the earlier value.
TEST_F(LayoutTextTest, ValuesReadAndWritten)
{
	struct Row
	{
		const char8* typeName;
		const char8* attribute;
		// Later texts land on the same object, so a second one shows what it does to the first:
		// for anchor, "up" is unknown and keeps "north", whereas "" is a valid entry and clears
		// it.
		std::vector<const char8*> texts; // read in order
		// Number lists are read part by part: a part that is missing or no number keeps its value,
		// and surplus parts are dropped. For gap, "4,6" and then "x,1.5" gives "4,1.5"; for span,
		// "x,1, 3 " over the default 0,0,100,100 gives "0,1,3,100".
		const char8* written;
	} rows[] = {
	    {LayoutBase::kTypeName, "anchor", {"north-east"}, "north-east"},
	    {LayoutBase::kTypeName, "anchor", {"North-East"}, ""},
	    {LayoutBase::kTypeName, "anchor", {"north-east "}, ""},
	    {LayoutBase::kTypeName, "anchor", {"north", ""}, ""},
	    {LayoutBase::kTypeName, "anchor", {"north", "up"}, "north"},
	    {LayoutBase::kTypeName, "fit", {"keep-aspect-ratio"}, "keep-aspect-ratio"},
	    {LayoutBase::kTypeName, "preset", {"page"}, "page"},
	    {LayoutBase::kTypeName, "inner-resize", {"TRUE"}, "1"},
	    {LayoutBase::kTypeName, "inner-resize", {" 1"}, "1"},
	    {LayoutBase::kTypeName, "inner-resize", {"trueish"}, "1"},
	    {LayoutBase::kTypeName, "inner-resize", {"yes"}, "0"},
	    {LayoutBase::kTypeName, "inner-resize", {"1", "false"}, "0"},
	    {LayoutBase::kTypeName, "inner-resize", {"1", "no"}, "1"},
	    {LayoutBase::kTypeName, "handle", {"0"}, "0"},
	    // "Orientation" has no empty entry: the empty text fails.
	    {Border::kTypeName, "fill", {"vertical"}, "vertical"},
	    {Border::kTypeName, "fill", {"vertical", ""}, "vertical"},
	    {Border::kTypeName, "fill", {"Vertical"}, "horizontal"},
	    {Border::kTypeName, "gap", {"4"}, "4,0"},
	    {Border::kTypeName, "gap", {",6"}, "0,6"},
	    {Border::kTypeName, "gap", {"4,6", "x,1.5"}, "4,1.5"},
	    {Border::kTypeName, "gap", {"4,6,8"}, "4,6"},
	    {Card::kTypeName, "item", {"7"}, "7"},
	    {Card::kTypeName, "item", {"7", "seven"}, "7"},
	    {Card::kTypeName, "item", {"7", ""}, "7"},
	    {Flow::kTypeName, "dir", {"vertical"}, "vertical"},
	    {Flow::kTypeName, "gap", {"2.5"}, "2.5"},
	    {Flow::kTypeName, "sizing", {}, "equal"},
	    {Flow::kTypeName, "sizing", {"projected"}, "projected"},
	    {Flow::kTypeName, "auto-hide", {}, "none"},
	    {Flow::kTypeName, "auto-hide", {"both"}, "both"},
	    {Flow::kTypeName, "distribute-space", {"true"}, "1"},
	    {Grid::kTypeName, "dim", {}, "100,100"},
	    {Grid::kTypeName, "dim", {"6,"}, "6,100"},
	    {Grid::kTypeName, "dim", {"a,b"}, "100,100"},
	    {Grid::kTypeName, "dim", {"3,4,5"}, "3,4"},
	    {WordWrap::kTypeName, "gap", {"4,6"}, "4,6"},
	    {GridMapping::kTypeName, "span", {}, "0,0,100,100"},
	    {GridMapping::kTypeName, "span", {"2,0,1,3"}, "2,0,1,3"},
	    {GridMapping::kTypeName, "span", {"2,0"}, "2,0,100,100"},
	    {GridMapping::kTypeName, "span", {"2,,1"}, "2,0,1,100"},
	    {GridMapping::kTypeName, "span", {"x,1, 3 "}, "0,1,3,100"},
	    {BorderMapping::kTypeName, "pos", {}, "center"},
	    {BorderMapping::kTypeName, "pos", {"west"}, "west"},
	    {BorderMapping::kTypeName, "pos", {"west", ""}, ""},
	    {FlowMapping::kTypeName, "sizing-prio", {}, "1000"},
	    {FlowMapping::kTypeName, "sizing-prio", {"0"}, "0"},
	    {MappingBase::kTypeName, "area", {" top "}, " top "},
	    {MappingBase::kTypeName, "view", {"list"}, "list"},
	    {MappingBase::kTypeName, "expand", {}, "center"},
	    {MappingBase::kTypeName, "optional", {}, "1"},
	    {MappingBase::kTypeName, "show", {"true"}, "1"},
	    {MappingBase::kTypeName, "fit", {"vertical"}, "vertical"},
	};
	for(const Row& row : rows)
	{
		// Rows that check a default have no texts, and back() on an empty vector is undefined.
		SCOPED_TRACE(testing::Message() << row.typeName << " " << row.attribute << " " << (row.texts.empty() ? "" : row.texts.back()));
		// A new object per row keeps values from leaking into the next one, and lets a row without
		// texts write the class default, such as "100,100" for dim.
		Created object(row.typeName);
		const Core::MappedFields* fields = attributeFields(row.typeName);
		// A failing ASSERT leaves the whole test, not just this row, because the next line
		// dereferences the pointer; the destructor of Created still runs.
		ASSERT_NE(fields, nullptr);
		const Core::MappedField* field = fields->findByName(row.attribute);
		ASSERT_NE(field, nullptr);
		for(const char8* text : row.texts)
			readAttribute(object.handle.object, *field, text);
		// A refused text is noticed here, as a written value that has not changed.
		EXPECT_EQ(writeAttribute(object.handle.object, *field), row.written);
	}
}

// The name lists are compared whole, so order counts too: the attributes of the base come first,
// then the class's own.
TEST_F(LayoutTextTest, ReflectedAttributesPerClass)
{
	const std::vector<std::string> layout{"anchor", "fit", "inner-resize", "handle", "persistent", "preset"};
	const std::vector<std::string> mapping{"area", "view", "optional", "expand", "show", "anchor", "fit"};
	// Takes names by value, so the shared base lists stay as they are while a copy is extended.
	auto plus = [](std::vector<std::string> names, std::initializer_list<std::string> more) {
		names.insert(names.end(), more);
		return names;
	};
	struct Row
	{
		const char8* typeName;
		std::vector<std::string> names;
	} rows[] = {
	    {Item::kTypeName, {}},
	    {LayoutBase::kTypeName, layout},
	    {Border::kTypeName, plus(layout, {"fill", "gap"})},
	    {Card::kTypeName, plus(layout, {"item"})},
	    {Flow::kTypeName, plus(layout, {"dir", "gap", "sizing", "auto-hide", "distribute-space"})},
	    // Word-wrap reflects the layout base, not the flow it is made of.
	    {WordWrap::kTypeName, plus(layout, {"gap"})},
	    {Grid::kTypeName, plus(layout, {"dim", "gap"})},
	    {MappingBase::kTypeName, mapping},
	    {BorderMapping::kTypeName, plus(mapping, {"pos"})},
	    {GridMapping::kTypeName, plus(mapping, {"span"})},
	    {FlowMapping::kTypeName, plus(mapping, {"sizing-prio"})},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(row.typeName);
		const Core::MappedFields* fields = attributeFields(row.typeName);
		// Item has to pass this as well: having no attributes means a table with count 0, not a
		// null pointer.
		ASSERT_NE(fields, nullptr);
		std::vector<std::string> names;
		for(size_t i = 0; i < fields->count(); i++)
			names.push_back(fields->at(i)->description->name);
		EXPECT_EQ(names, row.names);
	}
	// The list of free-area mappings is a field, but no attribute.
	const Core::MappedFields* hidden = Core::TypeRegistry::instance().fieldView(LayoutBase::kTypeName, 3);
	ASSERT_EQ(hidden->count(), 1u);
	EXPECT_STREQ(hidden->at(0)->description->name, "UI::Layout::Mapping___iptr_list");
}

TEST_F(LayoutTextTest, WordWrapReadsOnlyTheCommonAttributesAndItsGap)
{
	// One source serves both classes, so a difference in the results comes from the fields they
	// reflect.
	TextSource source{{"dir", "vertical"}, {"sizing", "none"}, {"gap", "4,6"}, {"anchor", "east"}, {"auto-hide", "both"}};
	// createTagged gives the object the type tag through which its fields are found; plain new, as
	// used further down, does not.
	auto wrap = Core::RefPtr<WordWrap>::adopt(createTagged<WordWrap>());
	readAttributes(*wrap, source);
	// These members belong to the flow inside word-wrap and keep their defaults although the
	// source has texts for them.
	EXPECT_EQ(wrap->dir, Geometry::kHorizontal);
	EXPECT_EQ(wrap->sizing, kResizeEqual);
	EXPECT_EQ(wrap->autoHideMode, kDimensionNone);
	EXPECT_EQ(wrap->gap, 0);
	// The gap text goes to the two-part wrapGap, while the single gap of the flow stays 0.
	EXPECT_EQ(wrap->wrapGap, (Geometry::Point{4, 6}));
	EXPECT_EQ(wrap->anchor, kAnchorEast);

	auto flow = Core::RefPtr<Flow>::adopt(createTagged<Flow>());
	readAttributes(*flow, source);
	EXPECT_EQ(flow->dir, Geometry::kVertical);
	EXPECT_EQ(flow->sizing, kResizeNone);
	EXPECT_EQ(flow->autoHideMode, kDimensionBoth);

	// An object without type tag has no fields to read.
	auto untagged = Core::RefPtr<Flow>::adopt(new Flow);
	readAttributes(*untagged, source);
	EXPECT_EQ(untagged->dir, Geometry::kHorizontal);
}

TEST_F(LayoutTextTest, ObjectsCreatedThroughTheReflectionRegistryCarryTheirDefaults)
{
	{
		Created grid(Grid::kTypeName);
		Grid& made = grid.as<Grid>();
		EXPECT_STREQ(made.getTypeName(), Grid::kTypeName);
		EXPECT_EQ(made.dim, (Geometry::IntSize{100, 100}));
		EXPECT_EQ(made.gap, (Geometry::Point{0, 0}));
		EXPECT_EQ(made.referenceCount(), 1);
		// isType answers for the bases as well as for the class itself, but not for a sibling.
		EXPECT_TRUE(made.isType(LayoutBase::kTypeName));
		EXPECT_TRUE(made.isType("UI::ILayout"));
		EXPECT_FALSE(made.isType(Flow::kTypeName));
	}
	{
		Created flow(Flow::kTypeName);
		Flow& made = flow.as<Flow>();
		EXPECT_EQ(made.sizing, kResizeEqual);
		EXPECT_EQ(made.autoHideMode, kDimensionNone);
		EXPECT_EQ(made.dir, Geometry::kHorizontal);
		EXPECT_EQ(made.anchor, kAnchorUnset);
		EXPECT_FALSE(made.innerResize);
	}
	{
		Created mapping(FlowMapping::kTypeName);
		FlowMapping& made = mapping.as<FlowMapping>();
		EXPECT_EQ(made.kind, Mapping::kFlow);
		EXPECT_EQ(made.sizingPriority, 1000u);
		EXPECT_EQ(made.shrinkFactor, 1.0);
		EXPECT_EQ(made.expand, kAnchorCenter);
		EXPECT_TRUE(made.optional);
	}
	{
		Created mapping(GridMapping::kTypeName);
		EXPECT_EQ(mapping.as<GridMapping>().span.size, (Geometry::IntSize{100, 100}));
		EXPECT_EQ(mapping.as<GridMapping>().kind, Mapping::kGrid);
	}
	{
		Created mapping(BorderMapping::kTypeName);
		EXPECT_EQ(mapping.as<BorderMapping>().pos, kBorderCenter);
	}
	// Item has a type name and a field table but cannot be created this way: the handle holds no
	// object, so there is nothing to release.
	EXPECT_EQ(Core::TypeRegistry::instance().createObject(Item::kTypeName).object, nullptr);

	// Without a mapping argument the info still gets one, of the plain kind.
	Info info = makeInfo({10, 20}, {1, 2}, {100, 200});
	EXPECT_TRUE(info.visible);
	ASSERT_TRUE(info.mapping);
	EXPECT_EQ(info.mapping->kind, Mapping::kPlain);
	EXPECT_EQ(info.maxSize, (Geometry::Size{100, 200}));
	GridMapping* span = new GridMapping(Span{{1, 2}, {3, 4}});
	// The info takes over the reference and holds this very object, not a copy. The temporary info
	// lives until the comparison is done and then drops its mapping, so span must not be used
	// after this line.
	EXPECT_EQ(makeInfo({}, {}, {}, MappingRef::adopt(span)).mapping.get(), span);
}
