#include "ManualTimers.h"

#include "base/FMessage.h"
#include "core/ComponentContext.h"
#include "gui/app/UController.h"
#include "gui/tests/ViewTestSupport.h"
#include "gui/views/UBlinkLabel.h"
#include "gui/views/ULabel.h"
#include "gui/views/ULegacyContainer.h"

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

// A blinking label is hidden while half the period or less has passed in the present period of
// the process clock and shown after that; switching off always shows it.
class BlinkLabelTest : public LabelTest
{
protected:
	void SetUp() override
	{
		LabelTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	}
	void TearDown() override
	{
		LabelTest::TearDown();
		Time::installDefaultProcessClock();
	}

	Testing::ManualTimers clock;
};

TEST_F(BlinkLabelTest, ABlinkingLabelHidesInTheFirstHalfOfEachPeriod)
{
	auto* label = new UBlinkLabel(Rect(0, 0, 50, 20), u"blink", 0, 0);
	window->addView(label);
	UController& controller = UController::instance();
	EXPECT_FALSE(controller.hasListener(label));
	label->setBlinking(true);
	EXPECT_TRUE(controller.hasListener(label));
	const struct
	{
		uint64 now;
		bool shown;
	} phases[] = {{0, false}, {249, false}, {250, false}, {251, true}, {499, true}, {500, false}, {1760, true}};
	for(const auto& phase : phases)
	{
		clock.now = phase.now;
		controller.sendIdle();
		EXPECT_EQ(label->isOpen(), phase.shown) << phase.now;
	}
	FMessage other("Timer");
	EXPECT_EQ(label->notify(&other), 0);
	clock.now = 100;
	controller.sendIdle();
	ASSERT_FALSE(label->isOpen());
	label->setBlinking(false);
	EXPECT_TRUE(label->isOpen());
	EXPECT_FALSE(controller.hasListener(label));
	// A label destroyed while blinking leaves the controller's listeners.
	label->setBlinking(true);
	window->removeView(label);
	label->release();
	EXPECT_FALSE(controller.hasListener(label));
	controller.sendIdle();
}

// The legacy container keeps the children where they were put, and serves size requests only
// for itself, and only when they change its frame.
TEST_F(LabelTest, ALegacyContainerKeepsItsChildrenAndServesItsOwnSizeRequests)
{
	auto* container = new ULegacyContainer(Rect(10, 10, 210, 110));
	window->addView(container);
	PaintView* first = add(container, Rect(50, 40, 80, 60), "first");
	PaintView* second = add(container, Rect(5, 5, 25, 15), "second");
	EXPECT_TRUE(container->finishCreation());
	EXPECT_TRUE(container->isLayoutContainer());
	EXPECT_EQ(first->getFrameRect(), Rect(50, 40, 80, 60));
	EXPECT_EQ(second->getFrameRect(), Rect(5, 5, 25, 15));

	container->requestSizeForTarget(first, Rect(0, 0, 10, 10));
	EXPECT_EQ(first->getFrameRect(), Rect(50, 40, 80, 60));
	EXPECT_EQ(container->getFrameRect(), Rect(10, 10, 210, 110));
	window->clearDirtyRects();
	container->requestSizeForTarget(container, Rect(10, 10, 210, 110));
	EXPECT_EQ(window->getDirtyRects().count(), 0u);
	container->requestSizeForTarget(container, Rect(20, 20, 120, 70));
	EXPECT_EQ(container->getFrameRect(), Rect(20, 20, 120, 70));
	EXPECT_FALSE(container->hasFlag(UView::kNoAutosize));
	// The children kept their places while the container shrank.
	EXPECT_EQ(second->getFrameRect(), Rect(5, 5, 25, 15));

	IPtr<ULegacyContainer> alone = owned(new ULegacyContainer(Rect(0, 0, 40, 40)));
	alone->requestSizeForTarget(alone, Rect(0, 0, 60, 30));
	EXPECT_EQ(alone->getFrameRect(), Rect(0, 0, 60, 30));
	IPtr<CmObject> copy = owned(alone->clone());
	EXPECT_TRUE(copy->isTypeOf("ULegacyContainer", false));
}

} // namespace Quillmark::ViewTesting
