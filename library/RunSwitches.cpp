#include "library/RunSwitches.h"

#include <atomic>

namespace Quillmark::WQD {

namespace {

std::atomic<bool> showAllSwitch{false};
std::atomic<bool> supportAnyFamilySwitch{false};
std::atomic<int32> parallelMovesSwitch{1};

} // namespace

bool getShowAll()
{
	return showAllSwitch.load();
}

void setShowAll(bool state)
{
	showAllSwitch.store(state);
}

bool getSupportAnyFamily()
{
	return supportAnyFamilySwitch.load();
}

void setSupportAnyFamily(bool state)
{
	supportAnyFamilySwitch.store(state);
}

int32 getParallelMoves()
{
	return parallelMovesSwitch.load();
}

bool setParallelMoves(int32 count)
{
	if(count < 1 || count > 9)
		return false;
	parallelMovesSwitch.store(count);
	return true;
}

} // namespace Quillmark::WQD
