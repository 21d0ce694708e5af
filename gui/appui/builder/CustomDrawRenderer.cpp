/*
 * Finds the object that can draw a custom control and has it make the renderer. The search starts
 * at the template's controller and may move on twice, each step starting from the controller the
 * last one left.
 */
#include "gui/appui/builder/CustomDrawRenderer.h"

#include "base/values/Value.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/ICustomRendererProvider.h"
#include "gui/appui/core/Params.h"
#include "gui/skin/IController.h"

namespace Quillmark::AppUI::Controls {

Renderers::RendererPtr createCustomDrawRenderer(const CreatorParams& params)
{
	const auto parameters = Core::ReferencePtr<Custom::Params>::adopt(Custom::Params::fromAttribute(params, "custom-draw"));
	IPtr<IController> controller(params.getController());
	if(!controller)
		return {};
	if(Binding::Value* value = controller->getValue("creator-value-name"))
		if(IPtr<IController> listener = GTK::queryInterfaceOf<IController>(value->getListener()))
			controller = listener;
	// Asked of the listener when the step above replaced the controller, so the order of the two
	// steps decides which object is found.
	if(IPtr<IController> sub = GTK::queryInterfaceOf<IController>(controller->getObject("creator-controller")))
		controller = sub;
	IPtr<ICustomRendererProvider> provider = GTK::queryInterfaceOf<ICustomRendererProvider>(controller.get());
	if(!provider || !parameters || !params.hasAttribute("custom-draw"))
		return {};
	return provider->createCustomRenderer(*parameters);
}

} // namespace Quillmark::AppUI::Controls
