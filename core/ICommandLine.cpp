#include "core/ICommandLine.h"

namespace Quillmark::Model {

ICommandLine* getCommandLine()
{
	return Core::getDefaultProvided<ICommandLine, NoCommandLine>();
}

} // namespace Quillmark::Model
