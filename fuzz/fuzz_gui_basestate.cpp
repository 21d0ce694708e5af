// Restores a window root view from outside bytes the way a start of the program does from its
// settings: the stored "State", the view's flags, its "monitor" attribute and its frame come from
// the input, then the view restores its window (state 4) on the headless platform and walks
// through the context-menu selections the rest of the input names. Every step answers without
// crashing, the view ends in a state it can be in, and no window outlives the run.
//
// Input: stored state (4 bytes), flags (1), monitor (4), left, top (4 each), width, height
// (2 each), centre (1), then one byte per menu selection.
#include "base/FMessage.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/app/UBaseView.h"
#include "gui/window/UWindow.h"

#include <cstdint>
#include <cstring>

using namespace Quillmark;

namespace {

constexpr const char8* kSettings = "FuzzBaseView";

UI::Platform::Headless::Options twoMonitors()
{
	UI::Platform::Headless::Options options;
	UI::Platform::Headless::Monitor main{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}};
	UI::Platform::Headless::Monitor side{{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1024}}};
	options.monitors = {main, side};
	return options;
}

struct Reader
{
	const uint8_t* data;
	size_t size;
	size_t at = 0;
	template <class T>
	T take()
	{
		T value{};
		const size_t n = at < size ? std::min(sizeof(T), size - at) : 0;
		std::memcpy(&value, data + at, n);
		at += sizeof(T);
		return value;
	}
	bool done() const { return at >= size; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce(twoMonitors()))
		return 0;
	Reader reader{data, size};
	const int32 stored = reader.take<int32>();
	const uint8_t flags = reader.take<uint8_t>();
	const int32 monitor = reader.take<int32>();
	const int32 left = reader.take<int32>();
	const int32 top = reader.take<int32>();
	// The headless windows keep a back buffer of their client size: sizes stay displayable.
	const int32 width = reader.take<uint16_t>() % 4096;
	const int32 height = reader.take<uint16_t>() % 4096;
	const uint8_t centre = reader.take<uint8_t>();

	FGlobalDefaultPool& pool = FGlobalDefaultPool::instance();
	pool.getDefaults(kSettings, 0, true)->setInt("State", stored);
	{
		IPtr<UBaseView> view = owned(new UBaseView(Rect(left, top, int32(int64(left) + width > INT32_MAX ? INT32_MAX : left + width),
		                                                int32(int64(top) + height > INT32_MAX ? INT32_MAX : top + height)),
		                                           0, u"fuzz"));
		view->setSettingsName(kSettings);
		view->setFlags(flags & 0x7F);
		view->setInt("monitor", monitor);
		view->setWindowState(UBaseView::kRestore, centre & 1, 1, nullptr, -1);
		while(!reader.done())
		{
			const uint8_t pick = reader.take<uint8_t>();
			IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
			message->setInt("Tag", pick < 200 ? UBaseView::kAlwaysOnTopTag + pick % 14 : int32(pick) * 1000);
			view->notify(message);
			if(pick == 255)
				view->setWindowState(UBaseView::kEmbedded);
		}
		const int32 state = view->getWindowState();
		if(state < 0 || state > 7 || state == UBaseView::kRestore)
			__builtin_trap();
		if(UWindow* window = view->getOwnWindow())
			window->closeAndRelease();
	}
	pool.removeDefaults(kSettings);
	return 0;
}
