#include "base/FString.h"

namespace Quillmark {

const FString& FString::getEmpty()
{
	static const FString empty;
	return empty;
}

} // namespace Quillmark
