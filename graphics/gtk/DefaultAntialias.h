#pragma once
// The process-wide default antialias setting (off at start) that pens and brushes made without
// antialias take.

namespace Quillmark::GTK {

bool getDefaultAntialias();
void setDefaultAntialias(bool on);

} // namespace Quillmark::GTK
