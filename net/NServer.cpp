#include "net/NServer.h"

#include "net/NStream.h"
#include "net/NetAddress.h"
#include "net/NetworkSettings.h"

#include <arpa/inet.h>
#include <sys/socket.h>

namespace Quillmark {

SW_DEFINE_CLASS(NServer, CmObject)

NServer::NServer(uint16 port, int32 protocol) : port(port), protocol(protocol)
{
	socket.create(AF_INET, SOCK_STREAM, protocol);
}

NServer::~NServer()
{
	socket.close();
	state.store(kClosed);
}

bool NServer::listen(int32 backlog)
{
	if(!socket.isOpen())
		return false;
	state.store(kBinding);
	lastResult = socket.bind(port);
	if(lastResult != NSocket::kOk)
	{
		socket.close();
		return false;
	}
	lastResult = socket.listen(backlog);
	if(lastResult != NSocket::kOk)
	{
		socket.close();
		state.store(kClosed);
		return false;
	}
	state.store(kListening);
	return true;
}

NStream* NServer::accept()
{
	NSocket* accepted = socket.accept(nullptr, nullptr, false);
	return accepted ? new NStream(accepted) : nullptr;
}

void NServer::close()
{
	socket.close();
	state.store(kClosed);
}

uint16 NServer::getLocalPort()
{
	uint32 address = 0;
	uint16 localPort = 0;
	socket.getLocalAddress(address, localPort);
	return localPort;
}

void NServer::fillNames()
{
	if(namesFilled)
		return;
	namesFilled = true;
	hostName.assign("");
	addressText.assign("");
	if(!NetworkSettings::getResolveNames())
		return;
	if(IInterfaceSelector* selector = NetworkSettings::getInterfaceSelector())
	{
		addressText.assign(formatIPv4(selector->getAddress()).c_str());
		return;
	}
	uint32 address = 0;
	uint16 localPort = 0;
	std::string name;
	std::string first;
	if(socket.getLocalAddress(address, localPort) != NSocket::kOk || !lookupHostName(ntohl(address), name))
		return;
	hostName.assign(name.c_str());
	if(lookupHostAddress(name.c_str(), 0, first))
		addressText.assign(first.c_str());
}

const String& NServer::getAddressText()
{
	fillNames();
	return addressText;
}

const String& NServer::getHostName()
{
	fillNames();
	return hostName;
}

} // namespace Quillmark
