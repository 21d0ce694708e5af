#include "helper/HelperListener.h"

#include "helper/HelperActingAs.h"
#include "helper/HelperFileManager.h"
#include "helper/protocol/HelperFrameReader.h"
#include "helper/HelperLog.h"
#include "helper/HelperThread.h"
#include "helper/protocol/HelperMessage.h"
#include "helper/RodaridInstallerHelperObject.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Quillmark {

namespace {

constexpr int kFirstActivatedFd = 3;
// The user a connection counts for when the kernel has no credentials for it: all such
// connections share one user's bound. The caller check refuses them anyway.
constexpr uid_t kUnknownUser = static_cast<uid_t>(-1);

uid_t connectionUser(int connectionFd)
{
	ucred credentials{};
	socklen_t length = sizeof(credentials);
	if(::getsockopt(connectionFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof(credentials))
		return kUnknownUser;
	return credentials.uid;
}

// A whole number of milliseconds from the environment, or the fallback.
int millisecondsFromEnvironment(const char* name, int fallback)
{
	const char* text = std::getenv(name);
	if(!text || !*text)
		return fallback;
	char* end = nullptr;
	errno = 0;
	long value = std::strtol(text, &end, 10);
	if(*end || errno || value < 0 || value > 24L * 3600 * 1000)
		return fallback;
	return static_cast<int>(value);
}

} // namespace

HelperListener::Settings HelperListener::Settings::fromEnvironment()
{
	Settings settings;
	settings.idleTimeoutMilliseconds = millisecondsFromEnvironment("SHELFWRIGHT_HELPER_IDLE_TIMEOUT_MS", settings.idleTimeoutMilliseconds);
	settings.refusalLogMilliseconds = millisecondsFromEnvironment("SHELFWRIGHT_HELPER_REFUSAL_LOG_MS", settings.refusalLogMilliseconds);
	return settings;
}

HelperListener::HelperListener(int listeningFd, RodaridInstallerHelperObject& delegate, const Settings& settings)
    : listeningFd(listeningFd), delegate(delegate), settings(settings),
      closedLog(std::chrono::milliseconds(settings.refusalLogMilliseconds))
{
	delegate.setRefusalLogInterval(std::chrono::milliseconds(settings.refusalLogMilliseconds));
	stopAccepting = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
	// No thread waits inside accept, where no give-way reaches it and whence it would take a
	// connection that is the next helper's: a thread waits in poll, and its accept takes what poll
	// found waiting or finds that the helper started beside this one took it first.
	const int flags = ::fcntl(listeningFd, F_GETFL);
	if(flags < 0 || ::fcntl(listeningFd, F_SETFL, flags | O_NONBLOCK) < 0)
		listeningError = errno;
	// The program as it was started, before any installation could put another in its place.
	char path[PATH_MAX];
	const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
	struct stat image;
	if(length > 0 && ::stat("/proc/self/exe", &image) == 0)
	{
		programPath.assign(path, static_cast<size_t>(length));
		programDevice = image.st_dev;
		programInode = image.st_ino;
	}
	// A quit ends no other caller's connection or move: the helper ends once the last is done.
	delegate.setQuitHooks(
	    [this] {
		    std::lock_guard<std::mutex> lock(mutex);
		    return connections + takenConnections > 1;
	    },
	    [this] {
		    std::lock_guard<std::mutex> lock(mutex);
		    endIfIdleAfterQuit();
	    },
	    [this] { return giveWayIfReplaced(); });
}

bool HelperListener::programWasReplaced() const
{
	if(programPath.empty())
		return false;
	struct stat now;
	return ::stat(programPath.c_str(), &now) != 0 || now.st_dev != programDevice || now.st_ino != programInode;
}

bool HelperListener::giveWayIfReplaced()
{
	if(stopAccepting < 0 || !programWasReplaced())
		return false;
	std::lock_guard<std::mutex> lock(mutex);
	if(givingWay)
		return true;
	HelperLog::log("another program was installed in this helper's place: it gives way, and ends once the calls and moves "
	               "under way are done");
	stopServing(0);
	// The next helper serves every new connection from now on, beside this one. The launcher may
	// have asked first and gone: nobody hears the byte then. The descriptor stays open, since an
	// accepting thread may watch it still.
	if(giveWayFd >= 0)
	{
		const char byte = 1;
		if(::send(giveWayFd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == ENOTSOCK)
			[[maybe_unused]] ssize_t written = ::write(giveWayFd, &byte, 1);
	}
	return true;
}

void HelperListener::giveWayAsItsLauncherAsks()
{
	// A quit asked, as far as the moves are concerned: the end of the last one ends the process.
	delegate.askToEnd();
	std::lock_guard<std::mutex> lock(mutex);
	if(!givingWay)
	{
		HelperLog::log("another program was installed in this helper's place, as its launcher tells: it gives way, and ends once "
		               "the calls and moves under way are done");
		stopServing(0);
	}
	endIfIdleAfterQuit();
}

void HelperListener::stopServing(int status)
{
	givingWay = true;
	endStatus = status;
	const uint64_t one = 1;
	[[maybe_unused]] ssize_t written = ::write(stopAccepting, &one, sizeof(one));
	// A request already sent is still read and answered; the caller's next request finds the
	// connection closed, which tells it to make a new one, and that reaches the next helper.
	for(int fd : servedFds)
		::shutdown(fd, SHUT_RD);
}

void HelperListener::stopForItsService(int signal)
{
	HelperLog::log("stopped by signal %d: the helper takes no new work, ends or takes back the moves under way within %lld s, "
	               "and ends",
	               signal, static_cast<long long>(kStopWait.count()));
	delegate.stopTakingWork();
	// A quit asked, as far as the moves are concerned: the end of the last one ends the process.
	delegate.askToEnd();
	{
		std::lock_guard<std::mutex> lock(mutex);
		if(!givingWay)
			stopServing(0);
		endIfIdleAfterQuit();
	}
	// What still copies past the wait is taken back; the process ends with the last move.
	std::this_thread::sleep_for(kStopWait);
	HelperLog::log("the copies still under way %lld s after the stop are taken back", static_cast<long long>(kStopWait.count()));
	HelperFileManager::cutCopies();
}

void HelperListener::endAfterListeningFailed(int error)
{
	// A quit asked, as far as the moves are concerned: the end of the last one ends the process.
	delegate.askToEnd();
	std::lock_guard<std::mutex> lock(mutex);
	if(!givingWay)
	{
		HelperLog::log("the listening socket failed: %s: the helper ends (status %d) once the calls and moves under way are done",
		               std::strerror(error), kListeningFailedStatus);
		stopServing(kListeningFailedStatus);
	}
	endIfIdleAfterQuit();
}

int HelperListener::takeActivatedSocket(int* giveWay)
{
	if(giveWay)
		*giveWay = -1;
	errno = 0;
	const char* pidText = std::getenv("LISTEN_PID");
	const char* countText = std::getenv("LISTEN_FDS");
	if(!pidText || !countText)
		return -1;
	char* end = nullptr;
	long pid = std::strtol(pidText, &end, 10);
	if(*end || pid != static_cast<long>(::getpid()))
		return -1;
	long count = std::strtol(countText, &end, 10);
	if(*end || count < 1)
		return -1;
	// The names, one per descriptor, ':' between them.
	const char* namesText = std::getenv("LISTEN_FDNAMES");
	const std::string names = namesText ? namesText : "";
	const size_t second = names.find(':');
	if(giveWay && count >= 2 && second != std::string::npos &&
	   names.compare(second + 1, names.find(':', second + 1) - second - 1, kGiveWayDescriptorName) == 0)
		*giveWay = kFirstActivatedFd + 1;
	// Nothing the helper starts may take the socket along.
	::unsetenv("LISTEN_PID");
	::unsetenv("LISTEN_FDS");
	::unsetenv("LISTEN_FDNAMES");
	for(long fd = kFirstActivatedFd; fd < kFirstActivatedFd + count; fd++)
		::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
	int type = 0;
	socklen_t length = sizeof(type);
	int listening = 0;
	socklen_t listeningLength = sizeof(listening);
	if(::getsockopt(kFirstActivatedFd, SOL_SOCKET, SO_TYPE, &type, &length) < 0 || type != SOCK_STREAM ||
	   ::getsockopt(kFirstActivatedFd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &listeningLength) < 0 || !listening)
	{
		errno = ENOTSOCK;
		return -1;
	}
	return kFirstActivatedFd;
}

void HelperListener::resume()
{
	// Answers only once no connection is taken any more: the helper gives way, or its listening
	// socket failed.
	if(const int error = listeningError ? listeningError : work())
		endAfterListeningFailed(error);
	// The process ends from the thread that finishes its last call or move.
	for(;;)
		::pause();
}

int HelperListener::work()
{
	for(;;)
	{
		uid_t user = kUnknownUser;
		int connectionFd = acceptNext(user);
		if(connectionFd < 0)
			return errno;
		{
			std::lock_guard<std::mutex> lock(mutex);
			servedFds.insert(connectionFd);
			if(givingWay)
				::shutdown(connectionFd, SHUT_RD);
		}
		// No caller's rights pass from one connection to the next on this thread.
		HelperActingAs::actAsRoot();
		serveRequests(connectionFd, delegate, settings.idleTimeoutMilliseconds);
		std::lock_guard<std::mutex> lock(mutex);
		// Closed under the lock: the give-way must not shut a number that names another socket by then.
		servedFds.erase(connectionFd);
		::close(connectionFd);
		connectionDone(user);
		acceptingThreads++;
		endIfIdleAfterQuit();
	}
}

void HelperListener::endIfIdleAfterQuit()
{
	// A connection taken and not yet counted is somebody's call as well.
	if(connections > 0 || takenConnections > 0 || !delegate.quitWasAsked() || delegate.hasRunningMoves())
		return;
	// A connection that waits to be accepted is somebody's next call: it is served first, unless
	// the helper gives way, when it is the next helper's.
	pollfd waiting{listeningFd, POLLIN, 0};
	if(!givingWay && ::poll(&waiting, 1, 0) > 0)
		return;
	// Ended here, from a detached thread: no static destructor may run under the others. What its
	// callers may still ask of its moves stays for the next helper when it did not end by a quit.
	HelperFileManager::runWhileRootsFoldersRest([this] {
		delegate.endMoveTable(givingWay);
		::_exit(endStatus);
	});
}

void HelperListener::connectionDone(uid_t user)
{
	connections--;
	if(user == 0)
		return;
	auto counted = userConnections.find(user);
	if(counted != userConnections.end() && --counted->second <= 0)
		userConnections.erase(counted);
}

int HelperListener::acceptNext(uid_t& user)
{
	uint64_t heldBack = 0;
	for(;;)
	{
		int connectionFd = -1;
		int acceptError = 0;
		bool launcherAsks = false;
		{
			std::lock_guard<std::mutex> turn(acceptTurn);
			// The launcher's byte, when it comes, is read before any connection is taken: a helper
			// that was stopped meanwhile takes none that the next helper may have been started for.
			pollfd watched[3] = {{listeningFd, POLLIN | POLLRDHUP, 0}, {stopAccepting, POLLIN, 0}, {watchingLauncher ? giveWayFd : -1, POLLIN, 0}};
			const int ready = ::poll(watched, stopAccepting >= 0 ? 3 : 1, -1);
			if(ready < 0 && errno == EINTR)
				continue;
			if(ready > 0 && (watched[1].revents & POLLIN))
			{
				// The waiting connections are the next helper's.
				errno = 0;
				return -1;
			}
			if(ready > 0 && watched[2].revents)
			{
				char byte = 0;
				ssize_t n;
				do
					n = ::read(giveWayFd, &byte, 1);
				while(n < 0 && errno == EINTR);
				// Its end closed without a byte: the launcher ended, and asks nothing any more.
				watchingLauncher = false;
				if(n != 1)
					continue;
				launcherAsks = true;
			}
			else
			{
				// A thread stopped after its poll (a debugger, a frozen control group) may go on
				// long after: its launcher's byte, which comes before the next helper is started,
				// is read first.
				pollfd launcher{watchingLauncher ? giveWayFd : -1, POLLIN, 0};
				if(launcher.fd >= 0 && ::poll(&launcher, 1, 0) > 0)
					continue;
				// Taken under the lock that the end and the give-way are decided under, and marked
				// as taken at once: an ending helper serves it first, and a helper that gave way
				// takes none. The next helper may have taken what poll found waiting.
				std::lock_guard<std::mutex> lock(mutex);
				if(givingWay)
				{
					errno = 0;
					return -1;
				}
				connectionFd = ::accept4(listeningFd, nullptr, nullptr, SOCK_CLOEXEC);
				if(connectionFd >= 0)
					takenConnections++;
				acceptError = errno;
				// Nothing to take from a socket shut for reading, for good: what a blocking accept
				// answers then.
				if(connectionFd < 0 && (acceptError == EAGAIN || acceptError == EWOULDBLOCK) &&
				   (watched[0].revents & (POLLRDHUP | POLLHUP | POLLERR)))
					acceptError = EINVAL;
			}
		}
		if(launcherAsks)
		{
			giveWayAsItsLauncherAsks();
			errno = 0;
			return -1;
		}
		if(connectionFd < 0)
		{
			errno = acceptError;
			if(errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED || errno == EMFILE ||
			   errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
			{
				if(errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
					::usleep(10000);
				continue;
			}
			return -1;
		}
		// The kernel took the credentials at the connect; root, who may end the helper anyway, is
		// bounded by the overall limit alone.
		user = connectionUser(connectionFd);
		std::unique_lock<std::mutex> lock(mutex);
		// Counted from here until its thread is done with it, so the check is bounded too. A
		// connection closed here leaves others counted, which hold any end back.
		takenConnections--;
		if(connections >= kMaxConnections)
		{
			lock.unlock();
			::close(connectionFd);
			if(closedLog.admit(heldBack))
				HelperLog::log("connection closed: %d connections are being served (%llu more not logged)", kMaxConnections,
				               static_cast<unsigned long long>(heldBack));
			continue;
		}
		if(user != 0 && userConnections[user] >= kMaxConnectionsPerUser)
		{
			lock.unlock();
			::close(connectionFd);
			if(closedLog.admit(heldBack))
				HelperLog::log("connection closed: user %lld holds %d connections (%llu more not logged)",
				               user == kUnknownUser ? -1LL : static_cast<long long>(user), kMaxConnectionsPerUser,
				               static_cast<unsigned long long>(heldBack));
			continue;
		}
		connections++;
		if(user != 0)
			userConnections[user]++;
		if(--acceptingThreads > 0)
			return connectionFd;
		// The last thread accepting makes the next one before it turns to its connection;
		// counted at once, so no other thread makes one too.
		acceptingThreads++;
		lock.unlock();
		int error = HelperThread::startDetached([this] {
			if(const int failed = work())
				endAfterListeningFailed(failed);
		});
		if(!error)
			return connectionFd;
		// This thread goes on accepting in the new one's place; the connection it cannot serve
		// without leaving none to accept is closed.
		lock.lock();
		connectionDone(user);
		endIfIdleAfterQuit();
		lock.unlock();
		::close(connectionFd);
		if(closedLog.admit(heldBack))
			HelperLog::log("connection closed: no thread to serve it: %s (%llu more not logged)", std::strerror(error),
			               static_cast<unsigned long long>(heldBack));
	}
}

void HelperListener::serveConnection(int connectionFd, RodaridInstallerHelperObject& delegate, int idleTimeoutMilliseconds)
{
	serveRequests(connectionFd, delegate, idleTimeoutMilliseconds);
	::close(connectionFd);
}

void HelperListener::serveRequests(int connectionFd, RodaridInstallerHelperObject& delegate, int idleTimeoutMilliseconds)
{
	HelperFileOwner caller;
	std::string installationFault;
	if(!delegate.shouldAcceptNewConnection(connectionFd, &caller, &installationFault))
	{
		// The refused program is told why when the installation is what refuses it, so that its
		// run says so at once rather than wait for an answer that never comes. A caller that does
		// not read it holds nothing: the frame goes without waiting, or not at all.
		if(!installationFault.empty())
		{
			std::string refusal(1, char(HelperProtocol::kRefusalFrame));
			refusal += installationFault;
			refusal.push_back('\0');
			const std::string frame = HelperFrameReader::encodeFrame(refusal);
			[[maybe_unused]] ssize_t sent = ::send(connectionFd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
		}
	}
	else
	{
		std::string payload;
		while(HelperFrameReader::readFrame(connectionFd, payload, idleTimeoutMilliseconds) == HelperFrameReader::kFrame)
		{
			HelperRequest request;
			// A request that does not decode has no reply that could answer it: the connection
			// ends, and the caller's call fails as with any broken connection.
			if(!HelperRequest::decode(payload, request))
				break;
			bool sent = true;
			delegate.perform(request, [&](const HelperReply& reply) {
				std::string answer;
				reply.encode(answer);
				// A caller that stops reading its replies must not hold the connection's thread
				// for ever.
				sent = HelperFrameReader::writeFrame(connectionFd, answer, idleTimeoutMilliseconds);
			}, caller, [connectionFd] {
				// The caller's close shows at once, also while frames it sent before are unread.
				pollfd entry{connectionFd, POLLRDHUP, 0};
				return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR));
			});
			// A quit ends the caller's session: its connection.
			if(!sent || request.method == HelperMethod::doQuit)
				break;
		}
	}
}

int helperMain(int32_t answeredMinor)
{
	::signal(SIGPIPE, SIG_IGN);
	// A service manager may have made the log readable to everyone.
	HelperLog::keepPrivate(STDERR_FILENO);
	// Whatever started the helper, it may open as many files as its hard limit allows: each
	// user's share of them is bounded by the helper itself.
	rlimit files{};
	if(::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max)
	{
		files.rlim_cur = files.rlim_max;
		::setrlimit(RLIMIT_NOFILE, &files);
	}
	// The service's stop is handled by a thread of its own: every thread made from here on has it
	// blocked, so that no thread is ended by it in the middle of its work.
	sigset_t stops;
	sigemptyset(&stops);
	sigaddset(&stops, SIGTERM);
	sigaddset(&stops, SIGINT);
	::pthread_sigmask(SIG_BLOCK, &stops, nullptr);
	int giveWay = -1;
	int listeningFd = HelperListener::takeActivatedSocket(&giveWay);
	if(listeningFd < 0)
	{
		HelperLog::log("no listening socket handed over (LISTEN_FDS); the helper runs only under its launcher");
		return 1;
	}
	// The delegate and the listener live as long as the process: connection and move threads use
	// them to the end, which comes from one of them (the process never returns from main).
	static auto* delegate = new RodaridInstallerHelperObject(answeredMinor);
	delegate->keepMovesForTheNextHelper();
	static auto* listener = new HelperListener(listeningFd, *delegate, HelperListener::Settings::fromEnvironment());
	listener->tellGiveWayThrough(giveWay);
	if(const int error = HelperThread::startDetached([stops] {
		   int signal = 0;
		   while(::sigwait(&stops, &signal) != 0)
		   {
		   }
		   listener->stopForItsService(signal);
	   }))
	{
		// No thread made so far but this one: the threads made from here on let a stop end the
		// helper at once, as before.
		::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
		HelperLog::log("no thread waits for the service's stop (%s): a stop ends the helper at once", std::strerror(error));
	}
	listener->resume();
	return HelperListener::kListeningFailedStatus;
}

} // namespace Quillmark
