#pragma once
// Text operations on the UTF-8 path texts of the URI-addressed file layer.

#include "core/String.h"
#include "core/StringView.h"

namespace Quillmark::FS {

// True when the text has a root part: a leading "/" (which covers "//host/"), or a drive letter
// with ':' that is the whole text or is followed by "/".
bool isAbsolutePath(Core::StringView path);
// Appends `relative` to `folder`: a folder ending in "/" drops the leading "/" characters of the
// relative text, otherwise one "/" is inserted unless the relative text begins with one; an
// empty relative text leaves the folder unchanged.
Core::String joinPath(Core::StringView folder, Core::StringView relative);
// The text after the last "/"; empty when the path ends in "/" (a root); the whole text when it
// has no "/".
Core::String pathFileName(Core::StringView path);
// The file name up to its last "."; "." and ".." stay; the whole name without a "."; empty when
// the only "." is the first character.
Core::String pathStem(Core::StringView path);

} // namespace Quillmark::FS
