#pragma once
// The value a control built from a skin node binds to: the one place where the prefixes of a
// value name are read ('!' inverted, '#' a radio button, "creator-value-name" asked of the
// controller as it stands), with aux-value proxies for nodes with an "aux-value" property and
// command values for nodes without a name but with a "command".

#include "base/FUnknown.h"
#include "core/IReference.h"

#include <string_view>

namespace Quillmark {

class IController;

namespace Binding {
class Value;
}

namespace AppUI {

class CreatorParams;

namespace Custom {
class Params;
}

namespace Values {

// One reference for the caller, or null (always null without a controller).
IPtr<Binding::Value> createControlValue(const CreatorParams& params);
// The GUI value of the name, else what the current wizard finds for the controller; null for
// an empty name or without a wizard.
IPtr<Binding::Value> resolveControlValue(IController* controller, std::string_view name);
// The final target of a proxy (may be null), else the value itself. No reference is added.
Binding::Value* unwrapValueProxy(Binding::Value* value);
// Parameters of a non-empty "custom-data" attribute, else null.
Core::ReferencePtr<Custom::Params> createCustomData(const CreatorParams& params);

} // namespace Values
} // namespace AppUI
} // namespace Quillmark
