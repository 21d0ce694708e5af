#pragma once
// A listener with one notification that receives a change event, kept in the listener lists of
// core/ListenerList.h. The flag says whether the event arrives as a const reference (the only
// form used so far).

namespace Quillmark::Core {

template <class Event, bool ConstEvent = true>
class ITChangeListener;

template <class Event>
class ITChangeListener<Event, true>
{
public:
	virtual ~ITChangeListener() = default;
	virtual void onChange(const Event& event) = 0;
};

template <class Event>
class ITChangeListener<Event, false>
{
public:
	virtual ~ITChangeListener() = default;
	virtual void onChange(Event& event) = 0;
};

} // namespace Quillmark::Core
