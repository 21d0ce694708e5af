#pragma once
// A cursor line's appearance kept as three preferences below a parent path (colour, width,
// outline): the object holds the current values and tells its listeners of every change. The
// preferences stay filed in the tree after the object has gone; they then neither call it nor
// offer its legacy appearance.

#include "core/IReference.h"
#include "core/ITChangeListener.h"
#include "core/ListenerList.h"
#include "core/WeakAddressRef.h"
#include "gui/preferences/PreferencePath.h"
#include "gui/preferences/StandardController.h"

#include <atomic>
#include <functional>
#include <optional>

namespace Quillmark {

class FDefaultPool;

namespace Preferences {
class IManager;
}

struct CursorLineAppearance
{
	uint32 color = 0; // 0xAARRGGBB
	int32 lineWidth = 0;
	bool outlineEnabled = false;

	bool operator==(const CursorLineAppearance& other) const = default;
};

struct CursorLineChangeEvent
{
};

class CursorLinePreference : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>,
                             public Preferences::IPreferenceValueChangedListener,
                             public Core::WeakGuard
{
public:
	using Listener = Core::ITChangeListener<CursorLineChangeEvent, true>;
	// Reads the appearance an older version stored in the settings pool, if any.
	using LegacyAppearanceFunction = std::function<std::optional<CursorLineAppearance>(FDefaultPool& pool)>;

	// The names the three preferences are filed under (below the parent path) and reported by.
	static constexpr const char16* kColorName = u"Color";
	static constexpr const char16* kLineWidthName = u"Line Width";
	static constexpr const char16* kOutlineName = u"Show Outline";
	// Their settings keys in the group named by the text key.
	static constexpr const char8* kColorKey = "Line Color";
	static constexpr const char8* kLineWidthKey = "Line Width";
	static constexpr const char8* kOutlineKey = "Enabled Outline";
	static constexpr int32 kMinimumLineWidth = 1;
	static constexpr int32 kMaximumLineWidth = 4;

	// Files the three preferences when a preference manager is installed; the text key names
	// their settings group.
	CursorLinePreference(const char8* textKey, const Preferences::Path& parent, const CursorLineAppearance& defaults);
	~CursorLinePreference() override;
	CursorLinePreference(const CursorLinePreference&) = delete;
	CursorLinePreference& operator=(const CursorLinePreference&) = delete;

	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;
	// The legacy appearance: asked of the function until it answers one, then kept.
	virtual std::optional<CursorLineAppearance> getAppearance(FDefaultPool& pool);

	void setLegacyAppearanceFunction(LegacyAppearanceFunction function) { legacyFunction = std::move(function); }

	uint32 getLineColor() const { return color; }
	int32 getLineWidth() const { return lineWidth; }
	bool isOutlineEnabled() const { return outlineEnabled; }

	// Adding a listener twice keeps one entry.
	void addListener(Listener* listener) { listeners.addListener(listener); }
	void removeListener(Listener* listener) { listeners.removeListener(listener); }

	// The path of one of the three preferences.
	Preferences::Path childPath(const char16* name) const;

protected:
	// A handle on this object for callbacks that the preference tree keeps after it has gone.
	Core::ReferencePtr<Core::WeakAddressRef> weakSelf() const;
	// Files the preference at the path, or listens to the one filed there already.
	void fileOrListen(Preferences::IManager& manager, const Preferences::Definition& definition,
	                  const Preferences::Path& path);

private:
	// A colour value becomes the packed colour it stands for: the one last written or read
	// while its LAB form still matches, so that the LAB round trip loses nothing.
	void takeColor(const Preferences::Value& value);

	Preferences::Path parent;
	Model::ListenerList<Listener*> listeners;
	uint32 color = 0;
	int32 lineWidth = 0;
	bool outlineEnabled = false;
	uint32 knownColor = 0;
	LegacyAppearanceFunction legacyFunction;
	std::optional<CursorLineAppearance> legacyAppearance;
	bool registered = false;
};

} // namespace Quillmark
