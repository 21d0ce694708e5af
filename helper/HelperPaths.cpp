/*
 * Joins fixed names into paths and passes each through systemPath, which puts the path root in
 * front. The root is read from the environment on every call and nothing is cached, so a changed
 * variable moves the next path asked for.
 */
#include "helper/HelperPaths.h"

#include "helper/protocol/HelperProtocol.h"

#include <cstdlib>

namespace Quillmark::HelperPaths {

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
	// With a root of "/tmp/r//", "/Library/x" becomes "/tmp/r/Library/x". A root of slashes alone
	// shrinks to "/", which leaves the path as given.
	while(root.size() > 1 && root.back() == '/')
		root.pop_back();
	if(root == "/")
		return absolutePath;
	if(absolutePath.empty() || absolutePath.front() != '/')
		return root + "/" + absolutePath;
	return root + absolutePath;
}

std::string socketFolder(const std::string& serviceName)
{
	return systemPath(std::string(HelperProtocol::kRunFolder) + "/" + serviceName);
}

std::string socketPath(const std::string& serviceName)
{
	// socketFolder has already applied the root; another systemPath here would add it twice.
	return socketFolder(serviceName) + "/" + HelperProtocol::kSocketName;
}

std::string socketPath()
{
	return socketPath(HelperProtocol::kMachServiceName);
}

std::string installTimesPath()
{
	return systemPath(HelperProtocol::kInstallTimesPath);
}

std::string clientRecordPath()
{
	return systemPath(HelperProtocol::kClientRecordPath);
}

std::string copyRecordFolder()
{
	return systemPath(std::string("/Library/PrivilegedHelperTools/") + HelperProtocol::kLabel + ".copies");
}

std::string moveTableFolder()
{
	return systemPath(std::string("/Library/PrivilegedHelperTools/") + HelperProtocol::kLabel + ".moves");
}

} // namespace Quillmark::HelperPaths
