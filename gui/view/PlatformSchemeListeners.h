#pragma once
// The platform scheme keeps a single listener; this takes that slot and passes every appearance
// notice on to each listener registered here, in registration order. A listener removed during
// a notice is not called after its removal; one added during a notice hears the next.

namespace Quillmark::UI::Platform {
class ISchemeListener;
}

namespace Quillmark {

class PlatformSchemeListeners
{
public:
	// Also takes the slot of the installed platform's scheme. False when already registered.
	static bool add(UI::Platform::ISchemeListener* listener);
	// The slot is given back when the last listener leaves. False when not registered.
	static bool remove(UI::Platform::ISchemeListener* listener);
	// Takes the slot of the scheme of the platform installed now, for listeners registered
	// while another platform was.
	static void attach();
	static bool contains(UI::Platform::ISchemeListener* listener);
};

} // namespace Quillmark
