/*
 * Turns a message into a notice view, puts that into a popup window and ends it by timer.
 * show(kind, message) picks the entry point; this builds the notice, lets createPopup find the
 * window and rectangle, and passes the popup to show(popup, duration). At most one popup is held,
 * and popupId and timer are set and cleared along with it. It ends through closeCurrent,
 * viewClosed or viewDestroyed, which differ in how the handler's reference is given up.
 */
#include "gui/views/InformerHandler.h"

#include "base/OneTimeProcedure.h"
#include "base/Saturate.h"
#include "graphics/UFormatString.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/ControlTimer.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/view/UScheme.h"
#include "gui/window/UPopupWindow.h"
#include "gui/zones/TabRequestor.h"
#include "gui/zones/ZoneViewBase.h"

#include <atomic>
#include <cmath>

namespace Quillmark::UI::Informer {

namespace InformerHandlerDetail {

constexpr int32 kLabelFontRole = 1;
constexpr uint32 kFallbackBackground = 0xFFF0F0E0;

std::atomic<Handler*> gHandler{nullptr};

UScheme* currentScheme()
{
	return UScheme::getCurrent(UScheme::getDefault());
}

// A given colour wins, then the scheme's named colour, then the fallback, so a missing scheme or
// name still gives a background.
GTK::Color backgroundOf(uint32 color)
{
	if(color != 0)
		return GTK::Color(color);
	GTK::Color named;
	if(UScheme* scheme = currentScheme(); scheme && scheme->findNamedColor("sequencer.informer", named))
		return named;
	return GTK::Color(kFallbackBackground);
}

// The placement's position: 1 wins over 2, 2 over 4; none means centred.
int32 positionOf(int32 placement)
{
	// The option bits are masked off first: 0x105 leaves 5, which has the bits of both 1 and 4 and
	// so reads as top.
	const int32 low = placement & 0xFF;
	if(low & Message::kTop)
		return Message::kTop;
	if(low & Message::kBottom)
		return Message::kBottom;
	return Message::kCentred;
}

// The first active zone view below the anchor; the anchor itself when there is none.
UView* activeZoneViewBelow(UView* anchor)
{
	UView* zone = ZoneViews::findActiveZone(anchor);
	return zone ? zone : anchor;
}

// The application's informer shows its notices from the end of its start on; until then, and
// after its end, the recording sink keeps them.
bool installHandler()
{
	// While the process is ending instance() gives null; that too counts as done.
	return Handler::instance() != nullptr || Singleton::isTerminated();
}

void uninstallHandler()
{
	// Reads the pointer directly, since instance() could make a handler just to remove it. A
	// handler that someone else installed stays.
	if(Handler* handler = gHandler.load(); handler && getHandler() == handler)
		setHandler(nullptr);
}

const OneTimeProcedure gInstallProcedure(&installHandler, "InformerHandler", 100);
const OneTimeProcedure gUninstallProcedure(&uninstallHandler, "InformerHandler", 100);

} // namespace InformerHandlerDetail

// ---- notice views ----

InformerViewBase::InformerViewBase(const String& text, uint32 color)
: UView(Rect(), text.text16()), background(InformerHandlerDetail::backgroundOf(color))
{
	// Only the base font part is replaced; the text colour is set separately below.
	if(UScheme* scheme = InformerHandlerDetail::currentScheme())
		static_cast<GTK::Font&>(font) = scheme->getFont(InformerHandlerDetail::kLabelFontRole);
	const bool bright = background.getLuma() > kBrightLuma;
	font.setColor(GTK::Color(bright ? GTK::kBlackColor : GTK::kWhiteColor));
	// The frame is the given colour with its lightness pulled away from the background's.
	GTK::Color edge = color ? GTK::Color(color) : GTK::Color(0, 0, 0, 0);
	int32 hue = 0, saturation = 0, lightness = 0;
	edge.getHSL(hue, saturation, lightness);
	// The alpha is carried across setHSL, so the frame keeps that of the given colour; for a
	// colour of 0 it stays 0. On a bright background a lightness of 80 becomes 10, on a dark one
	// 30 becomes 50.
	const uint16 alpha = edge.alpha;
	edge.setHSL(hue, saturation, bright ? lightness / 8 : lightness + 20);
	edge.alpha = alpha;
	static_cast<GTK::Color&>(frame) = edge;
}

// Null and empty text both give 0. "AB" gives 65, then 65 * 64 + 66 = 4226. The remainder is taken
// at every unit, so the product stays far below the 32-bit limit and the result below 5381.
uint32 InformerViewBase::hashText(const String& text)
{
	uint32 hash = 0;
	const char16* units = text.text16();
	if(!units)
		return 0;
	for(; *units; units++)
		hash = (hash * 64 + uint32(*units)) % 5381;
	return hash;
}

// With a font size of 12, a text of 100 by 15 grows by 12 on each side and by 7 (0.66 * 12 = 7.92,
// truncated) above and below, to 124 by 29. Left and top become negative; applyFittedRect drops
// them.
Rect InformerViewBase::grownByFont(const Rect& rect) const
{
	const double size = font.getSize();
	const int32 across = int32(std::trunc(size));
	const int32 down = int32(std::trunc(0.66 * size));
	Rect grown = rect;
	grown.left -= across;
	grown.right += across;
	grown.top -= down;
	grown.bottom += down;
	return grown;
}

void InformerViewBase::applyFittedRect(const Rect& rect)
{
	// Only the size counts: the box goes to the origin, and computeRect works out the real place
	// later.
	Rect placed(0, 0, rect.getWidth(), rect.getHeight());
	if(UView* parent = getParent())
		parent->setChildViewRect(this, placed, isOpen());
	else
		setRect(placed, false);
}

int32 InformerViewBase::draw(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	const int32 width = getWidth(), height = getHeight();
	Rect box(1, 1, width - 1, height - 1);
	port.setBrush(GTK::Brush(background));
	port.setPen(GTK::Pen(frame, 2, true));
	// Filled before it is framed, so that the fill does not cover the frame's inner half.
	port.fillRoundRect(box, cornerRadius(height));
	port.frameRoundRect(box, cornerRadius(height));
	return UView::draw(updateRect);
}

int32 InformerInformView::draw(const Rect& updateRect)
{
	InformerViewBase::draw(updateRect);
	GTK::PortDevice port(this);
	port.setFont(font);
	// The text is the view's name, which the base constructor set.
	port.drawStringInRect(getName().text16(), getClientBounds(), GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
	return true;
}

void InformerInformView::sizeToFit(int32, int32)
{
	const Geometry::IntSize size = font.getStringSize(getName().text16());
	applyFittedRect(grownByFont(Rect(0, 0, size.width, size.height)));
}

InformerMessageView::InformerMessageView(const String& text, uint32 color, int32 width)
: InformerViewBase(text, color), wrapWidth(width)
{
}

int32 InformerMessageView::draw(const Rect& updateRect)
{
	InformerViewBase::draw(updateRect);
	GTK::PortDevice port(this);
	Rect area = getClientBounds();
	const int32 across = int32(std::trunc(font.getSize()));
	// Takes off the same width that grownByFont added, so a box at its fitted size gives the text
	// exactly wrapWidth again. In a band the box has the anchor's width instead, while its height
	// was still measured for wrapWidth.
	area.left += across;
	area.right -= across;
	UFormatString::drawString(port, getName().text16(), area, font, 0x1);
	return true;
}

void InformerMessageView::sizeToFit(int32, int32)
{
	const int32 height = UFormatString::measureHeight(getName().text16(), wrapWidth, font);
	applyFittedRect(grownByFont(Rect(0, 0, wrapWidth, height)));
}

InformerWrapperView::InformerWrapperView(UView* view, uint32 color) : InformerViewBase(String(), color)
{
	if(!view)
		return;
	// Keeps the view alive while it changes trees: the release below gives up the former parent's
	// reference before addRef makes the one that goes with addView. A null view leaves an empty
	// box.
	IPtr<UView> keep(view);
	// A view still in another tree is taken out of it first.
	if(UView* former = view->getParent())
	{
		former->removeView(view);
		view->release();
	}
	view->setRect(Rect(0, 0, view->getWidth(), view->getHeight()), true);
	view->addRef();
	addView(view);
}

// ---- the handler ----

Handler* Handler::instance()
{
	Handler* handler = Singleton::instance(InformerHandlerDetail::gHandler, true);
	// Fills only an empty slot, so a handler installed by others is not pushed out. After
	// setHandler(nullptr) the next call here installs this one again.
	if(handler && getHandler() == nullptr)
		setHandler(handler);
	return handler;
}

Handler::Handler() = default;

Handler::~Handler()
{
	// Comes first, so that neither the timer nor the popup's listener list still refers to this
	// object once it is gone.
	closeCurrent();
	if(getHandler() == this)
		setHandler(nullptr);
}

void Handler::show(Kind kind, const Message& message)
{
	switch(kind)
	{
	case Kind::kText:
		showInform(message.text, message.placement, message.duration, message.anchor, message.color);
		break;
	case Kind::kWrappedText:
		showMessage(message.text, message.width, message.placement, message.duration, message.anchor, message.color);
		break;
	case Kind::kView: showView(message.view, message.placement, message.duration, message.anchor, message.color); break;
	}
}

// Compares hashes, not texts, and remembers only texts that carry the once option; the same text
// shown earlier without it does not count. A text is noted before its popup is made, so it counts
// as seen even when there is nowhere to show it.
bool Handler::passesOnceCheck(const String& text, int32 placement)
{
	if(!(placement & Message::kOncePerRun))
		return true;
	const uint32 hash = InformerViewBase::hashText(text);
	for(uint32 known : seen)
		if(known == hash)
			return false;
	seen.push_back(hash);
	return true;
}

void Handler::showInform(const String& text, int32 placement, int32 duration, UView* anchor, uint32 color)
{
	// The default replaces only a placement of exactly 0. The once option alone (0x400) stays as
	// it is: createPopup centres it, but on the anchor and not on the active zone view.
	const int32 effective = placement ? placement : int32(Message::kDefaultPlacement);
	if(!passesOnceCheck(text, effective))
		return;
	IPtr<InformerViewBase> notice = owned<InformerViewBase>(new InformerInformView(text, color));
	// Without a popup this still closes the notice on screen. The local pointer then holds the
	// last reference to the new notice and frees it.
	show(createPopup(notice, anchor, effective), duration > 0 ? duration : kTextDuration);
}

void Handler::showMessage(const String& text, int32 width, int32 placement, int32 duration, UView* anchor, uint32 color)
{
	const int32 effective = placement ? placement : int32(Message::kDefaultPlacement);
	if(!passesOnceCheck(text, effective))
		return;
	IPtr<InformerViewBase> notice = owned<InformerViewBase>(new InformerMessageView(text, color, width));
	show(createPopup(notice, anchor, effective), duration > 0 ? duration : kMessageDuration);
}

void Handler::showView(UView* view, int32 placement, int32 duration, UView* anchor, uint32 color)
{
	// There is no once check here, as a view has no text to compare; the once option has no
	// effect.
	const int32 effective = placement ? placement : int32(Message::kDefaultPlacement);
	IPtr<InformerViewBase> notice = owned<InformerViewBase>(new InformerWrapperView(view, color));
	show(createPopup(notice, anchor, effective), duration > 0 ? duration : kViewDuration);
}

// Needs a notice, an anchor and a window, none of them null; createPopup sees to that. The notice
// is fitted first because each position starts from its size.
Rect Handler::computeRect(InformerViewBase* notice, UView* anchor, UWindow* window, int32 placement)
{
	notice->sizeToFit(0, 0);
	Rect r = notice->getClientRect();
	UView* against = anchor;
	// The active zone option wins when both are set. Without a desktop or a document window the
	// second option leaves the anchor in place.
	if(placement & Message::kActiveZoneView)
		against = InformerHandlerDetail::activeZoneViewBelow(anchor);
	else if(placement & Message::kFirstDocumentWindow)
		if(UDesktop* desktop = UDesktop::getInstance())
			if(UWindow* document = desktop->getFirstDocumentWindow())
				against = document;
	// The anchor's rectangle in its window.
	Rect a(0, 0, against->getWidth(), against->getHeight());
	// The window's own rectangle starts at 0, 0; another view is moved by its offset within the
	// window. The sums are made in 64 bits and clamped, so a far edge cannot wrap round to a
	// negative one.
	if(against != window)
	{
		Point offset;
		against->getWindowOffset(offset);
		a = Rect(offset.x, offset.y, saturateInt32(int64(offset.x) + a.getWidth()), saturateInt32(int64(offset.y) + a.getHeight()));
	}
	switch(InformerHandlerDetail::positionOf(placement))
	{
	case Message::kTop:
		// The band lies along the window's top, not the anchor's.
		r.left = a.left;
		r.right = a.right;
		notice->setAttachFlags(0x100 | 0x200 | 0x400);
		break;
	case Message::kBottom:
	{
		// Read before r.bottom changes, as the height follows from the edges.
		const int32 height = r.getHeight();
		r.left = a.left;
		r.right = a.right;
		r.bottom = a.bottom;
		r.top = a.bottom - height;
		notice->setAttachFlags(0x100 | 0x400 | 0x800);
		break;
	}
	default:
	{
		// A notice of 124 by 29 on an anchor of 400 by 300 at 100, 50 gets left 100 + 276 / 2 =
		// 238 and top 50 + 271 / 2 = 185.
		const int32 width = r.getWidth(), height = r.getHeight();
		r.left = a.left + (a.getWidth() - width) / 2;
		r.top = a.top + (a.getHeight() - height) / 2;
		r.right = r.left + width;
		r.bottom = r.top + height;
		break;
	}
	}
	return r;
}

// A given anchor must be in a window. Without one the main window serves, or the first document
// window when the option asks for it or the main window is itself a popup. Each null return comes
// before the popup is made, so nothing has to be undone.
UPopupWindow* Handler::createPopup(InformerViewBase* notice, UView* anchor, int32 placement)
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop || !notice)
		return nullptr;
	if((placement & 0xFF) == 0)
		placement |= Message::kCentred;
	UWindow* window = nullptr;
	if(anchor)
	{
		window = anchor->getWindow();
		if(!window)
			return nullptr;
	}
	else
	{
		bool useDocument = (placement & Message::kFirstDocumentWindow) != 0;
		if(!useDocument)
		{
			window = desktop->getMainWindow();
			if(!window)
				return nullptr;
			if(window->getWindowType() == UWindow::kPopupWindow)
				useDocument = true;
			else
				anchor = window;
		}
		if(useDocument)
		{
			window = desktop->getFirstDocumentWindow();
			if(!window)
				return nullptr;
			anchor = window;
		}
	}
	// From here r changes from window to screen coordinates, which the popup is created with.
	Rect r = computeRect(notice, anchor, window, placement);
	Point origin(0, 0);
	window->localToScreen(origin);
	r = Rect(saturateInt32(int64(r.left) + origin.x), saturateInt32(int64(r.top) + origin.y),
	         saturateInt32(int64(r.right) + origin.x), saturateInt32(int64(r.bottom) + origin.y));
	desktop->placeOnMouseMonitor(r);
	auto* shown = new UPopupWindow(r, kPopupStyle, nullptr);
	// Made once and kept for the run.
	static auto* backgroundColor = new AppUI::Colors::AppColor(kBackgroundColorId);
	shown->setBackgroundColor(*backgroundColor);
	// Sized from r only after the monitor placement, so that the notice fills the popup even if
	// that call changed r.
	notice->setRect(Rect(0, 0, r.getWidth(), r.getHeight()), true);
	// This reference goes with the popup's tree; the caller's pointer drops its own on return.
	notice->addRef();
	shown->addView(notice);
	shown->open();
	// The reference from new passes to the caller: show keeps it in popup and closeCurrent
	// releases it.
	return shown;
}

void Handler::closeCurrent()
{
	timer.reset();
	// The members are cleared before the window closes, so a close event arriving meanwhile finds
	// no popup and cannot release it a second time.
	UPopupWindow* closing = popup;
	popup = nullptr;
	popupId = 0;
	if(!closing)
		return;
	closing->removeViewListener(this);
	// The open popup holds itself as well: closing drops that, the release the handler's own.
	if(closing->isWindowLive())
		closing->closeAndRelease();
	closing->release();
}

void Handler::show(UPopupWindow* shown, int32 duration)
{
	// The old notice goes even when the new popup is null. The handler takes over the popup's
	// reference without adding one.
	closeCurrent();
	popup = shown;
	if(!shown)
		return;
	popupId = shown->getUIView()->id;
	// At least one millisecond, so a duration of 0 or less still gives a timer that ends the
	// notice.
	timer = owned(ControlTimer::create(this, uint32(std::max(duration, 1))));
	shown->addViewListener(this);
}

void Handler::onTimer(Timer*)
{
	// Also drops the timer, so one tick ends the notice.
	closeCurrent();
}

void Handler::viewClosed(const UI::ViewEvent& event)
{
	// Events of other views, or of a popup already let go, are ignored by their id.
	if(!popup || event.viewId != popupId)
		return;
	// Closed by other means: the notice ends, and the popup goes once its close is over.
	UPopupWindow* closed = popup;
	popup = nullptr;
	popupId = 0;
	timer.reset();
	closed->removeViewListener(this);
	// Deferred because the popup is still inside its own close; a release here could destroy it
	// under the running call.
	UController::instance().deferRelease(static_cast<CmObject*>(closed));
}

void Handler::viewDestroyed(const UI::ViewEvent& event)
{
	if(!popup || event.viewId != popupId)
		return;
	// The popup is going by itself: only the references go.
	popup = nullptr;
	popupId = 0;
	timer.reset();
}

} // namespace Quillmark::UI::Informer
