/*
 * Holds the draw options for the whole process in one state object and tells listeners what
 * changed. The setters for backend, FPS mode and MSAA write the state and then call notify, so a
 * listener that reads an option sees the new value. Changing the backend and storing it are
 * separate steps: only storeBackend writes the user defaults and runs the stored hook.
 */
#include "platform/gtk3/Gtk3DrawOptions.h"

#include "platform/gtk3/Gtk3UserDefaults.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3DrawOptionsDetail {

struct Listener
{
	int32 token;
	std::function<void(ChangeType)> function;
};

struct OptionState
{
	int32 backend = kDrawBackendRawMetal;
	int32 fpsMode = kFPSModeOff;
	bool msaa = false;
	bool captureNextFrame = false;
	// Raised before use, so the first token is 1.
	int32 lastToken = 0;
	std::vector<Listener> listeners;
	std::function<void()> storedHook;
};

OptionState& options()
{
	// Built on first use, so it is ready even for a caller that runs during static initialization.
	static OptionState state;
	return state;
}

// Indexed by backend value, and also the text kept in the user defaults: reordering breaks the
// lookup, renaming orphans stored choices.
constexpr const char* kBackendNames[] = {"RawMetal", "CoreGraphicsWithMetalLayer", "CoreGraphics"};

} // namespace Gtk3DrawOptionsDetail

using namespace Gtk3DrawOptionsDetail;

int32 Gtk3DrawOptions::getDrawBackend()
{
	return options().backend;
}

void Gtk3DrawOptions::setDrawBackend(int32 backend)
{
	// Notifies even when the value is unchanged, unlike setMSAA.
	options().backend = backend;
	notify(ChangeType::kBackend);
}

bool Gtk3DrawOptions::drawsThroughBackBuffer()
{
	return options().backend != kDrawBackendCoreGraphics;
}

int32 Gtk3DrawOptions::getFPSMode()
{
	return options().fpsMode;
}

void Gtk3DrawOptions::setFPSMode(int32 mode)
{
	options().fpsMode = mode;
	notify(ChangeType::kFPSMode);
}

bool Gtk3DrawOptions::getMSAA()
{
	return options().msaa;
}

void Gtk3DrawOptions::setMSAA(bool on)
{
	if(options().msaa == on)
		return;
	options().msaa = on;
	notify(ChangeType::kMSAA);
}

bool Gtk3DrawOptions::getCaptureNextFrame()
{
	return options().captureNextFrame;
}

void Gtk3DrawOptions::setCaptureNextFrame(bool on)
{
	options().captureNextFrame = on;
}

int32 Gtk3DrawOptions::addChangeListener(std::function<void(ChangeType)> listener)
{
	OptionState& state = options();
	const int32 token = ++state.lastToken;
	state.listeners.push_back({token, std::move(listener)});
	return token;
}

void Gtk3DrawOptions::removeChangeListener(int32 token)
{
	auto& listeners = options().listeners;
	listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [token](const Listener& entry) {
		                return entry.token == token;
	                }),
	                listeners.end());
}

size_t Gtk3DrawOptions::getChangeListenerCount()
{
	return options().listeners.size();
}

void Gtk3DrawOptions::notify(ChangeType change)
{
	// A listener may remove itself or others: the tokens are taken first and each is looked up
	// again before it is told.
	std::vector<int32> tokens;
	// A listener added during the round is not among these tokens and first hears of the next
	// change. With tokens 1, 2 and 3, if 1 removes 2, then 3 is still told.
	for(const Listener& entry : options().listeners)
		tokens.push_back(entry.token);
	for(int32 token : tokens)
	{
		auto& listeners = options().listeners;
		auto found = std::find_if(listeners.begin(), listeners.end(),
		                          [token](const Listener& entry) { return entry.token == token; });
		// Calling an empty std::function would throw, so such an entry is skipped.
		if(found == listeners.end() || !found->function)
			continue;
		// Copied because the listener may change the list while it runs, which could destroy or
		// move the stored function.
		std::function<void(ChangeType)> function = found->function;
		function(change);
	}
}

const char* Gtk3DrawOptions::backendName(int32 backend)
{
	if(backend < 0 || backend > kDrawBackendCoreGraphics)
		return nullptr;
	return kBackendNames[backend];
}

std::optional<int32> Gtk3DrawOptions::backendFromName(std::string_view name)
{
	for(int32 backend = 0; backend <= kDrawBackendCoreGraphics; backend++)
		if(name == kBackendNames[backend])
			return backend;
	return std::nullopt;
}

void Gtk3DrawOptions::storeBackend()
{
	Gtk3UserDefaults defaults;
	defaults.load();
	// A backend without a name removes the key, so the next start finds nothing stored and keeps
	// its default.
	if(const char* name = backendName(options().backend))
		defaults.setString(kInitialDrawBackendKey, name);
	else
		defaults.remove(kInitialDrawBackendKey);
	defaults.save();
	// The hook is copied so that it may replace or clear itself while it runs.
	if(std::function<void()> hook = options().storedHook)
		hook();
}

void Gtk3DrawOptions::applyStoredBackend(const Gtk3UserDefaults& defaults)
{
	std::optional<std::string> stored = defaults.getString(kInitialDrawBackendKey);
	if(!stored)
		return;
	// An unknown name keeps the current backend, yet listeners are still notified.
	setDrawBackend(backendFromName(*stored).value_or(options().backend));
}

bool Gtk3DrawOptions::isGPUAccelerationOff()
{
	return options().backend == kDrawBackendCoreGraphics;
}

void Gtk3DrawOptions::setGPUAcceleration(bool on)
{
	// Set first because storeBackend saves the backend in force. Turning acceleration on selects
	// RawMetal even if the layered backend was active.
	setDrawBackend(on ? kDrawBackendRawMetal : kDrawBackendCoreGraphics);
	storeBackend();
}

void Gtk3DrawOptions::setBackendStoredHook(std::function<void()> hook)
{
	options().storedHook = std::move(hook);
}

tresult Gtk3GPUAccelerationOption::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IGPUAccelerationOption::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IGPUAccelerationOption*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

void Gtk3DrawOptions::resetForTesting()
{
	// Drops the listeners and the hook too, and tokens start again at 1, so tokens from before the
	// reset must not be used.
	options() = OptionState();
}

} // namespace Quillmark::UI::Platform::Gtk3
