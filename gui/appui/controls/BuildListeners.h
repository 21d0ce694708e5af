#pragma once
// The process-wide list of those who hear of every control the control builder finishes (the
// control watcher among them). Entries are not counted: a listener removes itself before it
// goes, also while the list is being told of a control.

#include "base/Types.h"

#include <vector>

namespace Quillmark::AppUI {

class CreatorParams;
class IProduct;

namespace Controls {

class BuildListener
{
public:
	virtual void controlBuilt(IProduct* product, const CreatorParams& params) = 0;

protected:
	~BuildListener() = default;
};

class BuildListeners
{
public:
	// Appends unless the listener is already listed.
	virtual void addBuildListener(BuildListener* listener) = 0;
	// Its first occurrence.
	virtual void removeBuildListener(BuildListener* listener) = 0;
	// Each listener in list order; one removed meanwhile is no longer told.
	virtual void notifyControlBuilt(IProduct* product, const CreatorParams& params) = 0;

protected:
	~BuildListeners() = default;
};

class BuildListenersImpl : public BuildListeners
{
public:
	void addBuildListener(BuildListener* listener) override;
	void removeBuildListener(BuildListener* listener) override;
	void notifyControlBuilt(IProduct* product, const CreatorParams& params) override;

	int32 count() const { return int32(listeners.size()); }

private:
	std::vector<BuildListener*> listeners;
};

// Made on first use and never destroyed.
BuildListenersImpl& getBuildListeners();

} // namespace Controls
} // namespace Quillmark::AppUI
