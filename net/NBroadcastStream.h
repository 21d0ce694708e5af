#pragma once
// Sends or receives broadcast datagrams on one port.

#include "net/NStream.h"

namespace Quillmark {

class NBroadcastStream : public NStream
{
public:
	SW_OBJECT_CLASS(NBroadcastStream, NStream)

	enum Direction : int32
	{
		kSending = 0,
		kReceiving = 1
	};

	explicit NBroadcastStream(int32 direction);

	// Receiving: binds the port on every interface. Sending: aims at the broadcast address of
	// the selected interface's subnet, or at the limited broadcast address without a selector.
	bool open(uint16 port);
	// Receiving only: waits for one datagram (0 once the socket is shut down) and notes its
	// sender as the peer address.
	int64 readRaw(void* buffer, int64 size) override;
	// Sending only: one datagram to the port.
	int64 writeRaw(const void* buffer, int64 size) override;
	bool connect(const char8* host, uint16 port, int32 protocol) override { return false; }
	// The socket stays until abort or the end of the stream.
	void close() override {}

	uint16 getPort() const { return port; }
	int32 getDirection() const { return direction; }

private:
	uint16 port = 0;
	int32 direction;
	uint32 target = 0xFFFFFFFFu;
};

} // namespace Quillmark
