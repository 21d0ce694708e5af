/*
 * Routes a popup's choice either to a one-time item function or to an inner callback, and passes
 * the other calls on to the inner callback, with a neutral answer when there is none.
 */
#include "gui/menus/trees/TreeControlMenuSelectCallback.h"

namespace Quillmark::MenuTrees {

TreeControlMenuSelectCallback::TreeControlMenuSelectCallback(ItemFunction function, ISelectCallback* innerCallback)
: itemFunction(std::move(function)), inner(innerCallback)
{
}

bool TreeControlMenuSelectCallback::onItemChosen(UMenuItem* item, int32 how)
{
	// This is also the path after the function has accepted: it is cleared then, so later choices
	// reach the inner callback.
	if(!itemFunction)
		return inner ? inner->onItemChosen(item, how) : true;
	// The function may release what holds this callback; it runs from a copy of its own.
	Core::ReferencePtr<ISelectCallback> keep(this);
	ItemFunction function = itemFunction;
	if(!function(item))
		return false;
	// Writing the member here relies on the reference held above.
	itemFunction = nullptr;
	return true;
}

void TreeControlMenuSelectCallback::onListIndexChanged(int32 index)
{
	if(inner)
		inner->onListIndexChanged(index);
}

bool TreeControlMenuSelectCallback::onExtraItemChosen(UMenuItem* item)
{
	return inner ? inner->onExtraItemChosen(item) : false;
}

int32 TreeControlMenuSelectCallback::onBeforeDropDown(UMenu* menu)
{
	return inner ? inner->onBeforeDropDown(menu) : 0;
}

Binding::Value* TreeControlMenuSelectCallback::findValue(const char8* name)
{
	return inner ? inner->findValue(name) : nullptr;
}

} // namespace Quillmark::MenuTrees
