// The skin's plain slider element: style keywords, sizes and colours reach a slider made by
// the template's scheme; elements with bitmaps are left to the bitmap sliders.

#include "gui/tests/ViewCreationSupport.h"

#include "gui/controls/SliderLogicImpl.h"
#include "gui/controls/UBitmapSlider.h"
#include "gui/controls/USlider.h"

namespace Quillmark::ViewCreationTesting {

namespace SliderSkinDetail {

class SliderSkinTest : public WizardFixture
{
};

TEST_F(SliderSkinTest, PlainSliderElementsMakeConfiguredSliders)
{
	// Added before the view is created, so that the slider named 'level' can be bound to it by
	// name; no value is added for 'plain' or 'knobby'.
	controller->addValue("level");
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='t' size='0,0,300,100'>"
	    "<slider name='level' size='0,0,120,16' style='horizontal lightstriplinear ramp' handlesize='12' rampsize='4'"
	    " fgcolor='#FF0000' bgcolor='#00FF00' handlecolor='#0000FF'/>"
	    "<slider name='plain' size='0,20,16,120' style='vertical-small-reversed jump' handlesize='-1'/>"
	    "<slider name='knobby' size='0,0,100,16' handle='h'/>"
	    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 3);
	// Children keep the order of the template, so index 2 is 'knobby'. Its handle attribute is
	// enough to select the bitmap class; it names no background, so that stays null.
	auto* knobby = castTo<UBitmapSlider>(root->getChild(2));
	ASSERT_NE(knobby, nullptr) << "sliders with bitmaps are the bitmap variants";
	EXPECT_EQ(knobby->getBackground(), nullptr);

	auto* level = castTo<USlider>(root->getChild(0));
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(level->getStyle(), USlider::kHorizontal | USlider::kLightStripLinear | USlider::kRamp);
	EXPECT_EQ(level->getLogic()->getModeSetting(), SliderLogicImpl::kRamp);
	EXPECT_EQ(level->getHandleSize(), 12);
	EXPECT_EQ(level->getRampSize(), 4);
	// Six-digit colours gain a full alpha byte: '#FF0000' arrives as 0xFFFF0000.
	EXPECT_EQ(level->getForegroundColor(), GTK::Color(0xFFFF0000u));
	EXPECT_EQ(level->getSliderBackgroundColor(), GTK::Color(0xFF00FF00u));
	EXPECT_EQ(level->getHandleColor(), GTK::Color(0xFF0000FFu));
	EXPECT_EQ(level->getValue(), controller->values["level"]);

	auto* plain = castTo<USlider>(root->getChild(1));
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(plain->getStyle(), 0x25 | USlider::kJump);
	// The handlesize of -1 is not taken as a size: the slider ends up with 10, not with a negative
	// or zero handle.
	EXPECT_EQ(plain->getHandleSize(), 10);
	// Drops the reference from createView; the child pointers above are borrowed from root and
	// must not be used after this.
	root->release();
}

} // namespace SliderSkinDetail

} // namespace Quillmark::ViewCreationTesting
