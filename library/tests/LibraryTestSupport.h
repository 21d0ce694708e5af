#pragma once
// What the library layer's tests share: a temporary path root (and $HOME), the real helper
// behind its launcher with this test program recorded as the application it admits, a stand-in
// listener on the helper's socket, and a child run under an unprivileged user.

#include "helper/tests/HelperTestRoot.h"
#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/protocol/HelperProtocol.h"
#include "helper/protocol/HelperSocket.h"
#include "library/HelperClient.h"
#include "library/HelperConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace Quillmark::LibraryTest {

using HelperTest::readFile;
using HelperTest::writeFile;

// The user the unprivileged children run as.
constexpr uid_t kUnprivilegedUser = 65534;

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

// Listens on the helper's socket in the helper's place and answers every request through the
// given function (no reply: the request is read and the connection held open until the end).
class StandInHelper
{
public:
	using Answer = std::function<bool(const HelperRequest&, HelperReply&)>;

	explicit StandInHelper(Answer answer) : answer(std::move(answer))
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
	int connections() const { return accepted.load(); }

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
			while(HelperFrameReader::readFrame(fd, payload) == HelperFrameReader::kFrame &&
			      HelperRequest::decode(payload, request) && answer(request, reply))
			{
				reply.encode(payload);
				HelperFrameReader::writeFrame(fd, payload);
			}
			held.push_back(fd);
		}
	}

	Answer answer;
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
