#pragma once
// Type-ahead selection for list and tree views: typed characters gather into a search text,
// and the first item (from the current one on) whose text begins with it is selected. The text
// is forgotten a second after the last key.

#include "base/CmObject.h"
#include "base/String.h"

#include <string>

namespace Quillmark {

class UKeyCode;

// What a list or tree offers the type-ahead selector.
class IKeySelector
{
public:
	// The item a search starts at (the selected one, or the first) and its text; false when
	// there is nothing to search. The context is the target's own: 0 before the first call.
	virtual bool getCurrentItem(int32& index, int64& context, String& text) = 0;
	// The next item, wrapping from the last to the first, and its text.
	virtual bool getNextItem(int32& index, int64& context, String& text) = 0;
	// Selects the item and scrolls it into view; an index outside the items changes nothing.
	virtual void selectItem(int32 index, int64 context) = 0;

protected:
	~IKeySelector() = default;
};

class UKeySelector : public CmObject
{
public:
	SW_OBJECT_CLASS(UKeySelector, CmObject)

	// Not owned; a null target refuses every key.
	explicit UKeySelector(IKeySelector* target);
	// Starts inactive: only the active selector is registered for the idle messages, so an
	// active copy would never be told when to forget its text.
	UKeySelector(const UKeySelector& other);
	UKeySelector& operator=(const UKeySelector&) = delete;
	~UKeySelector() override;

	CmObject* clone() const override { return new UKeySelector(*this); }
	// "Idle": forgets the text more than a second after the last key.
	int32 notify(FMessage* message) override;

	// 1 when the key went to the type-ahead, 0 when the caller should handle it.
	int32 handleKey(const UKeyCode& key);

	void setTarget(IKeySelector* newTarget) { target = newTarget; }
	IKeySelector* getTarget() const { return target; }
	bool isActive() const { return lastKeyTime != -1; }
	// The 8-bit characters typed so far.
	const std::string& getTypedText() const { return typedText; }

	// The pause after which the typed text is forgotten.
	static constexpr int32 kForgetMilliseconds = 1000;

private:
	void stop();
	bool matches(const String& text, size_t length, char8 character) const;

	IKeySelector* target = nullptr;
	std::string typedText;
	int32 lastKeyTime = -1;
	bool listening = false;
};

} // namespace Quillmark
