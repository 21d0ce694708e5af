#include "platform/host/HostLibrary.h"

#include "platform/host/HostFiles.h"
#include "platform/host/HostInfo.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::Host {

bool mayLoadCodeFrom(const std::string& path)
{
	if(!isSecureExecution() || path.find('/') == std::string::npos || isProtectedFromUsers(path))
		return true;
	std::fprintf(stderr, "The library \"%s\" is not loaded: users other than root can change it, and the program runs in "
	                     "secure mode.\n",
	             path.c_str());
	return false;
}

void* openLibrary(const char* path)
{
	if(!path || !*path || !mayLoadCodeFrom(path))
		return nullptr;
	return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* findSymbol(void* handle, const char* name)
{
	if(!handle || !name)
		return nullptr;
	return dlsym(handle, name);
}

void closeLibrary(void* handle)
{
	if(handle)
		dlclose(handle);
}

namespace {

struct ImageSearch
{
	uintptr_t address = 0;
	bool found = false;
	std::string name;
};

} // namespace

// The image whose loaded segments hold the address, found from the loader's list of images.
// dladdr tells the same, but also looks for the nearest symbol through every symbol the image
// exports, a search for a name that is not used here.
bool imagePathOf(const void* address, std::string& path)
{
	ImageSearch search;
	search.address = reinterpret_cast<uintptr_t>(address);
	dl_iterate_phdr(
	    [](dl_phdr_info* image, size_t, void* data) {
		    auto* wanted = static_cast<ImageSearch*>(data);
		    for(ElfW(Half) i = 0; i < image->dlpi_phnum; i++)
		    {
			    const ElfW(Phdr)& segment = image->dlpi_phdr[i];
			    const uintptr_t start = image->dlpi_addr + segment.p_vaddr;
			    if(segment.p_type == PT_LOAD && wanted->address - start < segment.p_memsz)
			    {
				    wanted->found = true;
				    wanted->name = image->dlpi_name ? image->dlpi_name : "";
				    return 1;
			    }
		    }
		    return 0;
	    },
	    &search);
	if(!search.found)
		return false;
	// The program itself has no name in the list. The name it was started by may be a link
	// elsewhere, a bare name found on the search path, or anything its starter chose: only the
	// kernel's record of the executable tells where it lies, and in secure mode nothing else is
	// trusted.
	if(search.name.empty())
		search.name = runningProgramPath();
	if(search.name.empty())
		return false;
	path = search.name;
	return true;
}

std::string runningProgramPath()
{
	char buffer[4096];
	const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
	if(length > 0 && size_t(length) < sizeof buffer)
		return std::string(buffer, size_t(length));
	if(isSecureExecution() || !program_invocation_name)
		return std::string();
	return program_invocation_name;
}

std::string folderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

namespace {

std::mutex& bundleLock()
{
	static std::mutex* lock = new std::mutex;
	return *lock;
}

std::map<std::string, Bundle*>& bundles()
{
	static auto* table = new std::map<std::string, Bundle*>;
	return *table;
}

std::string withoutTrailingSlashes(std::string path)
{
	while(path.size() > 1 && path.back() == '/')
		path.pop_back();
	return path;
}

} // namespace

std::string Bundle::executablePathOf(const std::string& folder)
{
	const std::string clean = withoutTrailingSlashes(folder);
	std::string name = clean.substr(clean.rfind('/') + 1);
	if(const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
		name.resize(dot);
	return clean + "/Rodarids/MacOS/" + name + kLibrarySuffix;
}

Bundle* Bundle::open(const std::string& folder)
{
	const std::string clean = withoutTrailingSlashes(folder);
	struct stat info{};
	if(clean.empty() || stat(clean.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return nullptr;
	std::lock_guard<std::mutex> guard(bundleLock());
	auto& table = bundles();
	if(auto found = table.find(clean); found != table.end())
	{
		found->second->count++;
		return found->second;
	}
	Bundle* bundle = new Bundle(clean);
	table.emplace(clean, bundle);
	return bundle;
}

void Bundle::retain()
{
	std::lock_guard<std::mutex> guard(bundleLock());
	count++;
}

void Bundle::release()
{
	std::lock_guard<std::mutex> guard(bundleLock());
	if(--count > 0)
		return;
	bundles().erase(folder);
	delete this;
}

int32 Bundle::retainCount() const
{
	std::lock_guard<std::mutex> guard(bundleLock());
	return count;
}

bool Bundle::loadExecutable()
{
	if(handle)
		return true;
	handle = openLibrary(executablePathOf(folder).c_str());
	return handle != nullptr;
}

void Bundle::unloadExecutable()
{
	closeLibrary(handle);
	handle = nullptr;
}

void* Bundle::functionPointer(const char* name) const
{
	return findSymbol(handle, name);
}

} // namespace Quillmark::Host
