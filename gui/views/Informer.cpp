/*
 * Passes each notice from the three entry points through deliver, which hands it to the installed
 * handler or, without one, appends it to the recorded list. Both live in function-local statics,
 * made on first use. Installing a handler does not replay what was recorded.
 */
#include "gui/views/Informer.h"

namespace Quillmark::UI::Informer {

namespace InformerDetail {

constexpr size_t kRecordedLimit = 64;

IHandler*& installed()
{
	static IHandler* handler = nullptr;
	return handler;
}

std::vector<Recorded>& recorded()
{
	static std::vector<Recorded> messages;
	return messages;
}

void deliver(Kind kind, const Message& message)
{
	if(IHandler* handler = installed())
	{
		handler->show(kind, message);
		return;
	}
	auto& messages = recorded();
	// At 64 entries the oldest goes before the new one is added, so the list never exceeds the
	// limit.
	if(messages.size() >= kRecordedLimit)
		messages.erase(messages.begin());
	messages.push_back({kind, message});
}

} // namespace InformerDetail

void inform(const Message& message)
{
	InformerDetail::deliver(Kind::kText, message);
}

void informMessage(const Message& message)
{
	InformerDetail::deliver(Kind::kWrappedText, message);
}

void informView(const Message& message)
{
	InformerDetail::deliver(Kind::kView, message);
}

IHandler* setHandler(IHandler* handler)
{
	IHandler* previous = InformerDetail::installed();
	InformerDetail::installed() = handler;
	return previous;
}

IHandler* getHandler()
{
	return InformerDetail::installed();
}

const std::vector<Recorded>& getRecordedMessages()
{
	return InformerDetail::recorded();
}

void clearRecordedMessages()
{
	InformerDetail::recorded().clear();
}

} // namespace Quillmark::UI::Informer
