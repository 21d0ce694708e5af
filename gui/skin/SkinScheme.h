#pragma once
// The scheme section of a skin applied to a scheme: its colours (fixed names by index, others as
// named colours) and its sizes (metrics by name).

namespace Quillmark {

class FTagNode;
class UScheme;

void applySkinScheme(UScheme& scheme, const FTagNode& schemeSection);

} // namespace Quillmark
