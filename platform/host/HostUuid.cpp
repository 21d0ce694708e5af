#include "platform/host/HostUuid.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace Quillmark::Host {

bool createUuid(std::uint8_t bytes[16])
{
	std::uint8_t buffer[16];
	std::size_t filled = 0;
	while(filled < sizeof(buffer))
	{
		ssize_t got = getrandom(buffer + filled, sizeof(buffer) - filled, 0);
		if(got < 0)
		{
			if(errno == EINTR)
				continue;
			return false;
		}
		filled += static_cast<std::size_t>(got);
	}
	// Mark it as a random UUID of the standard variant, as the platform's ids are.
	buffer[6] = static_cast<std::uint8_t>((buffer[6] & 0x0F) | 0x40);
	buffer[8] = static_cast<std::uint8_t>((buffer[8] & 0x3F) | 0x80);
	std::memcpy(bytes, buffer, sizeof(buffer));
	return true;
}

} // namespace Quillmark::Host
