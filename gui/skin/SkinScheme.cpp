#include "gui/skin/SkinScheme.h"

#include "gui/view/UScheme.h"

namespace Quillmark {

void applySkinScheme(UScheme& scheme, const FTagNode& schemeSection)
{
	scheme.applySkinScheme(schemeSection);
}

} // namespace Quillmark
