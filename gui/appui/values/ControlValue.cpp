/*
 * Finds the value a control binds to from its node's name and properties, wrapping what the name
 * resolves to in an aux, invert, radio or command value. Apart from the value asked of the
 * controller itself, a special path that yields nothing falls through to resolveControlValue with
 * the whole name. unwrapValueProxy goes the other way, from a proxy to what it stands for.
 */
#include "gui/appui/values/ControlValue.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/FireCommandValue.h"
#include "gui/appui/values/InvertValueProxy.h"
#include "gui/appui/values/RadioValueProxy.h"
#include "gui/commands/GCommandManager.h"
#include "gui/skin/GuiValues.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"

#include <string>

namespace Quillmark::AppUI::Values {

IPtr<Binding::Value> resolveControlValue(IController* controller, std::string_view name)
{
	if(name.empty())
		return {};
	// The view may be the tail of a longer name and need not end in a null character, while the
	// lookups take C strings.
	const std::string text(name);
	if(Binding::Value* value = GuiValues::getInstance()->lookup(text.c_str(), controller))
		return IPtr<Binding::Value>(value);
	// owned takes over the reference that comes with the wizard's result instead of adding
	// another, which would leak.
	if(UIWizard* wizard = UIWizard::getCurrentWizard())
		return owned(wizard->findIntValue(text.c_str(), controller));
	return {};
}

IPtr<Binding::Value> createControlValue(const CreatorParams& params)
{
	IController* controller = params.getController();
	if(!controller)
		return {};
	const std::string_view name = params.getValueName();
	if(params.findProperty("aux-value"))
	{
		// The name is taken literally on this path.
		if(IPtr<Binding::Value> value = resolveControlValue(controller, name))
			return IPtr<Binding::Value>(createAuxValueProxy(AuxValueSpec(value)).get());
	}
	else if(!name.empty())
	{
		if(name[0] == '!')
		{
			// "!cutoff" looks up "cutoff" and mirrors it; if that finds nothing, the last line
			// tries "!cutoff" itself.
			if(IPtr<Binding::Value> value = resolveControlValue(controller, name.substr(1)))
				return IPtr<Binding::Value>(createInvertValueProxy(value).get());
		}
		else if(name[0] == '#')
		{
			if(IPtr<Binding::Value> value = resolveControlValue(controller, name.substr(1)))
				return IPtr<Binding::Value>(createRadioChild(value).get());
		}
		else if(name == "creator-value-name")
			return IPtr<Binding::Value>(controller->getValue("creator-value-name"));
	}
	else
	{
		std::string category;
		std::string commandName;
		if(splitCommandName(params.getAttribute("command"), category, commandName))
			if(GCommand* command = GCommandManager::instance().findCommand(category.c_str(), commandName.c_str()))
				return IPtr<Binding::Value>(createFireCommandValue(command).get());
	}
	// The prefix character stays in the name.
	return resolveControlValue(controller, name);
}

Binding::Value* unwrapValueProxy(Binding::Value* value)
{
	// The cast below is unchecked, so it depends on this class test.
	if(value && value->isTypeOf(Binding::ValueProxy::kClassName, true))
		return static_cast<Binding::ValueProxy*>(value)->getFinalTarget();
	return value;
}

Core::ReferencePtr<Custom::Params> createCustomData(const CreatorParams& params)
{
	if(!Custom::hasCustomData(params))
		return {};
	return Core::ReferencePtr<Custom::Params>::adopt(new Custom::Params(params.getAttribute("custom-data")));
}

} // namespace Quillmark::AppUI::Values
