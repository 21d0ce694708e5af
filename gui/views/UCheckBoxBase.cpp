/*
 * Turns clicks and the focus action into edits of the bound value and draws the result. Nothing
 * here stores on or off: isOn reads the value each time, and the pressed look is the view flag
 * kMarked. draw calls the subclass's drawBox and then drawTitle, which starts the text after
 * getBoxSize. Changes of name or font end in sizeToFit, and each box class calls it in its
 * constructor as well.
 */
#include "gui/views/UCheckBoxBase.h"

#include "graphics/UBitmap.h"
#include "graphics/UColor.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/view/UScheme.h"

#include <numbers>

namespace Quillmark {

namespace UCheckBoxBaseDetail {

constexpr int32 kLabelFontRole = 1;
constexpr int32 kLabelColorInactive = 21;
constexpr int32 kDataFieldFrame = 7;
constexpr int32 kDialogAreaFrame = 8;
constexpr int32 kDataFieldFore = 13;

UScheme& globalScheme()
{
	return *UScheme::getCurrent(UScheme::getDefault());
}

// A view without its own scheme uses the current global one.
UScheme& schemeOf(const UView& view)
{
	UScheme* scheme = view.getScheme();
	return scheme ? *scheme : globalScheme();
}

GTK::Color standard(GTK::StandardColor index)
{
	return GTK::Color(index);
}

} // namespace UCheckBoxBaseDetail

// ---- the base ----

UCheckBoxBase::UCheckBoxBase(const Rect& rect, Binding::Value* value, const char16* title)
: UControl(rect, title, value, 0)
{
	setFocusEnabled(true);
	updateClientRect();
}

// There is no null test here or in the other methods: the class relies on a value being bound from
// construction on.
bool UCheckBoxBase::isOn() const
{
	Binding::Value* value = getValue();
	return value->getValue() != value->getMin();
}

void UCheckBoxBase::setFont(const UFont& newFont)
{
	// Assigns only the GTK::Font part of the member; whatever else UFont holds stays as it was.
	static_cast<GTK::Font&>(font) = newFont.getFont();
	flags |= kOwnFont;
	sizeToFit();
}

void UCheckBoxBase::setSchemeFont(int32 role, const UColor& color, int32 style)
{
	// A role out of range changes nothing, and the title keeps its present font.
	if(role < 0 || role >= UScheme::kFontCount)
		return;
	// A copy, so the colour and style set below do not touch the scheme's font.
	GTK::Font chosen = UCheckBoxBaseDetail::globalScheme().getFont(role);
	chosen.setColor(color);
	chosen.setStyle(style);
	static_cast<GTK::Font&>(font) = chosen;
	flags |= kOwnFont;
	sizeToFit();
}

void UCheckBoxBase::setName(const char16* title)
{
	UView::setName(title);
	sizeToFit();
}

void UCheckBoxBase::sizeToFit(int32, int32)
{
	const int32 box = getBoxSize();
	int64 width = int64(box) + kTitleMargin;
	if(!getName().isEmpty())
	{
		const GTK::Font& measuring =
		    (flags & kOwnFont) ? font.getFont() : UCheckBoxBaseDetail::globalScheme().getFont(UCheckBoxBaseDetail::kLabelFontRole);
		// A box of 13 and a title of 40 give 13 + 40 + 5 + 4 = 62; without a title the width is 13
		// + 4 = 17.
		width = int64(box) + measuring.getStringWidth(getName().text16()) + kTitleGap + kTitleMargin;
	}
	const Rect& frame = getFrameRect();
	if(frame.getWidth() == width)
		return;
	Rect wanted = frame;
	// The left edge stays and the width may grow or shrink. The sum is made in 64 bits and capped,
	// so the right edge cannot wrap round.
	wanted.right = int32(std::min<int64>(int64(frame.left) + width, INT32_MAX));
	if(UView* parent = getParent())
		parent->setChildViewRect(this, wanted, isOpen());
	else
		setRect(wanted, false);
}

int32 UCheckBoxBase::draw(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	drawBox(port);
	drawTitle(port);
	return true;
}

void UCheckBoxBase::drawTitle(GTK::PortDevice& port)
{
	using namespace UCheckBoxBaseDetail;
	if(getName().isEmpty())
		return;
	UScheme& scheme = schemeOf(*this);
	GTK::Font titleFont = (flags & kOwnFont) ? font.getFont() : scheme.getFont(kLabelFontRole);
	// Either a disabled value or a disabled view greys the title, even in an own font. While
	// enabled, an own font keeps its own colour.
	if(!getValue()->isEnabled() || !UView::isEnabled())
		titleFont.setColor(scheme.getColor(kLabelColorInactive).getColor());
	else if(!(flags & kOwnFont))
		titleFont.setColor(scheme.getColor(UScheme::kLabelColor).getColor());
	const GTK::Font::Metrics metrics = titleFont.getMetrics();
	port.setFont(titleFont);
	// Centres the line of text: with height 20, ascent 10 and descent 4 the baseline is 10 + 3 =
	// 13.
	const int32 baseline = metrics.ascent + (getHeight() - (metrics.ascent + metrics.descent)) / 2;
	port.drawString(getName().text16(), Point(getBoxSize() + kTitleGap, baseline));
}

void UCheckBoxBase::setPressedLook(bool on)
{
	// The tracking loop calls this on every pass; without the test each pass would redraw.
	if(hasFlag(kMarked) == on)
		return;
	setFlag(kMarked, on);
	redrawRect(Rect(0, 0, getWidth(), getHeight()));
}

void UCheckBoxBase::toggle(bool momentary)
{
	Binding::Value* value = getValue();
	if(momentary)
	{
		// Two separate edits, so the value is sent to the maximum before it ends at the minimum.
		value->performEdit(value->getMax());
		value->performEdit(value->getMin());
	}
	else if(isOn())
		value->performEdit(value->getMin());
	else
		value->performEdit(value->getMax());
}

bool UCheckBoxBase::onMouseDown(const Point&)
{
	// The value, and the view below, are held because events and edits run before the method ends
	// and may release either.
	IPtr<Binding::Value> value(getValue());
	if(!value->isEnabled())
		return true;
	IPtr<UView> keep(this);
	setFlag(kMarked, true);
	redrawRect(Rect(0, 0, getWidth(), getHeight()));
	UController& controller = UController::instance();
	// If the button is already up before the loop starts, tracked stays false and the quick click
	// counts as inside.
	bool inside = true;
	bool tracked = false;
	// The loop also ends when the box leaves its window or the application quits: a release
	// that never arrives must not keep it here.
	while(controller.getMouseButtons() != 0 && getWindow() && !controller.isQuitting())
	{
		tracked = true;
		Point mouse;
		if(getMouseLocation(mouse))
			inside = hitTest(mouse);
		setPressedLook(inside);
		controller.processPendingEvents();
	}
	// One step may take several events: where the button went up decides.
	Point released;
	if(tracked && getWindow() && getMouseLocation(released))
		inside = hitTest(released);
	// Cleared before the edit, so code that reacts to the new value finds the box no longer
	// pressed.
	setFlag(kMarked, false);
	// A radio button that is on ignores the click, so it cannot be clicked off.
	const bool act = inside && (!(flags & kRadio) || !isOn());
	if(act)
		toggle((flags & kMomentary) != 0);
	redrawRect(Rect(0, 0, getWidth(), getHeight()));
	return true;
}

Structures::UInt32List UCheckBoxBase::getFocusActions()
{
	// Offers no action when the value is disabled or when a radio button is already on.
	if(!getValue()->isEnabled() || ((flags & kRadio) && isOn()))
		return {};
	return {kToggleAction};
}

int32 UCheckBoxBase::performFocusAction(int32 code)
{
	// Tests the enabled state again, since this can be called without asking getFocusActions
	// first.
	if(code != int32(kToggleAction) || !getValue()->isEnabled())
		return 1;
	toggle(false);
	return 0;
}

tresult UCheckBoxBase::handleFocusAction(uint32 action)
{
	return performFocusAction(int32(action)) == 0 ? ResultOk : ResultFalse;
}

// ---- the drawn boxes ----

UCustomCheckBox::UCustomCheckBox(const Rect& rect, Binding::Value* value, const char16* title)
: UCheckBoxBase(rect, value, title)
{
	// Called here because during the base constructor getBoxSize would still be the base's and
	// give 0, leaving the box out of the width.
	sizeToFit();
}

void UCustomCheckBox::drawBox(GTK::PortDevice& port)
{
	using namespace UCheckBoxBaseDetail;
	const bool enabled = getValue()->isEnabled();
	// In a view 20 high the top is (20 - 13) / 2 = 3, so the box covers 3 to 16.
	const int32 top = centredTop(getHeight(), kBoxSize);
	const Rect box(0, top, kBoxSize, top + kBoxSize);
	port.setBrush(GTK::Brush(standard(enabled ? GTK::kBlackColor : GTK::kGray70Color)));
	port.fillRoundRect(box, 2);
	// The inset works on a copy of the box and leaves 7 by 7 for the mark.
	if(isOn())
		schemeOf(*this).drawCheckMark(port, Rect(box).inset(3), standard(enabled ? GTK::kWhiteColor : GTK::kGray30Color));
}

UCustomRadioButton::UCustomRadioButton(const Rect& rect, Binding::Value* value, const char16* title)
: UCheckBoxBase(rect, value, title)
{
	setFlags(kRadio);
	sizeToFit();
}

void UCustomRadioButton::drawBox(GTK::PortDevice& port)
{
	using namespace UCheckBoxBaseDetail;
	constexpr float kFullTurn = float(2 * std::numbers::pi);
	const bool enabled = getValue()->isEnabled();
	const int32 top = centredTop(getHeight(), kBoxSize);
	const Rect box(0, top, kBoxSize, top + kBoxSize);
	port.setBrush(GTK::Brush(standard(enabled ? GTK::kBlackColor : GTK::kGray70Color)));
	port.fillArc(box, 0, kFullTurn, false);
	if(!isOn())
		return;
	const GTK::Color dot = standard(enabled ? GTK::kWhiteColor : GTK::kGray30Color);
	port.setBrush(GTK::Brush(dot));
	port.setPen(GTK::Pen(dot, 1, true));
	port.fillArc(Rect(box).inset(4), 0, kFullTurn, true);
}

UCrossBox::UCrossBox(const Rect& rect, Binding::Value* value, const char16* title) : UCheckBoxBase(rect, value, title)
{
	sizeToFit();
}

void UCrossBox::drawBox(GTK::PortDevice& port)
{
	using namespace UCheckBoxBaseDetail;
	UScheme& scheme = schemeOf(*this);
	const int32 top = centredTop(getHeight(), kBoxSize);
	const Rect box(0, top, kBoxSize, top + kBoxSize);
	// Pressed and disabled share the same frame; the cross keeps its colour in every state.
	const bool raised = getValue()->isEnabled() && !isPressed();
	scheme.drawPart(port, box, raised ? kDataFieldFrame : kDialogAreaFrame, nullptr);
	if(isOn())
		scheme.drawCrossMark(port, Rect(box).inset(3), scheme.getColor(kDataFieldFore).getColor());
}

// ---- the bitmap boxes ----

UBitmapCheckBox::UBitmapCheckBox(const Rect& rect, Binding::Value* value, const char16* title, UBitmap* bitmap)
: UCheckBoxBase(rect, value, title), bitmap(bitmap)
{
	// Paired with the release in the destructor; a null bitmap is allowed and gives a box of width
	// 0.
	if(bitmap)
		bitmap->addRef();
	sizeToFit();
}

UBitmapCheckBox::UBitmapCheckBox(const UBitmapCheckBox& other) : UCheckBoxBase(other), bitmap(other.bitmap)
{
	// The copy needs its own reference, because both destructors release the bitmap.
	if(bitmap)
		bitmap->addRef();
}

UBitmapCheckBox::~UBitmapCheckBox()
{
	if(bitmap)
		bitmap->release();
}

int32 UBitmapCheckBox::getBoxSize() const
{
	return bitmap ? bitmap->getWidth() : 0;
}

int32 UBitmapCheckBox::getFrameIndex() const
{
	// Disabled wins over pressed. On and disabled gives 3 + 2 = 5, off and pressed 0 + 1 = 1.
	const int32 state = getValue()->isEnabled() ? (isPressed() ? 1 : 0) : 2;
	return (isOn() ? 3 : 0) + state;
}

void UBitmapCheckBox::drawBox(GTK::PortDevice& port)
{
	if(!bitmap)
		return;
	// A bitmap 78 high has frames of 13, so index 4 takes rows 52 to 65.
	const int32 frame = bitmap->getHeight() / kFrameCount;
	const int32 index = getFrameIndex();
	const int32 top = centredTop(getHeight(), frame);
	port.drawBitmap(bitmap, Rect(0, frame * index, bitmap->getWidth(), frame * index + frame),
	                Rect(0, top, bitmap->getWidth(), top + frame), 0);
}

UBitmapRadioButton::UBitmapRadioButton(const Rect& rect, Binding::Value* value, const char16* title, UBitmap* bitmap)
: UBitmapCheckBox(rect, value, title, bitmap)
{
	// The base copies this bit, so a clone, though a plain UBitmapCheckBox, still acts as a radio
	// button. The width does not depend on it and needs no new fit.
	setFlags(kRadio);
}

} // namespace Quillmark
