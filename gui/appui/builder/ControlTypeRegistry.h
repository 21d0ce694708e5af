#pragma once
// The catalogue of the newer layer's control types: every skin tag that becomes one unified
// control, entered with its creator into the creator registry in a fixed order (not
// alphabetical), followed by the alias "block-box" of "check-box-indeterminate". Five names make
// no control, so the skin wizard falls back to its classic handling of their nodes.

namespace Quillmark::AppUI::Controls {

// Enters every type once per process; later calls change nothing, so the registry's name lists
// hold each row once however often the start-up runs.
void registerControlTypes();

} // namespace Quillmark::AppUI::Controls
