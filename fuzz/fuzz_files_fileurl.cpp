// File URL texts from outside (bundle resources, command lines): reading one into a native path
// and writing it back must neither crash nor read out of bounds, and what a path writes is
// always read back.

#include "files/FNPath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	FNPath path;
	if(!path.setFromFileUrl(text.c_str()))
		return 0;
	std::string url = path.createFileUrl();
	FNPath again;
	if(!url.empty() && !again.setFromFileUrl(url.c_str()))
		std::abort();
	return 0;
}
