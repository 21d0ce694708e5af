// The shape gadgets' shared part and the gadget colour sets: what draws before the first
// geometry update, the rounding a locale may give, when the outline is rebuilt, the caches by
// algorithm and scene colour with their limit and the scene change, and the switch and value
// styles by state.

#include "GadgetTestSupport.h"

#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/GadgetColorSet.h"

#include <memory>

namespace Quillmark::AppUI::Gadgets::GadgetTesting {
namespace {

// A shape gadget with a fixed red body on a yellow outline.
class PlainGadget : public ShapeGadgetBase
{
public:
	uint16 getUpdateMask() const override { return 0x0845; }
	// Copies the current style first, so what it doesn't set, such as the line width, carries
	// over. The colours are constants, which means the pixels and child colours checked below
	// don't depend on the algorithm.
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override
	{
		ShapeStyle next = style;
		next.fillColor = 0xFFFF0000u;
		next.strokeColor = 0xFFFFFF00u;
		next.drawMode = Graphics::kDrawFillAndStroke;
		next.contentColor = 0xFFFFFFFFu;
		finishColors(product, algorithm, next);
	}
};

using ShapeGadgets = GadgetTest;

// Pixel (10, 20) lies on the body beside the child, and (45, 15) lies on the child. Before the
// layout update only the second may be painted. Afterwards both are, with the child's blue still
// above the red body.
TEST_F(ShapeGadgets, BeforeTheFirstGeometryUpdateOnlyTheChildrenDraw)
{
	auto* gadget = attach(Core::ReferencePtr<PlainGadget>::adopt(new PlainGadget));
	// Colours are updated before any layout on purpose: the gadget has to accept this order while
	// it has no outline yet.
	gadget->updateColors(control.get(), &algorithm);
	EXPECT_EQ(gadget->getShape(), nullptr) << "colours come before geometry and need no outline";
	draw(*gadget);
	EXPECT_EQ(pixel(10, 20), 0u);
	EXPECT_EQ(pixel(45, 15), 0xFF0000FFu);
	// The children were coloured against the content colour, and the scene got its own back.
	EXPECT_EQ(child->sceneColor, 0xFFFFFFFFu);
	// The child saw mode 3, yet the algorithm is back at 2 once the call returns, so the switch
	// lasts only while the children are coloured. If it leaked, whatever is coloured next would
	// get the wrong set.
	EXPECT_EQ(child->sceneMode, 3);
	EXPECT_NE(algorithm.getSceneColor(), 0xFFFFFFFFu);
	EXPECT_EQ(algorithm.getSceneMode(), 2);

	gadget->updateLayout(control.get());
	draw(*gadget);
	EXPECT_EQ(pixel(10, 20), 0xFFFF0000u);
	EXPECT_EQ(pixel(45, 15), 0xFF0000FFu) << "the child on top of the body";
}

// A locale's rounding counts only when its kind is units, percent or pixels and its value is in
// range: units above 0, percent from 1 to 100, pixels above 0. Anything else, including no
// rounding and the unknown kind 4, leaves the gadget at its own 0.1 units.
TEST_F(ShapeGadgets, OnlyAValidLocaleRoundingReplacesTheGadgetsOwn)
{
	struct Case
	{
		int8 kind;
		RoundingValue value;
		bool taken;
	};
	// The empty braces zero each value, so percent0 and pixels0 are complete as they stand. The
	// others need a named member, because a braced number in the table, as in {0.5}, gives units.
	RoundingValue percent0{}, percent1{}, percent100{}, percent101{}, pixels0{}, pixelsNegative{}, pixels3{};
	percent1.percent = 1;
	percent100.percent = 100;
	percent101.percent = 101;
	pixelsNegative.pixels = -4;
	pixels3.pixels = 3;
	// The percent rows sit on both edges of the range: 0 and 101 are refused, 1 and 100 are taken.
	const Case cases[] = {
	    {kRoundingUnits, {0.5}, true},      {kRoundingUnits, {0.0}, false},   {kRoundingUnits, {-0.5}, false},
	    {kRoundingPercent, percent0, false}, {kRoundingPercent, percent1, true}, {kRoundingPercent, percent100, true},
	    {kRoundingPercent, percent101, false}, {kRoundingPixels, pixels0, false}, {kRoundingPixels, pixelsNegative, false},
	    {kRoundingPixels, pixels3, true},   {kRoundingNone, {1.0}, false},    {4, {1.0}, false},
	};
	for(const Case& c : cases)
	{
		// A new gadget for each case, so a rounding taken in an earlier row can't pass for the
		// result of a later one.
		auto* gadget = attach(Core::ReferencePtr<PlainGadget>::adopt(new PlainGadget));
		CreatorParams params(nullptr, nullptr);
		LocaleData locale;
		locale.gadgetRoundingKind = c.kind;
		locale.gadgetRounding = c.value;
		params.setLocaleData(locale);
		gadget->setup(control.get(), params);
		const Rounding& now = gadget->getRounding();
		if(c.taken)
			EXPECT_EQ(now.kind, c.kind);
		else
		{
			EXPECT_EQ(now.kind, kRoundingUnits) << int(c.kind);
			// The refused {0.0} and {-0.5} have the same kind as the gadget's own rounding, so
			// only the value shows that they were not taken.
			EXPECT_EQ(now.value.units, 0.1) << int(c.kind);
		}
	}
}

// Pointer identity stands for the cache here: the same address means the outline was reused. Each
// step changes one input, leaves the earlier changes in force and compares with the outline of the
// step before.
TEST_F(ShapeGadgets, TheOutlineIsRebuiltOnlyWhenRectanglePostureOrLineWidthChanged)
{
	auto* gadget = attach(Core::ReferencePtr<PlainGadget>::adopt(new PlainGadget));
	gadget->updateLayout(control.get());
	const auto* first = gadget->getShape();
	ASSERT_NE(first, nullptr);
	for(int32 i = 0; i < 3; i++)
	{
		update(*gadget);
		EXPECT_EQ(gadget->getShape(), first) << "nothing changed: no new outline";
	}
	// Starts from the gadget's own style so that only the line width differs and nothing else can
	// explain a new outline.
	ShapeStyle wider = gadget->getShapeStyle();
	wider.lineWidth = 1.5;
	gadget->setShapeStyle(wider);
	gadget->updateLayout(control.get());
	const auto* second = gadget->getShape();
	EXPECT_NE(second, first) << "the line width is part of the cache";
	// Rectangle and line width stay as they were, so the posture alone has to cause this rebuild.
	control->setPosture(kPostureRow | kPostureLeft);
	gadget->updateLayout(control.get());
	const auto* third = gadget->getShape();
	EXPECT_NE(third, second);
	control->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 90, 40));
	gadget->updateLayout(control.get());
	EXPECT_NE(gadget->getShape(), third);
}

// ---- colour sets ----

using GadgetColorSets = GadgetTest;

// Follows the entry count through the key's two parts: two algorithms give 2, a repeated request
// stays at 2, a changed scene colour on one of them gives 3, and a scene change brings it to 0.
TEST_F(GadgetColorSets, SetsAreKeptPerAlgorithmAndSceneColourUntilTheSceneChanges)
{
	// The cache is given the function that builds a set and calls it for a key it doesn't hold
	// yet.
	GadgetColorSetCache cache(buildSwitchColorSet);
	Colors::AppAlgorithm dark, light;
	// Set before the first request, so the stored set is built from the light colours.
	light.setSceneMode(3);
	// Both sets are copied out, so they stay comparable whatever the cache later adds or drops.
	const GadgetColorSet darkSet = cache.get(dark), lightSet = cache.get(light);
	EXPECT_EQ(cache.size(), 2u);
	EXPECT_NE(darkSet.normalFill, lightSet.normalFill) << "two algorithms, two sets";
	EXPECT_EQ(darkSet.normalFill, dark.getColor(52));
	EXPECT_EQ(darkSet.stroke, dark.getColor(56));
	EXPECT_EQ(darkSet.sceneColor, dark.getSceneColor());
	EXPECT_EQ(cache.get(dark).normalFill, darkSet.normalFill);
	EXPECT_EQ(cache.size(), 2u) << "asked again: served from the cache";

	dark.setSceneColor(0xFF803020u);
	EXPECT_EQ(cache.get(dark).sceneColor, 0xFF803020u);
	EXPECT_EQ(cache.size(), 3u) << "a new scene colour, a new entry; the old one stays";

	// An application scene change empties every cache, the provider's as well.
	GadgetColorSetCache& provided = GadgetColorSetProvider::instance().valueSets;
	provided.get(dark);
	// The provider's cache must hold something first, otherwise a size of 0 after the notification
	// would prove nothing.
	ASSERT_NE(provided.size(), 0u);
	// The sizes are read right after this call, so the caches have to be emptied before it
	// returns.
	Colors::getSceneDependencies()->notify();
	EXPECT_EQ(cache.size(), 0u);
	EXPECT_EQ(provided.size(), 0u);
}

// An address alone can't identify an algorithm, because the allocator may hand it out again. A
// cache that relied on it would give the second algorithm the light fill of the first.
TEST_F(GadgetColorSets, AnAlgorithmMadeWhereADeadOneLivedGetsItsOwnSet)
{
	GadgetColorSetCache cache(buildSwitchColorSet);
	auto first = std::make_unique<Colors::AppAlgorithm>();
	first->setSceneMode(3);
	const uint32 lightFill = cache.get(*first).normalFill;
	// Destroyed before the second one is made; while both were alive they could never share an
	// address.
	first.reset();
	// Often at the very address of the first, with the same scene colour but dark.
	auto second = std::make_unique<Colors::AppAlgorithm>();
	EXPECT_NE(cache.get(*second).normalFill, lightFill);
	EXPECT_EQ(cache.get(*second).normalFill, second->getColor(52));
}

// Dragging asks for a new scene colour at each step, and each one is a new key. Without a limit
// the cache would keep a set for every colour passed on the way.
TEST_F(GadgetColorSets, AColourBeingDraggedNeverGrowsACacheBeyondItsLimit)
{
	GadgetColorSetCache cache(buildAccordionColorSet);
	Colors::AppAlgorithm dragged;
	for(uint32 tint = 0; tint < 1100; tint++)
	{
		// The largest tint is 1099 * 7 = 7693, or 0x1E0D, which stays clear of the alpha byte, so
		// this yields 1100 different opaque colours.
		dragged.setSceneColor(0xFF000000u | tint * 7);
		cache.get(dragged);
		// Checked after each request, since a check after the loop would miss a limit exceeded on
		// the way.
		ASSERT_LE(cache.size(), GadgetColorSetCache::kMaxEntries);
	}
	// Making room must not cost the current colour its set: the last one asked for still gets its
	// own.
	EXPECT_EQ(cache.get(dragged).sceneColor, dragged.getSceneColor());
}

TEST_F(GadgetColorSets, SwitchAndValueStylesByState)
{
	attach(Core::ReferencePtr<PlainGadget>::adopt(new PlainGadget));
	GadgetColorSet set;
	// Each field gets a value of its own, so a style that picks the wrong field fails by its
	// colour.
	set.normalFill = 0xFF000001u;
	set.onFill = 0xFF0000F0u;
	set.hoverFill = 0xFF000003u;
	set.disabledFill = 0xFF000004u;
	set.editFill = 0xFF000005u;
	set.lineWidth = 2.0;
	set.emphasisStroke = 0xFF000007u;
	set.stroke = 0xFF000008u;
	set.disabledStroke = 0xFF000009u;
	set.sceneColor = 0xFFF00000u;
	// The on fill is mixed with the set's scene colour, by 75 when pressed and 95 when hovered.
	// The assertion below makes sure the two rows can't be mistaken for each other.
	const uint32 pressedOn = Colors::blendColors(set.onFill, set.sceneColor, 75);
	const uint32 hoveredOn = Colors::blendColors(set.onFill, set.sceneColor, 95);
	ASSERT_NE(pressedOn, hoveredOn);
	struct Case
	{
		uint32 state;
		uint32 fill, stroke, content;
	};
	const uint32 on = kStateEnabled | kStateValueOn;
	// Precedence shows in the combined rows. Without the enabled bit the disabled colours win even
	// when the value is on. Pressed wins over hover, and a pressed switch already looks on
	// although its value is off. Stroke and content keep the plain on fill while the body is
	// blended.
	const Case switchCases[] = {
	    {kStateEnabled, set.normalFill, set.stroke, set.normalFill},
	    {kStateEnabled | kStateMouseInside, set.hoverFill, set.stroke, set.normalFill},
	    {on, set.onFill, set.onFill, set.onFill},
	    {on | kStateMouseInside, hoveredOn, set.onFill, set.onFill},
	    {kStateEnabled | kStatePressed | kStateMouseInside, pressedOn, set.onFill, set.onFill},
	    {kStateValueOn, set.disabledFill, set.disabledStroke, set.disabledFill},
	    {0, set.disabledFill, set.disabledStroke, set.disabledFill},
	};
	for(const Case& c : switchCases)
	{
		setState(c.state);
		const ShapeStyle style = makeSwitchStyle(*control, algorithm, set);
		EXPECT_EQ(style.fillColor, c.fill) << std::hex << c.state;
		EXPECT_EQ(style.strokeColor, c.stroke) << std::hex << c.state;
		EXPECT_EQ(style.contentColor, c.content) << std::hex << c.state;
		EXPECT_EQ(style.drawMode, Graphics::kDrawFillAndStroke);
		EXPECT_EQ(style.lineWidth, 2.0);
	}
	// The user's colour 56 outlines an on switch; its body keeps the on fill.
	algorithm.setCustomColor(56, 0xFF12AB34u);
	setState(on);
	// The set still holds 0xFF000008 as its stroke, so this colour can only come from the
	// algorithm passed alongside it.
	EXPECT_EQ(makeSwitchStyle(*control, algorithm, set).strokeColor, 0xFF12AB34u);
	EXPECT_EQ(makeSwitchStyle(*control, algorithm, set).fillColor, set.onFill);
	// Switched off again, the outline returns to the set's stroke: the custom colour has no effect
	// on an off switch.
	setState(kStateEnabled);
	EXPECT_EQ(makeSwitchStyle(*control, algorithm, set).strokeColor, set.stroke);

	struct ValueCase
	{
		uint32 state;
		uint32 fill, stroke, content;
		double lineWidth;
		int32 mode;
	};
	// Unlike a switch, a value gadget looks the same with its value on. Emphasis changes the
	// stroke and is the one row that takes the set's width of 2.0 instead of 1.0. Text entry
	// changes fill and content together, hover only the fill. The forced row draws the outline
	// alone, though its style still carries the fill colour.
	const ValueCase valueCases[] = {
	    {kStateEnabled, set.normalFill, set.stroke, set.normalFill, 1.0, Graphics::kDrawFillAndStroke},
	    {kStateEnabled | kStateMouseInside, set.hoverFill, set.stroke, set.normalFill, 1.0, Graphics::kDrawFillAndStroke},
	    {kStateEnabled | kStateValueOn, set.normalFill, set.stroke, set.normalFill, 1.0, Graphics::kDrawFillAndStroke},
	    {0, set.disabledFill, set.disabledStroke, set.disabledFill, 1.0, Graphics::kDrawFillAndStroke},
	    {kStateEnabled | kStateEmphasis, set.normalFill, set.emphasisStroke, set.normalFill, 2.0, Graphics::kDrawFillAndStroke},
	    {kStateEnabled | kStateTextEntry, set.editFill, set.stroke, set.editFill, 1.0, Graphics::kDrawFillAndStroke},
	    {kStateEnabled | kStateForced1, set.normalFill, set.stroke, set.normalFill, 1.0, Graphics::kDrawStroke},
	};
	for(const ValueCase& c : valueCases)
	{
		setState(c.state);
		const ShapeStyle style = makeValueStyle(*control, set);
		EXPECT_EQ(style.fillColor, c.fill) << std::hex << c.state;
		EXPECT_EQ(style.strokeColor, c.stroke) << std::hex << c.state;
		EXPECT_EQ(style.contentColor, c.content) << std::hex << c.state;
		EXPECT_EQ(style.lineWidth, c.lineWidth) << std::hex << c.state;
		EXPECT_EQ(style.drawMode, c.mode) << std::hex << c.state;
	}
}

} // namespace
} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
