#pragma once
// One helper connection for a whole library operation on one thread: every helper call the
// thread makes while the session exists goes over it, so a library of thousands of containers
// is admitted by the helper's caller check once instead of once per call. The check itself is
// unchanged: it runs for each connection.
//
// A connection the helper closed between two calls (its idle time passed, it was restarted) is
// replaced by a new one before the next call is sent. The helper can also end just as a call
// goes out: when it closed the connection before a byte of the reply came, the call is sent
// once more on a new connection, if the helper cannot have acted on it (its request was not
// wholly sent) or acting twice does no harm (asking, making a folder or a link, reading a move's
// result, writing the same text). A move or a deletion is never sent twice; a call that then
// still gets no answer fails as before, and the next call opens a new connection.

#include "library/HelperConnection.h"

#include <chrono>
#include <memory>
#include <optional>

namespace Quillmark::WQD {

class HelperSession
{
public:
	// Becomes the calling thread's session until it is destroyed (sessions nest: the inner one
	// serves while it exists).
	HelperSession();
	~HelperSession();
	HelperSession(const HelperSession&) = delete;
	HelperSession& operator=(const HelperSession&) = delete;

	// The calling thread's session; null when it has none.
	static HelperSession* current();

	HelperConnection::Status call(const HelperRequest& request, HelperReply& reply);
	// The call in two halves (HelperConnection::sendRequest and receiveReply), with call's rules
	// for asking again: between them the session carries nothing else.
	HelperConnection::Status sendRequest(const HelperRequest& request);
	HelperConnection::Status receiveReply(const HelperRequest& request, HelperReply& reply);

	// The connection's late reply (HelperConnection::receiveLateReply) after a call whose deadline
	// passed with nothing of its reply, and whether the peer closed the connection in the last call.
	bool awaitsLateReply() const { return connection && connection->awaitsLateReply(); }
	HelperConnection::Status receiveLateReply(HelperMethod method, HelperReply& reply, std::chrono::milliseconds bound);
	bool closedByPeer() const { return connection && connection->closedByPeer(); }
	// Whether the last request's frame was not wholly sent (HelperConnection::requestUnsent).
	bool requestUnsent() const { return !connection || connection->requestUnsent(); }

	// How many connections the session has opened so far, and how many requests it has sent.
	int connectionsOpened() const { return opened; }
	int requestsSent() const { return sent; }

	// Whether the helper on the session's connection speaks at least this minor version of the
	// protocol's major version: asked once per connection (a helper of another version may be
	// met after a reconnection); nothing when it does not answer. A helper older than a verb
	// closes the connection on it, so newer verbs are sent only after this.
	std::optional<bool> helperSpeaks(int32_t minor);

	// Whether a request whose answer was cut off may be sent again without harm.
	static bool isSafeToRepeat(HelperMethod method);

	// A connection left unused this long is replaced before its next call rather than risk
	// sending into the helper's close at the end of its idle time (30 s by default).
	static constexpr std::chrono::seconds kReuseLimit{20};

private:
	std::unique_ptr<HelperConnection> connection;
	std::chrono::steady_clock::time_point lastUse;
	HelperSession* outer = nullptr;
	// The version the helper told on the current connection; unknown on a new one.
	bool versionKnown = false;
	int32_t helperMajor = -1;
	int32_t helperMinor = -1;
	int opened = 0;
	int sent = 0;
	// The request under way went out on a second connection: it is not sent a third time.
	bool sentAgain = false;
};

} // namespace Quillmark::WQD
