#include "net/NMessengerState.h"

#include "base/String.h"
#include "files/FUrl.h"
#include "net/NTicketSource.h"
#include "net/NetAddress.h"

#include <cstdio>
#include <unistd.h>

namespace Quillmark {

using Base::Thread::FGuard;

namespace {

bool isPeer(FUrl& url, const std::string& address, uint16 port)
{
	return url.getPort() == port && url.getHost().compare(ConstString(address.c_str()), kCaseSensitive) == 0;
}

// A peer's address in the one form it is stored and reached by (plain dotted decimal); empty
// for a text that is no IPv4 address.
std::string peerAddressOf(const char8* address)
{
	uint32 value = 0;
	return address && parseIPv4(address, value) ? formatIPv4(value) : std::string();
}

} // namespace

NMessengerState::~NMessengerState()
{
	markGone();
}

bool NMessengerState::addPeer(const char8* text, uint16 port)
{
	const std::string address = peerAddressOf(text);
	if(address.empty())
		return false;
	FGuard guard(peerLock);
	if(gone)
		return false;
	CmLinkedListIterator iterator(peers);
	while(CmObject* peer = iterator.next())
		if(isPeer(*static_cast<FUrl*>(peer), address, port))
			return false;
	peers.add(new FUrl("stmp", address.c_str(), port, u"", u"", u""));
	return true;
}

bool NMessengerState::removePeer(const char8* text, uint16 port)
{
	if(!text)
		return false;
	// A peer that could not be reached is forgotten by the text it was stored under.
	std::string address = peerAddressOf(text);
	if(address.empty())
		address = text;
	FGuard guard(peerLock);
	CmLinkedListIterator iterator(peers);
	while(CmObject* peer = iterator.next())
		if(isPeer(*static_cast<FUrl*>(peer), address, port))
			return peers.remove(peer);
	return false;
}

std::vector<std::pair<std::string, uint16>> NMessengerState::getPeers()
{
	std::vector<std::pair<std::string, uint16>> list;
	forEachPeer([&](FUrl& url) {
		String host(url.getHost());
		host.toMultiByte(kCP_UTF8);
		list.emplace_back(host.text8() ? host.text8() : "", url.getPort());
	});
	return list;
}

void NMessengerState::setTicketSource(NTicketSource* source)
{
	NTicketSource* old = nullptr;
	{
		FGuard guard(peerLock);
		if(gone && source)
			return;
		if(source)
			source->addRef();
		old = ticketSource;
		ticketSource = source;
	}
	if(old)
		old->release();
}

NTicketSource* NMessengerState::getTicketSource()
{
	FGuard guard(peerLock);
	return ticketSource;
}

bool NMessengerState::getTicket(int64& ticket)
{
	NTicketSource* source = nullptr;
	{
		FGuard guard(peerLock);
		source = ticketSource;
		if(source)
			source->addRef();
	}
	if(!source)
		return false;
	// Asked without the lock: the source may take its time, or reach the messenger.
	bool has = source->getTicket(ticket);
	source->release();
	return has;
}

uint16 NMessengerState::getMessagePort()
{
	FGuard guard(portLock);
	return messagePort;
}

void NMessengerState::setMessagePort(uint16 port)
{
	FGuard guard(portLock);
	messagePort = port;
}

std::string NMessengerState::getHostName()
{
	FGuard guard(nameLock);
	if(!hostNameRead)
	{
		hostNameRead = true;
		char name[1024] = {};
		if(gethostname(name, sizeof(name) - 1) == 0)
		{
			String upper(name);
			upper.toUpper();
			hostName = upper.text8() ? upper.text8() : "";
		}
	}
	return hostName;
}

bool NMessengerState::beginHello()
{
	if(++hellos <= kHelloLimit)
		return true;
	hellos--;
	if(!helloLimitLogged.exchange(true))
		std::fprintf(stderr, "Network messenger: %d hellos are under way; further announcements are dropped.\n",
		             int(kHelloLimit));
	return false;
}

void NMessengerState::markGone()
{
	NTicketSource* old = nullptr;
	{
		FGuard guard(peerLock);
		gone = true;
		peers.removeAll();
		old = ticketSource;
		ticketSource = nullptr;
	}
	if(old)
		old->release();
}

bool NMessengerState::isGone()
{
	FGuard guard(peerLock);
	return gone;
}

} // namespace Quillmark
