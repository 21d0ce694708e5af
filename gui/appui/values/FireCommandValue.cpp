#include "gui/appui/values/FireCommandValue.h"

#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/commands/GCommandManager.h"

namespace Quillmark::AppUI::Values {

FireCommandValue::FireCommandValue(GCommand* command) : command(command)
{
	if(command)
		command->addRef();
}

FireCommandValue::~FireCommandValue()
{
	// Unlisted first, so that a job posted before finds the value gone.
	Core::WeakAddressRef::remove(address());
	if(command)
		command->release();
}

void FireCommandValue::commit()
{
	if(!command || Value::getValue() != Value::getMax())
		return;
	auto alive = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(address()));
	Model::JobPtr job = Model::makeJob([alive = std::move(alive), toRun = IPtr<GCommand>(command)] {
		if(alive->isAlive())
			GCommandManager::instance().executeCommand(toRun, 0);
	});
	// Without a registered queue the job stays here and is dropped with its weak reference.
	Model::getEventQueue()->post(job);
}

IPtr<FireCommandValue> createFireCommandValue(GCommand* command)
{
	return command ? owned(new FireCommandValue(command)) : IPtr<FireCommandValue>();
}

} // namespace Quillmark::AppUI::Values
