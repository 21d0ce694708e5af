#include "gui/skin/SplitString.h"

namespace Quillmark {

std::vector<std::string> splitString(const std::string& text, char8 separator, bool dropEmpty)
{
	std::vector<std::string> pieces;
	size_t start = 0;
	for(;;)
	{
		size_t position = text.find(separator, start);
		if(position == std::string::npos)
			position = text.size();
		if(!dropEmpty || position > start)
			pieces.emplace_back(text, start, position - start);
		if(position >= text.size())
			break;
		start = position + 1;
	}
	return pieces;
}

} // namespace Quillmark
