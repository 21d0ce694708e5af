#pragma once
// Byte streams over sockets, so that archives and typed streamers read and write network
// connections like files. Integers travel big-endian: every socket stream swaps.

#include "files/FStream.h"
#include "net/IPStream.h"

#include <atomic>
#include <mutex>

namespace Quillmark {

class NSocket;

class NStream : public FStream, public IPStream
{
public:
	SW_OBJECT_CLASS(NStream, FStream)
	SW_CLASS_RECORD

	static constexpr int32 kTcp = 6;

	NStream();
	// An accepted connection, taken over: connected from the start, its peer read at once.
	explicit NStream(NSocket* accepted);
	~NStream() override;
	NStream(const NStream&) = delete;
	NStream& operator=(const NStream&) = delete;
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FStream::addRef(); }
	uint32 release() override { return FStream::release(); }

	virtual bool connect(const char8* host, uint16 port, int32 protocol);
	virtual void close();
	// Any thread: marks the stream aborted and shuts its socket down, so that a blocked read
	// returns. An aborted stream stays aborted.
	virtual void abort();

	void rewind() override {}
	// Repeats receives until size bytes arrived, the peer ended or a bound was reached.
	int64 readRaw(void* buffer, int64 size) override;
	// Repeats sends until everything left or a send failed; the count that left.
	int64 writeRaw(const void* buffer, int64 size) override;
	int64 seek(int64 pos, int32 mode) override { return -1; }
	int64 tell() override { return -1; }

	int64 getTotalRead() const { return totalRead; }
	void resetTotalRead() { totalRead = 0; }
	// Receives a copy of every byte read or written; the stream keeps a reference.
	void setMonitor(FStream* stream);
	// Hands the monitor's reference to the caller.
	FStream* takeMonitor();
	void setFillAddresses(bool state) { fillAddresses = state; }
	// At most byteLimit bytes are read in all, and none after the deadline (monotonic
	// milliseconds); 0 lifts either bound.
	void setReadBounds(int64 byteLimit, int64 deadline);
	// Later connects take only a plain dotted IPv4 text and look no name up.
	void setNumericHostsOnly(bool state) { numericHostsOnly = state; }
	// Bounds each send, and the connect of later connects; 0 lifts the bound.
	void setSendTimeout(int32 milliseconds);
	const String& getPeerAddressText() const { return peerAddressText; }
	const String& getLocalAddressText() const { return localAddressText; }
	uint16 getPeerPortNumber() const { return peerPort; }

	// IPStream
	int32 connectTo(const char8* host, uint16 port, int32 protocol) override;
	int32 closeConnection() override;
	const char16* getPeerAddress() override { return peerAddressText.text16(); }
	const char16* getLocalAddress() override { return localAddressText.text16(); }
	int32 getPeerPort(uint16* port) override;
	int32 getLocalPort(uint16* port) override;
	int32 getState() override;
	bool waitReadable(int32 timeoutMilliseconds) override;
	int32 bytesAvailable(int32* count) override;

	// Set by the start-up procedure "NStream": until then no stream touches a socket.
	static bool isNetworkEnabled() { return networkEnabled.load(std::memory_order_acquire); }
	static void setNetworkEnabled(bool state) { networkEnabled.store(state, std::memory_order_release); }

protected:
	// Makes a new socket the stream's (the old one is released); an aborted stream shuts it
	// down at once. False when the socket could not be made.
	bool replaceSocket(int type, int32 protocol);
	// The socket with a reference for the caller, or null.
	NSocket* holdSocket();
	void readPeerAddress();
	void fillLocalAddress();
	void monitorBytes(const void* data, int64 count);

	NSocket* socket = nullptr;
	std::atomic<bool> aborted{false};
	std::atomic<bool> connected{false};
	String peerAddressText;
	uint16 peerPort = 0;
	String localAddressText;
	uint16 localPort = 0;
	int64 totalRead = 0;
	FStream* monitor = nullptr;
	bool fillAddresses = true;
	bool numericHostsOnly = false;
	int32 sendTimeout = 0;

private:
	static constexpr int32 kReadAhead = 4096;

	// Guards the socket pointer against abort from another thread.
	std::mutex socketLock;
	int64 readByteLimit = 0;
	int64 readDeadline = 0;
	int64 received = 0;
	// Bytes received beyond what the reader asked for, served to its next reads.
	unsigned char readAhead[kReadAhead];
	int32 readAheadStart = 0;
	int32 readAheadEnd = 0;

	static inline std::atomic<bool> networkEnabled{false};
};

// A stream over a connected datagram socket: reads and writes go to one peer.
class NUDPStream : public NStream
{
public:
	SW_OBJECT_CLASS(NUDPStream, NStream)

	bool connect(const char8* host, uint16 port, int32 protocol) override;
};

} // namespace Quillmark
