#pragma once
// The process-wide switch of the windows' draw visualiser, a diagnostic aid that shows what each
// window redraws. Off at start; the application switches it and attaches or removes the
// visualiser on every window.

namespace Quillmark {

class WindowDrawVisualizer
{
public:
	static bool isEnabled();
	static void setEnabled(bool on);
};

} // namespace Quillmark
