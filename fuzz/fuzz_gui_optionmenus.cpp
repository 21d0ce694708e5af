// Builds the skin's option menus, option toggles and popup overlay gadgets from outside bytes:
// the input's first parts are the elements' "style", "popup-size", "decrement" toggle style and
// "maskcolor" attributes, then a value range; the rest steers presses, wheel steps and focus
// actions. Each control is opened with the headless platform dismissing at once, and drawn.
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UValueContainer.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/menus/UPopupOverlayGadget.h"
#include "gui/menus/UPopupOverlayHandler.h"
#include "gui/menus/UPopupSelectorWindow.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace Quillmark;

namespace {

// The next text up to a zero byte (or the end), with the characters that would end an XML
// attribute left out.
std::string nextAttribute(const uint8_t*& data, size_t& size)
{
	std::string part;
	while(size > 0 && *data != 0)
	{
		const char character = char(*data);
		// Characters past the 200th are dropped but still consumed, so the next attribute starts
		// after the zero byte whatever the length of this one.
		if(character != '\'' && character != '"' && character != '<' && character != '>' && character != '&' &&
		   part.size() < 200)
			part.push_back(character);
		++data;
		--size;
	}
	// Steps over the zero byte. With the input used up, this and later attributes come out empty.
	if(size > 0)
	{
		++data;
		--size;
	}
	return part;
}

// Reads four bytes, highest first, with zeros for missing ones: a rest of 01 02 gives 0x01020000.
// Shifting unsigned keeps large values defined.
int32 nextInt(const uint8_t*& data, size_t& size)
{
	uint32 number = 0;
	for(int32 index = 0; index < 4; index++)
	{
		number = number << 8 | (size > 0 ? *data : 0);
		if(size > 0)
		{
			++data;
			--size;
		}
	}
	return int32(number);
}

// Delivers in three rounds, because handling one message can post another.
void settle()
{
	UI::Platform::Headless::getController()->processAll(200);
	if(FMessenger* messenger = FMessenger::instance())
		for(int32 round = 0; round < 3; round++)
			messenger->deliverMessages();
}

// Closes whatever popup a press left open.
void closePopups()
{
	UDesktop* desktop = UDesktop::getInstance();
	// Popups can be stacked, so the search repeats, but four rounds bound it if one stays
	// findable.
	for(int32 round = 0; desktop && round < 4; round++)
	{
		UWindow* popup = desktop->findWindowByType(UWindow::kPopupWindow);
		if(!popup)
			break;
		// Escape may drop the window's last other reference, and its flags are read afterwards.
		IPtr<UWindow> keep(popup);
		popup->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
		settle();
		// A window that Escape already set closing must not be closed a second time.
		if(!popup->hasWindowFlag(UWindow::kClosing))
			popup->closeAndRelease();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size > 4096)
		return 0;
	const std::string menuStyle = nextAttribute(data, size);
	const std::string popupSize = nextAttribute(data, size);
	const std::string toggleStyle = nextAttribute(data, size);
	const std::string maskColor = nextAttribute(data, size);
	const int32 low = nextInt(data, size);
	const int32 high = nextInt(data, size);
	// The element names match the values added below. The menu, the toggle and the overlay's menu
	// are all named "choice", so they refer to one value.
	const std::string skin =
	    "<skin><templates><template name='panel' size='0,0,300,120'>"
	    "<optmenu name='choice' size='10,10,120,20' title='Pick' style='" + menuStyle + "' popup-size='" + popupSize +
	    "'/><opttoggle name='choice' size='10,40,120,20' style='" + toggleStyle +
	    "'/><popupoverlaygadget name='gadget' size='200,80,20,20' template='overlay' maskcolor='" + maskColor +
	    "'/></template><template name='overlay' size='0,0,120,40'>"
	    "<optmenu name='choice' size='5,5,100,20'/></template></templates></skin>";
	UIWizard* wizard = UIWizard::getInstance();
	if(!wizard->parseDescription(skin.c_str()))
		return 0;
	IPtr<UValueContainer> values = owned(new UValueContainer);
	Binding::Value* choice = values->addIntValue(low, high, nullptr, 1, "choice");
	values->addIntValue(0, 1, nullptr, 2, "gadget");
	IPtr<UView> panel = owned(wizard->createView("panel", values, nullptr));
	if(!panel)
		return 0;
	// The panel's local reference stays in use after this, since the loop asks the panel for its
	// children.
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 400, 260), 0, u"fuzz"));
	window->addView(IPtr<UView>(panel));
	window->open();
	UDesktop::getInstance()->setMainWindow(window);
	settle();
	for(int32 step = 0; step < 12 && size > 0; step++)
	{
		// One byte steers the whole step: the remainder by 3 picks the child, bits 2 and 3 the
		// action. Byte 0x84 is 132, so child 0 gets a wheel step with axis 1, distance -124 / 16 =
		// -7.75 and the inverted flag set.
		const uint8 action = *data++;
		--size;
		UView* target = panel->getChild(action % 3);
		if(!target)
			continue;
		// Holds the child in case its own action takes it out of the panel.
		IPtr<UView> keep(target);
		switch((action >> 2) % 4)
		{
		case 0:
			target->onMouseDown(Point(0, 0));
			break;
		case 1:
		{
			IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
			wheel->setInt("Axis", action & 1 ? 2 : 1);
			wheel->setFloat("Distance", double(int8(action)) / 16.0);
			wheel->setInt("Inverted", action & 0x80 ? 1 : 0);
			target->notify(wheel);
			break;
		}
		case 2:
			// Other controls ignore this action; the code passed on is 0 to 15.
			if(auto* menu = objectCast<UOptionMenu>(target))
				menu->handleFocusAction(uint32(action >> 4));
			break;
		default:
			// Bits 2 and 3 are both set here, so the size runs from 12 by 3 to 255 by 63 and is
			// never empty.
			target->setRect(Rect(10, 10, 10 + int32(action), 10 + int32(action >> 2)), true);
			break;
		}
		settle();
		// Drawing comes before the popups are closed, so a popup that a press left open is still
		// there during the flush.
		window->invalid();
		UI::Platform::Headless::getController()->flush();
		closePopups();
	}
	choice->setValue(choice->getValue());
	// The desktop must let go of the window before it closes; the last settling then runs what
	// closing left pending, ahead of the next input.
	UDesktop::getInstance()->setMainWindow(nullptr);
	window->closeAndRelease();
	settle();
	return 0;
}
