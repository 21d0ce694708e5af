#include "gui/app/UController.h"

namespace Quillmark {

UController& UController::instance()
{
	static UController controller;
	return controller;
}

} // namespace Quillmark
