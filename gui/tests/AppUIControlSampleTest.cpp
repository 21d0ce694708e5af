// The sample skin of the newer control types built by the skin wizard in a headless window and
// read at its chosen pixels: gadget fills and marks, symbols, which texts show, and the text of
// the report control that stands for an incomplete node.

#include "AppUICreatorTestSupport.h"
#include "ControlSampleSkin.h"
#include "ViewTestSupport.h"

#include "gui/appui/builder/BuilderReportControl.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

class ControlSampleTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		SampleSkin::registerSymbolFont();
		SampleSkin::registerTypes();
	}
	void TearDown() override
	{
		CreatorTest::TearDown();
		SampleSkin::unregisterSymbolFont();
	}
};

TEST_F(ControlSampleTest, TheSampleSkinShowsItsFillsSymbolsAndTexts)
{
	ASSERT_TRUE(wizard.parseDescription(SampleSkin::skinText().c_str()));
	auto sample = owned(new SampleSkin::SampleController);
	UView* root = wizard.createView(SampleSkin::kTemplate, sample.get(), nullptr);
	ASSERT_TRUE(root);
	openInWindow(root, SampleSkin::kWidth, SampleSkin::kHeight);
	IPtr<UBitmap> bitmap = picture("control-sample");
	ASSERT_TRUE(bitmap);
	const auto at = [&](int32 x, int32 y) { return ViewTesting::pixelOf(*bitmap, x, y); };
	for(const std::string& line : SampleSkin::mismatches(at))
		ADD_FAILURE() << line;

	// The incomplete side tab, the status line without a title and the deprecated type stand as
	// report controls.
	std::string reports;
	for(int32 i = 0; i < root->getChildCount(); i++)
		if(auto* report = dynamic_cast<Controls::BuilderReportControl*>(root->getChild(i)))
		{
			reports += String(report->getDisplayText()).text8();
			for(const std::string& text : report->getErrors())
				reports += " " + text;
			reports += "|";
		}
	EXPECT_EQ(reports, "error: warning-text Deprecated Control!|error: nav-tab-side No Title? No Symbol?|"
	                   "error: status-line-display No Symbols? No Title?|");
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
