#pragma once
// The split of the set-group-id program (docs/HELPER.md, "The gate"). The program forks before
// anything else: the child keeps the helper's group and becomes the gate, which never draws,
// loads nothing and reads nothing of the user's but the request frames of its parent; the parent
// gives the group up for good and runs everything else. Each of the parent's helper
// connections is a socket pair whose other end it hands to the gate over their channel; the gate
// checks each request against the real user's rights (HelperGatePolicy) and carries the admitted
// ones to the helper over a connection of its own.
//
// A request the gate refuses is answered by a refusal frame (kRefusalFrame, then the reason as a
// C string and its cause, a FailureCause, as one byte) followed by the reply a failed call of that method gets, so the operation fails as
// it would in the helper, and the client learns why (HelperConnection::takeRefusal).

#include "helper/protocol/HelperMessage.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/HelperGatePolicy.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>

namespace Quillmark::WQD {

class HelperGate
{
public:
	static constexpr uint8_t kRefusalFrame = HelperProtocol::kRefusalFrame;

	// How an admitted request goes on to the helper: false when no answer came.
	using Forward = std::function<bool(const HelperRequest&, HelperReply&)>;

	// At the program's start, with its arguments (a list that ends in null) and the file name of
	// the window image (the program's copy beside it, without the set-group-id bit): when the
	// process holds a group that is not its real one, forks the gate and gives the group up in
	// the parent, which then executes the window image with the channel to the gate left open
	// and named in its environment. The window process so runs as an ordinary process of the
	// user's: the kernel's secure mode ends with that exec. An image that is missing, not a
	// plain program or not root's alone is not run: the parent says why on standard error and
	// goes on in secure mode. A process that holds no foreign group takes the channel handed
	// down to it, when the variable names one. Returns in the process that goes on (true, or
	// false with the reason when the split or the drop failed: the program must then end); the
	// gate ends its process when its parent's channel closes, once the moves it forwarded have
	// ended, and never returns.
	static bool splitProcess(std::string& error, char* const* arguments, const char* windowImage);
	// The set-group-id program whose gate this process speaks through, which the install step
	// records; empty when the process was not split.
	static const std::string& gateProgram();
	// The parent's channel to its gate; -1 when the process has none (and on the gate's own
	// threads, which speak to the helper).
	static int channel();
	// Whether the gate this process speaks through has ended (its end of the channel is closed):
	// the helper may still run, and go on with what the gate forwarded. False without a gate.
	static bool hasEnded();
	// Whether the calling thread is one of the gate's, which speak to the helper.
	static bool onGateThread();
	// The gate's way to the helper's socket: connects the socket only through folders that no
	// user but root can change (links followed as HelperGatePolicy::openFolder follows them), the
	// socket's own folder root's alone and its name no link; false, errno set, otherwise.
	static bool connectToHelper(int fd, const std::string& socketPath);
	static void setChannel(int fd);
	// A new connection through the gate: the parent's end of a socket pair whose other end the
	// gate now serves; -1 (errno set) when the gate cannot be reached.
	static int openConnection();

	// The gate's life: every socket that comes over the channel is served on a thread of its
	// own, at most 32 at a time (one more is closed at once). Returns when the channel ends.
	static void serve(int channel);
	// Once the channel ended: ends every connection of the program and returns once the moves
	// they left running in the helper have ended (or the helper gave no answer for a minute).
	static void endAfterProgram();

	explicit HelperGate(Forward forward, HelperGatePolicy policy = HelperGatePolicy());
	~HelperGate();
	HelperGate(const HelperGate&) = delete;
	HelperGate& operator=(const HelperGate&) = delete;

	// Serves one connection until it ends or breaks. The moves it left running keep their folders
	// until the program asks for their ends over another connection; once the program is gone
	// (endAfterProgram), the gate asks the helper for them until each has ended.
	void serveConnection(int fd);
	// The frames that answer one request's payload; false when the connection must end: the
	// payload does not decode, or the helper did not answer (frames then hold the helper's
	// refusal, when it gave one, to be sent before the end).
	bool answer(const std::string& payload, std::string& frames);

	// The reply a failed call of the request's method gets.
	static HelperReply failureReply(const HelperRequest& request);

private:
	static void* serveOnThread(void* fd);
	void serveRequests(int fd);
	void awaitPendingMoves();
	void keepUntilDone(int64_t moveId, int32_t result, const std::shared_ptr<HelperGatePolicy::HeldFolders>& held);
	void moveEnded(int64_t moveId);

	Forward forward;
	HelperGatePolicy policy;
};

} // namespace Quillmark::WQD
