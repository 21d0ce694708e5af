#pragma once
// Extends the process's FMessenger across the local network: instances announce themselves by
// UDP broadcast, keep a list of the peers they heard of, and deliver named messages to
// receivers registered by name in another process, one TCP connection per message. Nothing in
// the application makes or starts one; it is made by its class name "NMessenger".

#include "base/CmObject.h"
#include "base/FLock.h"
#include "base/FMessenger.h"
#include "base/String.h"

#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class FUrl;
class FWorkerThread;
class NBroadcastRecvThread;
class NMessageRecvThread;
class NMessengerState;
class NTicketSource;

class NMessenger : public CmObject, public INetMessenger
{
public:
	SW_OBJECT_CLASS(NMessenger, CmObject)
	SW_CLASS_RECORD

	// The name under which every messenger registers with FMessenger.
	static constexpr const char8* kRegisteredName = "kNetMessengerName";
	static constexpr int32 kJoinLimit = 10000;

	static FUnknown* create();
	// The process's FMessenger must exist.
	NMessenger();
	~NMessenger() override;
	NMessenger(const NMessenger&) = delete;
	NMessenger& operator=(const NMessenger&) = delete;
	CmObject* clone() const override { return nullptr; }

	// The process's network messenger: the first one made, held by the process until shutDown.
	static NMessenger* getNetMessenger();
	// Stops and lets go of the process's network messenger (the shut-down procedure).
	static void shutDown();

	// Starts both receivers; true when the message port was bound. With checkOwnName, name
	// look-ups are switched off for the process when the own address has no name.
	bool start(bool checkOwnName);
	// Stops both receivers (the goodbye goes out) and removes the name registration.
	void stop();

	// INetMessenger: a copy of the message goes to every peer, each on a thread of its own.
	void sendMessage(const char8* name, FMessage* message) override;
	int32 notify(FMessage* message) override;
	// A copy of the message goes to the URL's peer.
	void sendToUrl(const FUrl& url, const char8* name, FMessage* message);

	void addPeer(const char8* address, uint16 port);
	void removePeer(const char8* address, uint16 port);
	std::vector<std::pair<std::string, uint16>> getPeers();
	void addListener(FUnknown* listener);
	void removeListener(FUnknown* listener);

	uint16 getMessagePort();
	void setMessagePort(uint16 port);
	int32 getChannel() const { return channel; }
	String getHostName();
	// How long a connection may take to bring its whole frame, and a delivery to send one.
	void setFrameTimeLimit(int32 milliseconds);

	// The index-th address of a host as dotted text.
	static bool resolveHostAddress(const char8* hostName, int32 index, String& address);
	// The name of a dotted address, when name look-ups are on; otherwise the text itself.
	static bool resolveHostName(const char8* address, String& hostName);
	// Answers later with "IpToNameResult" posted to the requester; 0.
	int32 lookupHostName(const char8* address, CmObject* requester);

	void setTicketSource(NTicketSource* source);
	NTicketSource* getTicketSource();

private:
	// Starts one delivery; false when the hello limit or the system refused it.
	bool deliver(const FUrl& url, const char8* name, FMessage* copy, bool hello);

	NMessengerState* state;
	int32 channel = 0;
	NMessageRecvThread* messageReceiver = nullptr;
	NBroadcastRecvThread* broadcastReceiver = nullptr;
	Base::Thread::FLock nameServerLock;
	FWorkerThread* nameServer = nullptr;
};

} // namespace Quillmark
