#include "core/NoEventQueue.h"

namespace Quillmark::Model {

IQueueWorker* getNoQueueWorker()
{
	return &Core::processStatic<NoQueueWorker>();
}

IEventQueue* getEventQueue()
{
	return Core::getComponent<IEventQueue, NoEventQueue>(false);
}

} // namespace Quillmark::Model
