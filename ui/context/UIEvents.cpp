/*
 * Stamps new UI events with the system clock's milliseconds.
 */
#include "ui/context/UIEvents.h"

#include "core/ProcessClock.h"

namespace Quillmark::UI {

int64 eventTime()
{
	return Time::getSystemMilliseconds();
}

} // namespace Quillmark::UI
