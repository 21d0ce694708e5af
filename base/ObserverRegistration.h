#pragma once
// Keeps one observer registered with one subject for as long as the registration lives: views
// hold these so that ending a view also ends its observations.

#include "base/FObject.h"

namespace Quillmark {

class ObserverRegistration
{
public:
	ObserverRegistration() = default;
	// Holds a reference to the observer and adds it as a dependent of the subject.
	ObserverRegistration(FObject* subject, IDependent* observer) { observe(subject, observer); }
	~ObserverRegistration() { end(); }
	ObserverRegistration(const ObserverRegistration&) = delete;
	ObserverRegistration& operator=(const ObserverRegistration&) = delete;

	void observe(FObject* newSubject, IDependent* newObserver)
	{
		end();
		if(!newSubject || !newObserver)
			return;
		subject = newSubject;
		observer = newObserver;
		observer->addRef();
		subject->addDependent(observer);
	}

	// Removes the observer from its subject, forgets the subject, then releases the observer.
	void end()
	{
		if(subject && observer)
			subject->removeDependent(observer);
		subject = nullptr;
		if(IDependent* ending = observer)
		{
			observer = nullptr;
			ending->release();
		}
	}

	FObject* getSubject() const { return subject; }
	IDependent* getObserver() const { return observer; }

private:
	FObject* subject = nullptr;
	IDependent* observer = nullptr;
};

} // namespace Quillmark
