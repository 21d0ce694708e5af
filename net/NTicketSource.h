#pragma once
// Gives the ticket that the messenger attaches to every message it sends ("oTcK") and receives
// ("iTcK"), so that a receiver can compare the sender's ticket with its own.

#include "base/CmObject.h"

namespace Quillmark {

class NTicketSource : public CmObject
{
public:
	SW_OBJECT_CLASS(NTicketSource, CmObject)

	// True with a ticket, false when there is none.
	virtual bool getTicket(int64& ticket) = 0;
};

} // namespace Quillmark
