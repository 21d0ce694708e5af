/*
 * Holds the one switch object and resets it together with the switches and log level the library
 * layer keeps.
 */
#include "app/AppSwitches.h"

#include "library/ApplicationLog.h"
#include "library/RunSwitches.h"

namespace Quillmark::WQD {

AppSwitches& getAppSwitches()
{
	static AppSwitches switches;
	return switches;
}

void resetAppSwitches()
{
	getAppSwitches() = AppSwitches();
	setShowAll(false);
	setSupportAnyFamily(false);
	setParallelMoves(1);
	resetLogLevel();
}

} // namespace Quillmark::WQD
