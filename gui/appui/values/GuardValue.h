#pragma once
// The observer a renderer keeps for the object it shows: registered as the object's dependent,
// it calls its callback when the object changes and forgets the object when it goes away. It
// holds no reference to the object.

#include "base/FObject.h"

#include <functional>

namespace Quillmark::AppUI::Values {

class GuardValue : public FObject
{
public:
	using Callback = std::function<void(FObject* observed)>;

	explicit GuardValue(FObject* object = nullptr);
	// Observes the same object; the callback is not copied.
	GuardValue(const GuardValue& other);
	// Observes the other's object; keeps its own callback.
	GuardValue& operator=(const GuardValue& other);
	~GuardValue() override;

	void setValue(FObject* object);
	FObject* getValue() const { return observed; }

	// Any message 1 calls the callback; message 2 from the observed object forgets it.
	void update(FUnknown* changed, int32 message) override;

	// Set by the owner directly.
	Callback callback;

private:
	FObject* observed = nullptr;
};

} // namespace Quillmark::AppUI::Values
