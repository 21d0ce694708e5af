#include "gui/controls/UTextDisplay.h"

#include "base/FMessage.h"
#include "base/IString.h"
#include "base/Saturate.h"
#include "base/values/StringValue.h"
#include "graphics/UFormatString.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/commands/GCommand.h"
#include "gui/skin/SkinColor.h"
#include "gui/view/UScheme.h"
#include "ui/context/UIEvents.h"
#include "ui/platform/IDataSource.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

namespace UTextDisplayDetail {

constexpr int32 kColorBack = 12;
constexpr int32 kColorFore = 13;
constexpr int32 kColorForeInactive = 14;
constexpr int32 kColorLabel = 20;
constexpr int32 kColorLabelInactive = 21;
constexpr int32 kFontLabel = 1;
constexpr int32 kFontSmallData = 6;
constexpr int32 kMetricBorder = 5;
constexpr uint8 kOwnStyle = 0x02;
constexpr uint8 kOwnTitleColor = 0x04;

// Black on bright backgrounds, white on dark ones.
GTK::Color contrastTo(const GTK::Color& background)
{
	return GTK::Color(background.isBrighterThan(0.45f) ? GTK::kBlackColor : GTK::kWhiteColor);
}

bool sameAt8Bits(const GTK::Color& a, const GTK::Color& b)
{
	return a.toARGB() == b.toARGB();
}

// The skin's colour for values at their default, looked up once for the process.
const GTK::Color& defaultValueColor()
{
	static const GTK::Color color = Scheme::SkinColor("datafielddefault", GTK::kWhiteColor).getColor();
	return color;
}

} // namespace UTextDisplayDetail

uint32 UTextDisplay::deviceTextFlags(int32 alignment)
{
	uint32 flags = 0;
	if(alignment & kAlignRight)
		flags |= GTK::IDevice::kRight;
	else if(!(alignment & kAlignLeft))
		flags |= GTK::IDevice::kCenterH;
	if(alignment & kAlignBottom)
		flags |= GTK::IDevice::kBottom;
	else if(!(alignment & kAlignTop))
		flags |= GTK::IDevice::kCenterV;
	return flags;
}

UTextDisplay::UTextDisplay() : UControl(Rect(0, 0, 0, 0), nullptr, owned(new Binding::StringValue).get(), 0)
{
	initialize();
}

UTextDisplay::UTextDisplay(const Rect& rect, int32 style, Binding::Value* value, const char16* name, int32 textWidth)
: UControl(rect, name, value ? value : owned(new Binding::StringValue).get(), style), textWidth(textWidth)
{
	initialize();
}

UTextDisplay::UTextDisplay(const UTextDisplay& other)
: UControl(other), ownStyle(other.ownStyle), titleColor(other.titleColor), alignment(other.alignment),
  ownFlags(other.ownFlags), insetX(other.insetX), insetY(other.insetY), textWidth(other.textWidth), units(other.units),
  placeholder(other.placeholder), displayedText(other.displayedText), drawFont(other.drawFont)
{
}

UScheme& UTextDisplay::scheme() const
{
	if(UScheme* own = getScheme())
		return *own;
	return *UScheme::getCurrent(UScheme::getDefault());
}

int32 UTextDisplay::titleWidth() const
{
	return scheme().getFont(UTextDisplayDetail::kFontLabel).getStringWidth(getName().text16());
}

void UTextDisplay::initialize()
{
	using namespace UTextDisplayDetail;
	UScheme& current = scheme();
	ownStyle = current.getFont(kFontSmallData);
	ownStyle.setColor(current.getColor(kColorFore).getColor());
	if(hasTitle() && textWidth < 0)
	{
		const int32 style = getStyle();
		const int32 border = current.getMetric(kMetricBorder);
		if(style & kTitleTakesFrame)
		{
			int64 taken = int64(titleWidth()) + 6;
			if(style & kFramed)
				taken = (style & kThinFrame) ? int64(titleWidth()) + 7 : taken + 2 * int64(border);
			textWidth = saturateInt32(int64(getFrameSize().x) - taken);
		}
		else
			textWidth = 100;
		textWidth = std::min(textWidth, saturateInt32(int64(getWidth()) - 20));
		alignment = kAlignLeft;
	}
	getText(displayedText);
	updateClientRect();
}

bool UTextDisplay::valueShown() const
{
	return getValue()->isEnabled() || !(getStyle() & kEmptyWhenDisabled);
}

bool UTextDisplay::hasTitle() const
{
	return !getName().isEmpty() && !(getStyle() & kNoTitle);
}

void UTextDisplay::setTextStyle(const GTK::Font& font)
{
	ownStyle = font;
	ownFlags |= UTextDisplayDetail::kOwnStyle;
	if(isAutoSize())
		sizeToFit(0, 0);
}

void UTextDisplay::setTextWidth(int32 width)
{
	textWidth = std::min(width, getFrameSize().x);
	updateClientRect();
}

void UTextDisplay::getText(String& text)
{
	text.assign(u"");
	if(!valueShown())
		return;
	getValue()->toString(text);
}

void UTextDisplay::setTextFromString(const char16* text)
{
	if(getValue()->isEnabled())
		getValue()->fromString(text);
}

void UTextDisplay::setUnits(const char16* text)
{
	units.assign(text ? text : u"");
}

void UTextDisplay::setPlaceholder(const char16* text)
{
	placeholder.assign(text ? text : u"");
}

void UTextDisplay::setInset(const Point& inset)
{
	insetX = inset.x;
	insetY = inset.y;
}

void UTextDisplay::setTitleColor(const GTK::Color& color)
{
	titleColor = color;
	ownFlags |= UTextDisplayDetail::kOwnTitleColor;
}

int32 UTextDisplay::getTextInset() const
{
	const int32 style = getStyle();
	int64 inset = insetX;
	if(!((style & kLabelLook) && !(style & kFramed)))
	{
		const bool left = (alignment & kAlignLeft) != 0;
		if(style & kFramed)
			inset += left ? 5 : 1;
		else
			inset += left ? 3 : 0;
	}
	return saturateInt32(inset);
}

void UTextDisplay::getTextToDraw(String& text, bool& placeholderMode)
{
	getText(text);
	placeholderMode = false;
	if(text.isEmpty() && !placeholder.isEmpty())
	{
		text.assign(placeholder.text16());
		placeholderMode = true;
	}
	if(valueShown() && !units.isEmpty())
	{
		String joined(text.text16());
		joined.append(u" ");
		joined.append(units.text16());
		text.assign(joined.text16());
	}
}

const GTK::Font& UTextDisplay::getDrawFont()
{
	using namespace UTextDisplayDetail;
	UScheme& current = scheme();
	const int32 style = getStyle();
	Binding::Value* value = getValue();
	const bool own = (ownFlags & kOwnStyle) != 0;
	GTK::Color color;
	if(!value->isEnabled())
	{
		drawFont = own ? ownStyle : current.getFont(kFontSmallData);
		color = current.getColor(kColorForeInactive).getColor();
	}
	else if(own)
	{
		drawFont = ownStyle;
		color = ownStyle.getColor();
	}
	else
	{
		drawFont = current.getFont(kFontSmallData);
		color = current.getColor((style & kLabelLook) ? kColorLabel : kColorFore).getColor();
	}
	if(style & kDefaultColored)
	{
		int32 defaultValue = 0;
		if(value->getDefault(defaultValue) && value->getValue() == defaultValue)
			color = defaultValueColor();
	}
	const GTK::Color back = current.getColor(kColorBack).getColor();
	if(style & kContrastText)
		color = contrastTo(back);
	if(!(style & kLabelLook) && sameAt8Bits(color, getBackgroundColor()))
		color = contrastTo(back);
	String text;
	bool placeholderMode = false;
	getTextToDraw(text, placeholderMode);
	if(placeholderMode)
		color.alpha = 0x7FFF;
	drawFont.setColor(color);
	return drawFont;
}

void UTextDisplay::drawText(GTK::IDevice& device, const Rect& rect)
{
	const int32 style = getStyle();
	String text;
	bool placeholderMode = false;
	getTextToDraw(text, placeholderMode);
	device.setBrush(scheme().getColor(UTextDisplayDetail::kColorBack));
	const GTK::Font& font = getDrawFont();
	device.setFont(font);
	int32 mode = -1;
	if(style & kShortenAuto)
		mode = UFormatString::kAutomatic;
	else if(style & kShortenCharacters)
		mode = UFormatString::kCutCharacters;
	const int32 inset = getTextInset();
	Rect fit = rect;
	fit.right = saturateInt32(int64(fit.right) - inset);
	if(mode >= 0)
		UFormatString::shortenString(text, fit, device, mode);
	// A path cut at its end would lose its file name, which tells paths apart.
	else if(style & kShortenPath)
		UFormatString::shortenPath(text, fit.getWidth(), device.getFont());
	if(alignment & kFormatted)
		UFormatString::drawString(device, text.text16(), rect, font, alignment & 0x33);
	else
		device.drawStringInRect(text.text16(), rect, deviceTextFlags(alignment), inset);
}

int32 UTextDisplay::draw(const Rect& updateRect)
{
	if(!(getStyle() & kNoContent))
	{
		GTK::PortDevice port(this);
		const Rect bounds = getClientBounds();
		if(!(getStyle() & kLabelLook))
		{
			port.setBrush(scheme().getColor(UTextDisplayDetail::kColorBack));
			port.fillRect(bounds);
		}
		drawText(port, bounds);
	}
	return UView::draw(updateRect);
}

void UTextDisplay::drawBackground(const Rect& updateRect)
{
	using namespace UTextDisplayDetail;
	UControl::drawBackground(updateRect);
	const int32 style = getStyle();
	const bool framed = (style & kFramed) != 0;
	if(!framed && !hasTitle())
		return;
	UScheme& current = scheme();
	const int32 border = current.getMetric(kMetricBorder);
	GTK::PortDevice port(this);
	port.prepareFrame();
	// The client rect in frame coordinates, grown by the frame.
	Rect reference = getClientRect();
	if(framed)
	{
		reference.left -= border;
		reference.top -= border;
		reference.right += border;
		reference.bottom += border;
		if(style & kLabelLook)
			current.drawEngravedFrame(port, reference);
		else
			current.drawPart(port, reference, getValue()->isEnabled() ? 7 : 8, nullptr);
	}
	if(hasTitle())
		drawTitle(port, reference);
}

void UTextDisplay::drawTitle(GTK::IDevice& port, const Rect& reference)
{
	using namespace UTextDisplayDetail;
	UScheme& current = scheme();
	const int32 style = getStyle();
	const int32 border = current.getMetric(kMetricBorder);
	GTK::Font font = current.getFont(kFontLabel);
	if(ownFlags & kOwnTitleColor)
		font.setColor(titleColor);
	else
		font.setColor(current.getColor(getValue()->isEnabled() ? kColorLabel : kColorLabelInactive).getColor());
	port.setFont(font);
	const int32 width = font.getStringWidth(getName().text16());
	Rect title;
	title.top = reference.top;
	title.bottom = reference.bottom;
	if(style & kTitleLeft)
	{
		title.right = reference.left + border - 5;
		title.left = title.right - width;
		port.drawStringInRect(getName().text16(), title, GTK::IDevice::kRight | GTK::IDevice::kCenterV, 0);
	}
	else
	{
		title.left = reference.right;
		title.right = saturateInt32(int64(title.left) + width + 5);
		port.drawStringInRect(getName().text16(), title, GTK::IDevice::kCenterV, 5);
	}
}

GTK::Color UTextDisplay::getBackgroundColor() const
{
	return scheme().getColor(UTextDisplayDetail::kColorBack).getColor();
}

void UTextDisplay::setVisible(bool visible)
{
	UControl::setVisible(visible);
	if(isOpen() && hasTitle())
		invalidFrame();
}

void UTextDisplay::updateClientRect()
{
	const int32 style = getStyle();
	const Point size = getFrameSize();
	Rect client(0, 0, size.x, size.y);
	if(style & kFramed)
	{
		const int32 border = scheme().getMetric(UTextDisplayDetail::kMetricBorder);
		client.left += border;
		client.top += border;
		client.right -= border;
		client.bottom -= border;
	}
	if(textWidth >= 1)
	{
		if(style & kTitleLeft)
			client.left = saturateInt32(int64(client.right) - textWidth);
		else
			client.right = saturateInt32(int64(client.left) + textWidth);
	}
	else if(style & kTitleLeft)
		client.left = saturateInt32(int64(client.left) + titleWidth() + 6);
	if(client.right < client.left)
		client.right = client.left;
	if(client.bottom < client.top)
		client.bottom = client.top;
	setClientRect(client);
}

int32 UTextDisplay::checkSizeRequest(Geometry::Rect& rect, bool invalidate)
{
	if((getStyle() & kTitleTakesFrame) && hasTitle() && textWidth >= 1)
	{
		const double change = rect.size.width - double(getFrameSize().x);
		textWidth = saturateInt32(std::max<int64>(0, int64(textWidth) + int64(std::clamp(change, -4e9, 4e9))));
	}
	return UControl::checkSizeRequest(rect, invalidate);
}

bool UTextDisplay::onSized(const Rect& oldClient)
{
	const bool result = UControl::onSized(oldClient);
	const Rect& client = getClientRect();
	const bool widthChanged = oldClient.getWidth() != client.getWidth();
	const bool heightChanged = oldClient.getHeight() != client.getHeight();
	if(!widthChanged && !heightChanged && oldClient.left == client.left && oldClient.top == client.top)
		return result;
	const int32 style = getStyle();
	if(style & kTitleTakesFrame)
	{
		invalidFrame();
		return result;
	}
	bool redraw = false;
	if(widthChanged && ((alignment & kAlignRight) || alignment == 0x10 || alignment == 0x20 ||
	                    (style & (kShortenAuto | kShortenPath))))
		redraw = true;
	else if(heightChanged && (alignment == 1 || alignment == 2 || (alignment & kAlignBottom)))
		redraw = true;
	else if(alignment == 0 || (alignment & kFormatted))
		redraw = true;
	if(redraw)
		invalid();
	return result;
}

void UTextDisplay::sizeToFit(int32 extraRight, int32 extraBottom)
{
	using namespace UTextDisplayDetail;
	const int32 style = getStyle();
	const int32 border = scheme().getMetric(kMetricBorder);
	Rect frame = getFrameRect();
	int64 width = 0;
	if(hasTitle())
	{
		width = int64(titleWidth()) + getWidth() + 6;
		if(style & kFramed)
			width = (style & kThinFrame) ? int64(titleWidth()) + getWidth() + 7 : width + 2 * int64(border);
	}
	else if(isAutoSize())
	{
		updateClientRect();
		String text;
		bool placeholderMode = false;
		getTextToDraw(text, placeholderMode);
		width = int64(extraRight) + getDrawFont().getStringWidth(text.text16());
		if(style & kFramed)
			width += (style & kThinFrame) ? 1 : border;
	}
	else
		return;
	if(width == frame.getWidth())
		return;
	if(hasTitle() && (style & kTitleLeft))
		frame.left = saturateInt32(int64(frame.right) - width);
	else
		frame.right = saturateInt32(int64(frame.left) + width);
	if(UView* parent = getParent())
		parent->setChildViewRect(this, frame, isOpen());
	else
		setRect(frame, false);
}

void UTextDisplay::update(CmObject* changed, int32 message)
{
	if(message != 1 || changed != getValue())
	{
		UControl::update(changed, message);
		return;
	}
	IPtr<UTextDisplay> keep(this);
	updateFromValue();
	String text;
	getText(text);
	if(text.compare(displayedText) == 0)
		return;
	if(isAutoSize())
		sizeToFit(0, 0);
	invalid();
	displayedText.assign(text.text16());
}

int32 UTextDisplay::notify(FMessage* message)
{
	// A display shows its value; it neither turns the wheel into edits nor passes it on.
	if(message && message->getName() && std::strcmp(message->getName(), "Wheel") == 0)
		return 0;
	return UControl::notify(message);
}

bool UTextDisplay::onMouseDown(const Point& where)
{
	if(UControl::onMouseDown(where))
		return true;
	IPtr<UTextDisplay> keep(this);
	Binding::Value* value = getValue();
	if(value->isEnabled())
		if(CmObject* listener = value->getListener() ? CmObject::fromUnknown(value->getListener()) : nullptr)
		{
			IPtr<FMessage> message = owned(new FMessage("Control Mouse Down"));
			message->setInt("Tag", value->getTag());
			message->setObject("Control", this, 0);
			if(listener->notify(message))
				return true;
		}
	String category, name;
	if(getAssignedCommand(category, name) && !category.isEmpty() && !name.isEmpty())
	{
		IPtr<GCommand> command = owned(new GCommand(category.text8(), name.text8()));
		command->execute(0);
		return true;
	}
	return false;
}

namespace UTextDisplayDetail {

// The dragged text, when the drag carries one.
bool draggedText(UI::IDragInfo* data, String& text)
{
	if(!data)
		return false;
	UI::DragDetails details;
	data->getDragInfo(details);
	if(!details.data || !details.data->hasString())
		return false;
	IString* string = details.data->getString();
	if(!string)
		return false;
	if(const char16* units = string->getText16())
		text.assign(units);
	else if(const char8* bytes = string->getText8())
		text.assign(String(bytes).text16());
	else
		return false;
	return true;
}

} // namespace UTextDisplayDetail

bool UTextDisplay::onDragEnter(UI::IDragInfo* data)
{
	String text;
	return (getStyle() & kAcceptsDrop) && UTextDisplayDetail::draggedText(data, text);
}

bool UTextDisplay::onDragLeave(UI::IDragInfo* data)
{
	return (getStyle() & kAcceptsDrop) != 0;
}

bool UTextDisplay::onDragMove(UI::IDragInfo* data)
{
	return (getStyle() & kAcceptsDrop) != 0;
}

uint8 UTextDisplay::onDrop(UI::IDragInfo* data)
{
	String text;
	if(!(getStyle() & kAcceptsDrop) || !UTextDisplayDetail::draggedText(data, text))
		return 0;
	IPtr<UTextDisplay> keep(this);
	setTextFromString(text.text16());
	invalid();
	return 2;
}

void UTextDisplay::setName(const char16* text)
{
	if(hasTitle())
		invalidFrame();
	UControl::setName(text);
	if(hasTitle())
		invalidFrame();
}

bool UTextDisplay::hasTooltip() const
{
	if(getStyle() & kTextInTooltip)
		return true;
	if(!valueShown())
		return false;
	return UControl::hasTooltip();
}

bool UTextDisplay::getTooltip(const Point& where, String& text) const
{
	if(getStyle() & kTextInTooltip)
	{
		String shown;
		const_cast<UTextDisplay*>(this)->getText(shown);
		String tip;
		if(UControl::getTooltip(where, tip) && !tip.isEmpty())
		{
			shown.append(u" - ");
			shown.append(tip.text16());
		}
		text.assign(shown.text16());
		return true;
	}
	if(!valueShown())
		return false;
	return UControl::getTooltip(where, text);
}

} // namespace Quillmark
