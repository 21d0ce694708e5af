#include "library/WQDKPXSound.h"

#include <algorithm>

namespace Quillmark {

void WQDKPXSound::addLink(const Core::URI& link, bool clearFirst)
{
	if(clearFirst)
		linkLocations.clear();
	if(link.isEmpty() || link == fileLocation)
		return;
	if(std::find(linkLocations.begin(), linkLocations.end(), link) == linkLocations.end())
		linkLocations.push_back(link);
}

} // namespace Quillmark
