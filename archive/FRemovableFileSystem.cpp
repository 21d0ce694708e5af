#include "archive/FRemovableFileSystem.h"

namespace Quillmark {

SW_DEFINE_CLASS(FRemovableFileSystem, FFileSystem)

} // namespace Quillmark
