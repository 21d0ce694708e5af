#pragma once
// Which window the window zones act on: the active window, or for a popup the window whose
// controller the popup's content shares.

#include "core/IReference.h"

#include <atomic>

namespace Quillmark {

class UView;

namespace WindowZones {

class WindowAccessor : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// Borrowed; null without a desktop or an active window.
	virtual UView* getActiveWindow();
};

} // namespace WindowZones
} // namespace Quillmark
