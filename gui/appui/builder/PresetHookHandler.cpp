/*
 * Ties the life of a preset controller hook to a view: the view's removal or destruction takes the
 * hook off the value, while the value's own destruction just drops the entry. Entries are found by
 * view id or by value, and erase is the one place outside the destructor where the handler
 * unsubscribes.
 */
#include "gui/appui/builder/PresetHookHandler.h"

#include "gui/controls/UControl.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"

namespace Quillmark::AppUI {

namespace presethook_detail {

UPresetListValue* asPresetList(Binding::Value* value)
{
	return value && value->isTypeOf("UPresetListValue", true) ? static_cast<UPresetListValue*>(value) : nullptr;
}

uint64 keyOf(UView* view) { return view->getCore() ? view->getCore()->id : 0; }

} // namespace presethook_detail

PresetHookHandler::~PresetHookHandler()
{
	// Values and views may outlive the handler at exit; none may call it afterwards.
	for(const PresetHookEntry& entry : entries)
	{
		entry.value->removeDependent(this);
		entry.view->removeViewListener(this);
	}
}

PresetHookHandler& PresetHookHandler::instance()
{
	static PresetHookHandler handler;
	return handler;
}

void PresetHookHandler::hook(UView* view, Binding::Value* value)
{
	UPresetListValue* list = presethook_detail::asPresetList(value);
	if(!view || !list)
		return;
	view->addViewListener(this);
	// The new object's own reference goes into the entry and is given back in endWithHook.
	auto* made = new UPresetControllerHook(list, 1);
	list->addValueHook(static_cast<IPresetValueHook*>(made));
	value->addDependent(this);
	entries.push_back({presethook_detail::keyOf(view), view, value, made});
}

void PresetHookHandler::update(FUnknown* changed, int32 message)
{
	if(message != kDestroyed)
		return;
	// Compared as CmObject, since the FUnknown pointer of an object with several bases may differ
	// from the stored value pointer.
	auto* sender = dynamic_cast<CmObject*>(changed);
	if(!sender)
		return;
	for(size_t i = 0; i < entries.size(); i++)
		if(static_cast<CmObject*>(entries[i].value) == sender)
		{
			erase(i);
			return;
		}
}

void PresetHookHandler::viewRemoved(const UI::ViewEvent& event)
{
	for(size_t i = 0; i < entries.size(); i++)
		if(entries[i].viewKey == event.viewId)
		{
			endWithHook(i);
			return;
		}
}

void PresetHookHandler::viewDestroyed(const UI::ViewEvent& event)
{
	// Runs backwards because erasing shifts the later entries down: with entries 0 to 2, erasing 1
	// moves entry 2 to index 1, and the loop goes on with 0.
	for(size_t i = entries.size(); i-- > 0;)
		if(entries[i].viewKey == event.viewId)
			endWithHook(i);
}

void PresetHookHandler::endWithHook(size_t index)
{
	UPresetControllerHook* hook = entries[index].hook;
	// Off the list first: the release below may drop the last reference to the hook.
	if(UPresetListValue* list = presethook_detail::asPresetList(entries[index].value))
		list->removeValueHook(static_cast<IPresetValueHook*>(hook));
	hook->release();
	erase(index);
}

void PresetHookHandler::erase(size_t index)
{
	// A copy, because the vector's erase would invalidate a reference to the entry.
	const PresetHookEntry gone = entries[index];
	entries.erase(entries.begin() + std::ptrdiff_t(index));
	bool valueWatched = false, viewWatched = false;
	for(const PresetHookEntry& entry : entries)
	{
		// With two entries on one value but different views, erasing one ends the watch on its
		// view and keeps the one on the value.
		valueWatched |= entry.value == gone.value;
		viewWatched |= entry.view == gone.view;
	}
	if(!valueWatched)
		gone.value->removeDependent(this);
	if(!viewWatched)
		gone.view->removeViewListener(this);
}

void hookPresetController(UView* view, Binding::Value* value) { PresetHookHandler::instance().hook(view, value); }

void hookPresetController(UControl* control)
{
	if(control)
		hookPresetController(control, control->getValue());
}

} // namespace Quillmark::AppUI
