/*
 * Shows and edits a fraction through a text edit on the bound value and two arrow boxes, which
 * step integer values of their own. The rational value is the master: its changes reach update(),
 * and syncChildren() copies them into the two terms. A step of an arrow goes the other way, from
 * the term through update() to stepped(), which edits the rational and reads the result back. The
 * syncing flag keeps the first path from setting off the second.
 */
#include "gui/controls/URationalValueBox.h"

#include "base/values/IntValue.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/values/RationalValue.h"
#include "gui/values/ValueProxy.h"

namespace Quillmark {

namespace URationalValueBoxDetail {

constexpr int32 kLedLook = 0x20;
constexpr int32 kFramed = 0x1;
constexpr uint32 kWholeStepFlag = 0x8000;

IPtr<Binding::IntValue> termValue(URationalValueBox* listener, int32 tag, int32 minimum, int32 start)
{
	IPtr<Binding::IntValue> term = owned(new Binding::IntValue(minimum, URationalValueBox::kLargestTerm));
	term->setValue(start);
	term->setFlags(kWholeStepFlag, true);
	// The listener is attached last, so that setting the start value does not report to a box
	// whose children are still being built.
	term->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener)), tag, false);
	return term;
}

} // namespace URationalValueBoxDetail

URationalValueBox::URationalValueBox(const Rect& rect, int32 style, const char16* name, Binding::Value* value)
: UTextDisplay(rect, style, value ? value : owned<Binding::Value>(new Binding::RationalValue).get(), name, -1)
{
	buildChildren();
	setFocusEnabled(true);
}

URationalValueBox::URationalValueBox(const URationalValueBox& other) : UTextDisplay(other)
{
	buildChildren();
	setFocusEnabled(true);
}

URationalValueBox::~URationalValueBox()
{
	// The arrow boxes' values may outlive the box in a copy of an arrow box: they must not
	// report to it any more.
	if(Binding::IntValue* term = getNumeratorValue())
		term->setListener(nullptr, 0, false);
	if(Binding::IntValue* term = getDenominatorValue())
		term->setListener(nullptr, 0, false);
}

Binding::RationalValue* URationalValueBox::getRational() const
{
	Binding::Value* value = getValue();
	// Looks through one proxy and no further: a proxy whose target is another proxy gives null,
	// and the arrows then change nothing.
	if(auto* rational = castTo<Binding::RationalValue>(value))
		return rational;
	if(auto* proxy = castTo<Binding::ValueProxy>(value))
		return castTo<Binding::RationalValue>(proxy->getTarget());
	return nullptr;
}

Binding::IntValue* URationalValueBox::getNumeratorValue() const
{
	return numeratorBox ? castTo<Binding::IntValue>(numeratorBox->getValue()) : nullptr;
}

Binding::IntValue* URationalValueBox::getDenominatorValue() const
{
	return denominatorBox ? castTo<Binding::IntValue>(denominatorBox->getValue()) : nullptr;
}

void URationalValueBox::buildChildren()
{
	using namespace URationalValueBoxDetail;
	updateClientRect();
	const int32 w = getWidth();
	const int32 h = getHeight();
	const bool led = (getStyle() & kLedLook) != 0;
	// Width of the strip left for the arrows on either side. With w 100 and h 20 the edit spans 9
	// to 91, the numerator arrows 0 to 10 and the denominator arrows 91 to 101; with the LED look
	// these are 7 to 93, 0 to 7 and 93 to 100.
	const int32 inset = led ? 7 : 9;
	Binding::RationalValue* rational = getRational();
	const int32 numerator = rational ? rational->getNumerator() : 0;
	const int32 denominator = rational ? rational->getDenominator() : 1;

	auto* edit = new UTextEdit(Rect(inset, 0, w - inset, h), getStyle() & ~kFramed, getValue(), getName().text16(), 0);
	edit->setAttachFlags(0xF00);
	edit->setAlignment(0);

	const int32 arrowStyle = led ? (UUpDownBox::kLedLook | UUpDownBox::kUpDown) : UUpDownBox::kUpDown;
	const int32 grow = led ? 0 : 1;
	IPtr<Binding::IntValue> denominatorTerm = termValue(this, kDenominatorTag, 1, denominator);
	auto* denominatorArrows = new UUpDownBox(Rect(w - inset, 0, w + grow, h + grow), arrowStyle, denominatorTerm, nullptr);
	denominatorArrows->setAttachFlags(0xE00);
	IPtr<Binding::IntValue> numeratorTerm = termValue(this, kNumeratorTag, 0, numerator);
	auto* numeratorArrows = new UUpDownBox(Rect(0, 0, led ? 7 : 10, h + grow), arrowStyle, numeratorTerm, nullptr);
	numeratorArrows->setAttachFlags(0xB00);

	denominatorBox = denominatorArrows;
	numeratorBox = numeratorArrows;
	textEdit = edit;
	addView(owned<UView>(denominatorArrows));
	addView(owned<UView>(numeratorArrows));
	addView(owned<UView>(edit));
}

void URationalValueBox::syncChildren()
{
	Binding::RationalValue* rational = getRational();
	if(!rational)
		return;
	// A disabled rational hides the whole box, and its terms are left as they were until it is
	// enabled again.
	setVisible(rational->isEnabled());
	if(!rational->isEnabled())
		return;
	syncing = true;
	if(Binding::IntValue* term = getNumeratorValue())
		term->setValue(rational->getNumerator());
	if(Binding::IntValue* term = getDenominatorValue())
		term->setValue(rational->getDenominator());
	syncing = false;
}

void URationalValueBox::stepped(Binding::Value* term, int32 tag)
{
	IPtr<URationalValueBox> keep(this);
	Binding::RationalValue* rational = getRational();
	if(!rational || syncing)
		return;
	// The edit may set off listeners that drop the box or the rational, so both are held until the
	// term has been read back.
	IPtr<Binding::RationalValue> held(rational);
	const int32 chosen = term->getValue();
	if(tag == kDenominatorTag)
	{
		if(chosen != rational->getDenominator())
			rational->performEditRational(rational->getNumerator(), chosen);
		// Takes over what the rational really stored, which need not be the number asked for.
		// Should this report back here, chosen equals the denominator and no second edit follows.
		term->setValue(rational->getDenominator());
	}
	else
	{
		if(chosen != rational->getNumerator())
			rational->performEditRational(chosen, rational->getDenominator());
		term->setValue(rational->getNumerator());
	}
}

void URationalValueBox::update(CmObject* changed, int32 message)
{
	Binding::Value* bound = getValue();
	// With a proxy bound, a change may be reported by the proxy or by the rational behind it, so
	// both are accepted.
	if(changed && (changed == bound || (getRational() && changed == getRational())))
	{
		UTextDisplay::update(changed, message);
		if(message == 1)
			syncChildren();
		return;
	}
	if(message != 2 && changed && (changed == getNumeratorValue() || changed == getDenominatorValue()))
	{
		auto* term = static_cast<Binding::Value*>(changed);
		stepped(term, changed == getDenominatorValue() ? kDenominatorTag : kNumeratorTag);
		return;
	}
	UTextDisplay::update(changed, message);
}

int32 URationalValueBox::draw(const Rect& updateRect)
{
	// Goes past UTextDisplay::draw(), because the text edit child already shows the fraction.
	return UView::draw(updateRect);
}

void URationalValueBox::setStyle(int32 newStyle)
{
	UTextDisplay::setStyle(newStyle);
	// The frame bit is masked out as in buildChildren(), so the edit inside stays without it.
	if(textEdit)
		textEdit->setStyle(newStyle & ~URationalValueBoxDetail::kFramed);
}

void URationalValueBox::setTextStyle(const GTK::Font& font)
{
	UTextDisplay::setTextStyle(font);
	if(textEdit)
		textEdit->setTextStyle(font);
}

void URationalValueBox::setAlignment(int32 value)
{
	if(textEdit)
		textEdit->setAlignment(value);
}

void URationalValueBox::setBackgroundBrush(const GTK::Brush& brush)
{
	if(textEdit)
		textEdit->setBackgroundBrush(brush);
}

} // namespace Quillmark
