#include "library/HelperGate.h"

#include "helper/protocol/HelperFrameReader.h"
#include "helper/protocol/HelperProtocol.h"
#include "helper/protocol/HelperSocket.h"
#include "library/HelperClient.h"
#include "library/HelperSession.h"
#include "platform/host/HostInfo.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostSecureMode.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Quillmark::WQD {

namespace {

// What a split program hands down to its window image: the channel's descriptor and the
// program itself.
constexpr const char* kChannelVariable = "SHELFWRIGHT_GATE_CHANNEL";
constexpr const char* kProgramVariable = "SHELFWRIGHT_GATE_PROGRAM";

std::atomic<int> parentChannel{-1};
// Set on the gate's own threads: their calls go to the helper, never back into a gate.
thread_local bool onGateThreadFlag = false;

// Takes the next socket the parent handed over; -1 when the channel ended. A message that brings
// other than exactly one descriptor is no connection: everything it brought is closed, or every
// such message would leave descriptors open in the gate.
int receiveSocket(int channel)
{
	for(;;)
	{
		char byte = 0;
		iovec data{&byte, 1};
		alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
		msghdr message{};
		message.msg_iov = &data;
		message.msg_iovlen = 1;
		message.msg_control = control;
		message.msg_controllen = sizeof control;
		ssize_t n = ::recvmsg(channel, &message, MSG_CMSG_CLOEXEC);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			return -1;
		int fd = -1;
		size_t received = 0;
		const char* end = control + message.msg_controllen;
		for(cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
		{
			if(header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
				continue;
			const char* at = reinterpret_cast<const char*>(CMSG_DATA(header));
			const char* last = std::min(end, reinterpret_cast<const char*>(header) + header->cmsg_len);
			for(; at + sizeof(int) <= last; at += sizeof(int))
			{
				int taken = -1;
				std::memcpy(&taken, at, sizeof taken);
				if(received++ == 0)
					fd = taken;
				else
					::close(taken);
			}
		}
		// Descriptors past a cut (MSG_CTRUNC) never reached this process; the message still
		// brought more than one.
		if(received != 1 || (message.msg_flags & MSG_CTRUNC))
		{
			if(fd >= 0)
				::close(fd);
			continue;
		}
		// Only a stream socket is a connection; anything else is put down unread.
		int type = 0;
		socklen_t size = sizeof type;
		if(::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
		{
			::close(fd);
			continue;
		}
		return fd;
	}
}

// The gate's way to the helper: the connection of the serving thread's session.
bool forwardToHelper(const HelperRequest& request, HelperReply& reply)
{
	HelperSession* session = HelperSession::current();
	if(!session)
		return false;
	if(session->call(request, reply) == HelperConnection::Status::kAnswered)
		return true;
	// The program waits for a request that moves for as long, and a little longer (see
	// helperAwaitMovingReply): the helper carries it out only while the gate waits for it, so the
	// gate's end of the helper's connection is closed before the program sees its own close.
	const bool moves = request.method == HelperMethod::moveRodaridFile || request.method == HelperMethod::moveRodaridFileWithResult ||
	                   request.method == HelperMethod::performRodaridBatch;
	return moves && session->awaitsLateReply() &&
	       session->receiveLateReply(request.method, reply, helperLateWait()) == HelperConnection::Status::kAnswered;
}

constexpr int kMaxConnections = 32;
// How long the gate waits before it asks again for the end of a move that got no answer.
constexpr std::chrono::milliseconds kUnansweredPollPause{100};
// A gate whose program has ended waits this long for a helper that does not answer at all, which
// may still move (the helper holds the moves lock that the next runs wait for meanwhile).
constexpr std::chrono::seconds kUnansweredMovesLimit{60};
std::atomic<int> servedConnections{0};
// Set in the gate once its program's channel ended.
std::atomic<bool> programGone{false};

// The program's ends of the connections being served, so that the gate can end them once the
// program is gone. Never destroyed: detached serving threads may still use it while the process
// ends.
struct ServedConnections
{
	std::mutex lock;
	std::set<int> fds;
};

ServedConnections& served()
{
	static auto* connections = new ServedConnections;
	return *connections;
}

// The moves the helper still works on that a connection of the program asked for, with the
// folders they hold, until the end of each is told: over any connection of the program, which may
// ask for it again over a new one once the one it asked over has ended, or, once the program is
// gone, by the gate itself. The gate asks for no end while the program lives: the helper tells an
// end once, and the program would hear a finished move failed. Never destroyed, as served().
struct PendingMoves
{
	std::mutex lock;
	std::map<int64_t, std::shared_ptr<HelperGatePolicy::HeldFolders>> moves;
};

PendingMoves& pending()
{
	static auto* moves = new PendingMoves;
	return *moves;
}

// The path root the install step recorded beside the program: "/" when it recorded none or what
// lies there is not root's alone (why then says so).
std::string installedPathRoot(const std::string& program, std::string& why)
{
	const std::string record = program + HelperProtocol::kPathRootSuffix;
	const int fd = ::open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if(fd < 0)
	{
		if(errno != ENOENT)
			why = record + " cannot be read: " + std::strerror(errno);
		return "/";
	}
	char text[4097];
	ssize_t length = -1;
	struct stat info;
	if(::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
		length = ::read(fd, text, sizeof text - 1);
	::close(fd);
	if(length < 0 || info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) || !Host::isProtectedFromUsers(record))
	{
		why = record + " is not root's alone";
		return "/";
	}
	const std::string root(text, size_t(length));
	if(root.size() < 2 || root[0] != '/' || root.back() != '\n' || root.find_first_of(std::string("\n\0", 2)) != root.size() - 1)
	{
		why = record + " names no path root";
		return "/";
	}
	return root.substr(0, root.size() - 1);
}

} // namespace

bool HelperGate::onGateThread()
{
	return onGateThreadFlag;
}

bool HelperGate::connectToHelper(int fd, const std::string& socketPath)
{
	const size_t slash = socketPath.rfind('/');
	if(slash == std::string::npos || slash == 0 || slash + 1 == socketPath.size())
	{
		errno = ENOENT;
		return false;
	}
	const std::string name = socketPath.substr(slash + 1);
	const int folder = HelperGatePolicy::openFolder(socketPath.substr(0, slash), std::string());
	if(folder < 0)
		return false;
	// Only root may change the names in the socket's folder, and the name leads to the socket
	// itself: the connect that follows reaches the socket that was looked at.
	struct stat holder;
	struct stat item;
	bool connected = ::fstat(folder, &holder) == 0 && holder.st_uid == 0 && (holder.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
	                 ::fstatat(folder, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(item.st_mode);
	if(!connected)
		errno = ELOOP;
	else
		connected = HelperSocket::connectSocket(fd, "/proc/self/fd/" + std::to_string(folder) + "/" + name);
	const int error = errno;
	::close(folder);
	errno = error;
	return connected;
}

void* HelperGate::serveOnThread(void* argument)
{
	const int fd = int(reinterpret_cast<intptr_t>(argument));
	onGateThreadFlag = true;
	{
		// Every request of the connection goes over one connection to the helper, as the
		// program's session meant it.
		HelperSession session;
		HelperGate gate(&forwardToHelper);
		gate.serveConnection(fd);
	}
	{
		// Taken out under the lock: the program's end must not shut a number another socket has by then.
		std::lock_guard<std::mutex> guard(served().lock);
		served().fds.erase(fd);
		::close(fd);
	}
	servedConnections--;
	return nullptr;
}

HelperGate::HelperGate(Forward forward, HelperGatePolicy policy) : forward(std::move(forward)), policy(std::move(policy)) {}

HelperGate::~HelperGate() = default;

HelperReply HelperGate::failureReply(const HelperRequest& request)
{
	HelperReply reply;
	reply.method = request.method;
	switch(request.method)
	{
		case HelperMethod::moveRodaridFile:
			reply.moveId = HelperProtocol::kNoMoveId;
			break;
		case HelperMethod::moveRodaridFileWithResult:
			reply.moveId = HelperProtocol::kNoMoveId;
			reply.value = HelperProtocol::kMoveFailed;
			break;
		case HelperMethod::getMoveResult:
			reply.value = HelperProtocol::kMoveFailed;
			break;
		case HelperMethod::getVersion:
		case HelperMethod::doQuit:
			reply.value = -1;
			reply.minor = -1;
			break;
		case HelperMethod::performRodaridBatch:
			for(const HelperBatchItem& item : request.items)
			{
				HelperBatchResult result;
				result.method = item.method;
				result.moveId = HelperProtocol::kNoMoveId;
				result.value = HelperProtocol::kMoveFailed;
				reply.results.push_back(result);
			}
			break;
		default:
			break;
	}
	return reply;
}

void HelperGate::keepUntilDone(int64_t moveId, int32_t result, const std::shared_ptr<HelperGatePolicy::HeldFolders>& held)
{
	// Also a move that holds no folder (root's, whose paths go on as they are) is waited for: the
	// next run must not look at its library before it ended.
	if(moveId == HelperProtocol::kNoMoveId || result != HelperProtocol::kMovePending)
		return;
	std::lock_guard<std::mutex> guard(pending().lock);
	pending().moves.insert_or_assign(moveId, held);
}

void HelperGate::moveEnded(int64_t moveId)
{
	std::shared_ptr<HelperGatePolicy::HeldFolders> held;
	std::lock_guard<std::mutex> guard(pending().lock);
	auto found = pending().moves.find(moveId);
	if(found == pending().moves.end())
		return;
	// Its folders close outside the lock.
	held = std::move(found->second);
	pending().moves.erase(found);
}

bool HelperGate::answer(const std::string& payload, std::string& frames)
{
	HelperRequest request;
	if(!HelperRequest::decode(payload, request))
		return false;
	HelperGatePolicy::Decision decision = policy.check(request);
	std::string out;
	auto refusalFrame = [](const std::string& reason, FailureCause cause) {
		std::string refusal(1, char(kRefusalFrame));
		refusal += reason;
		refusal.push_back('\0');
		refusal.push_back(char(cause));
		return HelperFrameReader::encodeFrame(refusal);
	};
	auto refuse = [&] {
		frames = refusalFrame(decision.reason, decision.cause);
		failureReply(request).encode(out);
		frames += HelperFrameReader::encodeFrame(out);
		return true;
	};
	// A helper that refuses this program says why before it closes: the program hears it too,
	// and then the connection's end, as from the helper itself.
	auto forwarded = [&](const HelperRequest& toHelper, HelperReply& fromHelper) {
		HelperConnection::takeRefusal();
		if(forward(toHelper, fromHelper) && fromHelper.method == request.method)
			return true;
		if(const std::string refusal = HelperConnection::takeRefusal(); !refusal.empty())
			frames = refusalFrame(refusal, FailureCause::kOther);
		return false;
	};
	if(!decision.admitted)
		return refuse();
	HelperReply reply;
	if(!forwarded(decision.request, reply))
		return false;
	// Missing folders are made one at a time, each in the one made before it.
	while(request.method == HelperMethod::createFolder && reply.success && decision.foldersToMake.size() > 1)
	{
		if(!HelperGatePolicy::nextFolder(decision))
			return refuse();
		if(!forwarded(decision.request, reply))
			return false;
	}
	// The folders stay open while any move that names them runs: the helper may reach them
	// through the gate's descriptors until the move ends.
	auto held = std::make_shared<HelperGatePolicy::HeldFolders>(std::move(decision.held));
	switch(request.method)
	{
		case HelperMethod::moveRodaridFile:
			// Its end is told by the polls.
			keepUntilDone(reply.moveId, HelperProtocol::kMovePending, held);
			break;
		case HelperMethod::moveRodaridFileWithResult:
			keepUntilDone(reply.moveId, reply.value, held);
			break;
		case HelperMethod::performRodaridBatch:
			for(const HelperBatchResult& result : reply.results)
				if(result.method == HelperMethod::moveRodaridFile)
					keepUntilDone(result.moveId, result.value, held);
			break;
		case HelperMethod::getMoveResult:
			if(reply.value != HelperProtocol::kMovePending)
				moveEnded(request.moveId);
			break;
		default:
			break;
	}
	reply.encode(out);
	frames = HelperFrameReader::encodeFrame(out);
	return true;
}

void HelperGate::serveConnection(int fd)
{
	serveRequests(fd);
	// The program hears nothing more on it. Its moves still running stay held for the program,
	// which asks for their ends over another connection; once the program is gone, the gate asks.
	::shutdown(fd, SHUT_RDWR);
	if(programGone.load())
		awaitPendingMoves();
}

void HelperGate::serveRequests(int fd)
{
	HelperFrameReader reader;
	std::string payload;
	char buffer[4096];
	for(;;)
	{
		HelperFrameReader::Status status = reader.next(payload);
		if(status == HelperFrameReader::kBadFrame)
			return;
		if(status == HelperFrameReader::kFrame)
		{
			std::string frames;
			const bool goesOn = answer(payload, frames);
			size_t done = 0;
			while(done < frames.size())
			{
				ssize_t n = ::send(fd, frames.data() + done, frames.size() - done, MSG_NOSIGNAL);
				if(n < 0 && errno == EINTR)
					continue;
				if(n <= 0)
					return;
				done += size_t(n);
			}
			if(!goesOn)
				return;
			continue;
		}
		ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			return;
		reader.append(buffer, size_t(n));
	}
}

void HelperGate::awaitPendingMoves()
{
	// The client went without asking for every end; the gate asks itself. A helper that does not
	// answer may still run the move (it may only be refusing connections for a while): the
	// folders stay open, and the gate asks again.
	HelperRequest poll;
	poll.method = HelperMethod::getMoveResult;
	auto answered = std::chrono::steady_clock::now();
	for(;;)
	{
		{
			std::lock_guard<std::mutex> guard(pending().lock);
			if(pending().moves.empty())
				return;
			poll.moveId = pending().moves.begin()->first;
		}
		HelperReply reply;
		if(!forward(poll, reply) || reply.method != poll.method)
		{
			// Once the program is gone nobody would ever end the wait for a helper that never
			// answers again.
			if(programGone.load() && std::chrono::steady_clock::now() - answered > kUnansweredMovesLimit)
				return;
			std::this_thread::sleep_for(kUnansweredPollPause);
			continue;
		}
		answered = std::chrono::steady_clock::now();
		if(reply.value != HelperProtocol::kMovePending)
			moveEnded(poll.moveId);
	}
}

void HelperGate::serve(int channel)
{
	for(;;)
	{
		int fd = receiveSocket(channel);
		if(fd < 0)
			return;
		// A program that opens connections without end gets no more threads than this.
		if(servedConnections.fetch_add(1) >= kMaxConnections)
		{
			servedConnections--;
			::close(fd);
			continue;
		}
		{
			std::lock_guard<std::mutex> guard(served().lock);
			served().fds.insert(fd);
		}
		pthread_t thread;
		pthread_attr_t attributes;
		bool started = ::pthread_attr_init(&attributes) == 0;
		started = started && ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
		          ::pthread_create(&thread, &attributes, &serveOnThread, reinterpret_cast<void*>(intptr_t(fd))) == 0;
		::pthread_attr_destroy(&attributes);
		if(!started)
		{
			std::lock_guard<std::mutex> guard(served().lock);
			served().fds.erase(fd);
			servedConnections--;
			::close(fd);
		}
	}
}

void HelperGate::endAfterProgram()
{
	// The channel ended: the program is gone, and nobody is served any more. What it left
	// running in the helper is waited for, so that the next run finds it ended.
	programGone.store(true);
	{
		std::lock_guard<std::mutex> guard(served().lock);
		for(int fd : served().fds)
			::shutdown(fd, SHUT_RDWR);
	}
	while(servedConnections.load() > 0)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	// And what connections that had ended before left running.
	onGateThreadFlag = true;
	HelperSession session;
	HelperGate(&forwardToHelper).awaitPendingMoves();
}

int HelperGate::channel()
{
	return onGateThreadFlag ? -1 : parentChannel.load();
}

bool HelperGate::hasEnded()
{
	const int fd = channel();
	if(fd < 0)
		return false;
	// A channel is never read on this side: all it can show is its end.
	pollfd entry{fd, POLLIN, 0};
	int ready;
	do
		ready = ::poll(&entry, 1, 0);
	while(ready < 0 && errno == EINTR);
	return ready > 0 && (entry.revents & (POLLHUP | POLLERR)) != 0;
}

void HelperGate::setChannel(int fd)
{
	parentChannel.store(fd);
}

int HelperGate::openConnection()
{
	int channel = parentChannel.load();
	if(channel < 0)
	{
		errno = ENOTCONN;
		return -1;
	}
	int ends[2];
	if(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
		return -1;
	char byte = 0;
	iovec data{&byte, 1};
	alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
	msghdr message{};
	message.msg_iov = &data;
	message.msg_iovlen = 1;
	message.msg_control = control;
	message.msg_controllen = sizeof control;
	cmsghdr* header = CMSG_FIRSTHDR(&message);
	header->cmsg_level = SOL_SOCKET;
	header->cmsg_type = SCM_RIGHTS;
	header->cmsg_len = CMSG_LEN(sizeof(int));
	std::memcpy(CMSG_DATA(header), &ends[1], sizeof(int));
	ssize_t sent;
	do
		sent = ::sendmsg(channel, &message, MSG_NOSIGNAL);
	while(sent < 0 && errno == EINTR);
	int error = errno;
	::close(ends[1]);
	if(sent != 1)
	{
		::close(ends[0]);
		errno = error;
		return -1;
	}
	return ends[0];
}

namespace {

std::string& gateProgramPath()
{
	static std::string path;
	return path;
}

std::string takeEnvironment(const char* name)
{
	const char* value = ::getenv(name);
	std::string text = value ? value : "";
	::unsetenv(name);
	return text;
}

// The channel a split program handed down: the descriptor the text names when it is a Unix
// socket of the channel's kind, from now on closed on exec; -1 otherwise.
int inheritedChannel(const std::string& text)
{
	if(text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
		return -1;
	const int fd = std::atoi(text.c_str());
	int type = 0;
	int domain = 0;
	socklen_t size = sizeof type;
	if(fd <= STDERR_FILENO || ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_SEQPACKET)
		return -1;
	size = sizeof domain;
	if(::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_UNIX ||
	   ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
		return -1;
	return fd;
}

// Executes the window image beside the program, the channel left open for it; returns why
// only when it could not. The image must be root's alone with every folder on its way, so
// that nobody else can put another program in its place, and must not be set-user-id or
// set-group-id itself: it runs without the group and could never get it back.
std::string runWindowImage(int channel, char* const* arguments, const char* windowImage, const std::string& program)
{
	if(!arguments || !arguments[0] || !windowImage || !*windowImage || program.empty())
		return "the program's window image is not known";
	const std::string image = program.substr(0, program.rfind('/') + 1) + windowImage;
	struct stat info;
	if(::stat(image.c_str(), &info) != 0)
		return "the window image " + image + " cannot be run: " + std::strerror(errno);
	if(!S_ISREG(info.st_mode) || (info.st_mode & (S_ISUID | S_ISGID)) != 0)
		return "the window image " + image + " is no plain program";
	if(!Host::isProtectedFromUsers(image))
		return "users other than root can change the window image " + image;
	const int flags = ::fcntl(channel, F_GETFD);
	if(flags < 0 || ::fcntl(channel, F_SETFD, flags & ~FD_CLOEXEC) != 0)
		return std::string("the channel to the gate cannot be handed on: ") + std::strerror(errno);
	::setenv(kChannelVariable, std::to_string(channel).c_str(), 1);
	::setenv(kProgramVariable, program.c_str(), 1);
	::execv(image.c_str(), arguments);
	const std::string why = "the window image " + image + " cannot be run: " + std::strerror(errno);
	::unsetenv(kChannelVariable);
	::unsetenv(kProgramVariable);
	::fcntl(channel, F_SETFD, flags);
	return why;
}

} // namespace

const std::string& HelperGate::gateProgram()
{
	return gateProgramPath();
}

bool HelperGate::splitProcess(std::string& error, char* const* arguments, const char* windowImage)
{
	// What a split program hands down is its window image's alone: a process of the group, or
	// one of a program started with these set, takes it no further.
	const std::string handedChannel = takeEnvironment(kChannelVariable);
	const std::string handedProgram = takeEnvironment(kProgramVariable);
	if(!Host::holdsForeignGroup())
	{
		if(const int channel = inheritedChannel(handedChannel); channel >= 0)
		{
			setChannel(channel);
			gateProgramPath() = handedProgram;
		}
		return true;
	}
	int ends[2];
	if(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
	{
		error = std::string("no channel for the gate: ") + std::strerror(errno);
		return false;
	}
	pid_t parent = ::getpid();
	pid_t gate = ::fork();
	if(gate < 0)
	{
		error = std::string("the gate could not be started: ") + std::strerror(errno);
		return false;
	}
	if(gate == 0)
	{
		::close(ends[0]);
		// The gate ends when the channel does (its parent ended), once the moves it forwarded
		// have ended; a parent that died before the channel was even read ends it at once. The
		// terminal's signals to the run's process group are the program's: it lets its moves end
		// through the gate.
		if(::getppid() != parent)
			::_exit(0);
		::signal(SIGINT, SIG_IGN);
		::signal(SIGHUP, SIG_IGN);
		::close(STDIN_FILENO);
		// The maker's folders and the helper's socket are the installation's: a path root the
		// user sets would make a folder of the user's the maker's in the gate's eyes.
		std::string why;
		const std::string root = installedPathRoot(getRealPath("/proc/self/exe"), why);
		if(!why.empty())
			std::fprintf(stderr, "the gate takes the path root %s: %s\n", root.c_str(), why.c_str());
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		serve(ends[1]);
		endAfterProgram();
		::_exit(0);
	}
	::close(ends[1]);
	if(!Host::dropGroupForGood(error))
		return false;
	gateProgramPath() = getRealPath("/proc/self/exe");
	// Without the image the window process goes on here, in the kernel's secure mode.
	const std::string why = runWindowImage(ends[0], arguments, windowImage, gateProgramPath());
	std::fprintf(stderr, "%s; the window process stays in secure mode\n", why.c_str());
	setChannel(ends[0]);
	return true;
}

} // namespace Quillmark::WQD
