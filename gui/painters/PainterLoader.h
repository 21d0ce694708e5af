#pragma once
// Reads the painter and effect items of a skin's "picturemillmap" collection and loads their SVG
// files through the image generator, from the skin's folder or resource archive.

namespace Quillmark {
class FTagNode;
class UIDescription;
} // namespace Quillmark

namespace Quillmark::Painters {

// Without a generator, or for a description without a file system, nothing happens.
void loadFromDescription(UIDescription* description, FTagNode* collection);

} // namespace Quillmark::Painters
