#include "base/CmQueue.h"

namespace Quillmark {

SW_DEFINE_CLASS(CmQueue, CmLinkedList)

} // namespace Quillmark
