#pragma once
// A TCP listening server on one port that hands out each accepted connection as an NStream.

#include "base/CmObject.h"
#include "base/String.h"
#include "net/NSocket.h"

#include <atomic>

namespace Quillmark {

class NStream;

class NServer : public CmObject
{
public:
	SW_OBJECT_CLASS(NServer, CmObject)
	SW_CLASS_RECORD

	enum State : int32
	{
		kNew = 0,
		kBinding = 1,
		kListening = 2,
		kClosed = 3
	};

	static constexpr int32 kTcp = 6;

	NServer() : NServer(0, kTcp) {}
	NServer(uint16 port, int32 protocol);
	~NServer() override;
	NServer(const NServer&) = delete;
	NServer& operator=(const NServer&) = delete;
	CmObject* clone() const override { return nullptr; }

	// A failed bind or listen closes the socket: the server must be made anew to try again.
	bool listen(int32 backlog);
	// Blocks until a connection arrives; null once the server is closed or accept fails.
	NStream* accept();
	// Any thread: ends a blocked accept.
	void close();
	uint16 getLocalPort();
	// Filled on first use; empty when name look-ups are off or fail.
	const String& getAddressText();
	const String& getHostName();

	int32 getState() const { return state.load(); }
	// The code of the last bind or listen.
	int32 getLastResult() const { return lastResult; }
	NSocket& getSocket() { return socket; }

private:
	void fillNames();

	String hostName;
	String addressText;
	bool namesFilled = false;
	uint16 port;
	int32 protocol;
	NSocket socket;
	std::atomic<int32> state{kNew};
	int32 lastResult = NSocket::kOk;
};

} // namespace Quillmark
