#pragma once
// How windows draw, one choice for the whole process: the draw backend, the frame-rate display,
// multisampling and the request to capture the next frame, with listeners told of every change.
// On this platform the two accelerated backends ("RawMetal", "CoreGraphicsWithMetalLayer") both
// draw through the persistent back buffer that scrolls by moving pixels; "CoreGraphics" draws
// directly in the draw signal. Both accelerated names stay, so that stored values and the menu
// keep their meaning. There are no graphics devices to choose: the device list is empty and the
// device stays automatic. Multisampling is stored and told without visible effect. Main thread.

#include "ui/platform/IDisplayOptions.h"

#include <functional>
#include <optional>
#include <string_view>

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3UserDefaults;

// What listeners are told changed.
enum class ChangeType : int32
{
	kBackend = 0,
	kFPSMode = 1,
	kDevice = 2,
	kDeviceList = 3,
	kMSAA = 4
};

enum DrawBackend : int32
{
	kDrawBackendRawMetal = 0,
	kDrawBackendCoreGraphicsWithMetalLayer = 1,
	kDrawBackendCoreGraphics = 2
};

enum FPSMode : int32
{
	kFPSModeOff = 0,
	kFPSModeShowFPS = 1,
	kFPSModeGameMode = 2
};

class Gtk3DrawOptions
{
public:
	// The user-defaults keys.
	static constexpr const char* kInitialDrawBackendKey = "ZNRDInitialDrawBackend";
	static constexpr const char* kInitialDeviceKey = "ZNRDInitialMetalDevice";
	static constexpr const char* kEnableMenuKey = "ZNRDEnableDrawBackendMenu";

	static int32 getDrawBackend();
	// Told also when unchanged.
	static void setDrawBackend(int32 backend);
	// True for the back-buffer strategy (every backend but direct drawing).
	static bool drawsThroughBackBuffer();
	static int32 getFPSMode();
	// Told also when unchanged.
	static void setFPSMode(int32 mode);
	static bool getMSAA();
	// Told only when it changes.
	static void setMSAA(bool on);
	static bool getCaptureNextFrame();
	static void setCaptureNextFrame(bool on);

	// Tokens count from 1; listeners are told in the order they came. A listener may add or
	// remove listeners while being told: the ones removed are not told any more.
	static int32 addChangeListener(std::function<void(ChangeType)> listener);
	static void removeChangeListener(int32 token);
	static size_t getChangeListenerCount();
	static void notify(ChangeType change);

	// "RawMetal", "CoreGraphicsWithMetalLayer", "CoreGraphics"; null for any other value.
	static const char* backendName(int32 backend);
	// The backend a stored name selects; nothing for an unknown name.
	static std::optional<int32> backendFromName(std::string_view name);

	// Writes the backend's name to the user defaults (removes it for an unknown value) and
	// refreshes the menu's checkmarks.
	static void storeBackend();
	// Reads the stored backend at start: a stored name selects its backend, an unknown one keeps
	// the current; either way the backend is set (and told). Nothing without an entry.
	static void applyStoredBackend(const Gtk3UserDefaults& defaults);

	// The factory's switch: off while drawing directly.
	static bool isGPUAccelerationOff();
	// On selects the back-buffer strategy, off direct drawing; the choice is stored.
	static void setGPUAcceleration(bool on);

	// Called when the backend changed, to refresh a menu's checkmarks (the menu installs it).
	static void setBackendStoredHook(std::function<void()> hook);

	// Start values, no listeners (tests).
	static void resetForTesting();
};

// The factory's face of the switch (a member of the factory: counts answer 1000).
class Gtk3GPUAccelerationOption : public IGPUAccelerationOption
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	bool isGPUAccelerationOff() override { return Gtk3DrawOptions::isGPUAccelerationOff(); }
	tresult setGPUAcceleration(bool on) override
	{
		Gtk3DrawOptions::setGPUAcceleration(on);
		return ResultOk;
	}
};

} // namespace Quillmark::UI::Platform::Gtk3
