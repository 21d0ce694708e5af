#pragma once
// Objects told which colour a colour preference role now contributes, and the coordinator that
// keeps them in the order in which they were made. The coordinator also listens to the
// application colour preferences and turns their changes into these notifications.

#include "base/Types.h"
#include "core/ListenerList.h"
#include "gui/preferences/StandardController.h"

namespace Quillmark::AppUI::Colors::Preference {

class ColorDependent
{
public:
	// Registers with the coordinator (making it on first use).
	ColorDependent();
	virtual ~ColorDependent();
	ColorDependent(const ColorDependent&) = delete;
	ColorDependent& operator=(const ColorDependent&) = delete;

	// Role 0 to 12; a colour with alpha 0 means the role contributes none.
	virtual void onPreferenceColorChanged(uint32 role, uint32 color) = 0;
};

class Coordinator final : public Preferences::IPreferenceValueChangedListener
{
public:
	// Made on first use, destroyed at exit.
	static Coordinator& instance();

	// Tells every dependent, in registration order; dependents may come and go meanwhile.
	void notifyDependents(uint32 role, uint32 color);
	bool hasDependent(ColorDependent* dependent) const { return dependents.contains(dependent); }

	// A colour tells the dependents its role's colour, and the scene colour moves the area
	// colours to its hue; a switch sets the active states of its colour and of the switches
	// below it. Other names and values do nothing.
	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;

private:
	friend class ColorDependent;
	Coordinator();
	~Coordinator();

	Model::ListenerList<ColorDependent*> dependents;
};

} // namespace Quillmark::AppUI::Colors::Preference
