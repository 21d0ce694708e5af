#include "base/CmStack.h"

namespace Quillmark {

SW_DEFINE_CLASS(CmStack, CmLinkedList)

} // namespace Quillmark
