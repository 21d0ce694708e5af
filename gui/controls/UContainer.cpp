#include "gui/controls/UContainer.h"

namespace Quillmark {

SW_DEFINE_CLASS(UContainer, UView)

} // namespace Quillmark
