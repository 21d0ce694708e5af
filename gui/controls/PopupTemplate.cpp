/*
 * Stores the name of a skin template, and optionally a controller, as attributes of a control, and
 * later turns them into a dialog or popup window beside that control. Opening runs in two stages:
 * preparePopupTemplate reads the attributes and fills a PopupTemplateOpening without creating a
 * window, then openPopupTemplate builds the window from it. The views are built for the
 * controller, so the controller has to be settled first. The anchor is fitted against the area
 * monitorWorkAreaAt finds, unless the template's window options say that it keeps its own
 * position.
 */
#include "gui/controls/PopupTemplate.h"

#include "base/Saturate.h"
#include "base/values/Value.h"
#include "components/FComponentRegistry.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/dialogs/UMonitors.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UPopupWindow.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

namespace PopupTemplateDetail {

constexpr const char8* kNameKey = "popupTemplateName";
constexpr const char8* kControllerKey = "popupTemplateController";
constexpr const char8* kCreateControllerKey = "popupTemplateCreateController";
// The popup keeps this much off every edge of the work area when it can.
constexpr int32 kScreenMargin = 8;

const char8* text8(const UControl& control, const char8* key)
{
	FStringIDAttribute* attribute = control.find(key);
	return attribute ? attribute->getString8() : nullptr;
}

// Tries the attribute's FUnknown first and falls back to its object, so a controller held in
// either form is found. The stepwise cast through IDependent fixes which base the resulting
// pointer comes from. The result is a plain pointer; a caller that keeps it takes a reference of
// its own.
FUnknown* object(const UControl& control, const char8* key)
{
	FStringIDAttribute* attribute = control.find(key);
	if(!attribute)
		return nullptr;
	if(FUnknown* unknown = attribute->getUnknown())
		return unknown;
	CmObject* cmObject = attribute->getObject();
	return cmObject ? static_cast<IDependent*>(static_cast<FObject*>(cmObject)) : nullptr;
}

// The lowest position in [low, high], low when the range is empty.
int64 clampLowWins(int64 position, int64 low, int64 high)
{
	// The low bound is applied last so that it wins. std::clamp would not do, as it is undefined
	// when low exceeds high, which happens for a popup larger than the area.
	return std::max(low, std::min(position, high));
}

} // namespace PopupTemplateDetail

bool monitorWorkAreaAt(const Point& point, Rect& area)
{
	UI::IMonitors* monitors = UMonitors::instance();
	const int32 count = monitors ? monitors->getCount() : 0;
	for(int32 index = 0; index < count; index++)
	{
		Rect whole;
		// The point is tested against the whole monitor, not its work area, so a point over a
		// taskbar still finds its monitor. A result of 0 means success.
		if(monitors->getMonitorRect(index, false, whole) != 0 || !whole.pointInside(point))
			continue;
		if(monitors->getMonitorRect(index, true, area) == 0)
			return true;
		// The right monitor was found but gave no work area, so the search ends and the desktop's
		// bounds serve instead.
		break;
	}
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return false;
	area = desktop->getBounds();
	return true;
}

void setPopupTemplateAttributes(UControl* control, const char8* templateName, IController* controller,
                                const char8* createControllerName)
{
	using namespace PopupTemplateDetail;
	if(!control)
		return;
	if(!templateName || !*templateName)
	{
		// The three go together, so that a later template cannot meet a controller or class name
		// left by an earlier one.
		control->remove(kNameKey);
		control->remove(kControllerKey);
		control->remove(kCreateControllerKey);
		return;
	}
	// Copies of the control do not open the template.
	constexpr uint32 kNotCopied = UView::kMarkNotCopied;
	control->setString8(kNameKey, templateName, false, kNotCopied);
	// A null controller, like an empty class name below, leaves an earlier attribute in place;
	// clearing the template name first removes it.
	if(controller)
		control->setUnknown(kControllerKey, controller, 2, kNotCopied);
	if(createControllerName && *createControllerName)
		control->setString8(kCreateControllerKey, createControllerName, false, kNotCopied);
}

const char8* getPopupTemplateName(const UControl* control)
{
	return control ? PopupTemplateDetail::text8(*control, PopupTemplateDetail::kNameKey) : nullptr;
}

Point fitPopupAnchor(const Point& anchor, const Point& size, const Rect& area)
{
	using namespace PopupTemplateDetail;
	// In 64 bits: an anchor near the end of the range plus the size must not wrap.
	const int64 width = std::max<int64>(size.x, 0), height = std::max<int64>(size.y, 0);
	const int64 innerLeft = int64(area.left) + kScreenMargin, innerTop = int64(area.top) + kScreenMargin;
	const int64 innerRight = int64(area.right) - kScreenMargin, innerBottom = int64(area.bottom) - kScreenMargin;
	// If one dimension does not fit, both axes take the branch below. In an area of 1920 by 1080
	// the inner area runs from 8 to 1912 and from 8 to 1072, so a 300 by 200 popup anchored at
	// (1800, 1000) moves to (1612, 872).
	if(width <= innerRight - innerLeft && height <= innerBottom - innerTop)
	{
		// Moved inside the inner area, as little as it takes.
		int64 left = anchor.x, top = anchor.y;
		if(left < innerLeft)
			left = innerLeft;
		else if(left + width > innerRight)
			left = innerRight - width;
		if(top < innerTop)
			top = innerTop;
		else if(top + height > innerBottom)
			top = innerBottom - height;
		return {saturateInt32(left), saturateInt32(top)};
	}
	// Too big for the inner area: held inside the area itself, the near edges winning, so that
	// the popup's top-left always stays on the monitor.
	const int64 left = clampLowWins(anchor.x, area.left, int64(area.right) - width);
	// In an area from 0 to 1080, a height of 1070 allows tops from 0 to 10, so an anchor at 100
	// goes to 10. A height of 1200 gives a high bound of -120, and the top becomes 0.
	const int64 top = clampLowWins(anchor.y, area.top, int64(area.bottom) - height);
	return {saturateInt32(left), saturateInt32(top)};
}

bool preparePopupTemplate(UControl* control, PopupTemplateOpening& opening)
{
	using namespace PopupTemplateDetail;
	// Nothing from an earlier opening survives the reset. On a false return the opening may be
	// partly filled and is not to be used.
	opening = PopupTemplateOpening();
	if(!control || !control->getValue()->isEnabled())
		return false;
	const char8* templateName = text8(*control, kNameKey);
	if(!templateName || !*templateName)
		return false;

	// This base is also the fallback when the named class cannot be made; ownController then stays
	// false.
	FUnknown* base = object(*control, kControllerKey);
	if(!base)
		base = control->getValue()->getListener();
	IPtr<FUnknown> source(base);
	const char8* className = text8(*control, kCreateControllerKey);
	if(className && *className)
		if(FComponentRegistry* registry = FComponentRegistry::instance())
		{
			FUnknown* context = CmObject::fromUnknown(base) ? base : nullptr;
			if(FUnknown* made = registry->createInstanceByClassName(context, "IController", className))
			{
				source = owned(made);
				opening.ownController = true;
			}
		}
	if(!source)
		return false;

	// Whatever the source is, it has to offer IController; a listener that does not ends the
	// opening here.
	void* face = nullptr;
	if(source->queryInterface(IController::iid, &face) != ResultOk || !face)
		return false;
	opening.controller = owned(static_cast<IController*>(face));
	opening.parentWindow = control->getWindow();
	if(!opening.parentWindow)
		return false;

	UIWizard* wizard = UIWizard::getActiveWizard();
	opening.content = wizard ? owned(wizard->createView(templateName, opening.controller, nullptr)) : IPtr<UView>();
	if(!opening.content)
		return false;

	// The frame rectangle is in the parent's coordinates, so the parent and not the control
	// converts it to the screen.
	Point anchor(control->getFrameRect().left, control->getFrameRect().top);
	if(UView* parent = control->getParent())
		parent->localToScreen(anchor);
	// The wizard cannot be null here: without one the content is null and the function has already
	// returned.
	UIDescription* description = wizard->getDescription();
	const FTemplateNode* node = description ? description->getTemplate(templateName) : nullptr;
	opening.keepsPosition = node && (node->getWindowOptions() & FTemplateNode::kKeepsOwnPosition) != 0;
	Rect area;
	if(!opening.keepsPosition && monitorWorkAreaAt(anchor, area))
		anchor = fitPopupAnchor(anchor, opening.content->getFrameSize(), area);
	opening.anchor = anchor;

	const int32 dialogOptions = node ? node->getDialogOptions() : 0;
	opening.asDialog = node && opening.ownController && dialogOptions != 0;
	opening.cancelTag = (dialogOptions & 0x2) ? -1 : -2;
	return true;
}

bool openPopupTemplate(UControl* control)
{
	// Holds the control through the whole opening, since code run by the new window may let go of
	// it.
	IPtr<UControl> keep(control);
	PopupTemplateOpening opening;
	if(!preparePopupTemplate(control, opening))
		return false;
	// setWindowState is called on a UBaseView, so a template with another kind of root view opens
	// nothing.
	UBaseView* base = castTo<UBaseView>(opening.content.get());
	if(!base)
		return false;
	IPtr<UBaseView> keepBase(base);
	if(opening.asDialog)
	{
		IPtr<UWindow> made = base->setWindowState(UBaseView::kModalDialog, 0, 0, opening.parentWindow, -1);
		auto* dialog = castTo<UModalDialog>(made.get());
		if(!dialog)
			return false;
		dialog->addStandardButtons(UModalDialog::kOkTag, opening.cancelTag, nullptr);
		if(!opening.keepsPosition)
		{
			dialog->setPosition(opening.anchor);
			dialog->setWindowFlag(UWindow::kDefaultsApplied, true);
		}
		// Buttons and position have to be settled before this, as the dialog is running from here
		// on.
		dialog->beginModal();
		return true;
	}
	IPtr<UWindow> made = base->setWindowState(UBaseView::kPopup, 0, 0, opening.parentWindow, -1);
	auto* popup = castTo<UPopupWindow>(made.get());
	if(!popup)
		return false;
	// The popup does not take over a controller the template already had.
	if(!opening.ownController)
		popup->setController(nullptr);
	if(!opening.keepsPosition)
		popup->setPosition(opening.anchor);
	popup->setStyle(UWindow::kStyleCloseOnEnter, true);
	popup->setStyle(UWindow::kStyleCloseOnEscape, true);
	popup->setCanBecomeKey(true);
	// The search hands the predicate const views, hence the cast to call canTakeFocus.
	popup->setFocusView(popup->findDeepestLastViewIf([](const UView* view) { return const_cast<UView*>(view)->canTakeFocus(); }));
	popup->openPopup();
	return true;
}

} // namespace Quillmark
