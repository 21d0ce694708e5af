/*
 * Maps spacer type names to fixed squares of 10, 5 or 0 pixels a side by exact, case-sensitive
 * comparison.
 */
#include "gui/appui/views/Spacer.h"

#include <cstring>

namespace Quillmark::AppUI {

bool Spacer::getFixedRect(const char8* typeName, Rect& rect)
{
	if(!typeName)
		return false;
	// Negative means no match, since 0 is a real size.
	int32 side = -1;
	if(std::strcmp(typeName, "sub-spacer") == 0 || std::strcmp(typeName, "subspacer") == 0)
		side = 10;
	else if(std::strcmp(typeName, "gap-spacer") == 0)
		side = 5;
	else if(std::strcmp(typeName, "empty-spacer") == 0)
		side = 0;
	if(side < 0)
		return false;
	rect = Rect(0, 0, side, side);
	return true;
}

} // namespace Quillmark::AppUI
