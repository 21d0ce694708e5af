// The colour presets preference: applying a preset through its value, the swatch renderers
// by custom-draw parameters and their drawing, and a registration that stores nothing.

#include "AppUIWidgetTestSupport.h"
#include "PreferenceTestSupport.h"

#include "components/FDefaultPool.h"
#include "gui/appui/colors/PresetsPreference.h"
#include "gui/appui/core/Params.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::Colors::Preference {

namespace ColorPresetsTestDetail {

// Collects what the controller hands to its callback, so a test can count the calls as well as
// compare colours. The callback captures this object by pointer, so it must outlive every call;
// the tests declare it ahead of the controller for that reason.
struct Applied
{
	std::vector<LAB::Color> presets;
	PresetApplyCallback callback()
	{
		return [this](const LAB::Color& preset) { presets.push_back(preset); };
	}
};

// Takes the route a view description would: ask the controller for its renderer provider, then
// pass it parameters built from the text. A null result means the text was refused; a missing
// provider gives null too, but fails the expectation first.
Renderers::RendererPtr swatchFor(PresetsPreferenceController& controller, const char* text)
{
	IPtr<Controls::ICustomRendererProvider> provider =
	    Preferences::queryPreferenceInterface<Controls::ICustomRendererProvider>(
	        static_cast<Preferences::IPreferenceController*>(&controller));
	EXPECT_TRUE(provider);
	auto params = Core::ReferencePtr<Custom::Params>::adopt(new Custom::Params(text));
	return provider ? provider->createCustomRenderer(*params) : Renderers::RendererPtr();
}

} // namespace ColorPresetsTestDetail

using namespace ColorPresetsTestDetail;

TEST(ColorPresets, PressingAPresetValueAppliesThatPresetOnce)
{
	Applied applied;
	auto controller = owned(new PresetsPreferenceController(applied.callback()));
	Binding::Value* preset2 = controller->getValue("preset2");
	ASSERT_TRUE(preset2);
	EXPECT_EQ(controller->getValue("preset4"), nullptr);
	// The edit must reach the callback before it returns, since the size is read straight
	// afterwards.
	preset2->performEdit(1);
	ASSERT_EQ(applied.presets.size(), 1u);
	EXPECT_EQ(Preferences::Value(applied.presets[0]), Preferences::Value(LAB::Color{240, 15, 25, 1}));

	// Other messages and tags outside the table apply nothing.
	controller->update(preset2, FObject::kDestroyed);
	IPtr<Binding::Value> stray = owned(new Binding::Value);
	stray->setTag(7);
	// Each of the two direct calls changes one thing: the first has a known value with the wrong
	// message, this one the right message with tag 7, which matches no preset.
	controller->update(stray.get(), FObject::kChanged);
	EXPECT_EQ(applied.presets.size(), 1u);
}

TEST(ColorPresets, SwatchesByTheirCustomDrawParameters)
{
	Applied applied;
	auto controller = owned(new PresetsPreferenceController(applied.callback()));
	// Computed from the table, so the expected colours follow if a preset is changed.
	const uint32 lightest = labToRgb(kColorPresets[3]);
	struct Case
	{
		const char* text;
		bool made;
		uint32 fill;
		uint32 frame;
	};
	// The name before the bar must match exactly, including case, or no renderer is made. A bad
	// index is treated differently: 9 and -1 still give a swatch, filled with gold and with a
	// frame colour of 0.
	const Case cases[] = {
	    {"preset|3", true, lightest, blendColors(lightest, 0xFF000000u, 50)},
	    {"preset|9", true, GTK::Color(GTK::kGoldColor).toARGB(), 0},
	    {"preset|-1", true, GTK::Color(GTK::kGoldColor).toARGB(), 0},
	    {"Preset|3", false, 0, 0},
	    {"presets|3", false, 0, 0},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.text);
		Renderers::RendererPtr made = swatchFor(*controller, test.text);
		ASSERT_EQ(bool(made), test.made);
		if(!made)
			continue;
		auto* swatch = dynamic_cast<ColorPresetCustomRenderer*>(made.get());
		ASSERT_TRUE(swatch);
		EXPECT_EQ(swatch->getPart(), Renderers::kColorPresetPart);
		EXPECT_EQ(swatch->getFillColor(), test.fill);
		EXPECT_EQ(swatch->getFrameColor(), test.frame);
	}
}

class ColorPresetSwatch : public WidgetTesting::WidgetTest
{
};

TEST_F(ColorPresetSwatch, FillsAndFramesTheGadgetInsetByFive)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	auto params = Core::ReferencePtr<Custom::Params>::adopt(new Custom::Params("preset|3"));
	auto* swatch = new ColorPresetCustomRenderer(*params);
	// The test goes on using the raw pointer after handing it to the control, so it holds a
	// reference of its own until the release at the end.
	swatch->retain();
	IPtr<WidgetTesting::WidgetControl> control =
	    owned(makeWidgetControl(nullptr, {new RenderTesting::PartRenderer(Renderers::kGadgetPart), swatch}));
	// The swatch takes its place from the gadget's rectangle, so this has to be set before the
	// update. Five pixels off each side turn 0, 0, 40, 20 into 5, 5, 35, 15.
	control->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 40, 20));
	update(control, *swatch);
	Rect placed;
	EXPECT_TRUE(swatch->getRect(Renderers::kColorPresetPart, placed));
	EXPECT_EQ(placed, Rect(5, 5, 35, 15));

	GTK::Bitmap target(40, 20, 0, 1.0);
	WidgetTesting::drawInto(target, *swatch);
	WidgetTesting::keepPicture(target, "color-preset-swatch");
	EXPECT_EQ(ViewTesting::pixelOf(target, 20, 10), swatch->getFillColor());
	// The frame's line runs along the swatch's edge, darker than the fill.
	const uint32 edge = ViewTesting::pixelOf(target, 5, 10);
	EXPECT_EQ(edge >> 24, 0xFFu);
	EXPECT_LT(edge & 0xFF, swatch->getFillColor() & 0xFF);
	// One point each beyond the top left corner, the right edge at 35 and the bottom edge at 15:
	// the margin must keep the bitmap's initial 0.
	for(const auto& [x, y] : {std::pair{2, 2}, {37, 10}, {20, 17}})
		EXPECT_EQ(ViewTesting::pixelOf(target, x, y), 0u) << x << "," << y;
	swatch->release();
}

using ColorPresetsRegistration = Preferences::PreferenceManagerFixture;

// Walks the whole tree to prove there is a single leaf, then checks the path by name. The size
// assertions guard the indexing that follows them.
TEST_F(ColorPresetsRegistration, TheColourSchemeSectionHoldsAPreferenceThatStoresNothing)
{
	Applied applied;
	registerPresetsPreference(applied.callback());
	std::vector<Preferences::Leaf> found;
	Preferences::Node::walk(manager->getRoot(), [&](const Preferences::Leaf& leaf) { found.push_back(leaf); });
	ASSERT_EQ(found.size(), 1u);
	ASSERT_TRUE(found[0].preference);
	EXPECT_EQ(found[0].preference->getName(), u"Application Color Presets");
	ASSERT_EQ(manager->getRoot().children.size(), 1u);
	const Preferences::Node& category = manager->getRoot().children[0];
	EXPECT_EQ(category.name, u"Appearance");
	ASSERT_EQ(category.children.size(), 1u);
	EXPECT_EQ(category.children[0].name, u"User Interface");
	ASSERT_EQ(category.children[0].children.size(), 1u);
	EXPECT_EQ(category.children[0].children[0].name, u"Color Scheme");
	EXPECT_TRUE(Preferences::queryPreferenceInterface<Controls::ICustomRendererProvider>(found[0].controller.get()));

	FDefaultPool& pool = manager->getDefaultPool();
	found[0].preference->writeDefaults(pool);
	EXPECT_EQ(pool.countGroups(), 0);
	// Reading succeeds although the pool holds no group, and it must not apply a preset as a side
	// effect.
	EXPECT_TRUE(found[0].preference->readDefaults(pool));
	EXPECT_TRUE(applied.presets.empty());
}

} // namespace Quillmark::AppUI::Colors::Preference
