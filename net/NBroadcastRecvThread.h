#pragma once
// "Network Broadcast Receiver": announces the messenger on the broadcast port, turns the
// announcements it hears into messages for the messenger's channel, and says goodbye at its end.

#include "net/NReceiverThread.h"

namespace Quillmark {

class NBroadcastStream;

class NBroadcastRecvThread : public NReceiverThread
{
public:
	NBroadcastRecvThread(NMessengerState* state, uint16 port);

protected:
	int32 serve() override;
	void shutDownSocket() override;

private:
	// The announcement waits until the message port is known (or the wait ends); the goodbye
	// goes at once.
	void sendAnnouncement(bool goodbye);
	void handleDatagram(const char8* data, int32 length, const char8* sourceAddress);

	NBroadcastStream* stream = nullptr;
};

} // namespace Quillmark
