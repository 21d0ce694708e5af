#pragma once
// A neutral state that owns an in-place text capture: the field takes the keyboard focus in the
// control's place while it is open, and a state that goes while its field is open drops the
// typed text.

#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/textcapture/Agent.h"

namespace Quillmark::AppUI::Controls::Behaviors {

template <class Base>
class TextCaptureNeutralStateBase : public Base
{
public:
	TextCaptureNeutralStateBase() : textCapture(Core::ReferencePtr<TextCapture::Agent>::adopt(new TextCapture::Agent)) {}
	~TextCaptureNeutralStateBase() override
	{
		if(textCapture && textCapture->isActive())
			textCapture->finished(TextCapture::kCancel, TextCapture::kOtherMethod);
	}

	UView* getFocusTarget() override { return textCapture ? textCapture->getEditView() : nullptr; }
	TextCapture::Agent* getTextCapture() const { return textCapture.get(); }

protected:
	Core::ReferencePtr<TextCapture::Agent> textCapture;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
