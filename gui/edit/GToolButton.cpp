/*
 * Connects a switch in the user interface with one tool, listening to both the tool and its own
 * value. A notice from the tool refreshes the icon, and a change of the value activates or
 * deactivates the tool's palette. A press goes to the tool's option menu first and acts as an
 * ordinary switch click when there is none.
 */
#include "gui/edit/GToolButton.h"

#include "base/String.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/edit/GTool.h"
#include "gui/skin/SkinColor.h"
#include "gui/view/UScheme.h"

#include <algorithm>

namespace Quillmark {

namespace GToolButtonDetail {

// The scheme part the option strip of an on button is drawn with.
constexpr int32 kStripPart = 18;

} // namespace GToolButtonDetail

GToolButton::GToolButton(const Rect& rect, UBitmap* frameBitmap, GTool* tool, int32 style, CmObject* listener)
: UIconSwitch(rect, frameBitmap, tool ? tool->getIconBitmap() : nullptr, nullptr, style | 0x102, nullptr), tool(tool)
{
	if(listener)
		getValue()->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener)), 0, false);
	if(!tool)
		return;
	if(const char16* title = tool->getDefaultTitle())
		setName(title);
	tool->addDependent(this);
	// Called by hand because the base was given the tool's own icon, while the button should start
	// with that of the current option.
	update(tool, 1);
	getValue()->setImmediateUpdate(true);
	// The frame grows by the strip and updateClientRect takes it off again: a 30 pixel high button
	// becomes 35 with a client area of 30.
	if(!isCompact())
	{
		Rect frame = getFrameRect();
		frame.bottom += kStripHeight;
		setRect(frame, false);
	}
}

GToolButton::GToolButton(const GToolButton& other) : UIconSwitch(other), tool(other.tool)
{
	if(tool)
	{
		tool->addRef();
		tool->addDependent(this);
	}
}

GToolButton::~GToolButton()
{
	if(tool)
	{
		// Leaves the tool's dependents before the release, which may destroy the tool and make it
		// notify those still listed.
		tool->removeDependent(this);
		tool->release();
	}
}

void GToolButton::getButtonRect(UBitmap* frameBitmap, Rect& out)
{
	if(frameBitmap)
		out = Rect(0, 0, frameBitmap->getWidth(), frameBitmap->getHeight() / 4);
	else
		out = Rect(0, 0, kDefaultSide, kDefaultSide);
}

void GToolButton::update(CmObject* sender, int32 message)
{
	if(sender && tool && sender == static_cast<CmObject*>(tool))
	{
		UBitmap* bitmap = tool->getCurrentOptionBitmap();
		// Without a bitmap the old icon stays, and an unchanged one is not set again.
		if(bitmap && bitmap != getIcon())
			setIcon(bitmap);
		return;
	}
	// Unlike the tool's notices, those of the value go on to the base class afterwards.
	if(sender && tool && sender == static_cast<CmObject*>(getValue()))
	{
		IPtr<GTool> keep(tool);
		tool->setPaletteActive(getValue()->getValue() != 0);
	}
	UIconSwitch::update(sender, message);
}

bool GToolButton::onMouseDown(const Point& where)
{
	if(tool)
	{
		IPtr<GTool> keep(tool);
		// False for a tool without options, whose press then falls through to the switch.
		if(tool->showOptionMenu(this))
			return true;
	}
	return UIconSwitch::onMouseDown(where);
}

int32 GToolButton::mouseDownOutside(UI::MouseEvent& event)
{
	const Point where(Binding::truncateToInt32(event.position.x), Binding::truncateToInt32(event.position.y));
	// Lets a press on the strip, which lies outside the client area, act like one on the button
	// itself.
	if(onMouseDown(where))
	{
		event.consumed = 1;
		return kHandled;
	}
	return kNotHandled;
}

bool GToolButton::getTooltip(String& text) const
{
	const char16* title = tool ? tool->getTitle() : nullptr;
	text = String(title ? title : u"");
	return true;
}

void GToolButton::updateClientRect()
{
	const Point size = UView::getFrameSize();
	// A frame lower than the strip gives height 0, not a negative one.
	setClientRect(Rect(0, 0, size.x, isCompact() ? size.y : std::max(0, size.y - kStripHeight)));
}

void GToolButton::drawBackground(const Rect& updateRect)
{
	UIconSwitch::drawBackground(updateRect);
	Binding::Value* value = getValue();
	// The value at its maximum means that the button is on.
	if(!tool || isCompact() || tool->countOptions() == 0 || value->getValue() != value->getMax())
		return;
	static const Scheme::SkinColor lineColor("datafieldfore", GTK::kBlackColor);
	const Rect& client = getClientRect();
	GTK::PortDevice port(this);
	port.prepareFrame();
	port.setPen(GTK::Pen(lineColor.getColor(), 1, false));
	// The part is 4 pixels high and straddles the client edge: with the bottom at 30 it covers 28
	// to 32, so its lower half lies in the strip.
	getScheme()->drawPart(port, Rect(client.left, client.bottom - 2, client.right, client.bottom + 2),
	                      GToolButtonDetail::kStripPart, nullptr);
}

} // namespace Quillmark
