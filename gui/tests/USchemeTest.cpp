#include "gui/tests/ViewTestSupport.h"

#include "gui/trees/ITreeScheme.h"
#include "gui/view/UScheme.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

TEST(UScheme, NamesAreFoundExactly)
{
	EXPECT_EQ(UScheme::findColorIndex("~"), 36);
	EXPECT_EQ(UScheme::findColorIndex("windowback"), 17);
	EXPECT_EQ(UScheme::findColorIndex("WindowBack"), -1);
	EXPECT_EQ(UScheme::findColorIndex(nullptr), -1);
	EXPECT_EQ(UScheme::findFontIndex("monospaced"), 9);
	EXPECT_EQ(UScheme::findMetricIndex("dlg.btn.sizer.inset"), 23);
	EXPECT_STREQ(UScheme::getFontName(13), "column");
	EXPECT_EQ(UScheme::getFontName(14), nullptr);
	EXPECT_STREQ(UScheme::getMetricName(6), "scrollbarwidth");
}

TEST(UScheme, ResetLoadsTheTablesAndKeepsTheMetrics)
{
	IPtr<UScheme> scheme = owned(new UScheme);
	EXPECT_EQ(scheme->getMetric(1), 28);
	EXPECT_EQ(scheme->getColor(17).getColor(), GTK::Color(GTK::kWhiteColor)) << "tables apply only on reset";
	scheme->setMetric(0, 3);
	scheme->setNamedColor("valuebar", GTK::Color(GTK::kRedColor));
	EXPECT_TRUE(scheme->resetToDefaults());
	EXPECT_EQ(scheme->getMetric(0), 3);
	EXPECT_FALSE(scheme->hasNamedColor("valuebar"));
	EXPECT_EQ(scheme->getColor(35).getColor(), GTK::Color(GTK::kBlueColor));
	EXPECT_EQ(scheme->getPen(32).getColor(), GTK::Color(GTK::kLightYellowColor));
	EXPECT_EQ(scheme->getColor(17).getColor(), GTK::Color(GTK::kGray20Color));
	EXPECT_EQ(scheme->getFont(9).getName().compare(String(u"Monaco")), 0);
	EXPECT_EQ(scheme->getFont(9).getSize(), 12);
	EXPECT_EQ(scheme->getFont(5).getStyle(), 1);

	IPtr<CmObject> copy = owned(scheme->clone());
	EXPECT_EQ(static_cast<UScheme*>(copy.get())->getMetric(0), 3);
}

TEST(UScheme, MakesLooksOnlyForTheListViewsItCanBuild)
{
	IPtr<UScheme> scheme = owned(new UScheme);
	EXPECT_EQ(scheme->createColumnScheme(), nullptr);
	ITreeScheme* tree = scheme->createTreeScheme();
	ASSERT_NE(tree, nullptr);
	tree->release();
}

TEST(UScheme, NamedColoursAndTheirFallbacks)
{
	IPtr<UScheme> scheme = owned(new UScheme);
	scheme->resetToDefaults();
	scheme->setNamedColor("valuebar", GTK::Color(GTK::kRedColor));
	scheme->setNamedColor("valuebar", GTK::Color(GTK::kGreenColor));
	GTK::Color color;
	EXPECT_TRUE(scheme->findNamedColor("valuebar", color));
	EXPECT_EQ(color, GTK::Color(GTK::kGreenColor));
	EXPECT_FALSE(scheme->findNamedColor("Valuebar", color));
	scheme->getNamedColor("missing", int32(UScheme::kWindowBack), color);
	EXPECT_EQ(color, GTK::Color(GTK::kGray20Color));
	scheme->getNamedColor("missing", GTK::kGreenColor, color);
	EXPECT_EQ(color, GTK::Color(GTK::kGreenColor));
	scheme->getNamedColor("missing", GTK::StandardColor(40), color);
	EXPECT_EQ(color, GTK::Color(GTK::kBlackColor));
	scheme->getNamedColor("missing", 0x80FF0000u, color);
	EXPECT_EQ(color, GTK::Color(0x80FF0000u));
}

TEST(UScheme, ScopesNestAndRestore)
{
	IPtr<UScheme> fallback = owned(new UScheme), outer = owned(new UScheme), inner = owned(new UScheme);
	EXPECT_EQ(UScheme::getCurrent(fallback), fallback.get());
	{
		UScheme::ScopedCurrent first(outer);
		{
			UScheme::ScopedCurrent second(inner);
			UScheme::ScopedCurrent none(nullptr);
			EXPECT_EQ(UScheme::getCurrent(fallback), inner.get());
		}
		EXPECT_EQ(UScheme::getCurrent(fallback), outer.get());
	}
	EXPECT_EQ(UScheme::getCurrent(fallback), fallback.get());
}

class ViewSchemeTest : public ViewTest
{
};

TEST_F(ViewSchemeTest, ViewsTakeTheSchemeOfTheirWindow)
{
	PaintView* view = add(window, Rect(0, 0, 10, 10));
	EXPECT_EQ(view->getScheme(), UScheme::getDefault());
	EXPECT_EQ(view->getBackgroundColor(), GTK::Color(GTK::kGray20Color));
	IPtr<UScheme> own = owned(new UScheme);
	own->resetToDefaults();
	own->setColor(UScheme::kWindowBack, GTK::Color(GTK::kOrangeColor));
	window->setScheme(own);
	EXPECT_EQ(view->getScheme(), own.get());
	EXPECT_EQ(view->getBackgroundColor(), GTK::Color(GTK::kOrangeColor));
	window->setScheme(nullptr);
}

} // namespace
