// Colour caches: the high-contrast and the saturation-and-value variants, derived once.

#include "graphics/UColorCacheBase.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

// Counts how often it derives, to show the cache answers later requests itself.
class CountingColorCache : public UColorCacheHighContrast
{
public:
	mutable int32 derived = 0;

protected:
	GTK::Color deriveColor(const GTK::Color& base) const override
	{
		derived++;
		return UColorCacheHighContrast::deriveColor(base);
	}
};

} // namespace

TEST(ColorCache, HighContrastTurnsLightToBlackAndDarkToWhite)
{
	const struct
	{
		uint32 base, variant;
	} cases[] = {
	    {0xFFFFFFFFu, 0xFF000000u}, {0xFF000000u, 0xFFFFFFFFu}, {0xFF000080u, 0xFFFFFFFFu},
	    {0xFFFFFF00u, 0xFF000000u}, {0x80808080u, 0x80000000u}, {0x407F7F7Fu, 0x40FFFFFFu},
	};
	UColorCacheHighContrast cache;
	for(const auto& entry : cases)
		EXPECT_EQ(cache.getCachedColor(GTK::Color(entry.base)).toARGB(), entry.variant) << std::hex << entry.base;
}

TEST(ColorCache, ScaleSVMultipliesSaturationAndValueWithinRange)
{
	const struct
	{
		float saturation, value;
		uint32 base, variant;
	} cases[] = {
	    // The ring's hover colour: a fifth of the saturation, twice the value (capped).
	    {0.2f, 2.0f, 0xFFFF0000u, 0xFFFFCCCCu},
	    {0.2f, 2.0f, 0x80800000u, 0x80FFCCCCu},
	    {1.0f, 0.5f, 0xFF0000FFu, 0xFF00007Fu},
	    {0.0f, 1.0f, 0xFF00FF00u, 0xFFFFFFFFu},
	    {-1.0f, 1.0f, 0xFF00FF00u, 0xFFFFFFFFu},
	};
	for(const auto& entry : cases)
	{
		UColorCacheScaleSV cache(entry.saturation, entry.value);
		EXPECT_EQ(cache.getCachedColor(GTK::Color(entry.base)).toARGB(), entry.variant) << std::hex << entry.base;
	}
}

TEST(ColorCache, DerivesEachColourOnceAndStaysBounded)
{
	CountingColorCache cache;
	GTK::Color blue(0xFF000080u);
	EXPECT_EQ(cache.getCachedColor(blue).toARGB(), 0xFFFFFFFFu);
	EXPECT_EQ(cache.getCachedColor(blue).toARGB(), 0xFFFFFFFFu);
	EXPECT_EQ(cache.derived, 1);
	// Colours that differ only below the high byte are different colours.
	cache.getCachedColor(GTK::Color(0x0001, 0, 0xFF00, 0xFF00));
	EXPECT_EQ(cache.derived, 2);
	for(uint32 i = 0; i < UColorCacheBase::kMaxColors * 2; i++)
		cache.getCachedColor(GTK::Color(0xFF000000u | i));
	EXPECT_LE(cache.countCached(), UColorCacheBase::kMaxColors);
}

} // namespace Quillmark
