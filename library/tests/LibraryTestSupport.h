#pragma once
// What the library layer's tests share: a temporary path root (and $HOME), the real helper
// behind its launcher with this test program recorded as the application it admits, a stand-in
// listener on the helper's socket, and a child run under an unprivileged user.

#include "helper/tests/HelperTestRoot.h"
#include "platform/host/tests/support/JoinedThread.h"
#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/protocol/HelperProtocol.h"
#include "helper/protocol/HelperSocket.h"
#include "library/HelperClient.h"
#include "library/HelperConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>

namespace Quillmark::LibraryTest {

using HelperTest::readFile;
using HelperTest::writeFile;

// The user the unprivileged children run as.
constexpr uid_t kUnprivilegedUser = 65534;

// A user as the refusals name one: by the name the system gives it, else by its number.
inline std::string refusedUser(uid_t user = kUnprivilegedUser)
{
	const passwd* entry = ::getpwuid(user);
	return "user " + (entry && entry->pw_name && *entry->pw_name ? std::string(entry->pw_name) : std::to_string(user));
}

// A temporary path root and $HOME, restored afterwards.
class TemporaryRoot : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/swl-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		root = pattern;
		::chmod(root.c_str(), 0755);
		const char* home = std::getenv("HOME");
		savedHome = home ? home : "";
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		::setenv("HOME", (root + "/home").c_str(), 1);
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/home").ok());
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/tmp").ok());
	}

	void TearDown() override
	{
		::setenv("HOME", savedHome.c_str(), 1);
		::unsetenv("SHELFWRIGHT_ROOT");
		if(!root.empty() && !HasFailure())
			HelperFileManager::removeItem(root);
	}

	std::string root;
	std::string savedHome;
};

// The real helper, admitting this test program.
class HelperRoot : public HelperTest::HelperTestRoot
{
protected:
	void SetUp() override
	{
		HelperTestRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		client = WQD::getRealPath("/proc/self/exe");
		recordClient();
		const char* home = std::getenv("HOME");
		savedHome = home ? home : "";
		::setenv("HOME", (root + "/home").c_str(), 1);
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/home").ok());
	}

	void TearDown() override
	{
		::setenv("HOME", savedHome.c_str(), 1);
		HelperTestRoot::TearDown();
	}

	std::string savedHome;
};

// The real helper, with its program and service files installed where the application looks
// for them, so that the operations find it in place and never install it.
class OperationsRoot : public HelperRoot
{
protected:
	void SetUp() override
	{
		HelperRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		std::string tool = HelperPaths::systemPath(HelperProtocol::kInstalledProgramPath);
		ASSERT_TRUE(HelperFileManager::createDirectory(tool.substr(0, tool.rfind('/'))).ok());
		ASSERT_TRUE(HelperFileManager::copyItem(HELPER_PROGRAM, tool).ok());
		std::string service = HelperPaths::systemPath(std::string("/etc/systemd/system/") + HelperProtocol::kLabel + ".service");
		ASSERT_TRUE(HelperFileManager::createDirectory(service.substr(0, service.rfind('/'))).ok());
		writeFile(service, "[Service]\n");
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/tmp").ok());
	}
};

// A second volume at `volume` for moves that cannot rename: a memory file system mounted in a
// private mount namespace, which the test's thread enters before the launcher starts again (so
// the helper sees it too); else a memory file system of the machine on another device; else
// the launcher's process answers the helper's renames with EXDEV, so that it copies and removes
// as across volumes. With a size limit the volume fills up: the memory file system takes the
// limit, else the launcher's process gets a file-size limit with its signal ignored.
class SecondVolumeRoot : public OperationsRoot
{
protected:
	enum class VolumeKind
	{
		kPrivateMount,
		kMachineMemory,
		kRenameFilter
	};

	void TearDown() override
	{
		if(kind == VolumeKind::kPrivateMount && !volume.empty())
			::umount2(volume.c_str(), MNT_DETACH);
		if(kind == VolumeKind::kMachineMemory && !volume.empty())
			HelperFileManager::removeItem(volume);
		OperationsRoot::TearDown();
	}

	// Makes the volume (of at most so many bytes and inodes, when given) and starts the launcher
	// again, which then sees it.
	void useSecondVolume(uint64 sizeLimit = 0, uint64 inodeLimit = 0)
	{
		limit = sizeLimit;
		std::string mountPoint = root + "/volume";
		ASSERT_TRUE(HelperFileManager::createDirectory(mountPoint).ok());
		std::string options = sizeLimit ? "size=" + std::to_string(sizeLimit) : std::string("size=64m");
		if(inodeLimit)
			options += ",nr_inodes=" + std::to_string(inodeLimit);
		if(::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
		   ::mount("swl-volume", mountPoint.c_str(), "tmpfs", 0, options.c_str()) == 0)
		{
			kind = VolumeKind::kPrivateMount;
			volume = mountPoint;
			::chmod(volume.c_str(), 0755);
		}
		else
		{
			struct stat rootInfo, memoryInfo;
			char pattern[] = "/dev/shm/swl-volume-XXXXXX";
			if(::stat(root.c_str(), &rootInfo) == 0 && ::stat("/dev/shm", &memoryInfo) == 0 &&
			   rootInfo.st_dev != memoryInfo.st_dev && ::mkdtemp(pattern))
			{
				kind = VolumeKind::kMachineMemory;
				volume = pattern;
				::chmod(volume.c_str(), 0755);
			}
			else
			{
				kind = VolumeKind::kRenameFilter;
				volume = mountPoint;
			}
		}
		restartLauncher({});
	}

	void prepareLauncherProcess() override
	{
		if(kind == VolumeKind::kRenameFilter)
			answerRenamesWithCrossDevice();
		if(limit && kind != VolumeKind::kPrivateMount)
		{
			::signal(SIGXFSZ, SIG_IGN);
			rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
			::setrlimit(RLIMIT_FSIZE, &size);
		}
	}

	// The helper moves with renameat2 (its install-times file is renamed by another call).
	static void answerRenamesWithCrossDevice()
	{
		sock_filter filter[] = {
		    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
		    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 1),
		    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EXDEV & SECCOMP_RET_DATA)),
		    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
		};
		sock_fprog program{static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
		::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
		::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
	}

	std::string volume;
	VolumeKind kind = VolumeKind::kPrivateMount;
	uint64 limit = 0;
};

// Listens on the helper's socket in the helper's place and answers every request through the
// given function (no reply: the request is read and the connection held open until the end).
// With an idle time (milliseconds) it closes a connection that brings no request within it, as
// the helper does.
class StandInHelper
{
public:
	using Answer = std::function<bool(const HelperRequest&, HelperReply&)>;

	explicit StandInHelper(Answer answer, int idleMilliseconds = -1) : answer(std::move(answer)), idleMilliseconds(idleMilliseconds)
	{
		std::string socket = WQD::HelperConnection::socketPath();
		HelperFileManager::createDirectory(socket.substr(0, socket.rfind('/')));
		listener = HelperSocket::listenAt(socket, 16);
		if(listener >= 0)
			thread = std::thread([this] { serve(); });
	}

	~StandInHelper()
	{
		stopping = true;
		if(thread.joinable())
			thread.join();
		if(listener >= 0)
			::close(listener);
		for(int fd : held)
			::close(fd);
	}

	bool listening() const { return listener >= 0; }
	// How many connections were accepted; while a request is answered, the number of its own.
	int connections() const { return accepted.load(); }
	// How many connections were closed for their idle time.
	int closedWhenIdle() const { return closedIdle.load(); }
	// A request the answer turns down closes its connection at once, as a helper that ends does,
	// instead of being left without a reply.
	void closeUnanswered() { closeOnRefusal = true; }

private:
	void serve()
	{
		while(!stopping)
		{
			pollfd entry{listener, POLLIN, 0};
			if(::poll(&entry, 1, 20) <= 0)
				continue;
			int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
			if(fd < 0)
				continue;
			accepted++;
			std::string payload;
			HelperRequest request;
			HelperReply reply;
			HelperFrameReader::Status status;
			while((status = HelperFrameReader::readFrame(fd, payload, idleMilliseconds)) == HelperFrameReader::kFrame &&
			      HelperRequest::decode(payload, request) && answer(request, reply))
			{
				reply.encode(payload);
				HelperFrameReader::writeFrame(fd, payload);
			}
			if((status == HelperFrameReader::kBadFrame && errno == ETIMEDOUT) || (status == HelperFrameReader::kFrame && closeOnRefusal))
			{
				::close(fd);
				if(status != HelperFrameReader::kFrame)
					closedIdle++;
				continue;
			}
			held.push_back(fd);
		}
	}

	Answer answer;
	int idleMilliseconds = -1;
	std::atomic<int> closedIdle{0};
	std::atomic<bool> closeOnRefusal{false};
	int listener = -1;
	std::atomic<bool> stopping{false};
	std::atomic<int> accepted{0};
	std::vector<int> held;
	std::thread thread;
};

// Runs the work in a child under the unprivileged user; answers the child's exit status.
inline int runUnprivileged(const std::function<int()>& work)
{
	pid_t child = ::fork();
	if(child == 0)
	{
		if(::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedUser) != 0 || ::setuid(kUnprivilegedUser) != 0)
			::_exit(100);
		::_exit(work());
	}
	int status = 0;
	::waitpid(child, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace Quillmark::LibraryTest
