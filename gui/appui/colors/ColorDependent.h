#pragma once
// Objects told which colour a colour preference role now contributes, and the coordinator that
// keeps them in the order in which they were made.

#include "base/Types.h"
#include "core/ListenerList.h"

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

class Coordinator
{
public:
	// Made on first use, destroyed at exit.
	static Coordinator& instance();

	// Tells every dependent, in registration order; dependents may come and go meanwhile.
	void notifyDependents(uint32 role, uint32 color);
	bool hasDependent(ColorDependent* dependent) const { return dependents.contains(dependent); }

private:
	friend class ColorDependent;
	Coordinator();
	~Coordinator();

	Model::ListenerList<ColorDependent*> dependents;
};

} // namespace Quillmark::AppUI::Colors::Preference
