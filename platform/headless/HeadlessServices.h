#pragma once
// The services of the headless platform besides its windows and event handler, as one member
// of its factory: native-control stand-ins, clipboard, alert and choosers, menus, monitors,
// scheme, icons and cursors. Printer and colour selector stay the null platform's.

#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessControls.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/HeadlessPlugViewWrapper.h"
#include "platform/headless/HeadlessSystemServices.h"

namespace Quillmark::UI::Platform::Headless {

struct HeadlessServices
{
	explicit HeadlessServices(Controller& controller) : monitors(controller) {}
	HeadlessServices(const HeadlessServices&) = delete;
	HeadlessServices& operator=(const HeadlessServices&) = delete;

	HeadlessControlFactory controls;
	HeadlessClipboard clipboard;
	HeadlessDialogs dialogs;
	HeadlessMenuFactory menus;
	HeadlessMonitorInfo monitors;
	HeadlessScheme scheme;
	HeadlessIconFactory icons;
	HeadlessCursorFactory cursors;
};

} // namespace Quillmark::UI::Platform::Headless
