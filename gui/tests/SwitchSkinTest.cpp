// The skin's plain switch element: the kind and flag keywords reach a bitmap switch bound to
// the controller's value, sized to its strip, with its opacity and popup template; a plain
// titled push button is the scheme's text button.

#include "gui/tests/ViewCreationSupport.h"

#include "gui/controls/PopupTemplate.h"
#include "gui/controls/UBlinkSwitch.h"
#include "gui/controls/UIconSwitch.h"
#include "gui/controls/USwitch.h"
#include "gui/controls/UTransparentButton.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/URadioGroupControl.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/controls/UTipEx.h"
#include "base/values/IntValue.h"
#include "gui/values/StringListValue.h"
#include "base/values/StringValue.h"

namespace Quillmark::ViewCreationTesting {

namespace SwitchSkinDetail {

class SwitchSkinTest : public WizardFixture
{
};

TEST_F(SwitchSkinTest, PlainSwitchElementsMakeBitmapSwitches)
{
	// Values must be registered before createView(), which binds the switches to them by name.
	controller->addValue("power");
	controller->addValue("mode");
	// A 0 for right or bottom leaves that side to the bitmap. For 'power' the strip is 30 wide,
	// and 80 rows over six frames give 13, so 10,10 extends to 40,23.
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
	ASSERT_EQ(root->getChildCount(), 7);

	// Children keep the order of the description, so each index below matches one switch element.
	auto* power = castTo<USwitch>(root->getChild(0));
	ASSERT_NE(power, nullptr);
	EXPECT_EQ(power->getStyle(), USwitchBase::kOnOff | USwitchBase::kRollover | USwitchBase::kOffOnRemove);
	EXPECT_EQ(power->getValue(), controller->values["power"]);
	// Two states of three frames in 80 rows: frames of 13.
	EXPECT_EQ(power->getFrameRect(), Rect(10, 10, 40, 23));
	// Opacity runs from 0 to 255 in the description and from 0 to 1 in the bitmap; without the
	// attribute it is 1.
	EXPECT_NEAR(power->getBitmap()->getAlpha(), 128.0 / 255.0, 1e-9);

	auto* mode = castTo<USwitch>(root->getChild(1));
	ASSERT_NE(mode, nullptr);
	EXPECT_EQ(mode->getStyle(), USwitchBase::kMultiple | USwitchBase::kInvert) << "\"type\" stands in for \"style\"";
	EXPECT_STREQ(getPopupTemplateName(mode), "Picker");

	auto* plain = castTo<USwitch>(root->getChild(2));
	ASSERT_NE(plain, nullptr);
	// No style was given, and the result is a push switch.
	EXPECT_EQ(plain->getType(), USwitchBase::kPush);
	EXPECT_DOUBLE_EQ(plain->getBitmap()->getAlpha(), 1.0);

	EXPECT_NE(castTo<UTransparentButton>(root->getChild(3)), nullptr) << "without bitmap: a transparent button";
	auto* blinking = castTo<UBlinkSwitch>(root->getChild(4));
	ASSERT_NE(blinking, nullptr);
	EXPECT_EQ(blinking->getBlinkValue(), controller->values["power"]);
	// The interval is 60000 ms divided by the rate, here 60000 / 120.
	EXPECT_EQ(blinking->getInterval(), 500) << "120 per minute without a rate";

	UView* push = root->getChild(5);
	EXPECT_EQ(castTo<USwitch>(push), nullptr);
	EXPECT_TRUE(castTo<UControl>(push) != nullptr) << "the scheme's text button";
	// The element leaves its bottom at 0, so the height comes from the scheme's metric.
	EXPECT_EQ(push->getFrameRect().getHeight(), UScheme::getDefault()->getMetric(1));

	// The base scheme makes no switch of its own: "scheme" falls back to the bitmap switch.
	auto* schemed = castTo<USwitch>(root->getChild(6));
	ASSERT_NE(schemed, nullptr);
	// The scheme flag stays in the style even though the bitmap switch was made.
	EXPECT_EQ(schemed->getStyle(), USwitchBase::kOnOff | USwitchBase::kScheme);
	// createView() hands over a reference, so each test releases the root itself.
	root->release();
}

TEST_F(SwitchSkinTest, IconsBlinkRatesAndTitlesChooseTheOtherKinds)
{
	controller->addValue("on");
	controller->addValue("blinkoff");
	auto* tempo = new Binding::IntValue(1, 1000);
	tempo->setValue(300);
	// Stored under the name that the rate attribute uses below. 300 lies within the value's range
	// of 1 to 1000 and so is taken as it is.
	controller->values["tempo"] = tempo;
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><resources><dbitmap name='strip' size='30,80'/><dbitmap name='glyph' size='8,8'/></resources>"
	    "<templates><template name='t' size='0,0,300,100'>"
	    "<switch name='on' bitmap='strip' icon='glyph' offset='2,-1' style='onoff'/>"
	    "<switch name='on' icon2='glyph'/>"
	    "<switch name='on' bitmap='strip' blink='blinkoff' rate='tempo'/>"
	    "<switch name='on' bitmap='strip' blink='blinkoff' rate='30'/>"
	    "<switch name='on' bitmap='strip' blink='nosuchvalue'/>"
	    "<switch name='on' icon='glyph' size='0,0,20,20'/>"
	    "<switch name='on' icon='glyph' title='Play'/>"
	    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 7);
	auto* icon = castTo<UIconSwitch>(root->getChild(0));
	ASSERT_NE(icon, nullptr);
	// On an icon switch the offset moves the icon; on a text switch, in the next test, it moves
	// the text.
	EXPECT_EQ(icon->getIconOffset(), Point(2, -1));
	EXPECT_NE(icon->getIcon(), nullptr);
	auto* second = castTo<UIconSwitch>(root->getChild(1));
	ASSERT_NE(second, nullptr);
	// A second icon alone is enough for an icon switch, even without a bitmap; the first icon then
	// stays null.
	EXPECT_EQ(second->getIcon(), nullptr);
	EXPECT_NE(second->getIcon2(), nullptr);
	auto* ruled = castTo<UBlinkSwitch>(root->getChild(2));
	ASSERT_NE(ruled, nullptr);
	EXPECT_EQ(ruled->getRateValue(), controller->values["tempo"]);
	// The rate attribute named a value of the controller, so the interval follows that value:
	// 60000 / 300 = 200.
	EXPECT_EQ(ruled->getInterval(), 200);
	auto* numbered = castTo<UBlinkSwitch>(root->getChild(3));
	ASSERT_NE(numbered, nullptr);
	// A rate that is a number is used directly: 60000 / 30 = 2000.
	EXPECT_EQ(numbered->getInterval(), 2000);
	EXPECT_EQ(castTo<UBlinkSwitch>(root->getChild(4)), nullptr) << "a blink value the controller lacks makes a plain switch";
	EXPECT_NE(castTo<USwitch>(root->getChild(4)), nullptr);
	// An icon with neither bitmap nor style makes a transparent button, which holds the icon as
	// its bitmap. With a title as well, as in the next element, the title becomes the button's
	// name.
	auto* flat = castTo<UTransparentButton>(root->getChild(5));
	ASSERT_NE(flat, nullptr);
	EXPECT_NE(flat->getBitmap(), nullptr);
	auto* titled = castTo<UTransparentButton>(root->getChild(6));
	ASSERT_NE(titled, nullptr);
	EXPECT_EQ(utf8(titled->getName()), "Play");
	root->release();
}

TEST_F(SwitchSkinTest, TitledSwitchesAreTextSwitchesAndRadioGroupsMakeTheirButtons)
{
	controller->addValue("go");
	auto* label = new Binding::StringValue(u"Shared");
	// A title that matches the name of a controller value takes its text from that value. 'Label'
	// therefore shows "Shared", while 'Start' matches nothing and is used as written.
	controller->values["Label"] = label;
	static const char16* const entries[] = {u"A", u"B", u"C", nullptr};
	controller->values["pick"] = new Binding::StringListValue(entries);
	controller->values["mode"] = new Binding::IntValue(0, 2);
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><resources><dbitmap name='strip' size='30,80'/></resources>"
	    "<templates><template name='t' size='0,0,300,300'>"
	    "<switch name='go' title='Start' bitmap='strip' style='onoff' offset='3,1' just='left'/>"
	    "<switch name='go' title='Label' style='onoff'/>"
	    "<radiogroup name='pick' size='0,100,100,190'/>"
	    "<radiogroup name='mode' size='0,200,300,230' style='horizontal'>"
	    "<switch name='m0' bitmap='strip'/><switch name='m1' bitmap='strip'/>"
	    "</radiogroup>"
	    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 4);
	auto* titled = castTo<UTextSwitch>(root->getChild(0));
	ASSERT_NE(titled, nullptr);
	EXPECT_EQ(utf8(titled->getName()), "Start");
	EXPECT_EQ(titled->getTextOffset(), Point(3, 1));
	// just='left' arrives as 1.
	EXPECT_EQ(titled->getJustification(), 1);
	auto* shared = castTo<UTextSwitch>(root->getChild(1));
	ASSERT_NE(shared, nullptr);
	EXPECT_EQ(shared->getTitleValue(), label);
	EXPECT_EQ(utf8(shared->getName()), "Shared");
	auto* list = castTo<URadioGroupControl>(root->getChild(2));
	ASSERT_NE(list, nullptr);
	// This radiogroup has no switches inside it and is bound to a list of texts, so it makes one
	// button per text: "A", "B" and "C".
	EXPECT_EQ(list->getChildCount(), 3);
	auto* group = castTo<URadioGroup>(root->getChild(3));
	ASSERT_NE(group, nullptr);
	EXPECT_EQ(group->getChildCount(), 2);
	// Here the switches were written inside the element. Both must be children of the group and
	// also be counted as its members.
	EXPECT_EQ(group->getMemberCount(), 2);
	root->release();
}

TEST_F(SwitchSkinTest, TheAutomaticTipModeMarksViewsFromTheSkin)
{
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='t' size='0,0,300,100'>"
	    "<view name='quiet' size='0,0,10,10' tipexID='off'/><view name='named' size='0,20,10,30'/>"
	    "<view name='given' size='0,40,10,50' tipexID='Mixer/Gain'/>"
	    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	// The mode is global, so it is on just while the view is built. It is switched off before the
	// first ASSERT, since a failure there would otherwise leave it on for later tests.
	UTipEx::setAutoAssign(true);
	UView* root = wizard.createView("t", controller, nullptr);
	UTipEx::setAutoAssign(false);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 3);
	// 'off' leaves a marker attribute on the view that excludes it from automatic tips.
	EXPECT_NE(root->getChild(0)->find("NoTipExAutoAssign"), nullptr);
	// A view with a name but no tip ID keeps the name as an attribute.
	FStringIDAttribute* name = root->getChild(1)->find("ViewName");
	ASSERT_NE(name, nullptr);
	EXPECT_STREQ(name->getString8(), "named");
	// An ID given in the description is kept as it stands, even with the automatic mode on.
	EXPECT_STREQ(root->getChild(2)->getTipExID(), "Mixer/Gain");
	root->release();
}

} // namespace SwitchSkinDetail

} // namespace Quillmark::ViewCreationTesting
