/*
 * Shows a small popup of tool buttons, or of a skin template's view, with its first control under
 * the mouse, and turns the choice into a tool selection. While tracking, the window under the
 * mouse redirects its mouse events here, and each move shifts a highlight: the value in `hot`
 * stands at its maximum, and the one before it goes back to its minimum. Closing gives up the
 * popup's own reference, and the destructor then commits the choice before it undoes the redirect
 * and the listeners. A chosen button reaches the controller as a queued message that carries the
 * tool's index.
 */
#include "gui/edit/GToolPopup.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/Value.h"
#include "core/ProcessClock.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolButton.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UImage.h"

#include <algorithm>

namespace Quillmark {

namespace GToolPopupDetail {

constexpr int32 kFrameImageKind = 128;

Point integerPoint(const UI::MouseEvent& event)
{
	return {Binding::truncateToInt32(event.position.x), Binding::truncateToInt32(event.position.y)};
}

// The first control of the tree, depth first.
UControl* firstControl(UView* view)
{
	if(!view)
		return nullptr;
	// The view itself is tested before its children, so a control that contains other controls is
	// the one found.
	if(auto* control = castTo<UControl>(view))
		return control;
	for(int32 i = 0; i < view->getChildCount(); ++i)
		if(UControl* found = firstControl(view->getChild(i)))
			return found;
	return nullptr;
}

} // namespace GToolPopupDetail

// The template name picks the constructor, and the source view is used only with a template. The
// result is true in either case and does not tell whether a window came up.
bool GToolPopup::open(GToolController* controller, bool tracking, UView* sourceView, const char8* templateName)
{
	GToolPopup* popup = templateName ? new GToolPopup(controller, templateName, tracking, sourceView)
	                                 : new GToolPopup(controller, tracking);
	// An open popup holds itself until it closes; one that did not open goes here.
	popup->release();
	return true;
}

bool GToolPopup::closeOpenPopup()
{
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* open = desktop ? desktop->findWindowByClassAndModel(kClassName, nullptr) : nullptr;
	if(!open)
		return false;
	// Closing can drop the popup's last reference, so this one keeps the window alive until
	// `closeWindow` has returned.
	IPtr<UWindow> keep(open);
	open->closeWindow();
	return true;
}

// Builds one button per visible tool. Without a controller it returns before opening; the release
// in `open` then destroys the popup, and the destructor undoes the tracking begun here.
GToolPopup::GToolPopup(GToolController* controller, bool tracking)
: UPopupWindow(Rect(0, 0, 1000, 100), kPopupStyle, nullptr), controller(controller), tracking(tracking),
  openTime(Time::getProcessMilliseconds())
{
	// Set up before the buttons, so that nothing is highlighted until the mouse moves.
	startTracking();
	if(!controller)
		return;
	CmLinkedList tools;
	// Hidden tools are collected too and skipped below, so that a button's tag stays the index in
	// the full list. With tools A, hidden B and C, the buttons get the tags 0 and 2.
	controller->collectTools(tools, true);
	UBitmap* switchBitmap = GTool::getSkinBitmap("bmToolPopupSwitch");
	Rect rect(0, 0, kDefaultButtonSide, kDefaultButtonSide);
	// A quarter of the bitmap's height is one button's height: a bitmap of 30 by 100 gives buttons
	// of 30 by 25.
	if(switchBitmap)
		rect = Rect(0, 0, switchBitmap->getWidth(), switchBitmap->getHeight() / 4);
	int32 buttonWidth = rect.getWidth();
	for(int32 i = 0; i < tools.count(); ++i)
	{
		auto* tool = castTo<GTool>(tools.at(i));
		if(!tool || (tool->getFlags() & GTool::kHidden))
			continue;
		// The list does not own its tools, so the tool gets a further reference before it goes to
		// the button.
		tool->addRef();
		auto* button = new GToolButton(rect, switchBitmap, tool, GToolButton::kCompact, nullptr);
		button->getValue()->setListener(listenerFace(), i, false);
		// Holding the value here lets the destructor take the listener back even if the button is
		// gone by then.
		listened.emplace_back(button->getValue());
		addView(button);
		// The width is read back from the button, and the next one starts where this one ends:
		// with 30 wide buttons at 0, 30 and 60.
		buttonWidth = button->getWidth();
		rect.moveTo(Point(rect.left + buttonWidth, rect.top));
	}
	// The size must be settled before the frame, which is made to fill the client bounds.
	sizeToFit(0, 0);
	if(UBitmap* frame = GTool::getSkinBitmap("bmToolPopupFrame"))
		if(UView* image = UImage::createImageView(getClientBounds(), frame, GToolPopupDetail::kFrameImageKind,
		                                          Rect(10, 10, 10, 10)))
		{
			image->setFlag(kAttachMask, true);
			// Index 0 puts the frame ahead of the buttons in child order; `highlight` asks for the
			// last view at a point and so meets the buttons first.
			insertView(0, image);
		}

	// The first button lies under the mouse.
	UDesktop* desktop = UDesktop::getInstance();
	Point mouse(0, 0);
	if(desktop)
		desktop->getMousePosition(mouse);
	Rect placed(0, 0, getWidth(), getHeight());
	// Half the button width is taken off on both axes: a mouse at 400, 300 and 30 wide buttons put
	// the corner at 385, 285, before the popup is moved inside the desktop.
	placed.moveTo(Point(mouse.x - buttonWidth / 2, mouse.y - buttonWidth / 2));
	if(desktop)
		placed.moveInside(desktop->getBounds());
	setPosition(Point(placed.left, placed.top));
	if(desktop)
		desktop->setViewCursor(nullptr, nullptr);
	openPopup();
}

// Without a controller, a wizard or a view for the template nothing opens, and the popup goes with
// the release in `open`.
GToolPopup::GToolPopup(GToolController* controller, const char8* templateName, bool tracking, UView* sourceView)
: UPopupWindow(Rect(0, 0, 10, 10), kPopupStyle, nullptr), controller(controller), tracking(tracking),
  openTime(Time::getProcessMilliseconds()), sourceView(sourceView)
{
	setBackgroundColor(GTK::Color(0x00FFFFFFu));
	UView* content = nullptr;
	if(controller && templateName)
		if(UIWizard* wizard = UIWizard::getActiveWizard())
			content = wizard->createView(templateName, static_cast<IController*>(controller), nullptr);
	if(content)
	{
		addView(content);
		sizeToFit(0, 0);
		UControl* first = GToolPopupDetail::firstControl(content);
		// Without a control the offset is zero and the content's corner lies at the mouse.
		const Point half = first ? Point(first->getWidth() / 2, first->getHeight() / 2) : Point(0, 0);
		UDesktop* desktop = UDesktop::getInstance();
		Point mouse(0, 0);
		if(desktop)
			desktop->getMousePosition(mouse);
		// The minimum is the unchosen state here; `commitChoice` later sets a chosen value to its
		// maximum.
		if(first)
			first->getValue()->setValue(first->getValue()->getMin());
		const Point size = content->getFrameSize();
		// A first control of 40 by 20, content of 120 by 20 and a mouse at 400, 300 give the
		// rectangle 380, 290 to 500, 310.
		Rect placed(mouse.x - half.x, mouse.y - half.y, mouse.x - half.x + size.x, mouse.y - half.y + size.y);
		if(desktop)
			placed.moveInside(desktop->getBounds());
		setSizeConstraints(Rect(1, 1, 0, 0));
		setPosition(Point(placed.left, placed.top));
		setSize(Point(placed.getWidth(), placed.getHeight()));
		if(desktop)
			desktop->setViewCursor(nullptr, nullptr);
		openPopup();
	}
	// Tracking and the listener below are set up even when no content was made; the destructor
	// takes both back.
	startTracking();
	if(sourceView)
		sourceView->addViewListener(this);
}

GToolPopup::~GToolPopup()
{
	// The choice goes first, while the highlight, the button values and the controller guard are
	// still in place.
	commitChoice();
	forgetSourceView();
	endTracking();
	// A value that has meanwhile been given another listener keeps it; the tag is passed on
	// unchanged.
	for(IPtr<Binding::Value>& value : listened)
		if(value->getListener() == listenerFace())
			value->setListener(nullptr, value->getTag(), false);
	listened.clear();
	hot.reset();
}

// ---- tracking ----

void GToolPopup::startTracking()
{
	if(!tracking)
		return;
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* window = desktop ? desktop->getMouseWindow() : nullptr;
	// A popup that is already the mouse window must not redirect to itself.
	if(!window || window == this)
		return;
	mouseWindow = window;
	window->addCloseNotification(this);
	window->setMouseRedirectWindow(this);
}

void GToolPopup::endTracking()
{
	// The member is emptied first, so that a second call, such as the destructor's after
	// `windowClosed`, does nothing.
	UWindow* window = mouseWindow;
	mouseWindow = nullptr;
	if(!window)
		return;
	IPtr<UWindow> keep(window);
	window->removeCloseNotification(this);
	// Only the popup's own redirect is undone; one set since for another window stays.
	if(window->getMouseRedirectWindow() == this)
		window->setMouseRedirectWindow(nullptr);
	// The desktop took the popup as its mouse window with the redirect; holding it there would
	// keep a closed popup (and its choice) alive until the mouse moves elsewhere.
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop->getMouseWindow() == this)
		desktop->setMouseWindow(window);
}

void GToolPopup::forgetSourceView()
{
	if(!sourceView)
		return;
	// The reference moves to a local: a repeated call finds nothing to do, and the view lives
	// until the listener is off.
	IPtr<UView> view = std::move(sourceView);
	view->removeViewListener(this);
}

void GToolPopup::windowClosed(FUnknown*)
{
	IPtr<GToolPopup> keep(this);
	// The redirect is undone before closing, while the popup and the mouse window can both still
	// be reached.
	endTracking();
	closeWindow();
}

void GToolPopup::viewRemoved(const UI::ViewEvent&)
{
	// Only the source view is listened to.
	if(!sourceView)
		return;
	IPtr<GToolPopup> keep(this);
	forgetSourceView();
	endTracking();
	closeWindow();
}

// ---- the highlight ----

void GToolPopup::clearHot()
{
	if(!hot)
		return;
	// The highlight is emptied before the value changes, so code reached from `setValue` finds no
	// highlighted value.
	IPtr<Binding::Value> old = std::move(hot);
	old->setValue(old->getMin());
}

void GToolPopup::highlight(const Point& where)
{
	UView* view = findLastViewAt(where, true);
	auto* control = castTo<UControl>(view);
	Binding::Value* value = control ? control->getValue() : nullptr;
	// Moving within one control changes nothing, and neither does moving over places without a
	// control.
	if(value == hot.get())
		return;
	clearHot();
	if(!value)
		return;
	hot = value;
	value->setValue(value->getMax());
}

// Also serves `mouseEntered`, so a control is highlighted as soon as the mouse comes in over it.
// The event is consumed even while the popup is closing.
int32 GToolPopup::mouseMoved(UI::MouseEvent& event)
{
	IPtr<GToolPopup> keep(this);
	// A closing popup keeps the choice it commits.
	if(!hasWindowFlag(kClosing))
		highlight(GToolPopupDetail::integerPoint(event));
	event.consumed = 1;
	return kHandled;
}

int32 GToolPopup::mouseEntered(UI::MouseEvent& event)
{
	return mouseMoved(event);
}

int32 GToolPopup::mouseExited(UI::MouseEvent& event)
{
	IPtr<GToolPopup> keep(this);
	// With the highlight gone, a popup that closes now commits its first control instead.
	if(!hasWindowFlag(kClosing))
		clearHot();
	return kHandled;
}

bool GToolPopup::onMouseUp(const Point& where)
{
	IPtr<GToolPopup> keep(this);
	// Without tracking any release closes the popup, and the destructor commits what is
	// highlighted.
	if(!tracking)
	{
		closeWindow();
		return true;
	}
	// The button under the mouse reacts as to a click.
	UI::MouseEvent press;
	press.position = Geometry::Point{double(where.x), double(where.y)};
	press.buttons = UI::MouseEvent::kLeftButton;
	press.buttonDown = 1;
	UView::mouseDown(press);
	// The press may already have closed the popup, hence the two state checks. Opened at 1000, it
	// stays for a release at 1049 and closes for one at 1050.
	if(isOpen() && !hasWindowFlag(kClosing) && Time::getProcessMilliseconds() - openTime >= kCloseDelay)
		closeWindow();
	return true;
}

// ---- the choice ----

void GToolPopup::commitChoice()
{
	// The highlighted value comes first, then the first control's; a popup without controls
	// commits nothing.
	IPtr<Binding::Value> chosen = hot;
	if(!chosen)
		if(UControl* first = GToolPopupDetail::firstControl(this))
			chosen = first->getValue();
	if(!chosen)
		return;
	// This runs from the destructor, when the value's listener (this popup) can no longer be
	// reached through the value: the buttons' choice is posted here.
	const bool own = std::any_of(listened.begin(), listened.end(),
	                             [&](const IPtr<Binding::Value>& value) { return value == chosen; });
	// Button values carry a tool index as their tag. A template's value is not in `listened`, so
	// its tag is not used and it takes the edit path instead.
	if(own)
	{
		chosen->setValue(chosen->getMax());
		postSelectTool(chosen->getTag());
	}
	else
		chosen->performEdit(chosen->getMax());
}

void GToolPopup::postSelectTool(int32 index)
{
	// The weak guard is read once; when the controller is gone nothing is posted.
	GToolController* target = controller;
	FMessenger* messenger = FMessenger::instance();
	if(!target || !messenger)
		return;
	// Delivered later: the controller's destructor takes back what is still queued. The queue
	// takes over the message's reference.
	auto* select = new FMessage(GToolController::kSelectTool);
	select->setInt("Index", index);
	messenger->postMessage(static_cast<IDependent*>(static_cast<FObject*>(target)), select, false, 0);
}

void GToolPopup::update(CmObject* sender, int32 message)
{
	// Message 1 is the change message; others, and those without a sender, go to the base class.
	if(!sender || message != 1)
		return UPopupWindow::update(sender, message);
	GToolController* target = controller;
	if(!target)
		return;
	// A button's value posts its tag as the tool index, while a changed tool is passed straight on
	// to the controller.
	if(auto* value = castTo<Binding::Value>(sender))
		return postSelectTool(value->getTag());
	if(auto* tool = castTo<GTool>(sender))
		target->update(tool, 1);
}

} // namespace Quillmark
