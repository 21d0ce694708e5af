#pragma once
// The data that the clipboard and drag and drop transfer; its operations come with the
// platform's clipboard.

#include "base/FUnknown.h"

namespace Quillmark {

class IDataSource : public FUnknown
{
protected:
	~IDataSource() = default;
};

} // namespace Quillmark
