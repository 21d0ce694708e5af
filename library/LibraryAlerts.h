#pragma once
// The modal alerts of the library operations. They count answers as the alert service does, from
// 1 for the first button shown, but fold every other end into one: no button chosen.

#include "base/Types.h"
#include "library/FailureCause.h"

#include <string>

namespace Quillmark::WQD {

// The operations' answer for the first, second and third button; 0 when none was chosen (the
// alert was closed, or no alert could be shown).
constexpr int32 kNoButton = 0;

// The UTF-8 text as an alert shows it: a byte that begins no UTF-8 sequence (a name that is no
// UTF-8 holds them) shows as U+FFFD, and the rest of the text as it is.
std::u16string alertText(const std::string& text);

// Shows a modal alert of the kind (Alert::Kind) with the UTF-8 message and up to three buttons
// (empty ones are not shown). With a suppression pointer the check box is offered and its final
// state written back.
int32 runAlert(int32 kind, const std::string& message, const std::string& firstButton,
               const std::string& secondButton = std::string(), const std::string& thirdButton = std::string(),
               bool* suppression = nullptr);
// The service's answer as the operations count it: a closed alert (0) and none shown (-1) alike
// choose no button.
constexpr int32 answerFromService(int32 serviceAnswer)
{
	return serviceAnswer >= 1 && serviceAnswer <= 3 ? serviceAnswer : kNoButton;
}

// The closing paragraph of a failed move's alert: what stays, and what can be done about the
// cause. The rights are named only where they are the cause, and root, the administrator
// itself, is never sent to the administrator.
std::string moveFailureAdvice(FailureCause cause, bool root);

} // namespace Quillmark::WQD
