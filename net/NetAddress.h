#pragma once
// IPv4 addresses as the network layer handles them: dotted texts, the host's own addresses
// and subnets, and look-ups of host names and addresses.

#include "base/Types.h"

#include <netinet/in.h>
#include <string>
#include <vector>

namespace Quillmark {

class CmArray;

// Four decimal numbers 0..255 separated by dots; the value is in host byte order.
bool parseIPv4(const char8* text, uint32& value);
// "%u.%u.%u.%u" of the bytes from the highest down.
std::string formatIPv4(uint32 value);
bool isSameSubnet(uint32 a, uint32 b, uint32 mask);

// Appends a CmString for the IPv4 address of every interface that is up and not a loopback
// interface, in the order the system lists them. True when the list is not empty.
bool getLocalIPv4Addresses(CmArray& list);

struct IPv4Subnet
{
	uint32 address = 0; // host byte order
	uint32 mask = 0;
};

// The subnets an address from the network may lie in: with an interface selector its subnet
// alone, otherwise the subnet of every IPv4 interface that is up, loopback included.
std::vector<IPv4Subnet> getUsableSubnets();
bool isInSubnets(uint32 address, const std::vector<IPv4Subnet>& subnets);

// The first address of a host name for a socket of the type and protocol, port set.
bool lookupSocketAddress(const char8* hostName, uint16 port, int type, int protocol, sockaddr_in& address);
// The index-th IPv4 address of a host name, as dotted text; false when there is none.
bool lookupHostAddress(const char8* hostName, int32 index, std::string& address);
// The host name of an IPv4 address (host byte order); false when it has none.
bool lookupHostName(uint32 address, std::string& hostName);
// How many look-ups have asked the system so far (for diagnostics).
uint64 hostLookupCount();

} // namespace Quillmark
