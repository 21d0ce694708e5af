/*
 * Works out base paths from environment variables, read anew at each call, with fallbacks when
 * they are unset or empty, and asks the kernel's auxiliary vector about secure mode.
 */
#include "platform/host/HostInfo.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/auxv.h>
#include <unistd.h>

namespace Quillmark::Host {

std::string pathRoot()
{
	const char* root = std::getenv("SHELFWRIGHT_ROOT");
	if(!root || !*root)
		return "/";
	return root;
}

std::string systemPath(const std::string& absolutePath)
{
	std::string root = pathRoot();
	while(root.size() > 1 && root.back() == '/')
		root.pop_back();
	// With the root "/opt/test/" the path "/tmp" becomes "/opt/test/tmp"; with "/" it comes back
	// unchanged.
	if(root == "/")
		return absolutePath;
	if(absolutePath.empty() || absolutePath.front() != '/')
		return root + "/" + absolutePath;
	return root + absolutePath;
}

std::string homeFolder()
{
	if(const char* home = std::getenv("HOME"); home && *home)
		return home;
	if(const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
		return entry->pw_dir;
	return "/";
}

bool isSecureExecution()
{
	return ::getauxval(AT_SECURE) != 0;
}

} // namespace Quillmark::Host
