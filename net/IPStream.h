#pragma once
// How other components use a socket stream without knowing its class.

#include "base/FUnknown.h"

namespace Quillmark {

class IPStream : public FUnknown
{
public:
	SW_INTERFACE_IID(0xDAB80CB0, 0xDBE146B0, 0x895F633F, 0xC24BB5EA)

	enum State : int32
	{
		kConnected = 0,
		kAborted = 1,
		kNotConnected = 2
	};

	// 0 connected, 1 failed.
	virtual int32 connectTo(const char8* host, uint16 port, int32 protocol) = 0;
	// 0 done, 1 failed.
	virtual int32 closeConnection() = 0;
	virtual const char16* getPeerAddress() = 0;
	virtual const char16* getLocalAddress() = 0;
	// 0, or 2 when the pointer is null.
	virtual int32 getPeerPort(uint16* port) = 0;
	virtual int32 getLocalPort(uint16* port) = 0;
	virtual int32 getState() = 0;
	// timeout as for NSocket::wait.
	virtual bool waitReadable(int32 timeoutMilliseconds) = 0;
	// 0, or 1 when the query fails.
	virtual int32 bytesAvailable(int32* count) = 0;

protected:
	~IPStream() = default;
};

} // namespace Quillmark
