#include "gui/tests/ViewTestSupport.h"
#include "gui/views/ULabel.h"

namespace Quillmark::ViewTesting {

class LabelTest : public ViewTest
{
protected:
	int32 textWidth(const ULabel& label, const char16* text) { return label.getFont().getStringSize(text).width; }
	int32 textHeight(const ULabel& label, const char16* text) { return label.getFont().getStringSize(text).height; }
};

// Fitting the width keeps the edge the text is aligned to: the left, the right, or the centre.
TEST_F(LabelTest, FitsTheWidthAroundTheAlignedEdge)
{
	struct Case
	{
		int32 alignment;
		const char* expectation;
	};
	const Case cases[] = {{ULabel::kAlignLeft, "left edge stays"},
	                      {ULabel::kAlignRight, "right edge stays"},
	                      {0, "centre stays"}};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.expectation);
		auto* label = new ULabel(Rect(100, 10, 200, 30), u"x", test.alignment, ULabel::kFitWidth);
		window->addView(label);
		for(const char16* text : {u"a much longer text", u"ab"})
		{
			const Rect before = label->getFrameRect();
			label->setName(text);
			const Rect after = label->getFrameRect();
			EXPECT_EQ(after.getWidth(), textWidth(*label, text));
			if(test.alignment == ULabel::kAlignLeft)
				EXPECT_EQ(after.left, before.left);
			else if(test.alignment == ULabel::kAlignRight)
				EXPECT_EQ(after.right, before.right);
			else
				EXPECT_LE(std::abs((after.left + after.right) - (before.left + before.right)), 1);
			// Only the width was asked for.
			EXPECT_EQ(after.top, 10);
			EXPECT_EQ(after.bottom, 30);
		}
	}
}

TEST_F(LabelTest, FitsTheHeightWhenAskedAndKeepsItsRectWithoutText)
{
	auto* both = new ULabel(Rect(0, 0, 10, 10), u"text", ULabel::kAlignLeft | ULabel::kAlignTop,
	                        ULabel::kFitWidth | ULabel::kFitHeight);
	window->addView(both);
	EXPECT_EQ(both->getFrameRect(), Rect(0, 0, textWidth(*both, u"text"), textHeight(*both, u"text")));

	auto* empty = new ULabel(Rect(5, 5, 50, 25), u"", 0, ULabel::kFitWidth | ULabel::kFitHeight);
	window->addView(empty);
	empty->sizeToFit(0, 0);
	EXPECT_EQ(empty->getFrameRect(), Rect(5, 5, 50, 25));
}

// The same text again neither resizes nor redraws the label.
TEST_F(LabelTest, TheSameTextAgainChangesNothing)
{
	auto* label = new ULabel(Rect(10, 10, 110, 30), u"same", 0, 0);
	window->addView(label);
	window->clearDirtyRects();
	label->setName(u"same");
	EXPECT_EQ(window->getDirtyRects().count(), 0u);
	label->setName(u"other");
	EXPECT_NE(window->getDirtyRects().count(), 0u);
}

// A font role gives the label the scheme's font of that role in the given colour, and an
// autosizing label fits the new font at once.
TEST_F(LabelTest, AFontRoleTakesTheSchemeFontInTheGivenColour)
{
	auto* label = new ULabel(Rect(0, 0, 10, 10), u"message", ULabel::kAlignLeft | ULabel::kAlignTop,
	                         ULabel::kFitWidth | ULabel::kFitHeight);
	window->addView(label);
	const GTK::Color red(0xFFFF0000u);
	label->setFontRole(8, red, GTK::Font::kBold);
	EXPECT_EQ(label->getFont().getSize(), UScheme::getDefault()->getFont(8).getSize());
	EXPECT_EQ(label->getFont().getColor(), red);
	EXPECT_EQ(label->getFont().getStyle(), int32(GTK::Font::kBold));
	EXPECT_EQ(label->getWidth(), textWidth(*label, u"message"));
	EXPECT_EQ(label->getHeight(), textHeight(*label, u"message"));
}

} // namespace Quillmark::ViewTesting
