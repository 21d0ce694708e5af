#include "base/IApplicationEventHook.h"

namespace Quillmark {

IApplicationEventHook* gApplicationEventHook = nullptr;

} // namespace Quillmark
