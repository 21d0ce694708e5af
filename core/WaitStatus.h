#pragma once
// The wait indication of the application (a busy cursor) and the scope that sets it.

#include "core/ComponentProvider.h"

namespace Quillmark::Model {

class IWaitStatus
{
public:
	static constexpr const char8* interfaceName = "Model::IWaitStatus";
	virtual bool isWaiting() = 0;
	virtual void setWaiting(bool waiting) = 0;
	virtual void refresh() = 0;

protected:
	~IWaitStatus() = default;
};

class NoWaitStatus : public IWaitStatus
{
public:
	bool isWaiting() override { return false; }
	void setWaiting(bool) override {}
	void refresh() override {}
};

IWaitStatus* getWaitStatus(bool force = false);

// Establishes an indication for its lifetime and restores the one it found; acts only on the
// event queue's thread.
class WaitStatusScope
{
public:
	WaitStatusScope(bool show, bool keepShown, bool skipRefresh);
	~WaitStatusScope();
	WaitStatusScope(const WaitStatusScope&) = delete;
	WaitStatusScope& operator=(const WaitStatusScope&) = delete;

private:
	IWaitStatus* status = nullptr;
	bool previous = false;
	bool wanted = false;
};

} // namespace Quillmark::Model
