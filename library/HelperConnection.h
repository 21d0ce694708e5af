#pragma once
// One connection of the application to its privileged helper, over the helper's service socket
// (docs/HELPER.md). Every call is bounded by one deadline of kTimeout that covers connecting
// (for the first call of a connection), sending and the reply, so a helper that is missing,
// hung or gone can hold the caller no longer than that. In a program split for its group
// (HelperGate) the connection is a socket pair to the gate, which speaks to the helper for it.

#include "helper/protocol/HelperMessage.h"
#include "library/FailureCause.h"

#include <chrono>
#include <string>

namespace Quillmark::WQD {

class HelperConnection
{
public:
	static constexpr std::chrono::milliseconds kTimeout{5000};
	// The deadline of each call: kTimeout, or SHELFWRIGHT_HELPER_ANSWER_MS (whole milliseconds, 1
	// to 60000), which tests shorten.
	static std::chrono::milliseconds timeout();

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
	// A call in two halves, so that the caller can work while the helper does: sendRequest sends the
	// request (kAnswered: it went out whole, and its reply is to be read by receiveReply before
	// anything else goes over the connection), receiveReply waits for its reply within the call's
	// deadline, counted from the send.
	Status sendRequest(const HelperRequest& request);
	Status receiveReply(HelperMethod method, HelperReply& reply);
	// After a call that got no answer: whether the helper closed the connection before a byte of
	// the reply came (it ended, or closed an idle connection as the request went out). Then the
	// request was either never carried out or carried out whole; a deadline or a bad reply is
	// not such a close.
	bool closedBeforeReply() const { return peerClosed && !replyStarted; }
	// Whether the request's frame was not wholly sent: the helper cannot have acted on it.
	bool requestUnsent() const { return !requestSent; }
	// After a call whose deadline passed before a byte of its reply came, the connection stays
	// open for that reply alone (replies come in order, so it answers that very request):
	// receiveLateReply waits for it up to `bound` more, and closes the connection when it does
	// not come. Any other call finds the connection failed.
	bool awaitsLateReply() const { return late; }
	Status receiveLateReply(HelperMethod method, HelperReply& reply, std::chrono::milliseconds bound);
	// Whether the peer (the helper, or the gate) closed the connection during the last call.
	bool closedByPeer() const { return peerClosed; }
	// Whether another call may go over this connection: none failed, and the helper has not
	// closed it since its last reply (its idle time passed, or it ended). Never sends anything.
	bool isReusable() const;

	// Why the gate (or the helper, which refuses a program the installation does not admit
	// before it reads a request) refused the calling thread's last refused call, and forgets it;
	// empty when none was refused since the last look. cause (when given) gets the refusal's
	// cause.
	static std::string takeRefusal(FailureCause* cause = nullptr);
	// Whether a refusal waits to be taken, without taking it.
	static bool hasRefusal();

	// Whether any call of this process reached the helper (or its gate): a run that never did
	// has nothing of the helper's to end.
	static bool anyCallReached();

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
	// What the last call saw, for the caller that decides whether to ask again.
	bool peerClosed = false;
	bool replyStarted = false;
	bool requestSent = false;
	// The last call's deadline passed with nothing of its reply: its fd is kept for the reply.
	bool late = false;
	bool timedOut = false;
	// The deadline of the call under way, from its send on.
	Clock::time_point callDeadline;
};

} // namespace Quillmark::WQD
