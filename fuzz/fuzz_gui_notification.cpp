// Turns outside bytes into notice records for the module-facing notice receiver, the way a
// module could fill one: version, size, a null-text flag, the character count, the duration
// in seconds and the characters. A recording informer checks that whatever was shown has a
// text of at most 4,096 characters and a duration between 0 and one hour, and that the
// receiver answered 0 exactly when it showed something.
#include "gui/app/ZRVUINotification.h"
#include "gui/views/Informer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Quillmark;

namespace {

struct RecordingInformer : UI::Informer::IHandler
{
	void show(UI::Informer::Kind kind, const UI::Informer::Message& message) override
	{
		++shown;
		if(kind != UI::Informer::Kind::kText || message.text.length() > ZRVUINotification::kMaxTextLength ||
		   message.duration < 0 || message.duration > 3600 * 1000)
			__builtin_trap();
	}
	int shown = 0;
};

template <class T>
T take(const uint8_t*& data, size_t& size)
{
	T value{};
	const size_t n = size < sizeof(T) ? size : sizeof(T);
	std::memcpy(&value, data, n);
	data += n;
	size -= n;
	return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static RecordingInformer informer;
	UI::Informer::setHandler(&informer);

	UINotificationRecord record;
	record.version = take<uint16_t>(data, size);
	record.size = take<uint16_t>(data, size);
	const uint8_t flags = take<uint8_t>(data, size);
	record.length = take<int32_t>(data, size);
	record.duration = take<double>(data, size);

	// The characters repeat the rest of the input; the buffer holds no more than the receiver
	// may read (it cuts at 4,096), so a count beyond the buffer stays inside it.
	const int32_t wanted = record.length < 0 ? 0 : (record.length > 5000 ? 5000 : record.length);
	std::vector<char16> text(size_t(wanted) + 1, 0);
	for(int32_t index = 0; index < wanted && size >= 2; ++index)
		std::memcpy(&text[size_t(index)], data + (size_t(index) * 2) % (size - size % 2), 2);
	record.text = (flags & 1) ? nullptr : text.data();

	const int before = informer.shown;
	const tresult result = ZRVUINotification::instance().notify((flags & 2) ? nullptr : &record);
	const bool shown = informer.shown != before;
	if((result == ResultOk) != shown || (result != ResultOk && result != ResultInvalidArgument))
		__builtin_trap();
	UI::Informer::setHandler(nullptr);
	return 0;
}
