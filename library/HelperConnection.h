#pragma once
// One connection of the application to its privileged helper, over the helper's service socket
// (docs/HELPER.md). Every call is bounded by one deadline of kTimeout that covers connecting
// (for the first call of a connection), sending and the reply, so a helper that is missing,
// hung or gone can hold the caller no longer than that.

#include "helper/protocol/HelperMessage.h"

#include <chrono>
#include <string>

namespace Quillmark::WQD {

class HelperConnection
{
public:
	static constexpr std::chrono::milliseconds kTimeout{5000};

	enum class Status
	{
		kAnswered,
		// No reply in time, a missing or refusing socket, a closed connection, a peer that is not
		// root, or a reply that does not answer the request.
		kNoAnswer,
		// No socket could be made at all.
		kCannotCreate,
	};

	HelperConnection() = default;
	~HelperConnection();
	HelperConnection(const HelperConnection&) = delete;
	HelperConnection& operator=(const HelperConnection&) = delete;

	// Sends the request and waits for its reply. A connection that failed once stays failed.
	Status call(const HelperRequest& request, HelperReply& reply);
	// Whether another call may go over this connection: none failed, and the helper has not
	// closed it since its last reply (its idle time passed, or it ended). Never sends anything.
	bool isReusable() const;

	// The helper's service socket below the path root.
	static std::string socketPath();
	// Whether the request can be sent at all: it encodes (no NUL inside a text) and fits a frame.
	static bool isSendable(const HelperRequest& request);

private:
	using Clock = std::chrono::steady_clock;

	Status connect(Clock::time_point deadline);
	bool sendAll(const std::string& bytes, Clock::time_point deadline);
	bool receive(HelperReply& reply, HelperMethod method, Clock::time_point deadline);
	void fail();

	int fd = -1;
	bool failed = false;
};

} // namespace Quillmark::WQD
