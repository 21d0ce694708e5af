#include "app/ProgramEntry.h"

#include "library/ApplicationLog.h"

#include <cstdio>
#include <sys/resource.h>

namespace Quillmark::WQD {

namespace programentry_detail {

constexpr rlim_t kOpenFilesWanted = 10240;

char lowerAscii(char c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace programentry_detail

bool isOptionName(std::string_view argument, std::string_view name)
{
	using programentry_detail::lowerAscii;
	if(argument.size() != name.size())
		return false;
	for(size_t i = 0; i < name.size(); i++)
		if(lowerAscii(argument[i]) != lowerAscii(name[i]))
			return false;
	return true;
}

void raiseProcessLimits()
{
	rlimit limit{};
	if(::getrlimit(RLIMIT_NOFILE, &limit) == 0)
	{
		limit.rlim_cur = programentry_detail::kOpenFilesWanted;
		::setrlimit(RLIMIT_NOFILE, &limit);
	}
	if(::getrlimit(RLIMIT_STACK, &limit) == 0)
	{
		limit.rlim_cur = limit.rlim_max;
		::setrlimit(RLIMIT_STACK, &limit);
	}
}

bool asksToInstallHelper(const Model::ICommandLine& commandLine)
{
	if(commandLine.count() < 2)
		return false;
	for(Model::ICommandLine::Position argument = commandLine.begin() + 1; argument != commandLine.end(); ++argument)
		if(isOptionName(*argument, "-installHelper"))
			return true;
	return false;
}

TraceScope::TraceScope(std::string name) : name(std::move(name))
{
	log("\n DBG: " + this->name, 1000);
}

TraceScope::~TraceScope()
{
	log(" DBG: " + name + " done", 1000);
}

RunFailures& getRunFailures()
{
	static RunFailures failures;
	return failures;
}

void reportRunFailure(const std::string& reason)
{
	log(reason, 0);
	std::fprintf(stderr, "Shelfwright: %s\n", reason.c_str());
}

int exitStatus(const RunFailures& failures)
{
	return failures.movesFailed || failures.listNotWritten || failures.installInfoNotWritten || failures.deletionFailed ||
	               failures.installFailed
	           ? 1
	           : 0;
}

int helperInstallExitStatus(bool installed)
{
	return installed ? 0 : -1;
}

} // namespace Quillmark::WQD
