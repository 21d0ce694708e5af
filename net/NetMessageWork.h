#pragma once
// The jobs of the network messenger: one delivery of a message to one peer, and one reverse
// look-up of an address for a requester.

#include "base/String.h"
#include "components/FWorkClass.h"
#include "files/FUrl.h"

#include <atomic>

namespace Quillmark {

class CmObject;
class FMessage;
class NMessengerState;

class NetMessageWork : public FWorkClass
{
public:
	// Takes over the message (a copy of its own); holds a reference to the state. A hello
	// counts against the state's hello limit until the job ends.
	NetMessageWork(NMessengerState* state, const FUrl& url, const char8* receiverName, FMessage* message, bool hello);
	~NetMessageWork() override;

	// Connects to the peer and writes the frame; a peer that cannot be reached is forgotten.
	int32 run(void* userData) override;

private:
	NMessengerState* state;
	FUrl url;
	FMessage* message;
	String receiverName;
	bool hello;
};

class NetNameWork : public FWorkClass
{
public:
	// Holds a reference to the requester.
	NetNameWork(const char8* address, CmObject* requester);
	~NetNameWork() override;

	// Posts "IpToNameResult" to the requester while someone else still holds it.
	int32 run(void* userData) override;
	void cancel(bool terminating) override { cancelled = true; }

private:
	String address;
	CmObject* requester;
	std::atomic<bool> cancelled{false};
};

} // namespace Quillmark
