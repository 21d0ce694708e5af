// The dialogs the main window opens: the support information, the about box and the resolve
// dialog. They are made by the dialogs of the program; until then the buttons open nothing.

#include "app/ProductInfoListController.h"
#include "app/RodaridManagerViewController.h"

namespace Quillmark::WQD {

void RodaridManagerViewController::sendSupportMail() {}

void RodaridManagerViewController::showAboutBox() {}

bool runResolveDialog(ProductInfoListController&, uint32&, Core::URI&)
{
	return false;
}

} // namespace Quillmark::WQD
