// The shape gadgets' shared part: what draws before the first geometry update, the rounding a
// locale may give and when the outline is rebuilt.

#include "GadgetTestSupport.h"

#include "gui/appui/core/CreatorParams.h"

namespace Quillmark::AppUI::Gadgets::GadgetTesting {
namespace {

// A shape gadget with a fixed red body on a yellow outline.
class PlainGadget : public ShapeGadgetBase
{
public:
	uint16 getUpdateMask() const override { return 0x0845; }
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

TEST_F(ShapeGadgets, BeforeTheFirstGeometryUpdateOnlyTheChildrenDraw)
{
	auto* gadget = attach(Core::ReferencePtr<PlainGadget>::adopt(new PlainGadget));
	gadget->updateColors(control.get(), &algorithm);
	EXPECT_EQ(gadget->getShape(), nullptr) << "colours come before geometry and need no outline";
	draw(*gadget);
	EXPECT_EQ(pixel(10, 20), 0u);
	EXPECT_EQ(pixel(45, 15), 0xFF0000FFu);
	// The children were coloured against the content colour, and the scene got its own back.
	EXPECT_EQ(child->sceneColor, 0xFFFFFFFFu);
	EXPECT_EQ(child->sceneMode, 3);
	EXPECT_NE(algorithm.getSceneColor(), 0xFFFFFFFFu);
	EXPECT_EQ(algorithm.getSceneMode(), 2);

	gadget->updateLayout(control.get());
	draw(*gadget);
	EXPECT_EQ(pixel(10, 20), 0xFFFF0000u);
	EXPECT_EQ(pixel(45, 15), 0xFF0000FFu) << "the child on top of the body";
}

TEST_F(ShapeGadgets, OnlyAValidLocaleRoundingReplacesTheGadgetsOwn)
{
	struct Case
	{
		int8 kind;
		RoundingValue value;
		bool taken;
	};
	RoundingValue percent0{}, percent1{}, percent100{}, percent101{}, pixels0{}, pixelsNegative{}, pixels3{};
	percent1.percent = 1;
	percent100.percent = 100;
	percent101.percent = 101;
	pixelsNegative.pixels = -4;
	pixels3.pixels = 3;
	const Case cases[] = {
	    {kRoundingUnits, {0.5}, true},      {kRoundingUnits, {0.0}, false},   {kRoundingUnits, {-0.5}, false},
	    {kRoundingPercent, percent0, false}, {kRoundingPercent, percent1, true}, {kRoundingPercent, percent100, true},
	    {kRoundingPercent, percent101, false}, {kRoundingPixels, pixels0, false}, {kRoundingPixels, pixelsNegative, false},
	    {kRoundingPixels, pixels3, true},   {kRoundingNone, {1.0}, false},    {4, {1.0}, false},
	};
	for(const Case& c : cases)
	{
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
			EXPECT_EQ(now.value.units, 0.1) << int(c.kind);
		}
	}
}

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
	ShapeStyle wider = gadget->getShapeStyle();
	wider.lineWidth = 1.5;
	gadget->setShapeStyle(wider);
	gadget->updateLayout(control.get());
	const auto* second = gadget->getShape();
	EXPECT_NE(second, first) << "the line width is part of the cache";
	control->setPosture(kPostureRow | kPostureLeft);
	gadget->updateLayout(control.get());
	const auto* third = gadget->getShape();
	EXPECT_NE(third, second);
	control->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 90, 40));
	gadget->updateLayout(control.get());
	EXPECT_NE(gadget->getShape(), third);
}

} // namespace
} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
