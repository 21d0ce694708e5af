/*
 * Converts IPv4 addresses to and from text, lists the host's interfaces and subnets, and asks the
 * system's resolver about names. Plain uint32 addresses are in host byte order and are converted
 * where they enter or leave system structures; lookupSocketAddress instead hands out the
 * resolver's sockaddr_in unchanged, in network order. The lists that the system allocates are
 * freed before the function that asked for them returns.
 */
#include "net/NetAddress.h"

#include "base/CmArray.h"
#include "base/CmString.h"
#include "net/NetworkSettings.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Quillmark {

namespace {

std::atomic<uint64> gHostLookups{0};

// Reads one decimal number 0..255; the text pointer moves past it.
bool readAddressPart(const char8*& text, uint32& part)
{
	if(*text < '0' || *text > '9')
		return false;
	part = 0;
	while(*text >= '0' && *text <= '9')
	{
		part = part * 10 + uint32(*text++ - '0');
		// Checked after each digit, so that a long run of digits fails before the number can
		// overflow. Leading zeros pass and the number stays decimal: "010" is 10.
		if(part > 255)
			return false;
	}
	return true;
}

} // namespace

bool parseIPv4(const char8* text, uint32& value)
{
	if(!text)
		return false;
	uint32 result = 0;
	for(int i = 0; i < 4; i++)
	{
		if(i > 0 && *text++ != '.')
			return false;
		uint32 part = 0;
		if(!readAddressPart(text, part))
			return false;
		result = (result << 8) | part;
	}
	// Nothing may follow: the text itself is used as a host name later, and a name that merely
	// begins like an address would be looked up.
	if(*text)
		return false;
	// Written only on success; after a failed parse the caller's value is unchanged.
	value = result;
	return true;
}

std::string formatIPv4(uint32 value)
{
	char text[16];
	std::snprintf(text, sizeof(text), "%u.%u.%u.%u", (value >> 24) & 255u, (value >> 16) & 255u, (value >> 8) & 255u,
	              value & 255u);
	return text;
}

bool isSameSubnet(uint32 a, uint32 b, uint32 mask)
{
	return ((a ^ b) & mask) == 0;
}

bool getLocalIPv4Addresses(CmArray& list)
{
	ifaddrs* interfaces = nullptr;
	if(getifaddrs(&interfaces) != 0)
		return false;
	for(ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
	{
		// The system may list an interface without an address, so the pointer is tested before the
		// family is read.
		if(!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
			continue;
		if(!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
			continue;
		uint32 address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
		list.add(new CmString(formatIPv4(address).c_str()));
	}
	freeifaddrs(interfaces);
	return !list.isEmpty();
}

std::vector<IPv4Subnet> getUsableSubnets()
{
	std::vector<IPv4Subnet> subnets;
	if(IInterfaceSelector* selector = NetworkSettings::getInterfaceSelector())
	{
		// Taken without conversion, so the selector has to give both values in host byte order.
		subnets.push_back({selector->getAddress(), selector->getNetmask()});
		return subnets;
	}
	ifaddrs* interfaces = nullptr;
	if(getifaddrs(&interfaces) != 0)
		return subnets;
	for(ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
	{
		if(!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
			continue;
		IPv4Subnet subnet;
		subnet.address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
		// An interface without a mask stands for its own address alone.
		subnet.mask = entry->ifa_netmask
		                  ? ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr)
		                  : 0xFFFFFFFFu;
		subnets.push_back(subnet);
	}
	freeifaddrs(interfaces);
	return subnets;
}

bool isInSubnets(uint32 address, const std::vector<IPv4Subnet>& subnets)
{
	for(const IPv4Subnet& subnet : subnets)
		if(isSameSubnet(address, subnet.address, subnet.mask))
			return true;
	return false;
}

bool lookupHostAddress(const char8* hostName, int32 index, std::string& address)
{
	if(!hostName || !*hostName || index < 0)
		return false;
	addrinfo hints{};
	hints.ai_family = AF_INET;
	// With one socket type asked for, the resolver does not repeat an address for each type, which
	// would upset the index.
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* results = nullptr;
	// Counted before the call, so that failed look-ups are included; arguments rejected above are
	// not.
	gHostLookups++;
	if(getaddrinfo(hostName, nullptr, &hints, &results) != 0)
		return false;
	bool found = false;
	int32 at = 0;
	for(addrinfo* entry = results; entry; entry = entry->ai_next)
	{
		if(entry->ai_family != AF_INET || !entry->ai_addr)
			continue;
		// Only IPv4 entries advance the count, so the index is not a position in the system's
		// list.
		if(at++ == index)
		{
			address = formatIPv4(ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr));
			found = true;
			break;
		}
	}
	freeaddrinfo(results);
	return found;
}

bool lookupSocketAddress(const char8* hostName, uint16 port, int type, int protocol, sockaddr_in& address)
{
	if(!hostName || !*hostName)
		return false;
	addrinfo hints{};
	hints.ai_family = AF_INET;
	hints.ai_socktype = type;
	hints.ai_protocol = protocol;
	addrinfo* results = nullptr;
	// Passing the port as the service makes the resolver fill it into the address it returns.
	const std::string service = std::to_string(port);
	gHostLookups++;
	if(getaddrinfo(hostName, service.c_str(), &hints, &results) != 0)
		return false;
	bool found = false;
	for(addrinfo* entry = results; entry && !found; entry = entry->ai_next)
		if(entry->ai_family == AF_INET && entry->ai_addr)
		{
			address = *reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
			found = true;
		}
	freeaddrinfo(results);
	return found;
}

bool lookupHostName(uint32 address, std::string& hostName)
{
	sockaddr_in socketAddress{};
	socketAddress.sin_family = AF_INET;
	socketAddress.sin_addr.s_addr = htonl(address);
	char name[NI_MAXHOST];
	gHostLookups++;
	// NI_NAMEREQD makes an address without a name fail; otherwise its dotted text would come back
	// as if it were a name.
	if(getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof(socketAddress), name, sizeof(name), nullptr,
	               0, NI_NAMEREQD) != 0)
		return false;
	hostName = name;
	return true;
}

uint64 hostLookupCount()
{
	return gHostLookups.load();
}

} // namespace Quillmark
