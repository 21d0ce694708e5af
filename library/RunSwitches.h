#pragma once
// The process-wide switches that the command line sets once at start-up and the library
// operations read from any thread afterwards.

#include "base/Types.h"

namespace Quillmark::WQD {

// "-showall": containers that their permissions or the family rules hide are listed too.
bool getShowAll();
void setShowAll(bool state);
// "-supportanyfamily": legacy containers without a product family are let into the model.
bool getSupportAnyFamily();
void setSupportAnyFamily(bool state);
// "-parallelMoves": how many library moves may copy files at the same time; 1 until set.
int32 getParallelMoves();
// Takes 1 to 9; any other value leaves the count as it is (answers false).
bool setParallelMoves(int32 count);
// "-logLevel" is kept by the application log (getLogLevel, setLogLevel).

} // namespace Quillmark::WQD
