#include "helper/HelperJob.h"

#include "helper/HelperElfSection.h"
#include "helper/HelperFileManager.h"
#include "helper/HelperPaths.h"
#include "helper/HelperPropertyList.h"
#include "helper/protocol/HelperServiceLimits.h"

namespace Quillmark {

bool HelperJob::fromPropertyList(const HelperPropertyList& list, HelperJob& job, std::string& error)
{
	job = HelperJob();
	if(list.type != HelperPropertyList::kDictionary)
	{
		error = "the job description is not a dictionary";
		return false;
	}
	job.label = list.stringValue("Label");
	job.standardOutPath = list.stringValue("StandardOutPath");
	job.standardErrorPath = list.stringValue("StandardErrorPath");
	const HelperPropertyList* services = list.find("MachServices");
	if(services && services->type == HelperPropertyList::kDictionary)
		for(const auto& entry : services->dictionary)
			if(entry.value.type == HelperPropertyList::kBoolean && entry.value.boolean)
			{
				if(!job.machServiceName.empty())
				{
					error = "the job names more than one service";
					return false;
				}
				job.machServiceName = entry.key;
			}
	if(job.label.empty() || job.machServiceName.empty())
	{
		error = "the job description lacks its Label or its MachServices entry";
		return false;
	}
	// The service name becomes a folder name.
	for(const std::string* name : {&job.label, &job.machServiceName})
		if(name->find('/') != std::string::npos || *name == "." || *name == ".." || name->find('\n') != std::string::npos)
		{
			error = "the label or the service name is no file name";
			return false;
		}
	return true;
}

bool HelperJob::fromProgram(const std::string& programPath, HelperJob& job, std::string& error)
{
	std::string xml;
	if(!HelperElfSection::read(programPath, HelperElfSection::kLaunchdPlist, xml, error))
		return false;
	HelperPropertyList list;
	if(!HelperPropertyList::parse(xml, list, error))
	{
		error = programPath + ": job description: " + error;
		return false;
	}
	return fromPropertyList(list, job, error);
}

std::string HelperJob::socketUnit() const
{
	std::string unit;
	unit += "[Unit]\n";
	unit += "Description=Socket of " + label + "\n";
	unit += "\n[Socket]\n";
	unit += "ListenStream=" + HelperPaths::socketPath(machServiceName) + "\n";
	unit += "FileDescriptorName=" + machServiceName + "\n";
	unit += "Accept=no\n";
	unit += "SocketUser=root\n";
	unit += "SocketMode=0666\n";
	unit += "DirectoryMode=0755\n";
	unit += "RemoveOnStop=yes\n";
	unit += "\n[Install]\n";
	unit += "WantedBy=sockets.target\n";
	return unit;
}

std::string HelperJob::serviceUnit(const std::string& launcherPath) const
{
	std::string unit;
	unit += "[Unit]\n";
	unit += "Description=" + label + "\n";
	unit += "Requires=" + label + ".socket\n";
	unit += "After=" + label + ".socket\n";
	unit += "\n[Service]\n";
	unit += "Type=simple\n";
	unit += "User=root\n";
	// The launcher, not the helper: a service runs one main process at a time, and a helper that
	// gives way must have the next one started beside it while it ends its queue.
	unit += "ExecStart=" + launcherPath + "\n";
	unit += "WorkingDirectory=/\n";
	// The stop goes to the launcher, which stops its helpers and reports their ends; whatever
	// outlives it is killed.
	unit += "KillMode=mixed\n";
	// systemd's default of 1,024 open files would let a few callers' queued moves take them all;
	// each user's share is bounded by the helper, and these hold many users' shares.
	unit += "LimitNOFILE=" + std::to_string(kOpenFilesLimit) + "\n";
	unit += "TasksMax=" + std::to_string(kTasksLimit) + "\n";
	if(HelperPaths::pathRoot() != "/")
		unit += "Environment=SHELFWRIGHT_ROOT=" + HelperPaths::pathRoot() + "\n";
	unit += "StandardInput=null\n";
	if(!standardOutPath.empty())
		unit += "StandardOutput=append:" + HelperPaths::systemPath(standardOutPath) + "\n";
	if(!standardErrorPath.empty())
		unit += "StandardError=append:" + HelperPaths::systemPath(standardErrorPath) + "\n";
	unit += "Restart=no\n";
	// Root's for every user: nothing it does not use is left to a fault in it.
	for(const std::string& line : HelperServiceLimits::lines())
		unit += line + "\n";
	return unit;
}

bool HelperJob::writeSystemdUnits(const std::string& folder, const std::string& launcherPath, std::string& error) const
{
	HelperFileResult made = HelperFileManager::createDirectory(folder);
	if(!made.ok())
	{
		error = folder + ": " + made.description;
		return false;
	}
	const std::pair<std::string, std::string> units[] = {
	    {folder + "/" + label + ".socket", socketUnit()},
	    {folder + "/" + label + ".service", serviceUnit(launcherPath)},
	};
	for(const auto& unit : units)
	{
		size_t written = 0;
		HelperFileResult result = HelperFileManager::replaceFileContent(unit.first, unit.second, written);
		if(!result.ok())
		{
			error = unit.first + ": " + result.description;
			return false;
		}
	}
	return true;
}

} // namespace Quillmark
