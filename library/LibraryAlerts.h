#pragma once
// The modal alerts of the library operations. The operations count answers as the platform's
// alerts do, from 1 for the first button shown; the alert service counts from 0. This is the
// one place that turns the one into the other.

#include "base/Types.h"

#include <string>

namespace Quillmark::WQD {

// The operations' answer for the first, second and third button; 0 when none was chosen (the
// alert was closed, or no alert could be shown).
constexpr int32 kNoButton = 0;

// Shows a modal alert of the kind (Alert::Kind) with the UTF-8 message and up to three buttons
// (empty ones are not shown). With a suppression pointer the check box is offered and its final
// state written back.
int32 runAlert(int32 kind, const std::string& message, const std::string& firstButton,
               const std::string& secondButton = std::string(), const std::string& thirdButton = std::string(),
               bool* suppression = nullptr);
// The service's 0-based answer (-1 for none) as the operations count it.
constexpr int32 answerFromService(int32 serviceAnswer)
{
	return serviceAnswer >= 0 ? serviceAnswer + 1 : kNoButton;
}

} // namespace Quillmark::WQD
