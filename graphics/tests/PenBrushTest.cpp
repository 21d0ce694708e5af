/*
 * Checks pens, brushes, line styles and dash records as plain values, with no device involved. One
 * case covers constructor defaults and how they mix with the process-wide antialias setting, which
 * a scope object puts back because the other cases share the process. The others cover equality,
 * where colours count only by their high bytes, and the ownership of custom dash records.
 */
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/DefaultAntialias.h"
#include "graphics/gtk/Pen.h"

#include <gtest/gtest.h>

namespace Quillmark::GTK {
namespace {

// Sets the process-wide default for one test.
class DefaultAntialiasScope
{
public:
	// The initialiser reads the old value before the body overwrites it, so nested scopes unwind
	// correctly.
	explicit DefaultAntialiasScope(bool on) : saved(getDefaultAntialias()) { setDefaultAntialias(on); }
	~DefaultAntialiasScope() { setDefaultAntialias(saved); }

private:
	bool saved;
};

TEST(PenBrush, DefaultsAndTheProcessWideAntialias)
{
	DefaultAntialiasScope scope(true);
	EXPECT_EQ(Brush().getColor(), Color(kWhiteColor));
	EXPECT_FALSE(Brush().getAntialias());
	EXPECT_FALSE(Brush(Color(kRedColor)).getAntialias());
	// A false argument still yields true here: the constructors taking a flag combine it with the
	// default, so false means no request of its own. Once the default is off, only an explicit
	// true turns antialiasing on.
	EXPECT_TRUE(Brush(kRedColor, false).getAntialias());
	EXPECT_EQ(Pen().getColor(), Color(kBlackColor));
	EXPECT_EQ(Pen().getWidth(), 1);
	EXPECT_FALSE(Pen().getAntialias());
	EXPECT_TRUE(Pen(kRedColor, false).getAntialias());
	EXPECT_TRUE(Pen(Color(kRedColor), 3, false).getAntialias());

	setDefaultAntialias(false);
	EXPECT_FALSE(Brush(kRedColor, false).getAntialias());
	EXPECT_TRUE(Brush(kRedColor, true).getAntialias());
	EXPECT_FALSE(Pen(kRedColor, false).getAntialias());
}

TEST(PenBrush, PensCompareHighBytesAndLineStyles)
{
	// 0xFF12 and 0xFF00 share the high byte 0xFF, and 0x3400 and 0x3401 share 0x34, so these pens
	// are equal; the low bytes are ignored.
	EXPECT_EQ(Pen(Color(0xFF12, 0x3400, 0x56FF, 0xFF00), 1, false), Pen(Color(0xFF00, 0x3401, 0x5600, 0xFF80), 1, false));
	EXPECT_NE(Pen(Color(kRedColor), 1, false), Pen(Color(kRedColor), 2, false));

	Pen dotted, otherDotted, custom, solid;
	dotted.setLineStyle(LineStyle(LineStyle::kDotted));
	otherDotted.setLineStyle(LineStyle(LineStyle::kDotted));
	EXPECT_EQ(dotted, otherDotted);
	// Both draw solid, but their kinds differ.
	custom.setLineStyle(LineStyle(LineStyle::kCustom));
	EXPECT_NE(custom, solid);
	EXPECT_EQ(custom.getLineStyle().getDrawPattern(), DashPattern::solid());
	EXPECT_EQ(dotted.getLineStyle().getDrawPattern(), DashPattern::dotted());
}

TEST(PenBrush, CustomRecordsAreOwnedCopiedAndComparedUpToTheirCount)
{
	DashPattern record;
	record.count = 2;
	record.lengths[0] = 3;
	record.lengths[1] = 1;
	record.lengths[5] = 99; // beyond the count: not part of the pattern
	LineStyle style;
	style.setCustom(record);
	LineStyle copy(style);
	EXPECT_EQ(copy, style);
	// Equal contents at different addresses show that the copy holds its own record.
	EXPECT_NE(&copy.getPattern(), &style.getPattern());
	DashPattern other = record;
	other.lengths[5] = 7;
	LineStyle second;
	second.setCustom(other);
	EXPECT_EQ(second, style);

	// A count outside 0 to 12 compares (and is drawn) as clamped, never reading past the lengths.
	record.count = 1000;
	other = record;
	style.setCustom(record);
	second.setCustom(other);
	EXPECT_EQ(style, second);
	other.count = -5;
	EXPECT_EQ(other.usedCount(), 0);

	LineStyle plain(LineStyle::kCustom);
	EXPECT_NE(plain, style); // one record present, the other absent
	plain = style;
	EXPECT_TRUE(plain.hasPattern());
	plain = LineStyle(LineStyle::kCustom);
	EXPECT_FALSE(plain.hasPattern());
}

} // namespace
} // namespace Quillmark::GTK
