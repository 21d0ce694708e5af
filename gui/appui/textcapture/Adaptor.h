#pragma once
// What a text capture needs to know about the thing it edits: its view and the rectangle of the
// field, whether it may start, the text it shows and where a committed text goes. Every
// operation names the agent that runs the capture.

#include "base/FUnknown.h"
#include "base/Rect.h"
#include "base/Types.h"
#include "core/IReference.h"

#include <atomic>
#include <string>

namespace Quillmark {
class UView;
}

namespace Quillmark::UI::Platform {
struct KeyCode;
}

namespace Quillmark::AppUI::TextCapture {

class Agent;

class Adaptor : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	virtual IPtr<UView> getView(Agent& agent) = 0;
	virtual Rect getEditRect(Agent& agent) = 0;
	virtual bool canStart(Agent& agent) = 0;
	virtual void started(Agent& agent) = 0;
	virtual void stopped(Agent& agent) = 0;
	// True when the key was used.
	virtual bool handleKey(Agent& agent, const UI::Platform::KeyCode& key) = 0;
	// byReturn: the text is asked for by a commit through Return or Enter.
	virtual void getText(Agent& agent, std::u16string& text, bool byReturn) = 0;
	virtual void setText(Agent& agent, const char16* text, uint32 length) = 0;
	// The field shows the current text again.
	virtual void refresh(Agent& agent) = 0;
};

} // namespace Quillmark::AppUI::TextCapture
