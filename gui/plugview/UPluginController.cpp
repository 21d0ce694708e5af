/*
 * Lets skin code bind to a plug-in through whichever interfaces its object offers. Requests look
 * up the matching face with PluginBoundary::faceOf, call it behind the boundary and drop the face
 * again. The wrappers last longer: UPluginValue and sub-controller objects made on first request
 * stay in two lists, one reference each, until the destructor releases them. Views are wrapped
 * according to the interface they answer to.
 */
#include "gui/plugview/UPluginController.h"

#include "archive/FAttributes.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/undo/GAction.h"
#include "gui/views/UExpandView.h"
#include "gui/view/UView.h"
#include "ui/context/View.h"
#include "gui/plugview/FViewNodeWrapper.h"
#include "gui/plugview/IPlugControllerFaces.h"
#include "gui/plugview/PluginBoundary.h"
#include "gui/plugview/UHostPlugView.h"
#include "gui/plugview/UPlugView.h"
#include "gui/plugview/UPlugViewObsolete.h"
#include "gui/plugview/UPluginValue.h"
#include "ui/platform/IPlugViewObsolete.h"

#include <cstring>

namespace Quillmark {

namespace PluginControllerDetail {

bool messageIs(FMessage* message, const char8* name)
{
	return message && message->getName() && std::strcmp(message->getName(), name) == 0;
}

// Expandable sections of a plug-in's views find their templates in the plug-in's own skin.
struct PluginSkinCreatorInstaller
{
	PluginSkinCreatorInstaller() { UExpandView::setPluginSkinCreator(&UPluginController::createViewFromPluginSkin); }
};

// Constructing this object during static initialisation does the registration. Nothing here reads
// it, yet without it expandable sections would get no creator from this code.
PluginSkinCreatorInstaller gPluginSkinCreatorInstaller;

} // namespace PluginControllerDetail

UView* UPluginController::createViewFromPluginSkin(IController* controller, const char8* templateName)
{
	auto* self = controller && templateName ? objectCast<UPluginController>(controller) : nullptr;
	if(!self || !self->plugin)
		return nullptr;
	// The object behind the plug-in's controller face: a skin wizard of its own, or nothing.
	auto* wizard = PluginBoundary::guarded<UIWizard*>(nullptr, [&] { return objectCast<UIWizard>(self->plugin); });
	if(!wizard)
		return nullptr;
	IPtr<UPluginController> keep(self);
	IPtr<UIWizard> keepWizard(wizard);
	// The wizard is current only for this scope, and createPluginView reads the current wizard
	// when it wraps a node. Being declared last, this object ends before the two references are
	// dropped.
	UIWizard::AlternateWizard current(wizard);
	return UIWizard::collapseSingleChildContainer(wizard->createView(templateName, controller, nullptr));
}

UPluginController::UPluginController(FUnknown* pluginController, FUnknown* ownerObject)
: plugin(pluginController), owner(ownerObject)
{
	if(plugin)
		PluginBoundary::run([&] { plugin->addRef(); });
}

// The initialisers copy bare pointers, so both controllers share the same value and sub-controller
// objects; the body then adds one reference for each, to match the releases in the destructor.
// presetController is left out and stays null.
UPluginController::UPluginController(const UPluginController& other)
: FController(other), IPresetStorage(), plugin(other.plugin), owner(other.owner), values(other.values),
  fallback(other.fallback), subControllers(other.subControllers)
{
	if(plugin)
		PluginBoundary::run([&] { plugin->addRef(); });
	if(fallback)
		fallback->addRef();
	for(UPluginController* sub : subControllers)
		sub->addRef();
	for(UPluginValue* value : values)
		value->addRef();
}

UPluginController::~UPluginController()
{
	// The member is cleared before the release, so a call that comes back during it finds no
	// plug-in rather than one on its way out.
	if(FUnknown* old = plugin)
	{
		plugin = nullptr;
		PluginBoundary::run([&] { old->release(); });
	}
	if(owner)
		if(IPtr<IDependent> dependent = PluginBoundary::faceOf<IDependent>(owner))
			PluginBoundary::run([&] { dependent->update(asController(), FObject::kDestroyed); });
	if(IController* preset = presetController)
	{
		presetController = nullptr;
		preset->release();
	}
	if(IController* old = fallback)
	{
		fallback = nullptr;
		old->release();
	}
	for(UPluginController* sub : subControllers)
		sub->release();
	subControllers.clear();
	for(UPluginValue* value : values)
		value->release();
	values.clear();
}

void UPluginController::setFallbackController(IController* controller)
{
	if(controller == fallback)
		return;
	// The new controller is retained and in place before the old one is released, since that
	// release may drop the last other reference to the new one or call back here.
	IController* old = fallback;
	fallback = controller;
	if(fallback)
		fallback->addRef();
	if(old)
		old->release();
}

// ---- values and objects ----

Binding::Value* UPluginController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	if(fallback)
		if(Binding::Value* value = fallback->getValue(name))
			return value;
	// A name asked for twice gives the same UPluginValue, so its bindings share one wrapper. The
	// key is the name: one parameter under two names gets two wrappers.
	for(UPluginValue* value : values)
		if(value->getName() == name)
			return value;
	IPtr<IPlugController> face = PluginBoundary::faceOf<IPlugController>(plugin);
	if(!face)
		return nullptr;
	// The parameter is taken as borrowed and not released here, in keeping with
	// UPluginValue::getParameter, which hands out its pointer without addRef.
	FUnknown* parameter = nullptr;
	tresult result = PluginBoundary::guarded<tresult>(ResultFalse, [&] { return face->getParameter(name, &parameter); });
	if(result != ResultOk || !parameter)
		return nullptr;
	// A parameter that is one of the framework's own values is bound as it is.
	if(auto* own = PluginBoundary::guarded<Binding::Value*>(nullptr, [&] { return objectCast<Binding::Value>(parameter); }))
		return own;
	// The list owns the reference from new; the value takes its own on the parameter when it
	// connects.
	auto* value = new UPluginValue(parameter, name);
	values.push_back(value);
	return value;
}

FUnknown* UPluginController::getObject(const char8* name)
{
	if(!name)
		return nullptr;
	if(std::strcmp(name, "Preset") == 0)
		return getPresetController();
	IPtr<ISubControllerProvider> provider = PluginBoundary::faceOf<ISubControllerProvider>(plugin);
	if(!provider)
		return nullptr;
	FUnknown* object = nullptr;
	tresult result =
	    PluginBoundary::guarded<tresult>(ResultFalse, [&] { return provider->getSubController(name, &object); });
	if(result != ResultOk || !object)
		return nullptr;
	// Sub-controllers are matched by object, not by name, so two names that lead to one object
	// share a controller, and the plug-in is asked every time.
	for(UPluginController* sub : subControllers)
		if(sub->getPluginController() == object)
			return sub->asController();
	auto* sub = new UPluginController(object, owner);
	subControllers.push_back(sub);
	return sub->asController();
}

bool UPluginController::getFlag(const char8* name)
{
	// A hook has the last word: when it answers anything but ResultOk the flag is false, and the
	// view factory is not asked.
	if(IPtr<IControllerHook> hook = PluginBoundary::faceOf<IControllerHook>(plugin))
		return PluginBoundary::guarded<tresult>(ResultFalse, [&] { return hook->check(name); }) == ResultOk;
	if(IPtr<IViewFactory> factory = PluginBoundary::faceOf<IViewFactory>(plugin))
		return PluginBoundary::guarded<tresult>(ResultFalse, [&] { return factory->checkView(name); }) == ResultOk;
	return false;
}

IController* UPluginController::getPresetController()
{
	if(presetController)
		return presetController;
	IPtr<IPlugPersistent> persistent = PluginBoundary::faceOf<IPlugPersistent>(plugin);
	if(!persistent)
		return nullptr;
	// The preset list of the plug-in's class would be shown through the preset list's own
	// controller, which this program does not have: no preset controller is offered.
	return nullptr;
}

// ---- messages ----

int32 UPluginController::notify(FMessage* message)
{
	using PluginControllerDetail::messageIs;
	bool checkOnly = messageIs(message, "CanInterpret");
	if(checkOnly || messageIs(message, "Interpret"))
	{
		GAction* action = castTo<GAction>(message->getObject("Action"));
		IPtr<ICommandInterpreter> interpreter = PluginBoundary::faceOf<ICommandInterpreter>(plugin);
		if(action && interpreter)
		{
			std::string category = action->getCategory().text8();
			std::string name = action->getName().text8();
			tresult result = PluginBoundary::guarded<tresult>(ResultFalse, [&] {
				return interpreter->interpretCommand(category.c_str(), name.c_str(), checkOnly ? 1 : 0);
			});
			// ResultOk ends as 1 and a result of 4 as -1; any other goes on to the fallback or,
			// without one, to the message receiver.
			if(result == ResultOk)
				return 1;
			if(result == 4)
				return -1;
		}
	}
	else if(messageIs(message, "modal apply") || messageIs(message, "Apply"))
	{
		// Only 4 gives -1, and 4 is also the substitute for a failed call, so a failure ends as -1
		// and any other result as 1.
		if(IPtr<IApplyHandler> handler = PluginBoundary::faceOf<IApplyHandler>(plugin))
			return PluginBoundary::guarded<tresult>(4, [&] { return handler->apply(); }) == 4 ? -1 : 1;
	}
	else if(messageIs(message, "Selection Changed"))
	{
		if(IPtr<IMessageReceiver> receiver = PluginBoundary::faceOf<IMessageReceiver>(plugin))
		{
			PluginBoundary::run([&] { receiver->receiveMessage(message); });
			return 1;
		}
	}
	// With a fallback set, the plug-in's message receiver does not see the messages that get this
	// far; the fallback's answer is final even when it is 0.
	if(fallback)
		return fallback->notify(message);
	if(IPtr<IMessageReceiver> receiver = PluginBoundary::faceOf<IMessageReceiver>(plugin))
		return PluginBoundary::guarded<int32>(0, [&] { return receiver->receiveMessage(message); });
	return 0;
}

// ---- views ----

UView* UPluginController::createPluginView(FViewNode* node)
{
	if(!plugin || !node)
		return nullptr;
	IPtr<IViewFactory> factory = PluginBoundary::faceOf<IViewFactory>(plugin);
	IPtr<IViewFactory2> factory2 = PluginBoundary::faceOf<IViewFactory2>(plugin);
	if(!factory && !factory2)
		return nullptr;
	// The plug-in gets a copy it may write to; the wrapping views below are built with the node's
	// rectangle whatever it leaves there.
	Rect rect = node->getRect();
	PlugViewRect plugRect{rect.left, rect.top, rect.right, rect.bottom};
	const char8* name = node->getName();
	IPtr<IPlugViewObsolete> older;
	IPtr<IPlugView> plugView;
	if(factory2)
	{
		auto* wrapper = new FViewNodeWrapper(UIWizard::getCurrentWizard(), node);
		FUnknown* nodeFace = wrapper->asViewNode();
		// made carries data both ways: the factory finds the node in it and puts the view in its
		// place. Null or the unchanged node face means no view, and the first factory interface is
		// not tried then.
		FUnknown* made = nodeFace;
		PluginBoundary::run([&] { factory2->createView(name, &plugRect, &made); });
		wrapper->endCall();
		wrapper->release();
		if(!made || made == nodeFace)
			return nullptr;
		// A view of this framework comes with the factory's reference, which passes on.
		if(auto* view = PluginBoundary::guarded<UView*>(nullptr, [&] { return objectCast<UView>(made); }))
			return view;
		older = PluginBoundary::faceOf<IPlugViewObsolete>(made);
		if(!older)
			plugView = PluginBoundary::faceOf<IPlugView>(made);
		PluginBoundary::run([&] { made->release(); });
	}
	else
	{
		FUnknown* made = nullptr;
		PluginBoundary::run([&] { factory->createView(name, &plugRect, &made); });
		if(!made)
			return nullptr;
		older = PluginBoundary::faceOf<IPlugViewObsolete>(made);
		PluginBoundary::run([&] { made->release(); });
	}
	const char16* title = node->getTitle().getUtf16();
	// detach gives up the pointer without releasing it, because the constructor adopts the
	// reference. Unlike UPlugViewObsolete::create, this path takes the size from the skin node.
	if(older)
		return new UPlugViewObsolete(rect, title, older.detach());
	if(plugView)
	{
		// One of our own view trees is answered as it is.
		if(UHostPlugView* own = objectCast<UHostPlugView>(plugView.get()))
			return own->takeView();
		return new UPlugView(rect, title, plugView);
	}
	return nullptr;
}

UView* UPluginController::createView(FViewNode* node, UIDescription* description)
{
	if(UView* view = createPluginView(node))
		return view;
	return fallback ? fallback->createView(node, description) : nullptr;
}

UView* UPluginController::verifyView(UView* view, FViewNode*)
{
	// A legacy container may follow the layout in its width; its height stays its own.
	if(view && view->isTypeOf("ULegacyContainer"))
		if(UI::View* core = view->getUIView())
			UI::ViewContext::setLayoutMode(*core, UI::kDimensionHorizontal);
	return view;
}

// ---- presets ----

FObject* UPluginController::createPresetData(FUnknown*)
{
	IPtr<IPlugPersistent> persistent = PluginBoundary::faceOf<IPlugPersistent>(plugin);
	if(!persistent)
		return nullptr;
	auto* attributes = new FAttributes;
	IAttributes* face = attributes;
	// On failure the possibly half-filled attributes are released, so the caller gets null rather
	// than a partial state; on success the reference from new passes to the caller.
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return persistent->saveState(face); }) != ResultOk)
	{
		attributes->release();
		return nullptr;
	}
	return attributes;
}

bool UPluginController::applyPresetData(FUnknown*, FObject* data)
{
	auto* attributes = data && data->isTypeOf(FAttributes::kClassName) ? static_cast<FAttributes*>(data) : nullptr;
	if(!attributes)
		return false;
	IPtr<IPlugPersistent> persistent = PluginBoundary::faceOf<IPlugPersistent>(plugin);
	if(!persistent)
		return false;
	IAttributes* face = attributes;
	return PluginBoundary::guarded<tresult>(ResultFalse, [&] { return persistent->loadState(face); }) == ResultOk;
}

} // namespace Quillmark
