/*
 * Carries one thread's helper requests over a connection that is opened on first use and replaced
 * when it is stale or was closed. A call is a send followed by a receive, and the two halves share
 * the connection, the time of last use and a flag that limits a request to two sendings. Each new
 * connection makes the remembered helper version unknown, so the version query goes through the
 * same call path again.
 */
#include "library/HelperSession.h"

#include "helper/protocol/HelperProtocol.h"

namespace Quillmark::WQD {

namespace {

thread_local HelperSession* currentHelperSession = nullptr;

} // namespace

// Sessions form a stack through outer, so they must be destroyed on their own thread in reverse
// order of creation.
HelperSession::HelperSession() : outer(currentHelperSession)
{
	currentHelperSession = this;
}

HelperSession::~HelperSession()
{
	currentHelperSession = outer;
}

HelperSession* HelperSession::current()
{
	return currentHelperSession;
}

bool HelperSession::isSafeToRepeat(HelperMethod method)
{
	switch(method)
	{
		case HelperMethod::getVersion:
		case HelperMethod::createFolder:
		case HelperMethod::getMoveResult:
		case HelperMethod::writeInstallTimesFile:
		// A second link where the first was made fails: it cannot replace anything.
		case HelperMethod::createLink:
			return true;
		case HelperMethod::moveRodaridFile:
		case HelperMethod::moveRodaridFileWithResult:
		// It holds moves and deletions.
		case HelperMethod::performRodaridBatch:
		case HelperMethod::deleteRodaridFile:
		case HelperMethod::doQuit:
			return false;
	}
	// Reached only by a value outside the cases above, which is then not repeated.
	return false;
}

std::optional<bool> HelperSession::helperSpeaks(int32_t minor)
{
	// The same test as in sendRequest: after 21 s idle the call below will reconnect, so the
	// remembered version no longer counts; at exactly 20 s it still does.
	bool replaced = !connection || !connection->isReusable() || std::chrono::steady_clock::now() - lastUse > kReuseLimit;
	if(!versionKnown || replaced)
	{
		HelperRequest request;
		request.method = HelperMethod::getVersion;
		HelperReply reply;
		if(call(request, reply) != HelperConnection::Status::kAnswered)
			return std::nullopt;
		versionKnown = true;
		helperMajor = reply.value;
		helperMinor = reply.minor;
	}
	// The major version must match exactly, the minor may be higher: a helper at minor 3 satisfies
	// a request for 2 but not for 4.
	return helperMajor == HelperProtocol::kVersionMajor && helperMinor >= minor;
}

HelperConnection::Status HelperSession::call(const HelperRequest& request, HelperReply& reply)
{
	HelperConnection::Status status = sendRequest(request);
	return status == HelperConnection::Status::kAnswered ? receiveReply(request, reply) : status;
}

HelperConnection::Status HelperSession::sendRequest(const HelperRequest& request)
{
	HelperConnection::Status status = HelperConnection::Status::kNoAnswer;
	sentAgain = false;
	for(int attempt = 0; attempt < 2; attempt++)
	{
		sentAgain = attempt > 0;
		auto now = std::chrono::steady_clock::now();
		if(connection && (!connection->isReusable() || now - lastUse > kReuseLimit))
			connection.reset();
		if(!connection)
		{
			connection = std::make_unique<HelperConnection>();
			opened++;
			versionKnown = false;
		}
		sent++;
		status = connection->sendRequest(request);
		// Taken after the send, so time spent sending does not count as idle.
		lastUse = std::chrono::steady_clock::now();
		// Unsent, the helper cannot have acted on it: it goes once more on a new connection.
		if(status != HelperConnection::Status::kNoAnswer || !connection->closedBeforeReply() || !connection->requestUnsent())
			break;
	}
	return status;
}

HelperConnection::Status HelperSession::receiveReply(const HelperRequest& request, HelperReply& reply)
{
	if(!connection)
		return HelperConnection::Status::kNoAnswer;
	HelperConnection::Status status = connection->receiveReply(request.method, reply);
	lastUse = std::chrono::steady_clock::now();
	// Closed before its reply began: a request that does no harm twice goes once more, unless it
	// went twice already.
	if(status == HelperConnection::Status::kNoAnswer && !sentAgain && connection->closedBeforeReply() &&
	   isSafeToRepeat(request.method))
	{
		connection.reset();
		connection = std::make_unique<HelperConnection>();
		opened++;
		versionKnown = false;
		sent++;
		// Calls the connection directly, not the session's own call, so a second failure is
		// returned instead of starting another round.
		status = connection->call(request, reply);
		lastUse = std::chrono::steady_clock::now();
	}
	return status;
}

HelperConnection::Status HelperSession::receiveLateReply(HelperMethod method, HelperReply& reply, std::chrono::milliseconds bound)
{
	if(!connection)
		return HelperConnection::Status::kNoAnswer;
	HelperConnection::Status status = connection->receiveLateReply(method, reply, bound);
	lastUse = std::chrono::steady_clock::now();
	return status;
}

} // namespace Quillmark::WQD
