/*
 * Registers with the controller as listener only while blinking, so the flag and the registration
 * must change together.
 */
#include "gui/views/UBlinkLabel.h"

#include "base/FMessage.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"

namespace Quillmark {

UBlinkLabel::~UBlinkLabel()
{
	if(blinking)
		UController::instance().removeListener(this);
}

void UBlinkLabel::setBlinking(bool on)
{
	if(on == blinking)
		return;
	blinking = on;
	if(on)
		UController::instance().addListener(this);
	else
	{
		UController::instance().removeListener(this);
		open();
	}
}

int32 UBlinkLabel::notify(FMessage* message)
{
	if(!message || !message->nameEquals("Idle"))
		return 0;
	const uint32 p = uint32(period > 0 ? period : kDefaultPeriod);
	// With a period of 500, remainders 0 to 250 close the label and 251 to 499 open it.
	if(p / 2 >= Time::getProcessMilliseconds() % p)
		close();
	else
		open();
	return 1;
}

} // namespace Quillmark
