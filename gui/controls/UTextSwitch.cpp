/*
 * Draws a switch with its name as a label over a bitmap, a rollover face or a scheme part, and
 * lets the label be edited in place. The name is what is drawn and measured, while titleValue is
 * what the editor works on. A double click makes onMouseDown() open the editor, a notice from the
 * editor makes update() post a message, and notify() then removes the editor and copies the value
 * back into the name.
 */
#include "gui/controls/UTextSwitch.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "graphics/UColorCacheBase.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/controls/UTextEdit.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <memory>

namespace Quillmark {

namespace UTextSwitchDetail {

constexpr int32 kLabelFont = 1;
constexpr int32 kButtonFaceColor = 0;
constexpr int32 kLabelColor = 20;
constexpr int32 kLabelInactiveColor = 21;
constexpr int32 kPartFace = 4;
constexpr int32 kPartPressed = 5;
constexpr int32 kPartPressedOn = 6;
constexpr int32 kEditorStyle = 0x20;
constexpr uint16 kHalfAlpha = 0x7FFF;
constexpr const char8* kRemoveEditor = "Remove EditControl";

// A view without a scheme uses the default one, which must exist by then because it is
// dereferenced unchecked.
UScheme& schemeOf(const UView& view)
{
	UScheme* scheme = view.getScheme();
	return scheme ? *scheme : *UScheme::getDefault();
}

// Shared by all text switches, made by the first that needs it; it lasts the process.
UColorCacheHighContrast& highContrast()
{
	static UColorCacheHighContrast* cache = new UColorCacheHighContrast;
	return *cache;
}

// Alpha is ignored. draw() takes a black font colour to mean that no colour was chosen for a
// rollover label.
bool isBlack(const GTK::Color& color)
{
	return color.red == 0 && color.green == 0 && color.blue == 0;
}

} // namespace UTextSwitchDetail

UTextSwitch::UTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* title, int32 style)
: USwitch(rect, stateBitmap, style), titleValue(owned<Binding::Value>(new Binding::StringValue(title)))
{
	// This kLabelColor is the style bit of the class, not the scheme index of the same name above.
	initFont((uint32(style) & kLabelColor) != 0);
	setName(title);
}

UTextSwitch::UTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* title, int32 style, Binding::Value* value)
: USwitch(rect, value, stateBitmap, style), titleValue(owned<Binding::Value>(new Binding::StringValue(title)))
{
	initFont(false);
	setName(title);
}

// Shares the caller's title value, so an edit in place changes what its other holders see. The
// name is read from it here and again when an edit ends. With a null value the switch gets no name
// and cannot be edited.
UTextSwitch::UTextSwitch(const Rect& rect, UBitmap* stateBitmap, int32 style, Binding::Value* value, Binding::Value* shared)
: USwitch(rect, value, stateBitmap, style), titleValue(shared)
{
	initFont(false);
	if(titleValue)
	{
		String title;
		titleValue->toString(title);
		setName(title.text16());
	}
}

// The copy shares the title value with the original; an open editor is not carried over.
UTextSwitch::UTextSwitch(const UTextSwitch& other)
: USwitch(other), font(other.font), textOffset(other.textOffset), titleValue(other.titleValue),
  justification(other.justification)
{
}

UTextSwitch::~UTextSwitch()
{
	// A posted removal must not reach a switch that is gone.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<CmObject*>(this));
	if(editor)
	{
		// Stops the editor's notices before the switch gives up the reference it took in
		// onMouseDown().
		editor->removeDependent(this);
		editor->release();
		editor = nullptr;
	}
}

void UTextSwitch::initFont(bool labelColor)
{
	UScheme& scheme = UTextSwitchDetail::schemeOf(*this);
	font = UFont(scheme.getFont(UTextSwitchDetail::kLabelFont));
	if(labelColor)
		font.setColor(scheme.getColorEntry(UTextSwitchDetail::kLabelColor).getColor());
}

// On means above the minimum, and kInvert swaps the result: with a minimum of 0, a value of 1 is
// on, or off with kInvert.
bool UTextSwitch::isOn() const
{
	Binding::Value* value = getValue();
	return (value->getValue() > value->getMin()) != ((getStyle() & kInvert) != 0);
}

bool UTextSwitch::isLit() const
{
	const bool pressed = isPressed();
	const int32 type = getType();
	// For these two types a press shows the opposite of the current state, so a switch that is on
	// looks off while held down. Other types are lit when pressed, on or both.
	if(type == kOnOff || type == kOn)
		return pressed != isOn();
	return pressed || isOn();
}

int32 UTextSwitch::getTextWidth() const
{
	return font.getStringWidth(getName().text16());
}

void UTextSwitch::drawText(GTK::PortDevice& port, const Rect& rect, const GTK::Color& color)
{
	// Works on a copy, so the colour and the cleared flags of this one drawing do not stay in the
	// member font.
	GTK::Font shown(font);
	shown.setColor(color);
	shown.setFlags(0);
	port.setFont(shown);
	// An offset text is left-aligned from then on.
	if(textOffset.x != 0)
		justification |= UTextDisplay::kAlignLeft;
	String title(getName());
	if(getStyle() & kAllCaps)
		title.toUpper();
	port.drawStringInRect(title.text16(), rect, UTextDisplay::deviceTextFlags(justification), 0);
}

int32 UTextSwitch::draw(const Rect& updateRect)
{
	using namespace UTextSwitchDetail;
	const int32 style = getStyle();
	Binding::Value* value = getValue();
	const bool enabled = value->isEnabled();
	if(!enabled && (style & kHideInactive))
		return UControl::draw(updateRect);
	UScheme& scheme = schemeOf(*this);
	const bool lit = isLit();
	const bool inside = hasFlag(kMouseInside);
	GTK::Color color = font.getColor();
	if(!enabled)
		color = scheme.getColor(kLabelInactiveColor).getColor();
	else if((style & kAutoTextColor) && (isOn() || inside))
		color = highContrast().getCachedColor(font.getColor());

	GTK::PortDevice port(this);
	const Rect bounds = getClientBounds();
	if(getBitmap())
	{
		ControlAnimation::BlendData* data = getBlendData();
		// The blend's composite is drawn whenever there is one; otherwise the plain bitmap is.
		if(data && data->composite)
			data->drawComposite(port);
		else
			drawBitmap(port, 0);
	}
	else if(style & kRollover)
	{
		if(enabled)
		{
			if(lit || inside)
			{
				GTK::Color fill;
				if(!UScheme::getCurrent(UScheme::getDefault())->findNamedColor("rolloverButton", fill))
					fill = scheme.getColor(kButtonFaceColor).getColor();
				fill.alpha = kHalfAlpha;
				port.setBrush(GTK::Brush(fill));
				port.fillRect(bounds);
				scheme.drawEdge(port, bounds, lit);
			}
			else
				// The class's own kLabelColor is a style bit: the scheme's entry is named in full.
				color = scheme.getColor(UTextSwitchDetail::kLabelColor).getColor();
			// A font colour other than black wins over the label colour and the high-contrast
			// colour chosen above.
			if(!isBlack(font.getColor()))
				color = font.getColor();
		}
	}
	else if(!(style & kNoDraw))
	{
		const int32 type = getType();
		// A kOff switch keeps the plain face whatever its state; only the other types get a
		// pressed part.
		int32 part = kPartFace;
		if(type == kOnOff)
			part = lit ? kPartPressedOn : kPartFace;
		else if(type != kOff)
			part = lit ? kPartPressed : kPartFace;
		scheme.drawPart(port, getClientRect(), part, nullptr);
	}

	Rect text(textOffset.x, textOffset.y, getWidth() + textOffset.x, getHeight() + textOffset.y);
	if(style & kRollover)
		text.left += kRolloverInset;
	const int32 type = getType();
	// Moves the label one pixel right and down while lit, so it follows the pressed look.
	if((type == kPush || type == kButton) && lit)
		text = Rect(text.left + 1, text.top + 1, text.right + 1, text.bottom + 1);
	drawText(port, text, color);
	return UControl::draw(updateRect);
}

void UTextSwitch::setName(const char16* text)
{
	// With kRespectWidth added, sizeToFit() only widens the switch and never narrows it, and it
	// stretches the bitmap afterwards.
	if(getStyle() & kAutoWidth)
		addStyle(kRespectWidth);
	const String next(text ? text : u"");
	// An unchanged name returns here, so it causes neither a new fit nor a redraw.
	if(getName().compare(next) == 0)
		return;
	USwitch::setName(next.text16());
	if(getStyle() & kAutoWidth)
		sizeToFit(0, 0);
	redrawRect(getClientRect());
}

void UTextSwitch::sizeToFit(int32, int32)
{
	const int32 style = getStyle();
	if((getBitmap() && !(style & kAutoWidth)) || getName().isEmpty())
		return;
	// With an offset of 4, a text 50 pixels wide and no justification this is 8 + 50 + 15 + 10 =
	// 83; with a justification it is 68. A zero or negative offset adds nothing.
	const int64 needed64 = (textOffset.x < 1 ? 0 : 2 * int64(textOffset.x)) + getTextWidth() + (justification == 0 ? 15 : 0) + 10;
	const int32 needed = int32(std::min<int64>(needed64, INT32_MAX / 2));
	const Rect frame = getFrameRect();
	const bool exact = (style & kAutoWidth) && !(style & kRespectWidth);
	if(exact ? frame.getWidth() == needed : frame.getWidth() >= needed)
		return;
	// The attachment decides which edge stays: attached right only, the right edge; attached on
	// both sides, the centre; otherwise the left edge. A frame from 100 to 160 that needs 83 and
	// is attached on both sides becomes 88 to 171.
	const uint32 attach = getAttachFlags();
	Rect next = frame;
	if((attach & kAttachRight) && !(attach & kAttachLeft))
		next.left = frame.right - needed;
	else if((attach & kAttachRight) && (attach & kAttachLeft))
	{
		next.left = int32((int64(frame.left) + frame.right - needed) / 2);
		next.right = next.left + needed;
	}
	else
		next.right = frame.left + needed;
	if(UView* parent = getParent())
		parent->setChildViewRect(this, next, isOpen());
	else
		setRect(next, true);
	if(style & (kRespectWidth | kRespectHeight))
		stretchBitmap();
}

bool UTextSwitch::onMouseDown(const Point& where)
{
	using namespace UTextSwitchDetail;
	// A disabled switch still reports the click as handled.
	if(!getValue()->isEnabled())
		return true;
	UWindow* window = getWindow();
	if((getStyle() & kEdit) && window && window->getClickCount() == 2 && titleValue && !editor)
	{
		editor = new UTextEdit(getClientBounds(), kEditorStyle, titleValue.get(), nullptr);
		editor->setTextStyle(font);
		editor->setBackgroundBrush(GTK::Brush(GTK::Color(GTK::kWhiteColor)));
		editor->setAlignment(UTextDisplay::kAlignLeft);
		editor->addDependent(this);
		// A second reference beside the one from creation, which goes to the view tree with
		// addView(). It keeps the pointer valid until endEdit() or the destructor.
		editor->addRef();
		addView(editor);
		editor->takeFocus();
		return true;
	}
	// A click outside the bitmap's shape is reported as not handled.
	if((getStyle() & kShaped) && !hitTestBitmap(where))
		return false;
	return USwitchBase::onMouseDown(where);
}

void UTextSwitch::update(CmObject* changed, int32 message)
{
	using namespace UTextSwitchDetail;
	// A size change does not end the edit, but any other notice from the editor does.
	if(editor && changed == static_cast<CmObject*>(editor) && message != UView::kSizedMessage)
	{
		// Never from inside the editor's own notice: it goes when the message arrives.
		if(FMessenger* messenger = FMessenger::instance())
			messenger->postMessage(static_cast<CmObject*>(this), new FMessage(kRemoveEditor), false, 0);
		return;
	}
	USwitch::update(changed, message);
}

void UTextSwitch::endEdit()
{
	if(!editor)
		return;
	UTextEdit* gone = editor;
	// Cleared before the view is removed, so a notice sent meanwhile no longer matches the editor
	// in update(). It also makes a second removal message harmless, as endEdit() then returns at
	// once.
	editor = nullptr;
	gone->removeDependent(this);
	// A successful removal gives back the reference the view tree held; the release after it gives
	// up the switch's own.
	if(removeView(gone))
		gone->release();
	gone->release();
}

int32 UTextSwitch::notify(FMessage* message)
{
	if(message && message->nameEquals(UTextSwitchDetail::kRemoveEditor))
	{
		// Holds the switch until the new name is set, in case removing the editor drops its last
		// other reference.
		IPtr<UTextSwitch> keep(this);
		endEdit();
		if(titleValue)
		{
			String title;
			titleValue->toString(title);
			setName(title.text16());
		}
		return 1;
	}
	return USwitch::notify(message);
}

} // namespace Quillmark
