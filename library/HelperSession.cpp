#include "library/HelperSession.h"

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

HelperConnection::Status HelperSession::call(const HelperRequest& request, HelperReply& reply)
{
	auto now = std::chrono::steady_clock::now();
	if(connection && (!connection->isReusable() || now - lastUse > kReuseLimit))
		connection.reset();
	if(!connection)
	{
		connection = std::make_unique<HelperConnection>();
		opened++;
	}
	HelperConnection::Status status = connection->call(request, reply);
	lastUse = std::chrono::steady_clock::now();
	return status;
}

} // namespace Quillmark::WQD
