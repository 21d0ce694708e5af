#pragma once
// Told when a window closes (or goes away without closing).

namespace Quillmark {

class FUnknown;

class ICloseWindowNotification
{
public:
	// The window's IWindow face (gui/window/IWindow.h); objectCast finds the window behind it.
	virtual void windowClosed(FUnknown* window) = 0;

protected:
	~ICloseWindowNotification() = default;
};

} // namespace Quillmark
