#include "library/ResolvedFolders.h"

#include "library/HelperClient.h"

namespace Quillmark::WQD {

const std::string& ResolvedFolders::realFolder(const std::string& folder)
{
	auto found = known.find(folder);
	if(found == known.end())
		found = known.emplace(folder, getRealPath(folder)).first;
	return found->second;
}

} // namespace Quillmark::WQD
