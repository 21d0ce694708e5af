#include "gui/views/ULabel.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

namespace ULabelDetail {

constexpr int32 kLabelFontRole = 1;

UScheme& currentScheme()
{
	return *UScheme::getCurrent(UScheme::getDefault());
}

GTK::Font schemeLabelFont()
{
	UScheme& scheme = currentScheme();
	GTK::Font font = scheme.getFont(kLabelFontRole);
	font.setColor(scheme.getColor(UScheme::kLabelColor).getColor());
	return font;
}

// The label's alignment bits in the drawing toolkit's text flags.
uint32 textFlags(int32 alignment)
{
	uint32 flags = 0;
	if(alignment & ULabel::kAlignRight)
		flags |= GTK::IDevice::kRight;
	else if(!(alignment & ULabel::kAlignLeft))
		flags |= GTK::IDevice::kCenterH;
	if(alignment & ULabel::kAlignBottom)
		flags |= GTK::IDevice::kBottom;
	else if(!(alignment & ULabel::kAlignTop))
		flags |= GTK::IDevice::kCenterV;
	return flags;
}

} // namespace ULabelDetail

ULabel::ULabel() : baseFont(ULabelDetail::schemeLabelFont()), drawFont(baseFont)
{
}

ULabel::ULabel(const Rect& rect, const char16* text, int32 alignment, int32 autosize)
: UView(rect, nullptr), alignment(alignment), autosize(autosize), baseFont(ULabelDetail::schemeLabelFont()),
  drawFont(baseFont)
{
	UView::setName(text);
	if(autosize & (kFitWidth | kFitHeight))
		sizeToFit(0, 0);
}

int32 ULabel::draw(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	port.setFont(drawFont);
	if(baseFont.getFlags() == 1)
		port.setBrush(GTK::Brush(getBackgroundColor()));
	port.drawStringInRect(getName().text16(), getClientBounds(), ULabelDetail::textFlags(alignment), 0);
	return UView::draw(updateRect);
}

void ULabel::setName(const char16* text)
{
	if(getName().compare(String(text ? text : u"")) == 0)
		return;
	UView::setName(text);
	if(autosize & (kFitWidth | kFitHeight))
		sizeToFit(0, 0);
	invalid();
}

bool ULabel::onSized(const Rect& oldClient)
{
	const bool widthChanged = oldClient.getWidth() != getWidth();
	const bool heightChanged = oldClient.getHeight() != getHeight();
	bool redraw;
	// Only a change that can move the text redraws it.
	if(widthChanged && ((alignment & kAlignRight) || alignment == kAlignTop || alignment == kAlignBottom))
		redraw = true;
	else if(heightChanged)
		redraw = !(alignment > kAlignRight && !(alignment & kAlignBottom));
	else
		redraw = alignment == 0;
	if(redraw)
		invalid();
	return UView::onSized(oldClient);
}

void ULabel::sizeToFit(int32 extraRight, int32 extraBottom)
{
	if(getName().isEmpty())
		return;
	const Geometry::IntSize size = drawFont.getStringSize(getName().text16());
	const int64 width = int64(size.width) + extraRight;
	const int64 height = int64(size.height) + extraBottom;
	if(width == getFrameSize().x && height == getFrameSize().y)
		return;
	auto clampCoordinate = [](int64 value) { return int32(std::clamp<int64>(value, INT32_MIN, INT32_MAX)); };
	Rect frame = getFrameRect();
	if(autosize & kFitWidth)
	{
		if(alignment & kAlignLeft)
			frame.right = clampCoordinate(frame.left + width);
		else if(alignment & kAlignRight)
			frame.left = clampCoordinate(frame.right - width);
		else
		{
			frame.left = clampCoordinate(frame.left + (int64(frame.right) - width - frame.left) / 2);
			frame.right = clampCoordinate(frame.left + width);
		}
	}
	if(autosize & kFitHeight)
	{
		if(alignment & kAlignTop)
			frame.bottom = clampCoordinate(frame.top + height);
		else if(alignment & kAlignBottom)
			frame.top = clampCoordinate(frame.bottom - height);
		else
		{
			frame.top = clampCoordinate(frame.top + (int64(frame.bottom) - height - frame.top) / 2);
			frame.bottom = clampCoordinate(frame.top + height);
		}
	}
	if(UView* parent = getParent())
		parent->setChildViewRect(this, frame, isOpen());
	else
		setRect(frame, false);
}

void ULabel::setFont(const GTK::Font& font)
{
	baseFont = font;
	drawFont = font;
	if(autosize & (kFitWidth | kFitHeight))
		sizeToFit(0, 0);
}

void ULabel::setFontRole(int32 role, const GTK::Color& color, int32 style)
{
	if(role < 0 || role >= UScheme::kFontCount)
		return;
	baseFont = ULabelDetail::currentScheme().getFont(role);
	baseFont.setColor(color);
	baseFont.setStyle(style);
	drawFont = baseFont;
	if(autosize & (kFitWidth | kFitHeight))
		sizeToFit(0, 0);
}

void ULabel::setAlignment(int32 value)
{
	alignment = value;
	invalid();
}

} // namespace Quillmark
