#include "gui/app/UWindowFilters.h"

#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

bool UWindowControllerFilter::matches(CmObject* object)
{
	UWindow* window = castTo<UWindow>(object);
	return window && window->getController() == controller;
}

bool UWindowDefaultIdFilter::matches(CmObject* object)
{
	UWindow* window = castTo<UWindow>(object);
	return window && window->getWindowTypeName() == id;
}

bool UWindowClassFilter::matches(CmObject* object)
{
	if(!className)
		return true;
	UWindow* window = castTo<UWindow>(object);
	if(!window)
		return false;
	if(window->isTypeOf(className, true))
		return true;
	UView* content = window->getContentView();
	return content && content->isTypeOf(className, true);
}

bool UControllerIdFilter::matches(CmObject* object)
{
	UWindow* window = castTo<UWindow>(object);
	if(!window)
		return false;
	if(!className)
		return true;
	FObject* controller = objectCast(window->getController());
	return controller && controller->isTypeOf("CmObject", true) && controller->isTypeOf(className, true);
}

bool UWindowTypeFilter::matches(CmObject* object)
{
	UWindow* window = castTo<UWindow>(object);
	return window && window->getWindowType() == type;
}

UWindowModelFilter::UWindowModelFilter(CmObject* model, const char8* attribute)
: message(owned(new FMessage("ModelCompare"))), hasModel(model != nullptr)
{
	if(model)
		message->setObject(attribute ? attribute : "Model", model, 0);
}

bool UWindowModelFilter::matches(CmObject* object)
{
	if(!hasModel)
		return true;
	UWindow* window = castTo<UWindow>(object);
	if(!window)
		return false;
	IPtr<UWindow> keep(window);
	return window->notify(message) == 1;
}

bool CmMacroFilter::matches(CmObject* object)
{
	if(mode == kAll)
	{
		for(CmObjectFilter* filter : filters)
			if(!filter->matches(object))
				return false;
		return true;
	}
	for(CmObjectFilter* filter : filters)
		if(filter->matches(object))
			return true;
	return false;
}

} // namespace Quillmark
