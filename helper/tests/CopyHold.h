#pragma once
// Holding the helper's copies of the files in one folder until the test lets them go on, so that
// a test follows a move container by container however fast or slow the machine copies. The
// launcher's process installs a filter before it starts (the helper inherits it) that hands
// every copy_file_range call, the first step of each file's copy, to the test; the test lets a
// call go on at once unless it reads a file of the held folder beyond the number allowed so far,
// counted in the order the helper first reads them. Whatever way the test ends, the hold lets
// every copy go on.
//
// Made for folder opens, it holds instead the helper's opens of the folder through another
// process's descriptor ("/proc/<pid>/fd/<n>", as the gate names every folder it checked), counted
// one by one: a test can end the gate while the helper is about to take one of its folders.
//
// Made for accepts or peer credentials, it holds the helper's accept4 calls (each held before the
// kernel takes a connection from the queue), or its SO_PEERCRED looks (each made once a
// connection is taken), counted one by one: a test can hold the helper's listener at the step
// between two of its own.

#include "platform/host/tests/support/StateWait.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Quillmark::HelperTest {

class CopyHold
{
public:
	enum class Holding
	{
		kCopies,
		kFolderOpens,
		kAccepts,
		kPeerCredentials,
	};

	// The answerer waits for the launcher's process from the start: every call the filter hands
	// over is answered, also the opens of the launcher's own start.
	explicit CopyHold(Holding holding = Holding::kCopies) : holding(holding)
	{
		if(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0)
			channel[0] = channel[1] = -1;
		stopping = ::eventfd(0, EFD_CLOEXEC);
		if(channel[0] >= 0 && stopping >= 0)
			answerer = std::thread([this] { answer(); });
	}

	~CopyHold()
	{
		allowAll();
		if(answerer.joinable())
		{
			const uint64_t one = 1;
			[[maybe_unused]] ssize_t n = ::write(stopping, &one, sizeof one);
			answerer.join();
		}
		for(int fd : {listener, stopping, channel[0], channel[1]})
			if(fd >= 0)
				::close(fd);
	}

	CopyHold(const CopyHold&) = delete;
	CopyHold& operator=(const CopyHold&) = delete;

	// In the launcher's process, just before it starts: installs the filter and hands its
	// listener to the test, or tells the test that the system refused it.
	void installHere()
	{
		const unsigned held = holding == Holding::kCopies        ? SYS_copy_file_range
		                      : holding == Holding::kFolderOpens ? SYS_openat
		                      : holding == Holding::kAccepts     ? SYS_accept4
		                                                         : SYS_getsockopt;
		sock_filter filter[] = {
		    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
		    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, held, 0, 1),
		    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
		    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
		};
		sock_fprog program{static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
		const int made = static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
		char byte = made >= 0 ? 'y' : 'n';
		iovec data{&byte, 1};
		alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
		msghdr message{};
		message.msg_iov = &data;
		message.msg_iovlen = 1;
		if(made >= 0)
		{
			message.msg_control = control;
			message.msg_controllen = sizeof control;
			cmsghdr* header = CMSG_FIRSTHDR(&message);
			header->cmsg_level = SOL_SOCKET;
			header->cmsg_type = SCM_RIGHTS;
			header->cmsg_len = CMSG_LEN(sizeof(int));
			std::memcpy(CMSG_DATA(header), &made, sizeof(int));
		}
		[[maybe_unused]] ssize_t sent = ::sendmsg(channel[1], &message, MSG_NOSIGNAL);
		// Neither the launcher nor the helper may hold the listener: a test that ends must
		// leave no copy waiting for an answer.
		if(made >= 0)
			::close(made);
	}

	// In the test, once the launcher has started: holds from now on the copies of what lies below
	// the folder (or the opens of the folder itself); false when the launcher's process had no
	// listener to give.
	bool start(const std::string& heldFolder)
	{
		std::error_code error;
		std::string canonical = std::filesystem::weakly_canonical(heldFolder, error).string();
		{
			std::lock_guard<std::mutex> guard(lock);
			folder = holding == Holding::kCopies ? canonical + "/" : canonical;
		}
		return StateWait::waitUntil([&] {
			std::lock_guard<std::mutex> guard(lock);
			return listenerState != 0;
		}) && listenerState > 0;
	}

	// Lets the copies of so many files of the folder go on in all, those the helper reads first
	// (or so many of the folder's opens).
	void allow(size_t count)
	{
		std::lock_guard<std::mutex> guard(lock);
		allowed = count;
		onlyHeld = kNone;
		letGoOn();
	}

	// Holds the one call of that number (counted from 0 in the order they came), and lets every
	// other go on.
	void holdOnly(size_t call)
	{
		std::lock_guard<std::mutex> guard(lock);
		allowed = call;
		onlyHeld = call;
		letGoOn();
	}

	void allowAll() { allow(static_cast<size_t>(-1)); }

	// Waits until the helper waits in the copy of a file that is not allowed yet: it has got as
	// far as the hold lets it.
	bool waitUntilHolding()
	{
		return StateWait::waitUntil([&] {
			std::lock_guard<std::mutex> guard(lock);
			return !held.empty();
		});
	}

	// The files of the folder whose copy the helper began, in the order it began them (for the
	// opens, the paths it opened the folder by).
	std::vector<std::string> begun() const
	{
		std::lock_guard<std::mutex> guard(lock);
		return files;
	}

private:
	struct Held
	{
		uint64_t id = 0;
		size_t file = 0;
	};

	static constexpr size_t kNone = static_cast<size_t>(-1);

	bool mayGoOn(size_t file) const { return file < allowed || (onlyHeld != kNone && file != onlyHeld); }

	// Called with the lock held.
	void letGoOn()
	{
		std::vector<Held> stillHeld;
		for(const Held& call : held)
		{
			if(mayGoOn(call.file))
				goOn(call.id);
			else
				stillHeld.push_back(call);
		}
		held = std::move(stillHeld);
	}

	// Takes the listener a launcher's process sends; false when it sent none.
	bool receiveListener(int& taken)
	{
		char byte = 0;
		iovec data{&byte, 1};
		alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
		msghdr message{};
		message.msg_iov = &data;
		message.msg_iovlen = 1;
		message.msg_control = control;
		message.msg_controllen = sizeof control;
		if(::recvmsg(channel[0], &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC) != 1 || byte != 'y')
			return false;
		const cmsghdr* header = CMSG_FIRSTHDR(&message);
		if(!header || header->cmsg_type != SCM_RIGHTS)
			return false;
		std::memcpy(&taken, CMSG_DATA(header), sizeof(int));
		return taken >= 0;
	}

	// The text at the address of the caller's memory, up to its end; empty when it cannot be read.
	static std::string textAt(pid_t pid, uint64_t address)
	{
		const int memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
		std::string text;
		char part[256];
		while(memory >= 0 && text.size() < 4096)
		{
			const ssize_t got = ::pread(memory, part, sizeof part, static_cast<off_t>(address + text.size()));
			if(got <= 0)
				break;
			const char* end = static_cast<const char*>(std::memchr(part, '\0', size_t(got)));
			text.append(part, end ? size_t(end - part) : size_t(got));
			if(end)
				break;
		}
		if(memory >= 0)
			::close(memory);
		return text;
	}

	// The file or folder the call is about, when it is one the hold counts; empty otherwise.
	std::string heldItemOf(const seccomp_notif& call) const
	{
		char target[4096];
		if(holding == Holding::kAccepts)
			return "accept4";
		if(holding == Holding::kPeerCredentials)
			return call.data.args[1] == SOL_SOCKET && call.data.args[2] == SO_PEERCRED
			           ? "peer credentials of descriptor " + std::to_string(int(call.data.args[0]))
			           : std::string();
		if(holding == Holding::kCopies)
		{
			// The file the call reads from, named by the caller's descriptor, which is the caller's
			// still while its call waits here.
			const std::string link = "/proc/" + std::to_string(call.pid) + "/fd/" + std::to_string(int(call.data.args[0]));
			const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
			const std::string read = length > 0 && size_t(length) < sizeof target ? std::string(target, size_t(length)) : std::string();
			return !folder.empty() && read.compare(0, folder.size(), folder) == 0 ? read : std::string();
		}
		// An open of "/proc/<pid>/fd/<n>" of another process that leads to the folder.
		const std::string path = textAt(call.pid, call.data.args[1]);
		const size_t fd = path.find("/fd/");
		if(folder.empty() || path.rfind("/proc/", 0) != 0 || fd == std::string::npos || fd <= 6 ||
		   path.find_first_not_of("0123456789", 6) != fd || path.find('/', fd + 4) != std::string::npos)
			return std::string();
		const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
		return length > 0 && std::string(target, size_t(std::min<ssize_t>(length, sizeof target))) == folder ? path : std::string();
	}

	void answer()
	{
		seccomp_notif_sizes sizes{};
		const bool sized = ::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) == 0;
		std::vector<char> buffer(std::max<size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
		for(;;)
		{
			pollfd watched[3] = {{stopping, POLLIN, 0}, {channel[0], POLLIN, 0}, {listener, POLLIN, 0}};
			if(::poll(watched, listener >= 0 ? 3 : 2, -1) < 0)
			{
				if(errno == EINTR)
					continue;
				return;
			}
			if(watched[0].revents & POLLIN)
				return;
			// Each launcher the test starts hands its filter's listener over, or says that it has none.
			if(watched[1].revents & POLLIN)
			{
				int taken = -1;
				const bool received = receiveListener(taken) && sized;
				std::lock_guard<std::mutex> guard(lock);
				if(received)
				{
					if(listener >= 0)
						::close(listener);
					listener = taken;
					held.clear();
				}
				else if(taken >= 0)
					::close(taken);
				listenerState = received ? 1 : -1;
				continue;
			}
			if(listener < 0 || !(watched[2].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
				continue;
			// No process is left that the filter could hand a call: the next launcher brings its own.
			if(!(watched[2].revents & POLLIN))
			{
				std::lock_guard<std::mutex> guard(lock);
				::close(listener);
				listener = -1;
				held.clear();
				continue;
			}
			std::fill(buffer.begin(), buffer.end(), 0);
			auto* call = reinterpret_cast<seccomp_notif*>(buffer.data());
			if(::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, call) != 0)
				continue;
			std::lock_guard<std::mutex> guard(lock);
			const std::string item = heldItemOf(*call);
			if(item.empty() || ::ioctl(listener, SECCOMP_IOCTL_NOTIF_ID_VALID, &call->id) != 0)
			{
				goOn(call->id);
				continue;
			}
			size_t file = 0;
			while(holding == Holding::kCopies && file < files.size() && files[file] != item)
				file++;
			if(holding != Holding::kCopies)
				file = files.size();
			if(file == files.size())
				files.push_back(item);
			if(mayGoOn(file))
				goOn(call->id);
			else
				held.push_back({call->id, file});
		}
	}

	// Answers the call: the system carries it out as it would have without the filter.
	void goOn(uint64_t id)
	{
		seccomp_notif_resp response{};
		response.id = id;
		response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
		// A caller that was ended meanwhile has no call to answer any more.
		::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
	}

	const Holding holding;
	std::string folder;
	// 1 once the listener came, -1 when none will.
	int listenerState = 0;
	int channel[2] = {-1, -1};
	int listener = -1;
	int stopping = -1;
	mutable std::mutex lock;
	size_t allowed = 0;
	size_t onlyHeld = kNone;
	std::vector<std::string> files;
	std::vector<Held> held;
	std::thread answerer;
};

} // namespace Quillmark::HelperTest
