// Colour derivation: the worked values at three contrasts, the ends of every mode, custom
// colours, ids outside the table, ignored contrasts, the memo following every change, and
// painting with a temporary scene colour.

#include "graphics/gtk/Color.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/ColorConversions.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillmark::AppUI::Colors {

namespace {

constexpr uint32 kTeal = 0xFF008BA0u;

// A new algorithm in Dark mode over the default scene colour.
template <class A = Algorithm>
A darkAlgorithm(float contrast = 0.5f)
{
	A algorithm;
	algorithm.setSceneColor(kTeal);
	algorithm.setSceneMode(2);
	algorithm.setContrast(contrast);
	return algorithm;
}

} // namespace

TEST(ColorAlgorithmTest, WorkedValues)
{
	struct Case
	{
		float contrast;
		uint16 id;
		uint32 expected;
	};
	// Ids 2, 4, 3, 0 and 230 have the levels 80, 25, -25, 0 and 127.
	const Case cases[] = {
	    {0.5f, 2, 0xFFCCE8ECu}, {0.5f, 4, 0xFF3FA8B7u}, {0.5f, 3, 0xFF006978u},   {0.5f, 0, kTeal},
	    {0.5f, 230, 0xFFFFFFFFu}, {0.8f, 4, 0xFF8DCBD5u}, {0.2f, 4, 0xFF058DA2u},
	};
	for(const Case& c : cases)
	{
		Algorithm algorithm = darkAlgorithm(c.contrast);
		EXPECT_EQ(algorithm.getColor(c.id), c.expected) << "id " << c.id << " contrast " << c.contrast;
		EXPECT_EQ(algorithm.getColorById(c.id), c.expected);
	}
	// Level 100 is the pure end too; level -80 in Dark mode goes 80 per cent towards black.
	EXPECT_EQ(deriveColor(100, kTeal, 0xFFFFFFFFu, 0xFF000000u, 0.5f), 0xFFFFFFFFu);
	EXPECT_EQ(darkAlgorithm().getColor(36), mixColors(0xFF000000u, kTeal, 0.8));
	EXPECT_EQ(labToRgb({210, 50, 50, 1}), AppAlgorithm().getSceneColor());
}

TEST(ColorAlgorithmTest, ModesAndTheirEnds)
{
	const uint32 gold = GTK::Color(GTK::kGoldColor).toARGB(), green = GTK::Color(GTK::kGreenColor).toARGB();
	ASSERT_EQ(gold, 0xFFFFCC66u);
	struct Case
	{
		int32 mode;
		uint32 positive, negative;
	};
	const Case cases[] = {
	    {2, 0xFFFFFFFFu, 0xFF000000u}, {3, 0xFF000000u, 0xFFFFFFFFu}, {4, 0xFFFFFFFFu, 0xFF000000u},
	    {5, gold, green},              {-7, gold, green},
	};
	for(const Case& c : cases)
	{
		Algorithm algorithm;
		algorithm.setSceneColor(kTeal);
		algorithm.setSceneMode(c.mode);
		EXPECT_EQ(algorithm.getSceneMode(), c.mode);
		EXPECT_EQ(algorithm.getPositiveEnd(), c.positive) << c.mode;
		EXPECT_EQ(algorithm.getNegativeEnd(), c.negative) << c.mode;
		EXPECT_EQ(algorithm.getColor(4), deriveColor(25, kTeal, c.positive, c.negative, 0.5f)) << c.mode;
	}

	// Mode 0 on a new algorithm equals its stored mode: nothing happens, both ends stay 0.
	Algorithm fresh;
	fresh.setSceneMode(0);
	EXPECT_EQ(fresh.getSceneMode(), 0);
	EXPECT_EQ(fresh.getPositiveEnd(), 0u);
	EXPECT_EQ(fresh.getNegativeEnd(), 0u);
	// Mode 1 takes the application scene's mode: 3 stays 3, 2 or less becomes 2.
	IScene* app = AppScene::instance();
	const int32 appMode = app->getSceneMode();
	app->setSceneMode(3);
	Algorithm light;
	light.setSceneMode(1);
	EXPECT_EQ(light.getSceneMode(), 3);
	app->setSceneMode(2);
	Algorithm dark;
	dark.setSceneMode(1);
	EXPECT_EQ(dark.getSceneMode(), 2);
	app->setSceneMode(appMode);
	// Scene colour 0 takes the application scene's colour.
	Algorithm following;
	following.setSceneColor(0x12345678u);
	following.setSceneColor(0);
	EXPECT_EQ(following.getSceneColor(), app->getSceneColor());
}

TEST(ColorAlgorithmTest, CustomColours)
{
	CustomAlgorithm custom = darkAlgorithm<CustomAlgorithm>();
	const uint32 derived = custom.getColor(155);
	custom.setCustomColor(155, 0x01000000u);
	EXPECT_EQ(custom.getCustomColor(155), 0x01000000u) << "a colour with alpha 1 is a colour";
	EXPECT_EQ(custom.getColor(155), 0x01000000u);
	custom.setCustomColor(155, 0xFF112233u);
	EXPECT_EQ(custom.getColor(155), 0xFF112233u) << "replaces the earlier one";
	custom.setCustomColor(155, 0x00FFFFFFu);
	EXPECT_EQ(custom.getCustomColor(155), 0u) << "alpha 0 removes it";
	EXPECT_EQ(custom.getColor(155), derived);
	// Ids outside the table have no level: 0 without a custom colour, the custom one with.
	EXPECT_EQ(custom.getColor(231), 0u);
	EXPECT_EQ(custom.getColor(65535), 0u);
	custom.setCustomColor(231, 0xFF445566u);
	EXPECT_EQ(custom.getColor(231), 0xFF445566u);

	// A plain algorithm ignores custom colours and always derives.
	Algorithm plain = darkAlgorithm();
	plain.setCustomColor(155, 0xFF112233u);
	EXPECT_EQ(plain.getCustomColor(155), 0u);
	EXPECT_EQ(plain.getColor(155), derived);
	EXPECT_EQ(plain.getColor(231), 0u);
}

TEST(ColorAlgorithmTest, ContrastChangesAndTheMemo)
{
	Algorithm algorithm = darkAlgorithm();
	const uint32 atHalf = algorithm.getColor(4);
	algorithm.setContrast(0.505f);
	EXPECT_EQ(algorithm.getContrast(), 0.5f) << "changes below 0.01 are ignored";
	for(float ignored : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
	{
		algorithm.setContrast(ignored);
		EXPECT_EQ(algorithm.getContrast(), 0.5f);
		EXPECT_EQ(algorithm.getColor(4), atHalf);
	}
	algorithm.setContrast(0.52f);
	EXPECT_FLOAT_EQ(algorithm.getContrast(), 0.52f);

	// Every change of contrast, scene colour or mode empties the memo of derived colours.
	algorithm.setContrast(0.8f);
	EXPECT_EQ(algorithm.getColor(4), 0xFF8DCBD5u);
	algorithm.setSceneColor(0xFF204060u);
	EXPECT_EQ(algorithm.getColor(4), deriveColor(25, 0xFF204060u, 0xFFFFFFFFu, 0xFF000000u, 0.8f));
	algorithm.setSceneMode(3);
	EXPECT_EQ(algorithm.getColor(4), deriveColor(25, 0xFF204060u, 0xFF000000u, 0xFFFFFFFFu, 0.8f));
}

TEST(ColorAlgorithmTest, TemporarySceneColour)
{
	Algorithm algorithm = darkAlgorithm();
	{
		TemporarySceneColor light(&algorithm, 0xFFE0E0E0u);
		EXPECT_EQ(algorithm.getSceneColor(), 0xFFE0E0E0u);
		EXPECT_EQ(algorithm.getSceneMode(), 3) << "lightness above 0.42 paints in Light mode";
		{
			TemporarySceneColor dark(&algorithm, 0xFF404040u);
			EXPECT_EQ(algorithm.getSceneMode(), 2);
		}
		EXPECT_EQ(algorithm.getSceneColor(), 0xFFE0E0E0u);
		EXPECT_EQ(algorithm.getSceneMode(), 3);
	}
	EXPECT_EQ(algorithm.getSceneColor(), kTeal);
	EXPECT_EQ(algorithm.getSceneMode(), 2);
	EXPECT_EQ(algorithm.getColor(4), 0xFF3FA8B7u);
	// Mid grey is just above the threshold.
	{
		TemporarySceneColor grey(&algorithm, 0xFF808080u);
		EXPECT_EQ(algorithm.getSceneMode(), 3);
	}
	TemporarySceneColor none(nullptr, 0xFFFFFFFFu);
}

} // namespace Quillmark::AppUI::Colors
