#pragma once
// Loopback helpers of the network tests: plain sockets that play the other side, a network
// namespace of the test's own for tests that bind the messenger's fixed ports, and waiting on
// the main loop.

#include "base/FMessage.h"
#include "base/String.h"
#include "files/FMemoryStream.h"
#include "net/NetWireFormat.h"
#include "platform/host/RunLoop.h"
#include "platform/host/tests/support/StateWait.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace NetTest {

using namespace std::chrono_literals;

// Runs the main loop (so posted messages arrive) until the condition holds or the time is up (by
// default a time only a state that never comes takes); a short timer makes it look again at
// conditions that other threads change.
inline bool runUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::duration_cast<std::chrono::milliseconds>(Quillmark::StateWait::kNeverAfter))
{
	auto& loop = Quillmark::Host::RunLoop::main();
	auto timer = loop.addTimer(std::chrono::milliseconds(5), std::chrono::milliseconds(5), [] {});
	loop.runUntil(done, limit);
	loop.removeTimer(timer);
	return done();
}

// Waits until the thread (its id once set) sleeps in a blocking call.
using Quillmark::StateWait::waitUntilAsleep;

inline bool runCommand(std::vector<std::string> arguments)
{
	std::vector<char*> argv;
	for(std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	pid_t child = 0;
	if(posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
		return false;
	int status = 0;
	return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Moves the calling thread (and the threads it starts) into a new network namespace with only
// the loopback interface, up, where limited broadcasts loop back too. Empty on success,
// otherwise why it could not.
inline std::string ipCommand()
{
	// The system folders need not be on the search path of a test run.
	for(const char* candidate : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
		if(access(candidate, X_OK) == 0)
			return candidate;
	return "ip";
}

inline std::string enterNetworkNamespace()
{
	if(unshare(CLONE_NEWNET) != 0)
		return "network namespaces are refused here (" + std::string(strerror(errno)) + ")";
	const std::string ip = ipCommand();
	if(!runCommand({ip, "link", "set", "lo", "up"}) ||
	   !runCommand({ip, "route", "add", "broadcast", "255.255.255.255", "dev", "lo", "table", "local"}))
		return "the loopback interface of the new namespace could not be set up with ip";
	return std::string();
}

// Gives the loopback interface of the test's namespace one more address ("10.0.0.1/8").
inline bool addLoopbackAddress(const char* addressWithPrefix)
{
	return runCommand({ipCommand(), "address", "add", addressWithPrefix, "dev", "lo"});
}

inline uint32_t ipv4(const char* text)
{
	in_addr address{};
	inet_pton(AF_INET, text, &address);
	return address.s_addr;
}

inline sockaddr_in socketAddress(const char* address, uint16_t port)
{
	sockaddr_in result{};
	result.sin_family = AF_INET;
	result.sin_addr.s_addr = ipv4(address);
	result.sin_port = htons(port);
	return result;
}

// A TCP connection from the given local address (0 port: any).
inline int connectFrom(const char* local, const char* address, uint16_t port)
{
	int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in from = socketAddress(local, 0);
	sockaddr_in to = socketAddress(address, port);
	if(bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0 ||
	   connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0)
	{
		close(fd);
		return -1;
	}
	return fd;
}

inline bool sendAll(int fd, const void* data, size_t size)
{
	auto* bytes = static_cast<const char*>(data);
	while(size > 0)
	{
		ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
		if(sent <= 0)
			return false;
		bytes += sent;
		size -= size_t(sent);
	}
	return true;
}

inline std::string frameBytes(const char* receiver, Quillmark::FMessage& message)
{
	Quillmark::FMemoryStream stream;
	stream.setByteOrder(Quillmark::FStreamer::kBigEndian);
	Quillmark::NetWire::writeFrame(stream, receiver, message);
	return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

inline bool sendDatagram(const std::string& bytes, const char* address, uint16_t port)
{
	int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	int on = 1;
	setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
	sockaddr_in to = socketAddress(address, port);
	bool sent = sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)) ==
	            ssize_t(bytes.size());
	close(fd);
	return sent;
}

// The other side of the messenger: listens on its own address and port and decodes every
// connection's bytes as one frame.
class FramePeer
{
public:
	struct Frame
	{
		std::string receiver;
		Quillmark::FMessage* message = nullptr;
	};

	FramePeer(const char* address, uint16_t port) : address(address), port(port)
	{
		listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		int on = 1;
		setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
		sockaddr_in at = socketAddress(address, port);
		listening = bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0 && listen(listener, 16) == 0;
		if(listening)
			worker = std::thread([this] { serve(); });
	}

	~FramePeer()
	{
		shutdown(listener, SHUT_RDWR);
		if(worker.joinable())
			worker.join();
		close(listener);
		for(Frame& frame : frames)
			if(frame.message)
				frame.message->release();
	}

	bool isListening() const { return listening; }

	// The number of frames for the receiver whose message has the name.
	int count(const char* receiver, const char* name)
	{
		std::lock_guard<std::mutex> guard(mutex);
		int found = 0;
		for(Frame& frame : frames)
			if(frame.receiver == receiver && frame.message && frame.message->nameEquals(name))
				found++;
		return found;
	}

	// A new reference to the first such message, or null.
	Quillmark::FMessage* first(const char* receiver, const char* name)
	{
		std::lock_guard<std::mutex> guard(mutex);
		for(Frame& frame : frames)
			if(frame.receiver == receiver && frame.message && frame.message->nameEquals(name))
			{
				frame.message->addRef();
				return frame.message;
			}
		return nullptr;
	}

	bool waitFor(const char* receiver, const char* name, int atLeast,
	             std::chrono::milliseconds limit = std::chrono::duration_cast<std::chrono::milliseconds>(Quillmark::StateWait::kNeverAfter))
	{
		std::unique_lock<std::mutex> lock(mutex);
		arrived.wait_for(lock, limit, [&] {
			int found = 0;
			for(Frame& frame : frames)
				if(frame.receiver == receiver && frame.message && frame.message->nameEquals(name))
					found++;
			return found >= atLeast;
		});
		lock.unlock();
		return count(receiver, name) >= atLeast;
	}

	std::string announcement(const char* prefix = Quillmark::NetWire::kAnnouncementPrefix) const
	{
		return std::string(prefix) + "Test_Peer 2.0 " + std::to_string(port) + "  " + address + std::string(1, '\0');
	}

private:
	void serve()
	{
		for(;;)
		{
			int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
			if(connection < 0)
				return;
			std::string bytes;
			char buffer[4096];
			// Each sender closes after its frame; a bounded wait keeps a stray one from
			// holding the peer.
			pollfd entry{connection, POLLIN, 0};
			while(poll(&entry, 1, 5000) > 0)
			{
				ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
				if(got <= 0)
					break;
				bytes.append(buffer, size_t(got));
			}
			close(connection);
			Quillmark::FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
			stream.setByteOrder(Quillmark::FStreamer::kBigEndian);
			Frame frame;
			Quillmark::String receiver;
			if(Quillmark::NetWire::readFrame(stream, receiver, frame.message))
				frame.receiver = receiver.text8();
			std::lock_guard<std::mutex> guard(mutex);
			frames.push_back(frame);
			arrived.notify_all();
		}
	}

	std::string address;
	uint16_t port;
	int listener = -1;
	bool listening = false;
	std::thread worker;
	std::mutex mutex;
	std::condition_variable arrived;
	std::vector<Frame> frames;
};

} // namespace NetTest
