#pragma once
// What a network messenger shares with its receiver threads and deliveries. Each of them holds
// a counted reference, so the state outlives the messenger while one still runs; the
// messenger's end marks it gone, after which peers and the ticket source are no more.

#include "base/FLock.h"
#include "base/FObject.h"
#include "base/CmLinkedList.h"
#include "files/FUrl.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class NTicketSource;

class NMessengerState : public FObject
{
public:
	static constexpr uint16 kPortUnknown = 0;
	static constexpr uint16 kPortFailed = 0xFFFF;
	// The system's frames are a few hundred bytes.
	static constexpr int64 kFrameByteLimit = 1024 * 1024;
	static constexpr int32 kDefaultFrameTimeLimit = 5000;
	// How long start and the announcement wait for the message receiver to bind.
	static constexpr int32 kPortWaitLimit = 10000;
	static constexpr int32 kPortPollInterval = 20;
	// Announcements start a hello each; more than this many at once are dropped.
	static constexpr int32 kHelloLimit = 64;

	explicit NMessengerState(int32 channel) : channel(channel) { peers.setOwnership(CmContainer::kOwned); }
	~NMessengerState() override;

	int32 getChannel() const { return channel; }

	// Under the peer lock; false when the peer was there already (or gone, for removal). A peer
	// is an IPv4 address, kept in plain dotted decimal: any other text is refused.
	bool addPeer(const char8* address, uint16 port);
	bool removePeer(const char8* address, uint16 port);
	std::vector<std::pair<std::string, uint16>> getPeers();
	// Calls the function with each peer's URL under the peer lock.
	template <class Function>
	void forEachPeer(Function function);

	void setTicketSource(NTicketSource* source);
	NTicketSource* getTicketSource();
	bool getTicket(int64& ticket);

	uint16 getMessagePort();
	void setMessagePort(uint16 port);
	// Taken by the message receiver while it binds, so that readers see 0 or the final port.
	Base::Thread::FLock& getPortLock() { return portLock; }

	// The own host name in upper case, read once.
	std::string getHostName();

	// How long a connection may take to bring its whole frame, and to take one.
	int32 getFrameTimeLimit() const { return frameTimeLimit.load(); }
	void setFrameTimeLimit(int32 milliseconds) { frameTimeLimit.store(milliseconds > 0 ? milliseconds : 1); }

	// False (and logged once) while kHelloLimit hellos run.
	bool beginHello();
	void endHello() { hellos--; }

	// The messenger's end: the peers and the ticket source are let go.
	void markGone();
	bool isGone();

private:
	const int32 channel;
	Base::Thread::FLock peerLock;
	CmLinkedList peers;
	NTicketSource* ticketSource = nullptr;
	bool gone = false;
	Base::Thread::FLock portLock;
	uint16 messagePort = kPortUnknown;
	Base::Thread::FLock nameLock;
	std::string hostName;
	bool hostNameRead = false;
	std::atomic<int32> frameTimeLimit{kDefaultFrameTimeLimit};
	std::atomic<int32> hellos{0};
	std::atomic<bool> helloLimitLogged{false};
};

template <class Function>
void NMessengerState::forEachPeer(Function function)
{
	Base::Thread::FGuard guard(peerLock);
	if(gone)
		return;
	CmLinkedListIterator iterator(peers);
	while(CmObject* peer = iterator.next())
		function(*static_cast<FUrl*>(peer));
}

} // namespace Quillmark
