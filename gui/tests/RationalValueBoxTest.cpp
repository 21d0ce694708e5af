// The fraction field: its three children, stepping numerator and denominator within their
// limits, following the value and its enabled flag, proxies, and copies with children of their
// own.

#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/controls/URationalValueBox.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/values/RationalValue.h"
#include "gui/values/ValueProxy.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark::HeadlessTesting {

namespace RationalValueBoxTesting {

// The terms are set before a box is built on the value, so each box starts from a finished
// fraction such as 3/4.
IPtr<Binding::RationalValue> fraction(int32 n, int32 d)
{
	IPtr<Binding::RationalValue> value = owned(new Binding::RationalValue);
	value->setRational(n, d);
	return value;
}

// Reads the fraction through its own toString, so an expected "3/5" checks the bound value itself
// and not what the box's children hold.
std::u16string textOf(Binding::Value* value)
{
	String text;
	value->toString(text);
	return text.text16();
}

using RationalValueBoxTest = HeadlessTest;

TEST_F(RationalValueBoxTest, ChildrenStepNumeratorAndDenominatorWithinTheirLimits)
{
	IPtr<Binding::RationalValue> value = fraction(3, 4);
	IPtr<URationalValueBox> box = owned(new URationalValueBox(Rect(0, 0, 82, 28), 0, nullptr, value));
	// An ASSERT, because the lines below ask for each child by its index.
	ASSERT_EQ(box->getChildCount(), 3);
	EXPECT_EQ(box->getChild(0), box->getDenominatorBox());
	EXPECT_EQ(box->getChild(1), box->getNumeratorBox());
	EXPECT_EQ(box->getChild(2), box->getTextEdit());
	// The frame is 82 wide. The text keeps 9 pixels free on each side, from 9 to 73. The arrow
	// boxes are 10 by 29: the left one overlaps the text by a pixel, the right one runs from 73 to
	// 83 and so ends one pixel outside the frame.
	EXPECT_EQ(box->getTextEdit()->getFrameRect(), Rect(9, 0, 73, 28));
	EXPECT_EQ(box->getDenominatorBox()->getFrameRect(), Rect(73, 0, 83, 29));
	EXPECT_EQ(box->getNumeratorBox()->getFrameRect(), Rect(0, 0, 10, 29));
	// The text edit works on the fraction itself, while the two arrow boxes step separate values,
	// one for each term.
	EXPECT_EQ(box->getTextEdit()->getValue(), value.get());
	EXPECT_EQ(box->getNumeratorValue()->getValue(), 3);
	EXPECT_EQ(box->getDenominatorValue()->getValue(), 4);
	// A numerator may be 0, a denominator begins at 1.
	EXPECT_EQ(box->getNumeratorValue()->getMin(), 0);
	EXPECT_EQ(box->getDenominatorValue()->getMin(), 1);
	EXPECT_EQ(box->getDenominatorValue()->getMax(), 10000);

	// A step in an arrow box reaches the fraction at once: no deferred delivery is needed before
	// the text is read.
	box->getDenominatorBox()->increment();
	EXPECT_EQ(textOf(value), u"3/5");
	box->getNumeratorBox()->decrement();
	EXPECT_EQ(textOf(value), u"2/5");
	EXPECT_EQ(box->getNumeratorValue()->getValue(), 2);

	// Neither term leaves its range; a term the value corrects shows the corrected one.
	value->setRational(1, 1);
	// The other direction is deferred. Until this runs, the denominator's arrows may still step
	// from the earlier 5 instead of the new 1.
	Testing::deliverDeferred();
	box->getDenominatorBox()->decrement();
	EXPECT_EQ(box->getDenominatorValue()->getValue(), 1);
	box->getNumeratorValue()->setValue(0);
	box->getNumeratorBox()->decrement();
	// Compared with the fraction's own numerator and not with a literal, since the fraction has
	// the last word on the term.
	EXPECT_EQ(box->getNumeratorValue()->getValue(), box->getRational()->getNumerator());
	EXPECT_GE(box->getNumeratorValue()->getValue(), 0);
	EXPECT_EQ(box->getRational()->getDenominator(), 1);

	// The LED look narrows the arrows.
	IPtr<URationalValueBox> led = owned(new URationalValueBox(Rect(0, 0, 82, 28), 0x20, nullptr, nullptr));
	// The arrows take 7 pixels on each side here, against 9 in the plain look: 82 - 7 = 75.
	EXPECT_EQ(led->getTextEdit()->getFrameRect(), Rect(7, 0, 75, 28));
	// The style bit 0x20 given to the box arrives at its arrow boxes as kLedLook.
	EXPECT_EQ(led->getNumeratorBox()->getStyle(), UUpDownBox::kUpDown | UUpDownBox::kLedLook);
	// No value was passed in, and the box still has a fraction to edit.
	EXPECT_NE(led->getRational(), nullptr);
}

TEST_F(RationalValueBoxTest, AScriptedClickOnTheDenominatorArrowSteps)
{
	IPtr<Binding::RationalValue> value = fraction(3, 4);
	auto* box = new URationalValueBox(Rect(20, 20, 102, 48), 0, nullptr, value);
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 260, 180), 0, u"fraction"));
	window->addView(box);
	window->open();
	HeadlessWindow* platform = platformOf(*window);
	controller->flush();
	savePicture(platform, "rationalbox.png");
	// The denominator's upper arrow: x 93..102, y 20..34 in the window.
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 97, 25, 0, 0);
	// Seen from the box, which starts at (20, 20), the point is (77, 5): right of 73, where the
	// denominator's arrows begin, and in their upper half.
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kDown, 97, 25, 1, 0);
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kUp, 97, 25, 0, 0);
	// The posted events are worked off here, so the step can be checked only afterwards.
	controller->processAll();
	EXPECT_EQ(textOf(value), u"3/5");
	window->closeAndRelease();
}

TEST_F(RationalValueBoxTest, TheBoxFollowsTheValueBehindAProxyAndItsEnabledFlag)
{
	IPtr<Binding::RationalValue> target = fraction(1, 2);
	IPtr<Binding::ValueProxy> proxy = owned(new Binding::ValueProxy(target));
	IPtr<URationalValueBox> box = owned(new URationalValueBox(Rect(0, 0, 82, 28), 0, nullptr, proxy));
	// The box looks through the proxy and finds the fraction behind it.
	ASSERT_EQ(box->getRational(), target.get());
	EXPECT_EQ(box->getDenominatorValue()->getValue(), 2);
	box->getDenominatorBox()->increment();
	EXPECT_EQ(textOf(target), u"1/3");

	// The change is made on the target directly, not through the proxy, and still has to reach
	// both terms.
	target->setRational(5, 7);
	Testing::deliverDeferred();
	EXPECT_EQ(box->getNumeratorValue()->getValue(), 5);
	EXPECT_EQ(box->getDenominatorValue()->getValue(), 7);

	// Disabling the value hides the whole box. Like a change of the terms, this arrives with the
	// deferred delivery.
	target->setEnabled(false);
	Testing::deliverDeferred();
	EXPECT_FALSE(box->isVisible());
	target->setEnabled(true);
	Testing::deliverDeferred();
	EXPECT_TRUE(box->isVisible());

	// A box bound to something else leaves its arrows without effect.
	IPtr<Binding::IntValue> plain = owned(new Binding::IntValue(0, 10));
	IPtr<URationalValueBox> other = owned(new URationalValueBox(Rect(0, 0, 82, 28), 0, nullptr, plain));
	EXPECT_EQ(other->getRational(), nullptr);
	// The arrow box exists and can be stepped, but with no fraction behind it the step must not
	// end up in the plain value.
	other->getDenominatorBox()->increment();
	EXPECT_EQ(plain->getValue(), 0);
}

TEST_F(RationalValueBoxTest, ACopyBuildsItsOwnChildrenAndOutlivesTheOriginal)
{
	IPtr<Binding::RationalValue> value = fraction(3, 4);
	IPtr<URationalValueBox> original = owned(new URationalValueBox(Rect(0, 0, 82, 28), 0, nullptr, value));
	IPtr<URationalValueBox> copy = owned(static_cast<URationalValueBox*>(original->clone()));
	ASSERT_EQ(copy->getChildCount(), 3);
	EXPECT_NE(copy->getDenominatorBox(), original->getDenominatorBox());
	// The copy shares the bound value with the original; only the children are its own.
	EXPECT_EQ(copy->getValue(), value.get());
	// This drops the test's reference to the original before the copy is used, so a child of the
	// copy that still pointed back to it would show up in the step below.
	original.reset();
	copy->getDenominatorBox()->increment();
	EXPECT_EQ(textOf(value), u"3/5");
	Testing::deliverDeferred();
	EXPECT_EQ(copy->getDenominatorValue()->getValue(), 5);
}

} // namespace RationalValueBoxTesting

} // namespace Quillmark::HeadlessTesting
