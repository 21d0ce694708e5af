#pragma once
// "Network Message Receiver": listens on the message port and hands each frame's message to
// the receiver it names in this process.

#include "net/NReceiverThread.h"

namespace Quillmark {

class NServer;
class NStream;

class NMessageRecvThread : public NReceiverThread
{
public:
	static constexpr int32 kBacklog = 32;
	static constexpr int32 kEndResult = 4321;

	NMessageRecvThread(NMessengerState* state, uint16 port);

protected:
	int32 serve() override;
	void shutDownSocket() override;

private:
	// Reads one frame within the state's bounds and delivers its message.
	void handleConnection(NStream* stream, int64 deadline);

	NServer* server = nullptr;
	// The connection in hand, so that a stop can abort it.
	NStream* current = nullptr;
};

} // namespace Quillmark
