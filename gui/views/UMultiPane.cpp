#include "gui/views/UMultiPane.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/UFormatString.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/controls/FocusNavigation.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Quillmark {

namespace UMultiPaneDetail {

constexpr int32 kTabHeightMetric = 12;
constexpr int32 kTabOverlapMetric = 14;
constexpr int32 kTabFontRole = 12;
constexpr int32 kLabelColor = 20;
constexpr int32 kListSelectTextColor = 31;
constexpr int32 kWindowBackColor = 17;
constexpr int32 kFrameTabsTop = 11;
constexpr int32 kFrameTabsBottom = 12;
constexpr int32 kActiveTabTop = 13;
constexpr int32 kInactiveTabTop = 14;
constexpr int32 kActiveTabBottom = 15;
constexpr int32 kInactiveTabBottom = 16;
constexpr int32 kTabPadding = 18;
constexpr int32 kStripInset = 6;

UScheme& schemeOf(const UView& view)
{
	UScheme* scheme = view.getScheme();
	return scheme ? *scheme : *UScheme::getCurrent(UScheme::getDefault());
}

} // namespace UMultiPaneDetail

UMultiPane::UMultiPane(const Rect& frame, int32 style) : UView(frame, nullptr), style(style)
{
	updateClientRect();
	setFocusEnabled(true);
}

UMultiPane::UMultiPane(const UMultiPane& other)
: UView(other), UI::FocusableAdapter(), style(other.style), tabWidth(other.tabWidth),
  fixedTabWidth(other.fixedTabWidth), stripLeft(other.stripLeft), stripTop(other.stripTop),
  stripWidth(other.stripWidth), stripBottom(other.stripBottom)
{
	setFocusEnabled(other.focusEnabled);
}

UMultiPane::~UMultiPane()
{
	// The shown pane is held by the child list and by the pane list: each lets go of it once.
	while(UView* child = getFirstChild())
		if(UView::removeView(child))
			child->release();
	panes.clear();
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
}

int32 UMultiPane::metric(int32 index) const
{
	return UMultiPaneDetail::schemeOf(*this).getMetric(index);
}

UView* UMultiPane::getPane(int32 index) const
{
	return index >= 0 && index < getPaneCount() ? panes[size_t(index)].get() : nullptr;
}

void UMultiPane::setFixedTabWidth(int32 pixels)
{
	fixedTabWidth = pixels;
	layoutTabs();
}

void UMultiPane::raiseValueMaximum()
{
	if(value && value->getMax() < getPaneCount() - 1)
		value->setMax(getPaneCount() - 1);
}

void UMultiPane::setValue(Binding::Value* newValue)
{
	if(newValue == value.get())
		return;
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
	value = newValue;
	if(!value)
		return;
	raiseValueMaximum();
	if(activeIndex >= 0)
		value->setValue(activeIndex);
	value->addDependent(static_cast<CmObject*>(this));
}

void UMultiPane::sendActivePane(UView* pane, bool onAttach)
{
	IPtr<FMessage> message = owned(new FMessage("SetActivePane"));
	if(!onAttach)
		message->setObject("View", pane, 0);
	message->setInt("Index", activeIndex);
	if(onAttach)
		message->setInt("onAttach", 1);
	pane->notify(message);
}

void UMultiPane::setActivePane(int32 index)
{
	if(index == activeIndex || panes.empty())
		return;
	IPtr<UView> keep(this);
	std::optional<UWindow::CollectUpdatesGuard> collecting;
	if(UWindow* window = getWindow())
		collecting.emplace(*window);
	while(UView* child = getFirstChild())
		if(UView::removeView(child))
			child->release();
	UView* pane = getPane(index);
	activeIndex = index;
	if(pane)
	{
		// The child list takes a reference of its own; the pane list keeps its one.
		pane->addRef();
		UView::addView(pane);
		IPtr<FMessage> message = owned(new FMessage("SetActivePane"));
		message->setObject("View", pane, 0);
		message->setInt("Index", index);
		pane->notify(message);
	}
	if(value)
		value->performEdit(index);
}

void UMultiPane::update(CmObject* changed, int32 message)
{
	if(value && changed == static_cast<CmObject*>(value.get()))
	{
		if(message == 1 && value->getValue() != activeIndex)
		{
			setActivePane(value->getValue());
			invalidFrame();
		}
		return;
	}
	UView::update(changed, message);
}

bool UMultiPane::addView(UView* pane)
{
	if(!pane)
		return false;
	// The caller's reference goes to the pane list.
	panes.push_back(owned(pane));
	if(getChildCount() == 0 && !(style & kRespectValue))
		setActivePane(0);
	layoutTabs();
	raiseValueMaximum();
	return true;
}

bool UMultiPane::removeView(UView* pane)
{
	auto found = std::find_if(panes.begin(), panes.end(), [pane](const IPtr<UView>& entry) { return entry.get() == pane; });
	if(found == panes.end())
		return false;
	IPtr<UView> keep(pane);
	if(isChild(pane) && UView::removeView(pane))
	{
		pane->release();
		setActivePane(0);
	}
	found = std::find_if(panes.begin(), panes.end(), [pane](const IPtr<UView>& entry) { return entry.get() == pane; });
	if(found != panes.end())
		panes.erase(found);
	return false;
}

void UMultiPane::updateClientRect()
{
	const Rect& frame = getFrameRect();
	Rect client(0, 0, frame.getWidth(), frame.getHeight());
	const int32 tabHeight = metric(UMultiPaneDetail::kTabHeightMetric);
	if(style & kTabsTop)
		client.top = tabHeight + 2;
	else if(style & kTabsBottom)
		client.bottom = frame.getHeight() - tabHeight - 2;
	setClientRect(client);
}

void UMultiPane::layoutTabs()
{
	using namespace UMultiPaneDetail;
	if(!getWindow() || (style & kHideTabs))
		return;
	const Rect& frame = getFrameRect();
	const int32 width = frame.getWidth(), height = frame.getHeight();
	if(fixedTabWidth > 0)
		tabWidth = fixedTabWidth;
	else
	{
		GTK::Font font = schemeOf(*this).getFont(kTabFontRole);
		font.addStyle(GTK::Font::kBold);
		int32 widest = 0;
		for(const IPtr<UView>& pane : panes)
			widest = std::max(widest, font.getStringWidth(pane->getName().text16()));
		if(widest > 0)
			widest += kTabPadding;
		tabWidth = widest;
		const int64 count = getPaneCount();
		if(count > 0 && count * tabWidth > width)
			tabWidth = int32(width / count);
	}
	stripLeft = (style & kHideFrame) ? 0 : kStripInset;
	stripWidth = (style & kHideFrame) ? width : width - 2 * kStripInset;
	const int32 tabHeight = metric(kTabHeightMetric);
	stripTop = (style & kTabsTop) ? 0 : height - tabHeight;
	stripBottom = (style & kTabsTop) ? tabHeight : height;
}

Rect UMultiPane::getTabRect(int32 index) const
{
	const int32 left = saturateInt32(int64(stripLeft) + int64(index) * tabWidth);
	return Rect(left, stripTop, saturateInt32(int64(left) + tabWidth), stripBottom);
}

void UMultiPane::drawBackground(const Rect&)
{
	using namespace UMultiPaneDetail;
	GTK::PortDevice port(this);
	port.prepareFrame();
	UScheme& scheme = schemeOf(*this);
	const Rect& frameRect = getFrameRect();
	const int32 tabHeight = metric(kTabHeightMetric);
	Rect frame(0, 0, frameRect.getWidth(), frameRect.getHeight());
	if(style & kTabsTop)
		frame.top = tabHeight;
	else if(style & kTabsBottom)
		frame.bottom = frameRect.getHeight() - tabHeight;
	if(!(style & kHideFrame))
		scheme.drawPart(port, frame, (style & kTabsTop) ? kFrameTabsTop : kFrameTabsBottom, nullptr);
	if(style & kHideTabs)
		return;

	const int32 overlap = metric(kTabOverlapMetric);
	Rect tab = getTabRect(0);
	if(style & kTabsTop)
		tab.bottom += overlap;
	else
		tab.top -= overlap;
	GTK::Font font = scheme.getFont(kTabFontRole);
	port.setFont(font);
	Rect savedClip;
	port.getClipRect(savedClip);
	for(int32 index = 0; index < getPaneCount(); index++)
	{
		Rect clip;
		tab.intersection(savedClip, clip);
		if(!clip.isEmpty())
		{
			port.setClipRect(clip);
			const bool active = index == activeIndex;
			const bool top = (style & kTabsTop) != 0;
			scheme.drawPart(port, tab, top ? (active ? kActiveTabTop : kInactiveTabTop) : (active ? kActiveTabBottom : kInactiveTabBottom),
			                nullptr);
			GTK::Font label = font;
			if(active)
				label.addStyle(GTK::Font::kBold);
			label.setColor(scheme.getColor(active ? kListSelectTextColor : kLabelColor).getColor());
			port.setFont(label);
			String name(getPane(index)->getName());
			if(label.getStringWidth(name.text16()) > tabWidth)
			{
				Rect inset = tab;
				inset.left += 2;
				inset.right -= 2;
				UFormatString::shortenString(name, inset, port, UFormatString::kAutomatic);
				port.drawStringInRect(name.text16(), inset, GTK::IDevice::kCenterV, 0);
			}
			else
				port.drawStringInRect(name.text16(), tab, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
		}
		tab.left = saturateInt32(int64(tab.left) + tabWidth);
		tab.right = saturateInt32(int64(tab.right) + tabWidth);
	}
	port.setClipRect(savedClip);
}

GTK::Color UMultiPane::getBackgroundColor() const
{
	return UMultiPaneDetail::schemeOf(*this).getColor(UMultiPaneDetail::kWindowBackColor).getColor();
}

int32 UMultiPane::mouseDownOutside(UI::MouseEvent& event)
{
	if(style & kHideTabs)
		return kNotHandled;
	if(value && !value->isEnabled())
	{
		event.consumed = 1;
		return kHandled;
	}
	const Point where(Binding::truncateToInt32(event.position.x), Binding::truncateToInt32(event.position.y));
	for(int32 index = 0; index < getPaneCount(); index++)
	{
		const Rect tab = getTabRect(index);
		if(where.x >= tab.left && where.x < tab.right && where.y >= tab.top && where.y < tab.bottom)
		{
			setActivePane(index);
			invalidFrame();
			event.consumed = 1;
			return kHandled;
		}
	}
	return kNotHandled;
}

bool UMultiPane::onSized(const Rect& oldClient)
{
	if(hasFlag(kNoAutosize))
		return true;
	IPtr<UView> keep(this);
	const int32 oldTabWidth = tabWidth;
	layoutTabs();
	updateClientRect();
	if(tabWidth != oldTabWidth)
		invalidFrame();
	const int32 dw = getWidth() - oldClient.getWidth(), dh = getHeight() - oldClient.getHeight();
	const bool onlyOpen = hasFlag(kAutosizeOnlyOpen);
	for(const IPtr<UView>& pane : std::vector<IPtr<UView>>(panes))
		if(!onlyOpen || pane->isOpen())
			autosizeChild(pane, dw, dh);
	changed(kSizedMessage);
	return true;
}

void UMultiPane::sizeToFit(int32 extraRight, int32 extraBottom)
{
	if(style & kPlainSizeToFit)
	{
		UView::sizeToFit(extraRight, extraBottom);
		return;
	}
	if(panes.empty())
		return;
	Rect content(0, 0, saturateInt32(int64(getPaneCount()) * tabWidth), 0);
	for(const IPtr<UView>& pane : panes)
		content.unite(pane->getFrameRect());
	Rect frame = getFrameRect();
	const Point frameSize = getFrameSize();
	if(extraBottom >= 0)
		frame.bottom = saturateInt32(int64(frame.top) + extraBottom + content.bottom + (frameSize.y - getHeight()));
	if(extraRight >= 0)
		frame.right = saturateInt32(int64(frame.left) + extraRight + content.right + (frameSize.x - getWidth()));
	if(frame == getFrameRect())
		return;
	const bool wasNoAutosize = hasFlag(kNoAutosize);
	setFlag(kNoAutosize, true);
	if(UView* parent = getParent())
		parent->setChildViewRect(this, frame, true);
	else
		setRect(frame, false);
	setFlag(kNoAutosize, wasNoAutosize);
}

bool UMultiPane::attached(UView* parent)
{
	if((style & kRespectValue) && value)
		setActivePane(value->getValue());
	layoutTabs();
	if(UView* shown = getFirstChild())
		sendActivePane(shown, true);
	return UView::attached(parent);
}

int32 UMultiPane::navigate(int32 code)
{
	if(code == kNavigateNext && activeIndex < getPaneCount() - 1)
		setActivePane(activeIndex + 1);
	else if(code == kNavigatePrevious && activeIndex >= 1 && getPaneCount() >= 2)
		setActivePane(activeIndex - 1);
	else
		return kNotHandled;
	invalidFrame();
	return kHandled;
}

bool UMultiPane::onKeyDown(const UKeyCode& key)
{
	for(int32 code : UI::focusNavigationDirections(key, true))
		if((code == kNavigatePrevious || code == kNavigateNext) && navigate(code) == kHandled)
			return true;
	return UView::onKeyDown(key);
}

tresult UMultiPane::handleFocusCommand(uint32 command)
{
	return navigate(int32(command)) == kHandled ? ResultOk : ResultFalse;
}

} // namespace Quillmark
