#pragma once
// Controls whose children the user resizes (split containers, separators) tell listeners when
// such a resize starts and when it ends, so that work that depends on the final sizes waits
// for the end.

#include "core/ListenerList.h"
#include "ui/context/UIEvents.h"

namespace Quillmark::UI {

class IUserResizingControlListener
{
public:
	virtual ~IUserResizingControlListener() = default;
	// The window the resized control lies in; the time in milliseconds of the system clock.
	virtual void userResizeStarted(UWindow* window, int64 time) = 0;
	virtual void userResizeEnded(UWindow* window, int64 time) = 0;
};

class IUserResizingControl
{
public:
	// False when the listener is there already.
	virtual bool addListener(IUserResizingControlListener* listener) = 0;
	virtual bool removeListener(IUserResizingControlListener* listener) = 0;
	virtual ~IUserResizingControl() = default;
};

// Keeps the listeners in a list made on the first add and let go of with the last one; a list
// that is notifying at that moment goes when its pass ends.
class UserResizingControlBase : public IUserResizingControl
{
public:
	UserResizingControlBase() = default;
	// A copy starts without listeners.
	UserResizingControlBase(const UserResizingControlBase&) {}
	UserResizingControlBase& operator=(const UserResizingControlBase&) = delete;
	~UserResizingControlBase() override;

	bool addListener(IUserResizingControlListener* listener) override;
	bool removeListener(IUserResizingControlListener* listener) override;

	void notifyUserResizeStarted(UWindow* window, int64 time);
	void notifyUserResizeEnded(UWindow* window, int64 time);
	bool hasUserResizingListeners() const { return listeners && !listeners->isEmpty(); }

private:
	using List = Model::ListenerList<IUserResizingControlListener*>;

	void notifyEach(void (IUserResizingControlListener::*operation)(UWindow*, int64), UWindow* window, int64 time);

	List* listeners = nullptr;
};

} // namespace Quillmark::UI
