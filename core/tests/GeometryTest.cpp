/*
 * Covers the geometry value types with their registration, text forms and comparisons, and the
 * polygons built from them. The serializers and comparisons are fetched by type name and work on
 * untyped addresses, so the name has to match the type of the variable passed in. Polygon bounds
 * are stored state which some calls refresh and others leave as it was, so an expected rectangle
 * often depends on the calls made before it.
 */
#include "core/Geometry.h"
#include "core/MappedFields.h"
#include "core/Polygon.h"
#include "core/SerializerTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quillmark;
using namespace Quillmark::Geometry;
using Core::String;
using Core::StringView;

namespace {

// Registration fills the table, so it has to come before the look-up. Repeating it does no harm.
Core::TextIO* textIO(const char8* name)
{
	registerTypes();
	return Core::SerializerTable::instance().textIO(name);
}

// T must be the type registered under the name, since just the address reaches the writer. The
// text starts as "stale" to prove that the writer replaces it and does not append.
template <class T>
String written(const char8* name, const T& value)
{
	String text = "stale";
	EXPECT_TRUE(textIO(name)->write(&value, text));
	return text;
}

// Converts to standard pairs so that a whole outline can be compared with one literal.
std::vector<std::pair<double, double>> pointsOf(const Polygon& polygon)
{
	std::vector<std::pair<double, double>> result;
	for(size_t i = 0; i < polygon.count(); i++)
		result.emplace_back(polygon[i].x, polygon[i].y);
	return result;
}

} // namespace

TEST(GeometryTest, RegistrationIsDoneOnceWithFieldsAndSerializers)
{
	const void* token = registerTypes();
	const void* second = nullptr;
	// Both forms of the call deliver the same token.
	registerTypes(second);
	EXPECT_EQ(token, second);
	// The types remain registered after this call; the look-ups below depend on that.
	releaseTypes();

	Core::TypeRegistry& registry = Core::TypeRegistry::instance();
	const struct
	{
		const char* type;
		const char* first;
		const char* firstType;
		const char* second;
	} cases[] = {
		{"Geometry::Point", "x", "double", "y"},        {"Geometry::IntPoint", "x", "int32", "y"},
		{"Geometry::Size", "width", "double", "height"}, {"Geometry::IntSize", "width", "int32", "height"},
		{"Geometry::Rect", "origin", "Geometry::Point", "size"},
		{"Geometry::IntRect", "origin", "Geometry::IntPoint", "size"},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.type);
		Core::TypeEntry* entry = registry.findType(c.type);
		ASSERT_NE(entry, nullptr);
		ASSERT_EQ(entry->fieldsCount, 2u);
		EXPECT_STREQ(entry->fields[0].name, c.first);
		EXPECT_STREQ(entry->fields[0].typeName, c.firstType);
		EXPECT_STREQ(entry->fields[1].name, c.second);
		// A type without a base names "void" here.
		EXPECT_EQ(*entry->base, "void");
		EXPECT_NE(entry->textIO, nullptr);
		EXPECT_EQ(entry->textIO, Core::SerializerTable::instance().textIO(c.type));
	}
	// The rectangle has no order, so code that uses `less` has to check it for null first.
	EXPECT_EQ(registry.findType("Geometry::Rect")->less, nullptr);
	EXPECT_NE(registry.findType("Direction")->textIO, nullptr);

	Rect rect{{1, 2}, {3, 4}};
	Core::MappedFields* view = registry.fieldView("Geometry::Rect", 1);
	ASSERT_EQ(view->count(), 2u);
	// The address of a field is worked out from the object's own address, so one view serves any
	// Rect.
	EXPECT_EQ(Core::MappedFields::fieldAddress(*view->at(1), &rect), &rect.size);
}

TEST(GeometryTest, WritesComponentsWithoutSpaces)
{
	EXPECT_EQ(written("Geometry::Point", Point{1.5, 2}), "1.5,2");
	EXPECT_EQ(written("Geometry::IntRect", IntRect{{0, -4}, {100, 20}}), "0,-4,100,20");
	// Six decimals are kept and trailing zeros dropped, so writing and reading back can lose
	// precision. By the same rule 1e-7 below becomes "0" and not an exponent form.
	EXPECT_EQ(written("Geometry::Point", Point{1.0 / 3.0, 0}), "0.333333,0");
	EXPECT_EQ(written("Geometry::Size", Size{1e-7, -2.25}), "0,-2.25");
	EXPECT_EQ(written("Geometry::Rect", Rect{{0.5, 1}, {2, 3}}), "0.5,1,2,3");
}

TEST(GeometryTest, ReadsComponentsFromText)
{
	IntPoint point{9, 9};
	EXPECT_TRUE(textIO("Geometry::IntPoint")->read(&point, " 3 , 4 "));
	EXPECT_EQ(point, (IntPoint{3, 4}));
	// Components beyond the second are ignored.
	EXPECT_TRUE(textIO("Geometry::IntPoint")->read(&point, "5,6,7"));
	EXPECT_EQ(point, (IntPoint{5, 6}));
	// The comma yields two empty pieces. Neither is a number, so both integers become 0, yet the
	// read counts as a success.
	EXPECT_TRUE(textIO("Geometry::IntPoint")->read(&point, ","));
	EXPECT_EQ(point, (IntPoint{0, 0}));
	point = {9, 9};
	// Empty text, unlike a lone comma, fails and leaves the point alone.
	EXPECT_FALSE(textIO("Geometry::IntPoint")->read(&point, ""));
	EXPECT_EQ(point, (IntPoint{9, 9}));
	// Missing components keep their values.
	EXPECT_TRUE(textIO("Geometry::IntPoint")->read(&point, "5"));
	EXPECT_EQ(point, (IntPoint{5, 9}));

	IntSize intSize{1, 1};
	// An unreadable integer component becomes 0, while the double version below keeps the old 1.
	// This follows from the number conversions, which zero integers on failure but leave
	// floating-point targets alone.
	EXPECT_TRUE(textIO("Geometry::IntSize")->read(&intSize, "3,x"));
	EXPECT_EQ(intSize, (IntSize{3, 0}));
	Size size{1, 1};
	EXPECT_TRUE(textIO("Geometry::Size")->read(&size, "3,x"));
	EXPECT_EQ(size, (Size{3, 1}));

	Point exact;
	EXPECT_TRUE(textIO("Geometry::Point")->read(&exact, "1.5,2"));
	EXPECT_EQ(exact, (Point{1.5, 2}));
	Rect rect;
	EXPECT_TRUE(textIO("Geometry::Rect")->read(&rect, "1, 2.5 ,3,4"));
	EXPECT_EQ(rect, (Rect{{1, 2.5}, {3, 4}}));
	IntRect shortRect{{1, 1}, {1, 1}};
	// Three numbers fill x, y and width; the height keeps its 1.
	EXPECT_TRUE(textIO("Geometry::IntRect")->read(&shortRect, "7,8,9"));
	EXPECT_EQ(shortRect, (IntRect{{7, 8}, {9, 1}}));
}

TEST(GeometryTest, EnumerationTexts)
{
	Direction direction = kNorth;
	EXPECT_TRUE(textIO("Direction")->read(&direction, "north-west"));
	EXPECT_EQ(direction, kNorthWest);
	EXPECT_TRUE(textIO("Direction")->read(&direction, "none"));
	EXPECT_EQ(direction, kNoDirection);
	// Names are matched with their case, and a failed read keeps the previous value.
	EXPECT_FALSE(textIO("Direction")->read(&direction, "North"));
	EXPECT_EQ(direction, kNoDirection);
	EXPECT_EQ(written("Orientation", kVertical), "vertical");
	EXPECT_EQ(written("Direction", kSouthWest), "south-west");

	// Values outside the table answer false with an empty text.
	for(int32 raw : {9, 1000, -1})
	{
		SCOPED_TRACE(raw);
		Direction outside = static_cast<Direction>(raw);
		String text = "stale";
		EXPECT_FALSE(textIO("Direction")->write(&outside, text));
		EXPECT_EQ(text, "");
	}
	Orientation orientation = static_cast<Orientation>(2);
	String text = "stale";
	EXPECT_FALSE(textIO("Orientation")->write(&orientation, text));
	EXPECT_EQ(text, "");
}

// The comparisons can hold in both directions: {2, 3} comes before {3, 2} by its width, and {3, 2}
// before {2, 3} by its height. Sorting and ordered containers of the standard library need a
// strict weak order, so they can't rely on these functions.
TEST(GeometryTest, RegisteredOrdersAreNotStrictWeakOrders)
{
	registerTypes();
	Core::TypeRegistry& registry = Core::TypeRegistry::instance();
	// The arguments are passed on as plain addresses, so both have to be of exactly the registered
	// type.
	auto less = [&](const char8* type, const auto& a, const auto& b) { return registry.findType(type)->less(&a, &b); };
	EXPECT_TRUE(less("Geometry::Size", Size{2, 3}, Size{3, 2}));
	EXPECT_TRUE(less("Geometry::Size", Size{3, 2}, Size{2, 3}));
	EXPECT_FALSE(less("Geometry::Size", Size{2, 3}, Size{2, 3}));
	EXPECT_FALSE(less("Geometry::Size", Size{4, 4}, Size{1, 1}));
	EXPECT_TRUE(less("Geometry::IntSize", IntSize{2, 3}, IntSize{3, 2}));
	EXPECT_TRUE(less("Geometry::IntSize", IntSize{3, 2}, IntSize{2, 3}));
	EXPECT_TRUE(less("Geometry::Point", Point{1, 5}, Point{2, 3}));
	EXPECT_TRUE(less("Geometry::Point", Point{2, 3}, Point{1, 5}));
	EXPECT_FALSE(less("Geometry::Point", Point{1, 1}, Point{1, 1}));
	EXPECT_FALSE(less("Geometry::IntPoint", IntPoint{1, 1}, IntPoint{1, 1}));
	double nan = std::numeric_limits<double>::quiet_NaN();
	// Tells two similar formulas apart. "x or y is smaller" would be false, since neither nan < 1
	// nor 5 < 1 holds; "not both are at least as large" is true, because nan >= 1 fails.
	EXPECT_TRUE(less("Geometry::Point", Point{nan, 5}, Point{1, 1}));
	EXPECT_TRUE(less("Direction", kNorth, kEast));
	IntRect a{{1, 2}, {3, 4}}, b{{1, 2}, {3, 4}};
	EXPECT_TRUE(registry.findType("Geometry::IntRect")->equal(&a, &b));
	// Changes the last nested number, to show that equality reaches into the size.
	b.size.height = 5;
	EXPECT_FALSE(registry.findType("Geometry::IntRect")->equal(&a, &b));
}

TEST(PolygonTest, BoundsFollowTheClampedPoints)
{
	Polygon polygon;
	polygon.moveTo({10, 20});
	EXPECT_EQ(polygon.getBounds(), (Rect{{10, 20}, {0, 0}}));
	polygon.addPoint({30, 5});
	EXPECT_EQ(polygon.getBounds(), (Rect{{10, 5}, {20, 15}}));
	// moveTo() starts the bounds afresh with a minimum of 32000 and a maximum of 0, then takes in
	// the point. The minimum becomes -5 but the maximum stays 0, hence a size of 5.
	polygon.moveTo({-5, -5});
	EXPECT_EQ(polygon.getBounds(), (Rect{{-5, -5}, {5, 5}}));
	// The minimum can't rise above its start of 32000 while the maximum goes to 40000, which gives
	// a width of 8000.
	polygon.moveTo({40000, 10});
	EXPECT_EQ(polygon.getBounds(), (Rect{{32000, 10}, {8000, 0}}));
	polygon.clear();
	// With no points the starting values show through: 0 - 32000 = -32000 for width and height.
	EXPECT_EQ(polygon.getBounds(), (Rect{{32000, 32000}, {-32000, -32000}}));
	size_t count = 7;
	EXPECT_EQ(polygon.getPoints(count), nullptr);
	EXPECT_EQ(count, 0u);
	EXPECT_TRUE(polygon.isEmpty());

	polygon.moveTo({1, 1});
	polygon.addPoint({4, 5});
	// Moves the points but not the stored bounds. setPoint() below behaves the same way, and the
	// bounds catch up at updateBounds().
	polygon.translate(10, 10);
	EXPECT_EQ(polygon.getBounds(), (Rect{{1, 1}, {3, 4}}));
	EXPECT_EQ(pointsOf(polygon), (std::vector<std::pair<double, double>>{{11, 11}, {14, 15}}));
	polygon.setPoint(0, {0, 0});
	EXPECT_EQ(polygon.getBounds(), (Rect{{1, 1}, {3, 4}}));
	polygon.updateBounds();
	EXPECT_EQ(polygon.getBounds(), (Rect{{0, 0}, {14, 15}}));

	Polygon copy = polygon;
	Polygon moved = std::move(polygon);
	EXPECT_EQ(copy.count(), 2u);
	EXPECT_EQ(moved.count(), 2u);
	EXPECT_EQ(moved.getBounds(), copy.getBounds());
}

TEST(PolygonTest, ClipClampsAndCollapsesRuns)
{
	Polygon polygon;
	polygon.moveTo({-10, 5});
	polygon.addPoint({50, 5});
	polygon.addPoint({120, 5});
	// The outer points are clamped to x = 0 and x = 100. The middle one, on the same line y = 5,
	// becomes a repeat of the first and is not removed, so the count stays at 3.
	polygon.clip(Rect{{0, 0}, {100, 100}});
	EXPECT_EQ(pointsOf(polygon), (std::vector<std::pair<double, double>>{{0, 5}, {0, 5}, {100, 5}}));
	EXPECT_EQ(polygon.getBounds(), (Rect{{0, 5}, {100, 0}}));
	Polygon empty;
	// Bounds can be extended without adding a point. Clipping then finds no points and puts the
	// empty bounds back.
	empty.extendBounds({3, 3});
	empty.clip(Rect{{0, 0}, {1, 1}});
	EXPECT_EQ(empty.getBounds(), (Rect{{32000, 32000}, {-32000, -32000}}));
}

TEST(PolygonTest, OutlineOfFrameWithTabs)
{
	Rect frame{{0, 0}, {100, 50}};
	// The tab spans x 20 to 50 and y -10 to 0, so its lower edge lies on the frame's top edge. The
	// outline leaves the frame at x = 20, goes around the tab and returns at x = 50.
	Rect tab{{20, -10}, {30, 10}};
	Polygon outline(frame, &tab, 1);
	EXPECT_EQ(pointsOf(outline), (std::vector<std::pair<double, double>>{
	                                 {0, 0}, {20, 0}, {20, -10}, {50, -10}, {50, 0}, {100, 0}, {100, 50}, {0, 50}}));
	// The height runs from the tab's top at -10 to the frame's bottom at 50, which makes 60.
	EXPECT_EQ(outline.getBounds(), (Rect{{0, -10}, {100, 60}}));

	// Without tabs the result is an empty polygon, not the plain frame.
	Polygon none(frame, nullptr, 0);
	EXPECT_TRUE(none.isEmpty());

	// A tab sticking out to the right and one below.
	Rect tabs[] = {{{100, 10}, {20, 10}}, {{10, 50}, {10, 5}}};
	// The walk goes right along the top, down the right side and back along the bottom, so the
	// lower tab is met at x = 20 before x = 10.
	Polygon two(frame, tabs, 2);
	EXPECT_EQ(pointsOf(two), (std::vector<std::pair<double, double>>{{0, 0},
	                                                                  {100, 0},
	                                                                  {100, 10},
	                                                                  {120, 10},
	                                                                  {120, 20},
	                                                                  {100, 20},
	                                                                  {100, 50},
	                                                                  {20, 50},
	                                                                  {20, 55},
	                                                                  {10, 55},
	                                                                  {10, 50},
	                                                                  {0, 50}}));
}

TEST(PolygonTest, PointsTranslateAndCopy)
{
	// The 4 is not a number of points: after two calls to add() the count is 2.
	Points points(4);
	points.add({1, 2});
	points.add({3, 4});
	points.translate({1, -1});
	Points copy = points;
	size_t count = 0;
	const Point* first = copy.getPoints(count);
	ASSERT_EQ(count, 2u);
	EXPECT_EQ(first[0], (Point{2, 1}));
	EXPECT_EQ(first[1], (Point{4, 3}));
	Points moved = std::move(points);
	// Moving hands the points over and leaves the source empty.
	EXPECT_TRUE(points.isEmpty());
	EXPECT_EQ(moved.count(), 2u);
}
