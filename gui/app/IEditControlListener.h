#pragma once
// Hears when a text editor begins and ends editing in a view (the desktop's edit control).
// Every listener is in one process-wide list for as long as it lives.

namespace Quillmark {

class UViewCore;

class IEditControlListener
{
public:
	IEditControlListener();
	IEditControlListener(const IEditControlListener&) = delete;
	IEditControlListener& operator=(const IEditControlListener&) = delete;

	virtual void editingStarted(UViewCore* editControl) = 0;
	virtual void editingEnded(UViewCore* editControl) = 0;

protected:
	virtual ~IEditControlListener();
};

} // namespace Quillmark
