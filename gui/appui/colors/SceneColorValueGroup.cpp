#include "gui/appui/colors/SceneColorValueGroup.h"

#include "base/values/IntValue.h"

namespace Quillmark::AppUI::Colors {

SceneColorValueGroup::SceneColorValueGroup(const Rect& frame, Binding::Value* value) : SceneColorView(frame)
{
	watch(IPtr<Binding::Value>(value));
}

SceneColorValueGroup::~SceneColorValueGroup()
{
	unwatch(false);
}

void SceneColorValueGroup::watch(IPtr<Binding::Value> newValue)
{
	value = std::move(newValue);
	if(value)
		value->addDependent(static_cast<CmObject*>(this));
}

void SceneColorValueGroup::unwatch(bool dying)
{
	// The pointer goes first: a value that dies of this release finds nothing to tell.
	Binding::Value* held = value.detach();
	if(!held)
		return;
	held->removeDependent(static_cast<CmObject*>(this));
	// A dying value with no reference but this one is being destroyed already: only the
	// pointer is dropped.
	if(!dying || held->getRefCount() >= 2)
		held->release();
}

void SceneColorValueGroup::drawBackground(const Rect&)
{
	fill(GTK::Color(color));
}

void SceneColorValueGroup::sceneChanged(uint32 sceneColor)
{
	color = sceneColor;
	updateActors();
}

void SceneColorValueGroup::update(CmObject* changed, int32 message)
{
	if(!changed || changed != static_cast<CmObject*>(value.get()))
		return;
	if(message == kChanged)
	{
		color = uint32(value->getValue());
		updateActors();
		invalid();
	}
	else if(message == kDestroyed)
	{
		unwatch(true);
		watch(owned<Binding::Value>(new Binding::IntValue(0, int32(kPlaceholderMaximum))));
	}
}

} // namespace Quillmark::AppUI::Colors
