#pragma once
// A container has no lock of its own: the operations change its location, archive information
// and links while its library's lock is held, which readers take as well.

#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"

#include <functional>

namespace Quillmark::WQD {

inline void changeUnderLibraryLock(WQDKPXSound& container, const std::function<void()>& change)
{
	bool changed = false;
	// The library holds its lock while a visitor runs, whichever container it is shown.
	if(WQDLibrary* library = container.getLibrary())
		library->forEachKPXSoundMutable([&](WQDKPXSound*) {
			change();
			changed = true;
			return true;
		});
	if(!changed)
		change();
}

} // namespace Quillmark::WQD
