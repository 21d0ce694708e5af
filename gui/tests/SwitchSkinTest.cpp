// The skin's plain switch element: the kind and flag keywords reach a bitmap switch bound to
// the controller's value, sized to its strip, with its opacity and popup template; a plain
// titled push button is the scheme's text button.

#include "gui/tests/ViewCreationSupport.h"

#include "gui/controls/PopupTemplate.h"
#include "gui/controls/USwitch.h"

namespace Quillmark::ViewCreationTesting {

namespace SwitchSkinDetail {

class SwitchSkinTest : public WizardFixture
{
};

TEST_F(SwitchSkinTest, PlainSwitchElementsMakeBitmapSwitches)
{
	controller->addValue("power");
	controller->addValue("mode");
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><resources><dbitmap name='strip' size='30,80'/></resources>"
	    "<templates><template name='t' size='0,0,300,100'>"
	    "<switch name='power' bitmap='strip' size='10,10,0,0' style='onoff rollover off-on-remove' opacity='128'/>"
	    "<switch name='mode' bitmap='strip' type='multiple invert' template='Picker'/>"
	    "<switch name='plain' bitmap='strip' size='50,0,80,20'/>"
	    "<switch name='bare' size='0,0,20,20' style='onoff'/>"
	    "<switch name='blinking' bitmap='strip' blink='power'/>"
	    "<switch name='push' title='Go' size='0,40,80,0'/>"
	    "<switch name='schemed' bitmap='strip' style='onoff scheme'/>"
	    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 5) << "switches without bitmap, and blinking ones, are other kinds";

	auto* power = castTo<USwitch>(root->getChild(0));
	ASSERT_NE(power, nullptr);
	EXPECT_EQ(power->getStyle(), USwitchBase::kOnOff | USwitchBase::kRollover | USwitchBase::kOffOnRemove);
	EXPECT_EQ(power->getValue(), controller->values["power"]);
	// Two states of three frames in 80 rows: frames of 13.
	EXPECT_EQ(power->getFrameRect(), Rect(10, 10, 40, 23));
	EXPECT_NEAR(power->getBitmap()->getAlpha(), 128.0 / 255.0, 1e-9);

	auto* mode = castTo<USwitch>(root->getChild(1));
	ASSERT_NE(mode, nullptr);
	EXPECT_EQ(mode->getStyle(), USwitchBase::kMultiple | USwitchBase::kInvert) << "\"type\" stands in for \"style\"";
	EXPECT_STREQ(getPopupTemplateName(mode), "Picker");

	auto* plain = castTo<USwitch>(root->getChild(2));
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(plain->getType(), USwitchBase::kPush);
	EXPECT_DOUBLE_EQ(plain->getBitmap()->getAlpha(), 1.0);

	UView* push = root->getChild(3);
	EXPECT_EQ(castTo<USwitch>(push), nullptr);
	EXPECT_TRUE(castTo<UControl>(push) != nullptr) << "the scheme's text button";
	EXPECT_EQ(push->getFrameRect().getHeight(), UScheme::getDefault()->getMetric(1));

	// The base scheme makes no switch of its own: "scheme" falls back to the bitmap switch.
	auto* schemed = castTo<USwitch>(root->getChild(4));
	ASSERT_NE(schemed, nullptr);
	EXPECT_EQ(schemed->getStyle(), USwitchBase::kOnOff | USwitchBase::kScheme);
	root->release();
}

} // namespace SwitchSkinDetail

} // namespace Quillmark::ViewCreationTesting
