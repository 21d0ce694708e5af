#pragma once
// Paths of a given length for the tests of what the system's path limits allow: a path of
// exactly so many bytes, through folders made on the way. Shared by the tests of every layer
// that takes paths whole.

#include <string>
#include <sys/stat.h>

namespace Quillmark::Testing {

// A path of exactly the given bytes below the folder and ending in the name, through folders
// of up to 200 bytes each ("ddd…"); empty when no such path can be had (one byte too few
// for a folder between them). With make, its folders are made (the given one too, when it lies
// in a folder that is there).
inline std::string pathOfLength(const std::string& folder, size_t bytes, const std::string& name, bool make = true)
{
	if(bytes < folder.size() + 1 + name.size())
		return std::string();
	std::string path = folder;
	if(make)
		::mkdir(folder.c_str(), 0755);
	for(size_t left = bytes - folder.size() - 1 - name.size(); left > 0;)
	{
		// Each folder takes its slash and at least one byte: no byte is left over alone.
		size_t take = left < 201 ? left : 201;
		if(left - take == 1)
			take--;
		if(take < 2)
			return std::string();
		path += "/" + std::string(take - 1, 'd');
		left -= take;
		if(make)
			::mkdir(path.c_str(), 0755);
	}
	return path + "/" + name;
}

} // namespace Quillmark::Testing
