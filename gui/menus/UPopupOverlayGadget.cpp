/*
 * A change message for the gadget's own nonzero value leads from update to switchedOn, which
 * resets the value, builds the template's view under the gadget's scheme and passes it to the
 * overlay handler. A mouse press also leaves an attribute on the gadget, which the handler looks
 * up when it places the popup.
 */
#include "gui/menus/UPopupOverlayGadget.h"

#include "gui/menus/UPopupOverlayHandler.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

UPopupOverlayGadget::UPopupOverlayGadget(const Rect& rect, int32 style, UBitmap* bitmap, UBitmap* icon,
                                         IController* owner, const char8* name, const UColor& mask)
: UIconSwitch(rect, bitmap, icon, style), controller(owner), templateName(name ? name : ""), maskColor(mask)
{
}

UPopupOverlayGadget::UPopupOverlayGadget(const Rect& rect, int32 style, UBitmap* bitmap, UBitmap* icon,
                                         IController* owner, const char16* name, const UColor& mask)
: UIconSwitch(rect, bitmap, icon, style), controller(owner), templateName(name ? name : u""), maskColor(mask)
{
}

bool UPopupOverlayGadget::onMouseDown(const Point& where)
{
	IPtr<UPopupOverlayGadget> keep(this);
	const bool answer = UIconSwitch::onMouseDown(where);
	setInt(UPopupOverlayHandler::kMouseInitiated, 0);
	return answer;
}

void UPopupOverlayGadget::update(CmObject* changed, int32 message)
{
	Binding::Value* value = getValue();
	// The nonzero test prevents recursion: the reset to 0 in switchedOn fails it, so a message
	// from that reset goes to the switch.
	if(changed && changed == value && message == kChanged && value->getValue() != 0)
	{
		switchedOn();
		return;
	}
	UIconSwitch::update(changed, message);
}

void UPopupOverlayGadget::switchedOn()
{
	IPtr<UPopupOverlayGadget> keep(this);
	Binding::Value* value = getValue();
	IPtr<Binding::Value> keepValue(value);
	// A push button: the value goes back at once.
	value->setValue(0);
	UScheme::ScopedCurrent scheme(getScheme());
	UIWizard* wizard = UIWizard::getActiveWizard();
	String name(templateName);
	name.toMultiByte(kCP_UTF8);
	IPtr<UView> view = wizard && !name.isEmpty() ? owned(wizard->createView(name.text8(), controller, nullptr)) : IPtr<UView>();
	// A template without a single control gives the user nothing to operate, so it counts as a
	// failed build and the button's value is disabled.
	const bool hasControl =
	    view && view->findDeepestFirstViewIf([](const UView* candidate) { return candidate->isTypeOf("UControl"); });
	if(!hasControl)
	{
		value->setEnabled(false);
		return;
	}
	if(UPopupOverlayHandler* handler = UPopupOverlayHandler::instance())
		handler->prepareOverlay(this, getWindow(), view, maskColor);
}

} // namespace Quillmark
