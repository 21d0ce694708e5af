#pragma once
// The progress line of the main window, through which the scan, the content collection and the
// registration tell the user what they are doing.

#include <string>

namespace Quillmark::WQD {

class IRegisterFeedback
{
public:
	virtual ~IRegisterFeedback() = default;
	// The UTF-8 text; show tells whether the line is to be shown at all.
	virtual void setProgressText(bool show, const std::string& text) = 0;
};

} // namespace Quillmark::WQD
