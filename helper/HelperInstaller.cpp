#include "helper/HelperInstaller.h"

#include "helper/AuthorizedClientRecord.h"
#include "helper/HelperJob.h"
#include "helper/HelperPaths.h"
#include "helper/HelperProtectedPath.h"
#include "helper/KeptProgramDigest.h"
#include "helper/protocol/HelperProtocol.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <initializer_list>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Quillmark {

namespace {

// Closes its descriptor when it goes.
class InstallerDescriptor
{
public:
	explicit InstallerDescriptor(int value = -1) : fd(value) {}
	~InstallerDescriptor()
	{
		if(fd >= 0)
			::close(fd);
	}
	InstallerDescriptor(const InstallerDescriptor&) = delete;
	InstallerDescriptor& operator=(const InstallerDescriptor&) = delete;
	void reset(int value)
	{
		if(fd >= 0)
			::close(fd);
		fd = value;
	}
	int get() const { return fd; }

private:
	int fd;
};

bool installFailure(std::string& error, const std::string& what, int code)
{
	error = what + ": " + std::strerror(code);
	return false;
}

// Opens a program that the installation relies on. It must be named without any link, be a
// regular file and be root's alone: the helper's caller check would refuse anything else for
// ever, and a program others may change must not run as root or be trusted by it.
bool openTrustedProgram(const std::string& path, InstallerDescriptor& program, std::string& error)
{
	char resolved[PATH_MAX];
	if(!::realpath(path.c_str(), resolved))
		return installFailure(error, path, errno);
	if(path != resolved)
	{
		error = path + ": not named without links (it is " + resolved + ")";
		return false;
	}
	program.reset(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
	if(program.get() < 0)
		return installFailure(error, path, errno);
	struct stat info;
	if(::fstat(program.get(), &info) != 0)
		return installFailure(error, path, errno);
	if(!S_ISREG(info.st_mode) || info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)))
	{
		error = path + ": not a regular file that only root may change";
		return false;
	}
	if(!HelperProtectedPath::isProtectedFromUsers(path))
	{
		error = path + ": a folder on its way from / is not root's alone";
		return false;
	}
	return true;
}

// The folder whose code the application loads by path: its bundle ("<Name>.app" above
// "Rodarids/MacOS/<program>"), else the folder the program lies in.
std::string applicationBundleOf(const std::string& program)
{
	std::string folder = program.substr(0, program.rfind('/'));
	const std::string inside = "/Rodarids/MacOS";
	if(folder.size() > inside.size() && folder.compare(folder.size() - inside.size(), inside.size(), inside) == 0)
	{
		std::string bundle = folder.substr(0, folder.size() - inside.size());
		if(bundle.size() > 4 && bundle.compare(bundle.size() - 4, 4, ".app") == 0)
			return bundle;
	}
	return folder.empty() ? "/" : folder;
}

// A folder the installation writes into below the root: every folder on the way that exists
// already must be root's alone, or a user could swap it for one of their own once the files
// are in place. The missing ones are made by root.
bool checkInstallFolder(const std::string& root, const std::string& relative, std::string& error)
{
	std::string folder = root;
	while(folder.size() > 1 && folder.back() == '/')
		folder.pop_back();
	folder = (folder == "/" ? std::string() : folder) + "/" + relative;
	if(HelperProtectedPath::isProtectedWay(folder, true))
		return true;
	error = folder + ": a folder on its way from / is not root's alone";
	return false;
}

// Opens (and makes, mode 0755) the folders of a relative path below a folder, never following
// a link.
bool openFolderBelow(int base, const std::string& relative, InstallerDescriptor& folder, std::string& error)
{
	folder.reset(::fcntl(base, F_DUPFD_CLOEXEC, 0));
	size_t start = 0;
	while(start < relative.size())
	{
		size_t end = relative.find('/', start);
		if(end == std::string::npos)
			end = relative.size();
		std::string name = relative.substr(start, end - start);
		start = end + 1;
		if(name.empty())
			continue;
		if(::mkdirat(folder.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
			return installFailure(error, relative, errno);
		int next = ::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if(next < 0)
			return installFailure(error, relative + " (" + name + ")", errno);
		folder.reset(next);
	}
	return true;
}

bool writeAllBytes(int fd, const char* data, size_t size)
{
	while(size > 0)
	{
		ssize_t n = ::write(fd, data, size);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			return false;
		data += n;
		size -= static_cast<size_t>(n);
	}
	return true;
}

// The temporaries of an install step that ended before it put them in place: a new install
// step of another process clears them, so that a step cut short leaves nothing behind for good.
void removeStaleTemporaries(int folder, const std::string& name)
{
	const std::string prefix = "." + name + ".new-";
	const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
	if(!listing)
	{
		if(listed >= 0)
			::close(listed);
		return;
	}
	while(const dirent* entry = ::readdir(listing))
	{
		const std::string entryName = entry->d_name;
		if(entryName.compare(0, prefix.size(), prefix) != 0)
			continue;
		const std::string pid = entryName.substr(prefix.size());
		if(pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
			continue;
		const pid_t writer = static_cast<pid_t>(std::stol(pid));
		if(writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH)
			::unlinkat(folder, entryName.c_str(), 0);
	}
	::closedir(listing);
}

// A new file written whole beside its place, root's, with its mode and on disk, which nothing
// reads until it is put in place; removed when it never is.
class StagedFile
{
public:
	StagedFile() = default;
	~StagedFile()
	{
		if(folder >= 0)
			::unlinkat(folder, temporary.c_str(), 0);
	}
	StagedFile(const StagedFile&) = delete;
	StagedFile& operator=(const StagedFile&) = delete;

	// The content comes from the text, or from the source descriptor when one is given.
	bool write(int into, const std::string& fileName, const std::string& text, int source, mode_t mode, std::string& error)
	{
		removeStaleTemporaries(into, fileName);
		temporary = "." + fileName + ".new-" + std::to_string(::getpid());
		::unlinkat(into, temporary.c_str(), 0);
		InstallerDescriptor out(::openat(into, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
		if(out.get() < 0)
			return installFailure(error, fileName, errno);
		folder = into;
		name = fileName;
		bool ok = true;
		if(source < 0)
			ok = writeAllBytes(out.get(), text.data(), text.size());
		else
		{
			std::vector<char> buffer(1 << 16);
			off_t offset = 0;
			for(;;)
			{
				ssize_t n = ::pread(source, buffer.data(), buffer.size(), offset);
				if(n < 0 && errno == EINTR)
					continue;
				if(n <= 0)
				{
					ok = n == 0;
					break;
				}
				offset += n;
				if(!(ok = writeAllBytes(out.get(), buffer.data(), static_cast<size_t>(n))))
					break;
			}
		}
		ok = ok && ::fchown(out.get(), 0, 0) == 0 && ::fchmod(out.get(), mode) == 0 && ::fsync(out.get()) == 0;
		return ok || installFailure(error, fileName, errno ? errno : EIO);
	}

	// Renames the file into its place, and puts that on disk before anything that relies on it.
	bool putInPlace(std::string& error)
	{
		if(::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
			return installFailure(error, name, errno);
		// In place, yet perhaps not on disk: the step fails with that cause.
		const bool synced = ::fsync(folder) == 0;
		folder = -1;
		return synced || installFailure(error, name, errno);
	}

private:
	int folder = -1;
	std::string name;
	std::string temporary;
};

// Puts each staged file in place in order: a step cut short leaves the earlier ones in place and
// the later ones as they were.
bool putInPlace(std::initializer_list<StagedFile*> files, std::string& error)
{
	for(StagedFile* file : files)
		if(!file->putInPlace(error))
			return false;
	return true;
}

// Runs a system program with an argument vector; its exit status, or -1.
int runSystemProgram(const std::vector<std::string>& arguments)
{
	std::vector<char*> argv;
	for(const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);
	pid_t child = -1;
	if(::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
		return -1;
	int status = 0;
	while(::waitpid(child, &status, 0) < 0)
		if(errno != EINTR)
			return -1;
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The system group of the helper's callers, made when missing.
bool systemGroup(gid_t& group, std::string& error)
{
	if(const struct group* entry = ::getgrnam(HelperInstaller::kGroupName))
	{
		group = entry->gr_gid;
		return true;
	}
	int status = runSystemProgram({"/usr/sbin/groupadd", "--system", HelperInstaller::kGroupName});
	const struct group* entry = ::getgrnam(HelperInstaller::kGroupName);
	if(!entry)
	{
		error = std::string("cannot make the group ") + HelperInstaller::kGroupName + " (groupadd: " + std::to_string(status) + ")";
		return false;
	}
	group = entry->gr_gid;
	return true;
}

} // namespace

bool HelperInstaller::install(const HelperInstallation& installation, const HelperJob& job, std::string& error)
{
	if(::geteuid() != 0)
	{
		error = "installing the helper needs root";
		return false;
	}
	if(installation.root.empty() || installation.root.front() != '/')
	{
		error = "the path root must be an absolute path";
		return false;
	}
	bool systemRoot = installation.root.find_first_not_of('/') == std::string::npos;
	if(systemRoot == installation.hasGroup)
	{
		error = systemRoot ? "the group under the root / is always " + std::string(kGroupName)
		                   : "a path root other than / needs the group of the helper's callers";
		return false;
	}
	InstallerDescriptor root(::open(installation.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	if(root.get() < 0)
		return installFailure(error, installation.root, errno);
	// The units and paths the helper gets to know are those below this root.
	::setenv("SHELFWRIGHT_ROOT", installation.root.c_str(), 1);

	InstallerDescriptor helper;
	InstallerDescriptor launcher;
	InstallerDescriptor application;
	if(!openTrustedProgram(installation.helper, helper, error) || !openTrustedProgram(installation.launcher, launcher, error) ||
	   !openTrustedProgram(installation.application, application, error))
		return false;
	// The application runs with the callers' group, and the code it loads by path must be
	// root's alone as well, or a user could run code of their own with that group.
	std::string bundle = applicationBundleOf(installation.application);
	if(!HelperProtectedPath::isProtectedFromUsers(bundle))
	{
		error = bundle + ": the application's bundle (or a folder above it) is not root's alone";
		return false;
	}
	// Nothing is written before every place written to has passed.
	if(!checkInstallFolder(installation.root, kToolsFolder, error) || !checkInstallFolder(installation.root, kUnitsFolder, error) ||
	   !checkInstallFolder(installation.root, kContentFolder, error))
		return false;

	gid_t group = installation.group;
	if(systemRoot && !systemGroup(group, error))
		return false;

	// Every file is staged first, nothing of it visible; then each goes in place in an order that
	// leaves every step cut short an installation that a run names the fault of and that the next
	// install step mends (docs/HELPER.md, "A cut-short install step"): the record of the program
	// before the program is given the callers' group (a user's run is admitted only then), and the
	// helper, the launcher and the units (by which a run finds the helper installed) after both,
	// so that a helper of this version never meets the record of an earlier program.
	InstallerDescriptor tools;
	InstallerDescriptor units;
	InstallerDescriptor content;
	const size_t slash = installation.application.rfind('/');
	InstallerDescriptor programFolder(
	    ::open(slash == 0 ? "/" : installation.application.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
	if(programFolder.get() < 0)
		return installFailure(error, installation.application, errno);
	// Nothing else makes the content folder: without it the gate would refuse every user's first
	// registration folder, and a fresh installation could register nothing a user moves.
	if(!openFolderBelow(root.get(), kToolsFolder, tools, error) || !openFolderBelow(root.get(), kUnitsFolder, units, error) ||
	   !openFolderBelow(root.get(), kContentFolder, content, error))
		return false;

	AuthorizedClientRecord record;
	record.path = installation.application;
	record.group = group;
	struct stat hashed;
	if(::fstat(application.get(), &hashed) != 0)
		return installFailure(error, installation.application, errno);
	record.size = static_cast<uint64_t>(hashed.st_size);
	if(!AuthorizedClientRecord::hashFile(application.get(), record.sha256))
		return installFailure(error, installation.application, errno ? errno : EIO);
	const std::string recordName = std::string(HelperProtocol::kLabel) + ".client";
	// The service runs the launcher placed beside the helper, which starts that helper. Every
	// install step writes both units anew, so that units of an earlier installation that ran the
	// helper itself give way to these.
	const std::string installedLauncher = HelperPaths::systemPath(HelperProtocol::kInstalledLauncherPath);
	StagedFile stagedHelper, stagedLauncher, stagedPathRoot, stagedRecord, stagedSocketUnit, stagedServiceUnit;
	// The gate of the program takes its path root from here: what a user sets in the environment
	// must not choose the folders it treats as the maker's, nor the socket it speaks through.
	if(!stagedHelper.write(tools.get(), HelperProtocol::kLabel, std::string(), helper.get(), 0755, error) ||
	   !stagedLauncher.write(tools.get(), kLauncherName, std::string(), launcher.get(), 0755, error) ||
	   !stagedPathRoot.write(programFolder.get(), installation.application.substr(slash + 1) + HelperProtocol::kPathRootSuffix,
	                         installation.root + "\n", -1, 0644, error) ||
	   !stagedRecord.write(tools.get(), recordName, record.text(), -1, 0644, error) ||
	   !stagedSocketUnit.write(units.get(), job.label + ".socket", job.socketUnit(), -1, 0644, error) ||
	   !stagedServiceUnit.write(units.get(), job.label + ".service", job.serviceUnit(installedLauncher), -1, 0644, error))
		return false;

	if(!putInPlace({&stagedPathRoot, &stagedRecord}, error))
		return false;
	// The application runs with the callers' group: set-group-id puts the loader in secure mode,
	// and the helper admits that group. Changing the owner clears the mode's special bits, so the
	// mode comes second, and an owner that is right already is left alone, bit and all.
	struct stat current;
	if(::fstat(application.get(), &current) != 0)
		return installFailure(error, installation.application, errno);
	const bool owned = current.st_uid == 0 && current.st_gid == group;
	if((!owned && ::fchown(application.get(), 0, group) != 0) ||
	   ((!owned || (current.st_mode & 07777) != 02755) && ::fchmod(application.get(), 02755) != 0) || ::fsync(application.get()) != 0)
		return installFailure(error, installation.application, errno);
	// The first run of the application after the installation then finds its program hashed;
	// without the kept digest the helper hashes it, so a failure here is no failure to install.
	// The digest names the program as it is now that its mode is given, if its bytes stayed.
	struct stat given;
	if(::fstat(application.get(), &given) == 0 && given.st_dev == hashed.st_dev && given.st_ino == hashed.st_ino &&
	   given.st_size == hashed.st_size && given.st_mtim.tv_sec == hashed.st_mtim.tv_sec &&
	   given.st_mtim.tv_nsec == hashed.st_mtim.tv_nsec)
	{
		const std::string keptText = KeptProgramDigest::text(KeptProgramDigest::Identity::of(given), record.sha256);
		StagedFile stagedDigest;
		std::string keptError;
		if(!keptText.empty() && stagedDigest.write(tools.get(), KeptProgramDigest::pathFor(recordName), keptText, -1, 0644, keptError))
			stagedDigest.putInPlace(keptError);
	}
	if(!putInPlace({&stagedHelper, &stagedLauncher, &stagedSocketUnit, &stagedServiceUnit}, error))
		return false;

	struct stat booted;
	if(systemRoot && ::lstat("/run/systemd/system", &booted) == 0 && S_ISDIR(booted.st_mode))
	{
		if(runSystemProgram({"/usr/bin/systemctl", "daemon-reload"}) != 0 ||
		   runSystemProgram({"/usr/bin/systemctl", "enable", "--now", job.label + ".socket"}) != 0)
		{
			error = "systemctl could not enable " + job.label + ".socket";
			return false;
		}
	}
	return true;
}

} // namespace Quillmark
