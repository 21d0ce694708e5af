/*
 * Runs controls whose titles change bitmap font with their state. Mouse handlers set or clear bits
 * in buttonFlags and ask for a redraw; draw then reads those bits, the bound value and the focus
 * to choose face, font and underline. A click or the focus action ends in an edit of the value to
 * its maximum. A new name or parent leads to sizeToFit, while setShortcutKey works out the
 * underline and tool tip ahead of any drawing.
 */
#include "gui/views/UBmpTextButton.h"

#include "base/FMessage.h"
#include "base/values/Value.h"
#include "core/System.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/skin/FTagNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace Quillmark {

namespace BmpTextButtonDetail {

constexpr int32 kMetricButtonHeight = 1;
constexpr int32 kMetricButtonWidth = 2;
constexpr int32 kTitleFontRole = 1;
constexpr int32 kInactiveLabelColor = 21;
constexpr int32 kExtraWidth = 20;
constexpr int32 kEndWidth = 16;
// Offscreens of titles are made only up to this size; larger clients draw the outline font.
constexpr int32 kMaxOffscreenSide = 4096;
constexpr uint32 kFocusAction = 3;

const GTK::Color& underlineColor()
{
	// Parsed once, on the first call, and kept for all buttons.
	static const GTK::Color color = [] {
		GTK::Color parsed;
		parseSkinColor("$0,0,100,50", parsed);
		return parsed;
	}();
	return color;
}

// Null text counts as empty, and a count beyond the end gives the whole text.
std::u16string prefix(const String& text, size_t count)
{
	const char16* units = text.text16() ? text.text16() : u"";
	std::u16string all(units);
	return all.substr(0, std::min(count, all.size()));
}

UScheme& schemeOf(const UView& view)
{
	UScheme* scheme = view.getScheme();
	return scheme ? *scheme : *UScheme::getDefault();
}

} // namespace BmpTextButtonDetail

// ---- BitmapFontSet ----

void BitmapFontSet::setFonts(UBitmapFont* normal, UBitmapFont* pressed, UBitmapFont* rollover, UBitmapFont* disabled)
{
	// The order matters, as each fallback reads a slot filled just before. With only a normal
	// font, all four slots hold it; with normal and rollover, pressed takes normal and disabled
	// takes rollover.
	fontNormal = normal;
	fontPressed = pressed ? pressed : fontNormal;
	fontRollover = rollover ? rollover : fontPressed;
	fontDisabled = disabled ? disabled : (rollover ? rollover : fontPressed);
}

void BitmapFontSet::setFontsFromNode(const FTagNode& node, UIDescription& description)
{
	// A missing or empty property gives null, which setFonts then replaces with its fallback.
	auto fontOf = [&](const char8* property) -> UBitmapFont* {
		const char8* name = UPropertyCollection::getPropertyValue(node, property, 0);
		return name && *name ? description.getBitmapFont(name) : nullptr;
	};
	setFonts(fontOf("fontNormal"), fontOf("fontPressed"), fontOf("fontRollover"), fontOf("fontDisabled"));
}

// Disabled wins over pressed, and pressed over rollover.
UBitmapFont* BitmapFontSet::getFont(bool enabled, bool pressed, bool rollover) const
{
	if(!enabled)
		return fontDisabled;
	if(pressed)
		return fontPressed;
	if(rollover)
		return fontRollover;
	return fontNormal;
}

// ---- UBmpTextButton ----

UBmpTextButton::UBmpTextButton(const Rect& rect, const char16* title, Binding::Value* value, int32 style,
                               UBitmapCollection* buttonImages)
: UControl(rect, title, value, style), images(buttonImages)
{
	using namespace BmpTextButtonDetail;
	font = schemeOf(*this).getFont(kTitleFontRole);
	setFocusEnabled(true);
	if(rect.isEmpty())
	{
		UScheme& scheme = schemeOf(*this);
		setRect(Rect(0, 0, scheme.getMetric(kMetricButtonWidth), scheme.getMetric(kMetricButtonHeight)), false);
	}
}

// The copy points to the same image collection and takes over the tool tip base, so a shortcut set
// on the copy does not pile up on an earlier one.
UBmpTextButton::UBmpTextButton(const UBmpTextButton& other)
: UControl(other), BitmapFontSet(other), font(other.font), images(other.images), buttonFlags(other.buttonFlags),
  shortcut(other.shortcut), underline(other.underline), baseTooltip(other.baseTooltip), hasBaseTooltip(other.hasBaseTooltip)
{
}

// The state is kept in two places: the kDisabled bit picks the flat fill in draw, while the
// value's own state picks the resting font, the label colour and whether the underline shows.
void UBmpTextButton::setEnabled(bool enabled)
{
	buttonFlags = enabled ? uint16(buttonFlags & ~kDisabled) : uint16(buttonFlags | kDisabled);
	if(Binding::Value* value = getValue())
		value->setEnabled(enabled);
}

String UBmpTextButton::getDisplayTitle() const
{
	String title(getName());
	if(shortcut.character != 0 && System::isAsianLanguage(System::getLanguage()))
	{
		// Put together piece by piece: the name is never read as a format.
		std::u16string shown(title.text16() ? title.text16() : u"");
		shown += u" (";
		shown += shortcut.character;
		shown += u")";
		title.assign(shown.c_str());
	}
	return title;
}

// Here the pressed and mouse-in bits come before the enabled state, unlike in getFont. A button
// without a value rests in the disabled font.
UBitmapFont* UBmpTextButton::getCurrentFont() const
{
	if(buttonFlags & kPressed)
		return fontPressed;
	if(buttonFlags & kMouseIn)
		return fontRollover;
	Binding::Value* value = getValue();
	return value && value->isEnabled() ? fontNormal : fontDisabled;
}

int32 UBmpTextButton::notify(FMessage* message)
{
	// Wheel messages end here with 0 and do not reach UControl; everything else, a null message
	// included, is passed on.
	if(message && message->nameEquals("Wheel"))
		return 0;
	return UControl::notify(message);
}

int32 UBmpTextButton::draw(const Rect& updateRect)
{
	using namespace BmpTextButtonDetail;
	Binding::Value* value = getValue();
	const bool enabled = value && value->isEnabled();
	// Refreshed at each draw, so the bit tells the value as last drawn; only exactly 1 sets it.
	if(value && value->getValue() == 1)
		buttonFlags |= kValueOn;
	else
		buttonFlags &= uint16(~kValueOn);
	const bool marked = isFocusView() || (buttonFlags & kDefault);
	const Rect r = getClientBounds();
	GTK::PortDevice port(this);

	IPtr<UBitmap> face;
	if(images)
	{
		// Images 0 to 2 are normal, pressed and mouse-in, and 3 to 5 the same for a focused or
		// default button: pressed and default gives 1 + 3 = 4.
		int32 look = (buttonFlags & kPressed) ? 1 : (buttonFlags & kMouseIn) ? 2 : 0;
		if(marked)
			look += 3;
		face = images->getBitmap(look);
	}
	// The margins are 16 at the left and right and none above or below. No image, or one without
	// area, leads to the flat fill.
	if(face && face->getWidth() > 0 && face->getHeight() > 0)
		GTK::ImageTiling::drawTiledMarginArea(port, face.get(), r, r, Rect(kEndWidth, 0, kEndWidth, 0));
	else
	{
		// The first matching state wins: disabled, pressed, mouse-in, then normal. With no image
		// to show it, focus or default is marked by a frame one unit inside the edge.
		const int32 fill = (buttonFlags & kDisabled) ? 5 : (buttonFlags & kPressed) ? 1 : (buttonFlags & kMouseIn) ? 15 : 7;
		port.setBrushColor(GTK::StandardColor(fill));
		port.fillRect(r);
		if(marked)
		{
			Rect inner = r;
			inner.inset(1);
			port.frameRect(inner);
		}
	}

	const String title = getDisplayTitle();
	const char16* text = title.text16() ? title.text16() : u"";
	UBitmapFont* bitmapFont = getCurrentFont();
	const bool roomForOffscreen = !r.isEmpty() && r.getWidth() <= kMaxOffscreenSide && r.getHeight() <= kMaxOffscreenSide;
	// Staying null is the signal for the outline font below. That happens without a bitmap font,
	// with an empty or too large client, or when the bitmap cannot be made.
	IPtr<UBitmap> titleBitmap;
	if(bitmapFont && roomForOffscreen)
	{
		titleBitmap = owned(UBitmap::create(r.getWidth(), r.getHeight(), 1.0));
		if(titleBitmap && titleBitmap->isValid())
		{
			// The pointer adopts the new offscreen and lets go of it at the end of this block,
			// before the bitmap is drawn to the port.
			auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(titleBitmap));
			bitmapFont->drawString(text, *offscreen, r, 0, 0);
		}
		else
			titleBitmap.reset();
	}
	if(titleBitmap)
	{
		// Bitmap-font titles sit one pixel lower.
		port.drawBitmapAt(titleBitmap.get(), Point(0, 1), 0);
		if(!underline.isEmpty() && enabled)
		{
			port.setBrush(GTK::Brush(underlineColor(), false));
			port.fillRect(underline);
		}
	}
	else
	{
		GTK::Font shown(font);
		shown.setColor(enabled ? GTK::Color(GTK::StandardColor(0)) : schemeOf(*this).getColor(kInactiveLabelColor).getColor());
		port.setFont(shown);
		port.drawStringInRect(text, r, 0, 0);
		if(!underline.isEmpty() && enabled)
		{
			port.setBrushColor(GTK::StandardColor(31));
			port.fillRect(underline);
		}
	}
	return UControl::draw(updateRect);
}

bool UBmpTextButton::onMouseDown(const Point& where)
{
	// Pending events run inside the loop and may drop other references to the button, so this one
	// keeps it alive until the method returns.
	IPtr<UBmpTextButton> keep(this);
	UController& controller = UController::instance();
	// The point of the press stands in until a mouse location can be read.
	bool inside = getClientBounds().pointInside(where);
	bool released = false;
	for(;;)
	{
		Point mouse;
		if(getMouseLocation(mouse))
			inside = getClientBounds().pointInside(mouse);
		// Redraws only when the pointer crosses the edge, so the pressed look follows it out of
		// the button and back in.
		if(inside != ((buttonFlags & kPressed) != 0))
		{
			buttonFlags = inside ? uint16(buttonFlags | kPressed) : uint16(buttonFlags & ~kPressed);
			invalid();
		}
		// A release that never comes must not keep the loop: it ends with the window too (a
		// closed window keeps its views, detached), and then the press counts for nothing.
		released = controller.getMouseButtons() == 0;
		if(released || !getWindow() || !isAttached() || controller.isQuitting())
			break;
		controller.processPendingEvents();
	}
	// Only a release inside edits the value. The value is held during the edit, since its
	// listeners may do anything, even drop it.
	if(inside && released)
		if(IPtr<Binding::Value> value = getValue())
			value->performEdit(value->getMax());
	// The mouse-in bit goes too, so the rollover look returns only with the next onMouseEnter.
	buttonFlags &= uint16(~(kPressed | kMouseIn));
	invalid();
	return true;
}

bool UBmpTextButton::onMouseEnter(const Point&)
{
	buttonFlags |= kMouseIn;
	invalid();
	return true;
}

bool UBmpTextButton::onMouseExit(const Point&)
{
	buttonFlags &= uint16(~kMouseIn);
	invalid();
	return true;
}

void UBmpTextButton::setName(const char16* text)
{
	UControl::setName(text);
	sizeToFit(0, 0);
}

// Fits again once attached, when a change of frame can go through the parent.
bool UBmpTextButton::attached(UView* parent)
{
	const bool result = UControl::attached(parent);
	sizeToFit(0, 0);
	return result;
}

void UBmpTextButton::sizeToFit(int32, int32)
{
	using namespace BmpTextButtonDetail;
	const String title = getDisplayTitle();
	if(title.isEmpty())
		return;
	UBitmapFont* bitmapFont = getCurrentFont();
	const int32 width = bitmapFont ? bitmapFont->getStringWidth(title.text16())
	                               : schemeOf(*this).getFont(kTitleFontRole).getStringWidth(title.text16());
	// Summed in 64 bits, so a very wide title cannot overflow. A title of 80 needs 100.
	const int64 needed = int64(width) + kExtraWidth;
	Rect frame = getFrameRect();
	// The frame only grows; a shorter title keeps the present width.
	if(frame.getWidth() >= needed)
		return;
	// The attached side stays put and the other one moves. For a frame from 10 to 70 and a need of
	// 100, right alone gives -30 to 70, left alone 10 to 110, and both or neither -10 to 90, which
	// keeps the centre at 40.
	const uint32 attach = getAttachFlags();
	const bool left = (attach & kAttachLeft) != 0, right = (attach & kAttachRight) != 0;
	if(right && !left)
		frame.left = int32(frame.right - needed);
	else if(left && !right)
		frame.right = int32(frame.left + needed);
	else
	{
		frame.left = int32((int64(frame.left) + frame.right - width - kExtraWidth) / 2);
		frame.right = int32(frame.left + needed);
	}
	if(UView* parent = getParent())
		parent->setChildViewRect(this, frame, isOpen());
	else
		setRect(frame, false);
}

void UBmpTextButton::setDefaultControl(bool isDefault)
{
	buttonFlags = isDefault ? uint16(buttonFlags | kDefault) : uint16(buttonFlags & ~kDefault);
	UControl::setDefaultControl(isDefault);
}

bool UBmpTextButton::getShortcutKey(UKeyCode& key) const
{
	key = shortcut;
	return shortcut.character != 0;
}

bool UBmpTextButton::setShortcutKey(const UKeyCode& key)
{
	using namespace BmpTextButtonDetail;
	shortcut = key;
	// Stays empty when the key has no character or the name does not contain it, and draw skips an
	// empty underline. A filled one holds for the name, size and font at the time of this call.
	underline = Rect();
	if(key.character != 0)
	{
		const String& title = getName();
		const std::u16string units(title.text16() ? title.text16() : u"");
		// Case is ignored and the first match wins: for A in "Save As" that is index 1.
		const char16 wanted = char16(std::towlower(wint_t(key.character)));
		size_t found = std::u16string::npos;
		for(size_t index = 0; index < units.size(); index++)
			if(char16(std::towlower(wint_t(units[index]))) == wanted)
			{
				found = index;
				break;
			}
		if(found != std::u16string::npos)
		{
			const int32 w = getWidth(), h = getHeight();
			// The widths of the text before the letter and through it give the letter's two edges:
			// for V in "Save", those of "Sa" and "Sav".
			const std::u16string before = prefix(title, found), through = prefix(title, found + 1);
			if(UBitmapFont* bitmapFont = getCurrentFont())
			{
				// In a button 100 by 24 with a title 60 wide and a font 12 high, x0 is 20 and top
				// is 6 + 12 = 18. If "Sa" takes 22 and "Sav" 32, the underline runs from 42 to 52
				// and from 18 to 20.
				const int32 x0 = int16((w - bitmapFont->getStringWidth(units.c_str())) / 2);
				const int32 top = int16((h - bitmapFont->getHeight()) / 2) + bitmapFont->getHeight();
				underline = Rect(x0 + bitmapFont->getStringWidth(before.c_str()), top,
				                 x0 + bitmapFont->getStringWidth(through.c_str()), top + 2);
			}
			else
			{
				const GTK::Font::Metrics metrics = font.getMetrics();
				const int32 x0 = (w - font.getStringWidth(units.c_str())) / 2;
				// Two units below the baseline of the centred text: with height 24, ascent 10 and
				// descent 4 this is 10 + 5 + 2 = 17.
				const int32 top = int16(metrics.ascent + (h - metrics.ascent - metrics.descent) / 2) + 2;
				underline = Rect(x0 + font.getStringWidth(before.c_str()), top, x0 + font.getStringWidth(through.c_str()),
				                 top + 2);
			}
		}
	}
	// Every shortcut is added to the tool tip as it was before the first one, so a dialog that
	// opens again does not add its keys twice.
	if(!hasBaseTooltip)
	{
		String current;
		// Without a tool tip of its own, the button uses its name as the base.
		if(!UView::getTooltip(current) || current.isEmpty())
			current = getName();
		baseTooltip = current;
		hasBaseTooltip = true;
	}
	String keyText;
	key.getDisplayString(keyText, true);
	// From the base "Save", key text X gives "Save (X)" and a later Y gives "Save (Y)". A key with
	// neither character nor text brings the bare base back.
	std::u16string tip(baseTooltip.text16() ? baseTooltip.text16() : u"");
	if(key.character != 0 || !keyText.isEmpty())
	{
		tip += u" (";
		tip += keyText.text16() ? keyText.text16() : u"";
		tip += u")";
	}
	setTooltip(tip.c_str());
	return true;
}

void UBmpTextButton::focusGained()
{
	// A button whose value is disabled is not redrawn on gaining the focus.
	if(Binding::Value* value = getValue(); value && !value->isEnabled())
		return;
	invalid();
}

void UBmpTextButton::focusLost()
{
	invalid();
}

Structures::UInt32List UBmpTextButton::getFocusActions()
{
	// Offered only with a value, because the action is an edit of it.
	if(getValue())
		return {BmpTextButtonDetail::kFocusAction};
	return {};
}

tresult UBmpTextButton::handleFocusAction(uint32 action)
{
	Binding::Value* value = getValue();
	if(action != BmpTextButtonDetail::kFocusAction || !value)
		return 1;
	// Holds the value through the edit, whose listeners might release it.
	IPtr<Binding::Value> keep(value);
	value->performEdit(value->getMax());
	return 0;
}

// ---- UBitmapTextSwitch ----

UBitmapFont* UBitmapTextSwitch::getStateFont() const
{
	Binding::Value* value = getValue();
	if(!value || !value->isEnabled())
		return fontDisabled;
	// Any value above the minimum counts as on. The mouse changes only the off look, since on uses
	// the pressed font either way.
	const bool on = value->getMin() < value->getValue();
	if(hasFlag(kMouseInside))
		return on ? fontPressed : fontRollover;
	return on ? fontPressed : fontNormal;
}

int32 UBitmapTextSwitch::getTextWidth() const
{
	// Measured in the normal font whatever the state, so hovering or switching does not change the
	// width. Without that font the width is 0, margin included.
	if(!fontNormal)
		return 0;
	return fontNormal->getStringWidth(getName().text16() ? getName().text16() : u"") + textMargin;
}

// The colour passed in is not used; the state shows only through the font chosen.
void UBitmapTextSwitch::drawText(GTK::PortDevice& port, const Rect& rect, const GTK::Color&)
{
	UBitmapFont* shown = getStateFont();
	if(!shown)
		return;
	// Capitals are made in a copy, so the name stays as it was set.
	String text(getName());
	if(getStyle() & kAllCaps)
		text.toUpper();
	shown->drawString(text.text16() ? text.text16() : u"", port, rect, getJustification(), textMargin, 0);
}

} // namespace Quillmark
