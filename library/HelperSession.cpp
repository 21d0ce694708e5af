#include "library/HelperSession.h"

#include "helper/protocol/HelperProtocol.h"

namespace Quillmark::WQD {

namespace {

thread_local HelperSession* currentHelperSession = nullptr;

} // namespace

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
	return false;
}

std::optional<bool> HelperSession::helperSpeaks(int32_t minor)
{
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
	return helperMajor == HelperProtocol::kVersionMajor && helperMinor >= minor;
}

HelperConnection::Status HelperSession::call(const HelperRequest& request, HelperReply& reply)
{
	HelperConnection::Status status = HelperConnection::Status::kNoAnswer;
	for(int attempt = 0; attempt < 2; attempt++)
	{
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
		status = connection->call(request, reply);
		lastUse = std::chrono::steady_clock::now();
		if(status != HelperConnection::Status::kNoAnswer || !connection->closedBeforeReply() ||
		   !(connection->requestUnsent() || isSafeToRepeat(request.method)))
			break;
	}
	return status;
}

} // namespace Quillmark::WQD
